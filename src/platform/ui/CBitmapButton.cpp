/*
 * Dresses a bound push button in named pictures by building one icon for rest and one for the
 * pressed state, and swapping them on the button's own signals. AutoLoad derives the picture names
 * from the button's text, then moves that text to the tooltip and fits the size.
 */
#include "CBitmapButton.h"

#include <QIcon>
#include <QPushButton>

#include "ImageResources.h"

namespace {

QPixmap Named(const char* name)
{
    return name ? ImageResources::LoadNamedBitmap(QString::fromUtf8(name)) : QPixmap();
}

}  // namespace

BOOL CBitmapButton::LoadBitmaps(const char* up, const char* down, const char* focus, const char* disabled)
{
    auto* button = qobject_cast<QPushButton*>(GetWidget());
    const QPixmap upPicture = Named(up);
    // Tested before anything is changed, so a failed load leaves the button as it was.
    if (!button || upPicture.isNull()) return FALSE;
    m_up = upPicture;
    const QPixmap downPicture = Named(down), focusPicture = Named(focus), disabledPicture = Named(disabled);
    QIcon atRest(upPicture);
    // Qt paints a push button that has the focus in the icon's Active mode.
    if (!focusPicture.isNull()) atRest.addPixmap(focusPicture, QIcon::Active);
    if (!disabledPicture.isNull()) atRest.addPixmap(disabledPicture, QIcon::Disabled);
    button->setIcon(atRest);
    button->setIconSize(upPicture.size());
    if (!downPicture.isNull()) {
        QIcon pressed(downPicture);
        pressed.addPixmap(downPicture, QIcon::Active);
        // Without these, loading again would leave the earlier handlers connected and they would
        // still set the old pictures.
        QObject::disconnect(button, &QPushButton::pressed, button, nullptr);
        QObject::disconnect(button, &QPushButton::released, button, nullptr);
        QObject::connect(button, &QPushButton::pressed, button, [button, pressed] { button->setIcon(pressed); });
        QObject::connect(button, &QPushButton::released, button, [button, atRest] { button->setIcon(atRest); });
    }
    return TRUE;
}

BOOL CBitmapButton::AutoLoad(int id, CWnd* parent)
{
    if (!GetWidget() && !SubclassDlgItem(id, parent)) return FALSE;
    auto* button = qobject_cast<QPushButton*>(GetWidget());
    if (!button) return FALSE;
    const QByteArray name = button->text().toUtf8();
    if (name.isEmpty()) return FALSE;
    // A text of "Save" asks for "SaveU", "SaveD", "SaveF" and "SaveX". The text is cleared only
    // after success, and a second call then finds it empty and returns FALSE.
    if (!LoadBitmaps(name + "U", name + "D", name + "F", name + "X")) return FALSE;
    button->setToolTip(button->text());
    button->setAccessibleName(button->text());
    button->setText(QString());
    // Comes after the text is cleared, so that the size hint counts the picture alone.
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    if (auto* button = qobject_cast<QPushButton*>(GetWidget()); button && !m_up.isNull())
        button->setFixedSize(button->sizeHint());
}
