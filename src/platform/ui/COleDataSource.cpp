/*
 * Gathers bytes per format in one QMimeData and gives it up to a Qt drag. A source therefore
 * serves one drag: after TakeMimeData the pointer is null, CacheGlobalData stores nothing and
 * DoDragDrop answers DROPEFFECT_NONE.
 */
#include "COleDataSource.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

#include "ClipboardFormats.h"

COleDataSource::COleDataSource() : m_pData(std::make_unique<QMimeData>()) {}

COleDataSource::~COleDataSource() = default;

void COleDataSource::CacheGlobalData(UINT format, const QByteArray& data)
{
    const QString type = ClipboardFormatMimeType(format);
    if (!type.isEmpty() && m_pData) m_pData->setData(type, data);
}

QMimeData* COleDataSource::TakeMimeData() { return m_pData.release(); }

DROPEFFECT COleDataSource::DoDragDrop(QWidget* source, DROPEFFECT allowed)
{
    if (!source || !m_pData) return DROPEFFECT_NONE;
    auto* drag = new QDrag(source);
    drag->setMimeData(TakeMimeData());
    Qt::DropActions actions;
    if (allowed & DROPEFFECT_COPY) actions |= Qt::CopyAction;
    if (allowed & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
    if (allowed & DROPEFFECT_LINK) actions |= Qt::LinkAction;
    // Blocks until the drag ends. Move is proposed whenever it is allowed, so the default COPY |
    // MOVE proposes a move.
    switch (drag->exec(actions, (allowed & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction)) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}
