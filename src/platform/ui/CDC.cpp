/*
 * Draws in the manner of a Windows device context on top of a QPainter. The context holds its own
 * font, pen, colours, alignment and current position; the setters mostly just store these, and the
 * drawing calls hand them to the painter when they run. Measuring uses the same font and device as
 * text output, so extents agree with what is drawn. Fonts and pens are copied in when selected, so
 * a later change to the object shows only after it is selected again.
 */
#include "CDC.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "QtColor.h"

QString CFont::MapFaceName(const char* faceName)
{
    // A null name becomes an empty one, matches none of the faces below and is returned empty.
    const QString face = QString::fromUtf8(faceName ? faceName : "");
    if (face.compare("Courier New", Qt::CaseInsensitive) == 0 || face.compare("Courier", Qt::CaseInsensitive) == 0)
        return "Liberation Mono";
    if (face.compare("Arial", Qt::CaseInsensitive) == 0 || face.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
        face.compare("Helvetica", Qt::CaseInsensitive) == 0)
        return "Liberation Sans";
    if (face.compare("Times New Roman", Qt::CaseInsensitive) == 0) return "Liberation Serif";
    return face;
}

BOOL CFont::CreateFont(int height, int, int weight, const char* faceName, BOOL italic)
{
    QFont f(MapFaceName(faceName));
    const QString family = f.family();
    // Decided by the mapped family, so "Courier" counts as monospaced through "Liberation Mono".
    if (family.contains("Mono")) f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(family.contains("Mono"));
    // A negative height is the character height; a positive one the cell
    // height, of which the character takes about nine tenths.
    const int px = height < 0 ? -height : std::max(1, height * 9 / 10);
    // A height of -13 gives 13 pixels and 20 gives 18; heights 0 and 1 both come to 0 and are
    // raised to 1, as Qt refuses a pixel size of zero.
    f.setPixelSize(std::max(1, px));
    f.setWeight(weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    f.setItalic(italic != FALSE);
    m_font = f;
    m_valid = true;
    return TRUE;
}

BOOL CFont::CreateFrom(const QFont& font)
{
    m_font = font;
    m_valid = true;
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    // TRUE only if there was a font to delete; a second call returns FALSE. SelectObject treats
    // the emptied font as none.
    const BOOL was = m_valid;
    m_valid = false;
    m_font = QFont();
    return was;
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    // Negative widths become 0, which in Qt is a cosmetic pen: one pixel wide whatever the
    // painter's scale.
    m_pen = QPen(ToQColor(colour), std::max(0, width), style == PS_DOT ? Qt::DotLine : Qt::SolidLine,
                 Qt::SquareCap, Qt::MiterJoin);
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    m_pen = QPen();
    return TRUE;
}

CDC::CDC(QPainter& painter, QPaintDevice* device, bool printing)
    : m_painter(painter), m_device(device), m_printing(printing)
{
    m_deviceFont = CFont::MapFaceName("Courier New");
    // A sixth of an inch: 100 pixels at 600 dpi, 16 at 96 dpi, the same as the fallback without a
    // device.
    m_deviceFont.setPixelSize(std::max(1, device ? device->logicalDpiY() / 6 : 16));
    m_font = m_deviceFont;
    m_pen = QPen(Qt::black, 0);
    m_painter.setFont(m_font);
    m_painter.setPen(m_pen);
}

CDC::~CDC() = default;

int CDC::GetDeviceCaps(int index) const
{
    if (!m_device) return 0;
    auto* printer = dynamic_cast<QPrinter*>(m_device);
    switch (index) {
    case HORZRES: return m_device->width();
    case VERTRES: return m_device->height();
    case LOGPIXELSX: return m_device->logicalDpiX();
    case LOGPIXELSY: return m_device->logicalDpiY();
    case PHYSICALWIDTH:
        // On a printer the paper is larger than the printable page by the margins; other devices
        // have no margins, so their full width serves and the offsets below are 0.
        return printer ? static_cast<int>(printer->paperRect(QPrinter::DevicePixel).width()) : m_device->width();
    case PHYSICALHEIGHT:
        return printer ? static_cast<int>(printer->paperRect(QPrinter::DevicePixel).height()) : m_device->height();
    case PHYSICALOFFSETX:
        return printer ? static_cast<int>(printer->pageRect(QPrinter::DevicePixel).left() -
                                          printer->paperRect(QPrinter::DevicePixel).left())
                       : 0;
    case PHYSICALOFFSETY:
        return printer ? static_cast<int>(printer->pageRect(QPrinter::DevicePixel).top() -
                                          printer->paperRect(QPrinter::DevicePixel).top())
                       : 0;
    default: return 0;
    }
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* was = m_selectedFont;
    // A null or deleted font selects the device font. The pointer returned is then null the next
    // time, and passing that null back restores the device font.
    m_selectedFont = font && font->IsValid() ? font : nullptr;
    m_font = m_selectedFont ? m_selectedFont->Font() : m_deviceFont;
    m_painter.setFont(m_font);
    return was;
}

CPen* CDC::SelectObject(CPen* pen)
{
    CPen* was = m_selectedPen;
    m_selectedPen = pen;
    // Null restores the black default pen set by the constructor.
    m_pen = pen ? pen->Pen() : QPen(Qt::black, 0);
    m_painter.setPen(m_pen);
    return was;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm) return FALSE;
    // Made for the device, so that its resolution counts; a printer's metrics differ from the
    // screen's.
    const QFontMetrics fm(m_font, m_device);
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = fm.height();
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = std::max(1, fm.averageCharWidth());
    tm->tmMaxCharWidth = std::max(1, fm.maxWidth());
    return TRUE;
}

