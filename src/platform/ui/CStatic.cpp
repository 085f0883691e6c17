/*
 * Sets and reads the picture of a bound QLabel; with any other widget, setting does nothing and
 * reading gives an empty pixmap.
 */
#include "CStatic.h"

#include <QLabel>

void CStatic::SetBitmap(const QPixmap& bitmap) {
    if (auto* l = qobject_cast<QLabel*>(m_pWidget.data())) l->setPixmap(bitmap);
}

QPixmap CStatic::GetBitmap() const {
    auto* l = qobject_cast<QLabel*>(m_pWidget.data());
    return l ? l->pixmap() : QPixmap();
}
