#pragma once
// The document of the method results text view: it knows whether a run of
// its view's method is going on, and refuses to close meanwhile.
#include "CQELDocument.h"

class CMethodResultsTextDoc : public CQELDocument {
    DECLARE_DYNCREATE(CMethodResultsTextDoc)
public:
    // A run is going on (GUI thread only).
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    // Ignored while a run is going on and a view still shows it.
    void OnCloseDocument() override;

private:
    bool m_bRunning = false;
};
