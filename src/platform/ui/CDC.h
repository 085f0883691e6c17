#pragma once
// A device context: drawing with fonts and pens selected into it, text
// metrics and device measures, over a QPainter on a printer, an image or a
// widget. Co-ordinates are device units; on a printer (0, 0) is the corner
// of the printable area, as the printer's own device context has it.
//
//   CFont body;
//   body.CreateFont(-(dc.GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, FW_NORMAL, "Courier New");
//   CFont* old = dc.SelectObject(&body);
//   TEXTMETRIC tm; dc.GetTextMetrics(&tm);
//   dc.TextOut(x, y, "text");
//   dc.SelectObject(old);
//
// Face names of the original platform map to installed fonts ("Courier
// New" to Liberation Mono, "Arial" and "MS Sans Serif" to Liberation Sans).
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "QELString.h"
#include "UiDefs.h"

class QPainter;
class QPaintDevice;

// GetDeviceCaps indices.
enum : int {
    HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90,
    PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113,
};
// Font weights.
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
// Text alignment (SetTextAlign).
enum : UINT { TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BASELINE = 24 };
// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// ExtTextOut options.
enum : UINT { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
// Pen styles.
enum : int { PS_SOLID = 0, PS_DOT = 2 };

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

class CFont {
public:
    // height < 0: the character height in device units; > 0: the cell height.
    BOOL CreateFont(int height, int width, int weight, const char* faceName, BOOL italic = FALSE);
    // A copy of a Qt font (its pixel or point size as it is).
    BOOL CreateFrom(const QFont& font);
    BOOL DeleteObject();
    bool IsValid() const { return m_valid; }
    const QFont& Font() const { return m_font; }
    // The installed family used for a face name of the original platform.
    static QString MapFaceName(const char* faceName);

private:
    QFont m_font;
    bool m_valid = false;
};

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL DeleteObject();
    const QPen& Pen() const { return m_pen; }

private:
    QPen m_pen;
};

class CDC {
public:
    // The painter stays the caller's and must be active on device.
    CDC(QPainter& painter, QPaintDevice* device, bool printing = false);
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    QPainter& Painter() { return m_painter; }
    QPaintDevice* Device() const { return m_device; }
    BOOL IsPrinting() const { return m_printing; }

    int GetDeviceCaps(int index) const;

    // Selecting answers what was selected before (null for the device's own
    // font or pen); selecting null goes back to the device's own.
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    const QFont& CurrentFont() const { return m_font; }

    BOOL GetTextMetrics(TEXTMETRIC* tm) const;
    QSize GetTextExtent(const QELString& text) const;

    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_align; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    COLORREF SetTextColor(COLORREF c);
    COLORREF SetBkColor(COLORREF c);

    // Text at a reference point, placed by the text alignment.
    BOOL TextOut(int x, int y, const QELString& text);
    // The same, clipped to rect (ETO_CLIPPED) and with the rectangle filled
    // with the background colour first (ETO_OPAQUE).
    BOOL ExtTextOut(int x, int y, UINT options, const QRect& rect, const QELString& text);

    QPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Polyline(const std::vector<QPoint>& points);
    // The outline of the rectangle from (left, top) to (right, bottom),
    // right and bottom excluded.
    BOOL Rectangle(int left, int top, int right, int bottom);

private:
    QPainter& m_painter;
    QPaintDevice* m_device;
    bool m_printing;
    QFont m_deviceFont;
    QFont m_font;
    CFont* m_selectedFont = nullptr;
    QPen m_pen;
    CPen* m_selectedPen = nullptr;
    UINT m_align = TA_LEFT | TA_TOP;
    int m_bkMode = OPAQUE;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    QPoint m_pos;
};
