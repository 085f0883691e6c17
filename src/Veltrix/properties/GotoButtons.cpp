/*
 * Draws the arrow for the goto buttons and registers one picture per button state by name, so that
 * LoadGotoButton can leave the loading to AutoLoad.
 */
#include "GotoButtons.h"

#include <QPainter>

#include "ButtonPictures.h"
#include "CBitmapButton.h"
#include "ImageResources.h"

namespace {

using ButtonPictures::State;

// An arrow pointing right.
void Arrow(QPainter& p)
{
    // The shaft covers x 3 to 10 and y 8 to 11; the head begins at x 10, so the two join without a
    // gap.
    p.fillRect(QRect(3, 8, 8, 4), p.brush());
    p.drawPolygon(QPolygon({QPoint(10, 3), QPoint(17, 10), QPoint(10, 17)}));
}
QImage Picture(State state) { return ButtonPictures::Make(&Arrow, state); }

const ImageResources::NamedEntries s_pictures{{"GOTOU", [] { return Picture(State::Up); }},
                                              {"GOTOD", [] { return Picture(State::Down); }},
                                              {"GOTOF", [] { return Picture(State::Focused); }},
                                              {"GOTOX", [] { return Picture(State::Disabled); }}};

}  // namespace

bool LoadGotoButton(CBitmapButton& button, int id, CWnd* page) { return button.AutoLoad(id, page) != FALSE; }
