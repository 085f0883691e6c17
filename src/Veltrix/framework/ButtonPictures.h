#pragma once
// The pictures of the console's bitmap buttons (CBitmapButton): a glyph on
// the key colour, drawn for a state of the button. Pressed moves the glyph
// one pixel down and right; disabled draws it grey.
#include <QImage>
#include <functional>

namespace ButtonPictures {
enum class State { Up, Down, Focused, Disabled };
constexpr int kSide = 20;

// draw paints the glyph into a kSide square with the pen and brush it is given.
QImage Make(const std::function<void(QPainter&)>& draw, State state);
}  // namespace ButtonPictures
