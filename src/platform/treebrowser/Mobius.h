#pragma once
// Isometries of the Poincaré disk: z -> (a z + b) / (conj(b) z + conj(a))
// with |a|^2 - |b|^2 = 1. Composition is the product of the matrices
// [[a, b], [conj(b), conj(a)]].
#include <cmath>
#include <complex>

struct Mobius {
    std::complex<double> a{1.0, 0.0};
    std::complex<double> b{0.0, 0.0};

    static Mobius Identity() { return {}; }
    // The hyperbolic translation that takes 0 to c (|c| < 1) along the
    // diameter through c.
    static Mobius Translation(std::complex<double> c) {
        double n = std::norm(c);
        if (n >= 1.0)
            n = 1.0 - 1e-12;
        double s = 1.0 / std::sqrt(1.0 - n);
        return {std::complex<double>(s, 0.0), c * s};
    }
    // The rotation about 0 by theta.
    static Mobius Rotation(double theta) { return {std::polar(1.0, theta / 2.0), {0.0, 0.0}}; }

    std::complex<double> operator()(std::complex<double> z) const {
        // The quotient by hand: std::complex's division guards against
        // overflow at a cost the layouts of large trees feel.
        const std::complex<double> num = a * z + b;
        const std::complex<double> den = std::conj(b) * z + std::conj(a);
        const double n = den.real() * den.real() + den.imag() * den.imag();
        if (n < 1e-300)
            return z;
        return {(num.real() * den.real() + num.imag() * den.imag()) / n,
                (num.imag() * den.real() - num.real() * den.imag()) / n};
    }
    // (this * o)(z) == this(o(z))
    Mobius operator*(const Mobius& o) const {
        return {a * o.a + b * std::conj(o.b), a * o.b + b * std::conj(o.a)};
    }
    Mobius Inverse() const { return {std::conj(a), -b}; }
    // Rescales to |a|^2 - |b|^2 = 1 against the drift of long products.
    Mobius Normalized() const {
        double d = std::norm(a) - std::norm(b);
        if (d <= 0.0)
            return Identity();
        double s = 1.0 / std::sqrt(d);
        return {a * s, b * s};
    }
};

// The point at hyperbolic distance t * d(0, q) from 0 on the way to q.
inline std::complex<double> HyperbolicFraction(std::complex<double> q, double t) {
    double r = std::abs(q);
    if (r < 1e-15)
        return q;
    if (r >= 1.0)
        r = 1.0 - 1e-12;
    double rt = std::tanh(t * std::atanh(r));
    return q / std::abs(q) * rt;
}
