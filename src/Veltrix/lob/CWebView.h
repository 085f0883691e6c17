#pragma once
// The web page view: an ActiveX view whose control is always the browser
// ("Shell.Explorer", IWebBrowser), below a band of five buttons (Back,
// Forward, Stop, Refresh, Home). It shows one URL: the view's registry value
// "URL", the workspace stream "CWebView" (a 32-bit length, the URL's length
// plus one, then the URL and its NUL), or the text the application handed
// over. Only http and https addresses are opened; anything else is refused
// with a message. A URL that the application built from the object's
// attributes is opened whole, but neither the title nor the workspace keeps
// its query. The view has no current object.
#include "CActiveXView.h"

class IWebBrowser;

class CWebView : public CActiveXView {
    DECLARE_DYNCREATE(CWebView)
public:
    static constexpr const char* kBrowserProgID = "Shell.Explorer";
    static constexpr int kBandHeight = 50;
    static constexpr uint32_t kMaxURLLength = 8192;
    enum : UINT { IDC_WEB_HOME = 2320, IDC_WEB_REFRESH = 2321, IDC_WEB_BACK = 2621, IDC_WEB_FORWARD = 2622,
                  IDC_WEB_STOP = 2623 };

    CWebView();

    BOOL Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext) override;
    void OnDraw(QPainter& dc) override;
    BOOL RestoreWorkspace(IStorage* storage) override;
    BOOL StoreWorkspace(IStorage* storage) override;
    BOOL RestoreFromRegistry(const QELRegKey& key) override;
    BOOL SetAdditionalInfo(const QELString&) override { return TRUE; }
    BOOL SetCurrentObject(QELLOBObj*) override { return TRUE; }
    BOOL GetTitle(QELString&) override { return FALSE; }
    BOOL LoadControlState(const QRect* rect) override;
    BOOL OnToolTipText(int ctrlId, QELString& text) override;

    QELLOBObj* GetCurObj(ObjType** = nullptr, LPARAM = 0) override { return nullptr; }
    ObjType* GetCurObjType(int, const ObjTypeID*) override { return nullptr; }

    const QELString& GetURL() const { return m_url; }
    // The URL as the title and the workspace keep it.
    QELString KeptURL() const;
    // The browser interface of the control, null before the control exists
    // or when it has none.
    IWebBrowser* Browser() const;

protected:
    QRect ControlRect(const QRect& client) const override;

private:
    void OnBrowserCommand(UINT id);

    QELString m_url;
    // The URL was built from the object's attributes.
    bool m_builtFromObject = false;
};
