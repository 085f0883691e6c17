#pragma once
// The font dialog that also chooses a text colour (the list views' "Font..."
// command): a font, its effects and a colour, answered together. Tests set
// an answerer that sees the font and colour offered and answers for the
// operator.
#include <QFont>
#include <functional>

#include "UiDefs.h"

class QWidget;

class FontColorChooser {
public:
    // true with font and colour changed when the operator chose OK.
    using Answerer = std::function<bool(QFont& font, COLORREF& colour)>;

    static bool Choose(QWidget* parent, QFont& font, COLORREF& colour);
    // The answerer stays the caller's; empty goes back to the real dialog.
    static void SetAnswerer(Answerer answerer);
};
