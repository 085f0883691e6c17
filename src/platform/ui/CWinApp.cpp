/*
 * Keeps the pointer to the application object and owns the document templates, whose documents are
 * closed before the templates are deleted.
 */
#include "CWinApp.h"

#include "CDocTemplate.h"
#include "CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

CWinApp::CWinApp() { g_pApp = this; }

CWinApp::~CWinApp()
{
    DeleteDocTemplates();
    if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate) m_templates.push_back(pTemplate);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    // Loops over a copy, so that closing a document may change m_templates without breaking the
    // loop.
    std::vector<CDocTemplate*> templates = m_templates;
    for (CDocTemplate* t : templates) t->CloseAllDocuments(bEndSession);
}

void CWinApp::DeleteDocTemplates()
{
    CloseAllDocuments(TRUE);
    for (CDocTemplate* t : m_templates) delete t;
    m_templates.clear();
}
