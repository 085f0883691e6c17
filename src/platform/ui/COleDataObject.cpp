/*
 * Reads a format's bytes from borrowed MIME data by way of the format's MIME type. Without
 * attached data or a known type, nothing is on offer.
 */
#include "COleDataObject.h"

#include <QMimeData>

#include "ClipboardFormats.h"

BOOL COleDataObject::IsDataAvailable(UINT format) const
{
    const QString type = ClipboardFormatMimeType(format);
    return m_pData && !type.isEmpty() && m_pData->hasFormat(type) ? TRUE : FALSE;
}

QByteArray COleDataObject::GetGlobalData(UINT format) const
{
    if (!IsDataAvailable(format)) return QByteArray();
    QByteArray data = m_pData->data(ClipboardFormatMimeType(format));
    if (data.isNull()) data = QByteArray("");  // on offer, though empty
    return data;
}
