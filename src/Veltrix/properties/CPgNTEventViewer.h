#pragma once
// The "NT EventLog" page: the newest entries (at most 120) of the system
// journal of the computer an object stands for, by source ("Application",
// "Security", "System"), and a button that starts the journal viewer. The
// computer is the console's own, or the one named after the last "|" of
// the object's "FolderID"; another computer's journal is not read (the
// list stays empty), and the viewer button is disabled for it and when no
// viewer is installed. The page writes nothing.
// The string value "JournalDirectory" of the key "EventLog" under the
// console's Workstation key (machine hive) names a directory of journal
// files that stands for this computer's journal (the demo writes its
// sample events there); without it the system's journal is read. A row's
// tooltip is its event's whole text; the text's column takes the room the
// others leave, and a double click or Enter shows the entry whole.
#include <memory>
#include <vector>

#include "CNTEventViewerCtrl.h"
#include "EventRecordDlg.h"
#include "CQELPropertyPage.h"
#include "QELString.h"
#include "SystemJournal.h"

class CPgNTEventViewer : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgNTEventViewer)
public:
    enum : UINT { IDD = 245 };
    enum : int { IDC_SOURCE = 2229, IDC_VIEWER = 2230, IDC_EVENTS = 2231 };
    static constexpr size_t kMaxRows = 120;

    CPgNTEventViewer();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    // The page only browses: the source chosen picks what it lists.
    bool TakesEdits() const override { return false; }

    // Lists the source's newest entries of the computer; FALSE (and an
    // empty list) when they cannot be read.
    BOOL ReadEvents(const QELString& computer, const QELString& source);
    // The computer of a "FolderID" text: the part after the last "|", or
    // the console's own (empty) without one.
    static QELString ComputerOf(const QELString& folderId);
    // Whether a computer name stands for this computer.
    static bool IsThisComputer(const QELString& computer);
    // The event type a journal priority stands for (1 error, 2 warning, 4
    // information; the list draws each type's picture); -1 for none.
    static int EventTypeOf(int priority);
    // The texts of a row's cells for an entry. A journal entry has no event
    // number to look its text up by: it carries the text itself, which the
    // "Event" column shows.
    static std::vector<QELString> RowTexts(const SystemJournalRecord& record);

    // The name of an event type ("Error", "Warning", ...); empty for another number.
    static QELString EventTypeText(long eventType);
    // The entry of a row as the record dialog shows it.
    EventRecordDlg::Record RecordOf(int row) const;
    // Shows the row's entry whole, read-only (modal); nothing for no row.
    void ShowRecord(int row);

    // The directory the machine's settings name for the journal; empty: the system's.
    static QELString JournalDirectory();

    CQELListCtrl& Events() { return m_events; }
    const QELString& Computer() const { return m_computer; }
    void StartViewer();

protected:
    virtual SystemJournal& Journal();
    // The installed journal viewer by absolute path; empty with none.
    virtual QELString ViewerProgram() const;
    // Starts the program detached, with the arguments as they are.
    virtual bool StartProgram(const QELString& program, const std::vector<QELString>& args);

private:
    QELString Source() const;
    void Reload();

    CNTEventViewerCtrl m_events;  // the Type column drawn as the type's picture
    QELString m_computer;
    SystemJournal m_journal{JournalDirectory()};
};
