#pragma once
// Shortens a text in place so that it fits a pixel width, ending it with
// "..." when it had to be cut.
//
// The text must fit width - 4 pixels (a margin of two pixels on each side of
// a cell). A text that fits is left as it is. Otherwise as many leading
// characters as fit together with "..." are kept; whole UTF-8 characters are
// removed, never part of one. The result, "..." and the terminating zero
// must fit bufferSize bytes. FALSE, with the text unchanged, when nothing
// fits (not even "..." alone) or a measurement fails. A width below 4 counts
// as fitting everything.
#include <functional>
#include <string_view>

class QFontMetrics;
class QPainter;

// Measures a text in pixels; false when it cannot.
using TextWidthMeasure = std::function<bool(std::string_view text, int& width)>;

int CalcStringEllipsis(const TextWidthMeasure& measure, char* text, int bufferSize, unsigned width);
// Measured with the font metrics given.
int CalcStringEllipsis(const QFontMetrics& metrics, char* text, int bufferSize, unsigned width);
// Measured with the painter's current font.
int CalcStringEllipsis(QPainter* dc, char* text, int bufferSize, unsigned width);
