/*
 * Converts between the stored font description and a QFont, with the face name cut to its byte
 * limit.
 */
#include "LogFont.h"

#include <QFontInfo>
#include <cmath>

void LogFont::setFaceName(std::string_view name)
{
    // If the first byte cut off is a UTF-8 continuation byte, the cut moves back to the start of
    // that character, which is dropped whole.
    size_t n = std::min(name.size(), kMaxFaceName);
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    lfFaceName.assign(name.substr(0, n));
}

QFont LogFont::toQFont() const
{
    QFont f(QString::fromStdString(lfFaceName));
    if (lfHeight != 0)
        f.setPixelSize(std::abs(lfHeight));
    if (lfWeight > 0)
        f.setWeight(static_cast<QFont::Weight>(std::clamp(lfWeight, 1, 1000)));
    f.setItalic(lfItalic != 0);
    f.setUnderline(lfUnderline != 0);
    f.setStrikeOut(lfStrikeOut != 0);
    return f;
}

LogFont LogFont::fromQFont(const QFont& font)
{
    LogFont lf;
    int px = font.pixelSize();
    // A font set in points reports no pixel size, so it is worked out at 96 dots per inch: 9
    // points give 12 pixels, stored as -12.
    if (px <= 0)
        px = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.lfHeight = -px;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = 1;
    lf.setFaceName(font.family().toStdString());
    return lf;
}
