#pragma once
// The refusals of a save or command that makes several writes and goes on
// past a refused one (every row of a selection, every time of a page): the
// first refusal is kept, a right the console found missing or what the
// server said of a write, create or delete (QELCallResult), and reported
// once, after every write was tried. The writes themselves are judged by
// their own answers (WriteKept).
#include "QELCallResult.h"
#include "QELString.h"
#include "UiDefs.h"

class FirstRefusal {
public:
    // The logged-in user lacks `right`.
    void NoRight(const char* right);
    // The calling thread's last refusal, which is taken: a call that did
    // not hold (clear the refusal before the call).
    void Refused();
    bool Any() const { return m_first.refused(); }
    // Shows the first refusal as one of `operation` ("save the FCT times"),
    // with its reason; FALSE after a report, TRUE when nothing was refused.
    BOOL Report(const QELString& operation) const;
    // Beeps and shows the window's own `words`, then the first refusal's
    // reason; nothing when nothing was refused.
    void ReportAfter(const QELString& words) const;

private:
    void Keep(const QELCallResult& refusal);

    QELCallResult m_first;
};
