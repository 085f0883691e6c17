#pragma once
// The application object: the end of every command route, and the owner of
// the document templates. One exists per process (AfxGetApp).
#include <vector>

#include "CCmdTarget.h"

class CDocTemplate;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    CWinApp();
    ~CWinApp() override;

    // The application owns the template from now on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // In the order they were added.
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    // Closes every document of every template.
    void CloseAllDocuments(BOOL bEndSession);

    // The main window (a CMDIFrameWnd for an MDI application).
    CWnd* m_pMainWnd = nullptr;

protected:
    // Closes the documents and deletes the templates (the destructor does
    // it too).
    void DeleteDocTemplates();

private:
    std::vector<CDocTemplate*> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
