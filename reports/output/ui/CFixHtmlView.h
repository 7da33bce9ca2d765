#pragma once
// The program's HTML view: a view whose window is an embedded web browser
// (QtWebEngine). It navigates to files and addresses, reloads, and offers
// every navigation to OnBeforeNavigate2 first, which may cancel it.

#include "platform/ui/CView.h"

#include <QMetaObject>

class QWebEngineView;

class CFixHtmlView : public CView {
    DECLARE_DYNCREATE(CFixHtmlView)
public:
    CFixHtmlView();
    ~CFixHtmlView() override;

    // A path of a local file or a full address.
    void Navigate2(LPCTSTR target);
    // Reloads the page shown.
    void Refresh();
    // The address of the page shown.
    CString GetLocationURL() const;
    // Runs the event loop until the page asked for last has loaded, at most
    // nTimeoutMs. FALSE when it had not loaded by then (or there is no
    // browser). Printing waits here: a refreshed page prints as written,
    // not as the half-loaded or blank page of the moment.
    BOOL WaitUntilLoaded(int nTimeoutMs);
    // The browser; null before the window exists and after it is gone.
    QWebEngineView* GetBrowser() const { return m_pBrowser; }

    // The browser asks before it navigates: set bCancel to keep it from
    // going there. The default lets every navigation through.
    virtual void OnBeforeNavigate2(LPCTSTR url, BOOL& bCancel);

    // A browser window as a child window of pParentWnd at rect.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;

    void OnDraw(CDC*) override {}

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    // Lets go of the browser whose window is going: it no longer asks this
    // view about its navigations.
    void ReleaseBrowser();

private:
    QWebEngineView* MakeBrowser(QWidget* parent);

    QWebEngineView* m_pBrowser = nullptr;
    QMetaObject::Connection m_browserGone;
    QMetaObject::Connection m_loadStarted;
    QMetaObject::Connection m_loadFinished;
    // A load asked for that the browser has not started yet, and one it has
    // started and not finished: the browser starts a load a while after it
    // is asked to.
    bool m_bLoadRequested = false;
    bool m_bLoading = false;
};
