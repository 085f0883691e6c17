#pragma once
// Whether a method view's search area is expanded or shrunk by the
// operator's own choice, read from the settings or a workspace, or made
// with the expand button. It is kept on the view's form, where the view's
// frame reads it: a frame shrinks the search areas it is too low for,
// never one the operator chose.
#include <QVariant>
#include <QWidget>

namespace ExpandedChoice {

inline void MarkChosen(QWidget* form)
{
    if (form) form->setProperty("qelExpandedChosen", true);
}
inline bool IsChosen(const QWidget* form) { return form && form->property("qelExpandedChosen").toBool(); }

}  // namespace ExpandedChoice
