/*
 * Paints the hyper view's button and alert-state icons with QPainter. The drawing functions hand a
 * lambda to Picture, which prepares a 20 x 20 canvas with a default pen, runs the lambda and
 * returns the image. A static table pairs the resource ids with these functions, and
 * HyperViewButtonIcon passes an id on to ImageResources, so within this code an id and its drawing
 * meet only in the table.
 */
#include "HyperViewButtonIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "ImageResources.h"
#include "ResourceIds.h"

namespace {

constexpr int kSide = 20;

// A picture on a transparent ground (not the key colour: the edges of
// smoothed lines would keep a tint of it), drawn with a dark pen.
template <typename Draw>
QImage Picture(Draw draw)
{
    QImage img(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so this fill must come before the first stroke.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    draw(p);
    return img;
}

QImage Home()
{
    return Picture([](QPainter& p) {
        p.setBrush(QColor(235, 235, 235));
        p.drawPolygon(QPolygonF({{3, 10}, {10, 3}, {17, 10}, {15, 10}, {15, 17}, {5, 17}, {5, 10}}));
        p.setBrush(QColor(160, 90, 40));
        p.drawRect(QRectF(8.5, 11.5, 3, 5.5));
    });
}

QImage Refresh()
{
    return Picture([](QPainter& p) {
        p.setPen(QPen(QColor(20, 110, 30), 2.0));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at the top (90) and runs 270 degrees over the left and the bottom, which
        // leaves the upper right quarter open.
        p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 270 * 16);
        p.setBrush(QColor(20, 110, 30));
        p.setPen(Qt::NoPen);
        // The arrowhead's base is centred on the arc's start at (10, 4), and its tip points into
        // the open quarter.
        p.drawPolygon(QPolygonF({{10, 1}, {14.5, 4}, {10, 7}}));
    });
}

QImage Radial()
{
    return Picture([](QPainter& p) {
        const QPointF c(10, 10);
        const QPointF ends[] = {{10, 2}, {17, 6}, {17, 14}, {10, 18}, {3, 14}, {3, 6}};
        for (const QPointF& e : ends)
            p.drawLine(c, e);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(c, 3, 3);
        for (const QPointF& e : ends)
            p.drawEllipse(e, 1.5, 1.5);
    });
}

// A root and three children, the tree growing downward, turned by `degrees`.
QImage Tree(double degrees)
{
    return Picture([degrees](QPainter& p) {
        // The three calls turn the drawing about its centre (10, 10) instead of the corner.
        // Positive angles turn clockwise because y grows downward: with -90 the root box, centred
        // at (10, 4), lands at (4, 10) on the left.
        p.translate(10, 10);
        p.rotate(degrees);
        p.translate(-10, -10);
        // The lines come first so that the boxes cover their ends.
        for (double x : {4.0, 10.0, 16.0})
            p.drawLine(QPointF(10, 6), QPointF(x, 14));
        p.setBrush(QColor(40, 90, 200));
        p.drawRect(QRectF(7, 2, 6, 4));
        p.setBrush(QColor(235, 235, 235));
        for (double x : {4.0, 10.0, 16.0})
            p.drawRect(QRectF(x - 2, 14, 4, 4));
    });
}

// The expander of a node: plus or minus in a box.
QImage Expander(bool plus)
{
    return Picture([plus](QPainter& p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 14, 14));
        p.drawLine(QPointF(6, 10), QPointF(14, 10));
        if (plus)
            p.drawLine(QPointF(10, 6), QPointF(10, 14));
    });
}

// An alert state's lamp: a ball of its colour.
QImage StateLamp(QColor colour)
{
    return Picture([colour](QPainter& p) {
        // The bright spot lies up and left of the ball's own centre (10, 10), which makes the disc
        // look round.
        QRadialGradient shine(QPointF(8, 8), 9);
        shine.setColorAt(0, colour.lighter(160));
        shine.setColorAt(1, colour);
        p.setBrush(shine);
        p.drawEllipse(QRectF(3, 3, 14, 14));
    });
}

// The entries take no arguments, so drawings that need a colour, an angle or a sign are wrapped in
// lambdas that fix it.
const ImageResources::Entries s_icons{{IDI_HYPER_STATE_RED, [] { return StateLamp(QColor(220, 30, 30)); }},
                                      {IDI_HYPER_STATE_YELLOW, [] { return StateLamp(QColor(240, 200, 0)); }},
                                      {IDI_HYPER_STATE_GREEN, [] { return StateLamp(QColor(20, 160, 40)); }},
                                      {IDI_HYPER_HOME, &Home},
                                      {IDI_HYPER_REFRESH, &Refresh},
                                      {IDI_HYPER_RADIAL, &Radial},
                                      {IDI_HYPER_TOP_BOTTOM, [] { return Tree(0); }},
                                      {IDI_HYPER_LEFT_RIGHT, [] { return Tree(-90); }},
                                      {IDI_HYPER_RIGHT_LEFT, [] { return Tree(90); }},
                                      {IDI_HYPER_BOTTOM_TOP, [] { return Tree(180); }},
                                      {IDI_HYPER_COLLAPSE_ALL, [] { return Expander(false); }},
                                      {IDI_HYPER_EXPAND_ALL, [] { return Expander(true); }}};

}  // namespace

QIcon HyperViewButtonIcon(UINT id)
{
    return ImageResources::LoadIcon(id);
}
