#pragma once
// The data of a drag (or the clipboard) as a drop target sees it: the
// formats on offer and their bytes.
#include <QByteArray>

#include "UiDefs.h"

class QMimeData;

class COleDataObject {
public:
    COleDataObject() = default;
    explicit COleDataObject(const QMimeData* data) : m_pData(data) {}

    void Attach(const QMimeData* data) { m_pData = data; }
    const QMimeData* GetMimeData() const { return m_pData; }

    BOOL IsDataAvailable(UINT format) const;
    // The bytes of the format; a null array when it is not on offer.
    QByteArray GetGlobalData(UINT format) const;

private:
    const QMimeData* m_pData = nullptr;
};
