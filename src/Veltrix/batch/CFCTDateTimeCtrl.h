#pragma once
// The in-place time editor of the FCT times list: a time field (hours,
// minutes, seconds, no date) that wants every key and reads the time as it
// is typed ("08:30:00", "083000"). Enter ends the edit, Escape cancels it,
// Tab and Shift+Tab end it and move on; leaving it in any way ends the edit.
#include <QTime>
#include <functional>

#include "CWnd.h"

class DateTimeField;

class CFCTDateTimeCtrl : public CWnd {
public:
    enum : int { IDC_EDITOR = 645 };
    // The editor as a child of `parent`; `done(cancelled)` is called once per edit.
    BOOL Create(QWidget* parent, std::function<void(bool cancelled)> done);
    DateTimeField* Edit() const;
    void Begin(const QTime& time, const QRect& at);
    // The time held; while the typed entry is one no time holds, the time
    // held before it (DateTimeField::Holds tells).
    QTime Time() const;
    bool IsEditing() const { return m_bEditing; }
    // Ends the edit as leaving the editor would.
    void Finish(bool cancelled);

private:
    std::function<void(bool)> m_done;
    bool m_bEditing = false;
};
