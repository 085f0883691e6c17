#pragma once
// The data a drag offers (or the clipboard takes): bytes per registered
// format, handed to Qt's drag as MIME data.
#include <QByteArray>
#include <memory>

#include "UiDefs.h"

class QMimeData;
class QWidget;

class COleDataSource {
public:
    COleDataSource();
    ~COleDataSource();

    void CacheGlobalData(UINT format, const QByteArray& data);
    // The data on offer; the caller takes it over.
    QMimeData* TakeMimeData();
    // Runs the drag from the source window; the effect the target chose
    // (DROPEFFECT_NONE when nothing was dropped).
    DROPEFFECT DoDragDrop(QWidget* source, DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

private:
    std::unique_ptr<QMimeData> m_pData;
};
