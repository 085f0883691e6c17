#pragma once
// The description of a font as the list layouts store it: height (negative:
// character height in pixels), width, escapement, orientation, weight (400
// normal, 700 bold), the byte flags and the face name (at most 31
// characters). Converts to and from a QFont; fields that Qt has no use for
// are kept as they were given.
#include <QFont>
#include <cstdint>
#include <string>

struct LogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName; // at most kMaxFaceName characters

    static constexpr size_t kMaxFaceName = 31;

    // The face name cut to 31 bytes (never inside a UTF-8 character).
    void setFaceName(std::string_view name);
    QFont toQFont() const;
    // A description of the font: pixel height as a negative height,
    // character set 1 (default).
    static LogFont fromQFont(const QFont& font);

    friend bool operator==(const LogFont&, const LogFont&) = default;
};