QSize CDC::GetTextExtent(const QELString& text) const
{
    const QFontMetrics fm(m_font, m_device);
    return QSize(fm.horizontalAdvance(QString::fromStdString(text)), fm.height());
}

UINT CDC::SetTextAlign(UINT align)
{
    // Like the mode and colour setters below, this touches no painter state: ExtTextOut reads the
    // value at its next call, and the old one is returned so that the caller can put it back.
    const UINT was = m_align;
    m_align = align;
    return was;
}

int CDC::SetBkMode(int mode)
{
    const int was = m_bkMode;
    m_bkMode = mode;
    return was;
}

COLORREF CDC::SetTextColor(COLORREF c)
{
    const COLORREF was = m_textColor;
    m_textColor = c;
    return was;
}

COLORREF CDC::SetBkColor(COLORREF c)
{
    const COLORREF was = m_bkColor;
    m_bkColor = c;
    return was;
}

BOOL CDC::TextOut(int x, int y, const QELString& text) { return ExtTextOut(x, y, 0, QRect(), text); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, const QRect& rect, const QELString& text)
{
    const QString s = QString::fromStdString(text);
    const QFontMetrics fm(m_font, m_device);
    const int width = fm.horizontalAdvance(s);
    int left = x;
    // Centre is tested first and against all its bits, because the Windows value of TA_CENTER (6)
    // contains that of TA_RIGHT (2). With x 100 and a width of 41, centred text starts at 80 and
    // right-aligned text at 59.
    if ((m_align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (m_align & TA_RIGHT) left = x - width;
    // Qt draws from the baseline, while y is otherwise the top of the text: y 50 with an ascent of
    // 12 gives 62.
    const int baseline = (m_align & TA_BASELINE) == TA_BASELINE ? y : y + fm.ascent();
    // Keeps the clip, font and text-coloured pen set below from leaking into later line drawing.
    m_painter.save();
    // Set before the fill, so that the background is clipped as well as the text; intersecting
    // keeps a clip already in force.
    if ((options & ETO_CLIPPED) && rect.isValid()) m_painter.setClipRect(rect, Qt::IntersectClip);
    // A filled rectangle takes the place of the background behind the text, so the two are not
    // both painted.
    if ((options & ETO_OPAQUE) && rect.isValid()) m_painter.fillRect(rect, ToQColor(m_bkColor));
    else if (m_bkMode == OPAQUE && !s.isEmpty())
        m_painter.fillRect(QRect(left, baseline - fm.ascent(), width, fm.height()), ToQColor(m_bkColor));
    m_painter.setFont(m_font);
    m_painter.setPen(ToQColor(m_textColor));
    if (!s.isEmpty()) m_painter.drawText(QPoint(left, baseline), s);
    m_painter.restore();
    return TRUE;
}

QPoint CDC::MoveTo(int x, int y)
{
    const QPoint was = m_pos;
    m_pos = QPoint(x, y);
    return was;
}

BOOL CDC::LineTo(int x, int y)
{
    m_painter.setPen(m_pen);
    m_painter.drawLine(m_pos, QPoint(x, y));
    // The end becomes the new position, so successive calls draw a connected line.
    m_pos = QPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const std::vector<QPoint>& points)
{
    // A single point makes no line. Unlike LineTo, this neither uses nor moves the current
    // position.
    if (points.size() < 2) return FALSE;
    m_painter.setPen(m_pen);
    m_painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    m_painter.save();
    m_painter.setPen(m_pen);
    // Only the outline is drawn; what lies inside stays visible.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    m_painter.restore();
    return TRUE;
}
