#pragma once
// The program's HTML view: a view whose window is an embedded web browser
// (QtWebEngine, from the browser module loaded when the first view opens).
// It navigates to files and addresses, reloads, and offers every navigation
// to OnBeforeNavigate2 first, which may cancel it. When the module cannot be
// loaded the view says why, in a message box and in its window, and stays
// without a browser.

#include "platform/ui/CView.h"

#include <QMetaObject>

class CHtmlBrowser;
class QEventLoop;
class QWidget;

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
    // A load asked for or under way: what WaitUntilLoaded waits out.
    BOOL IsLoadPending() const { return m_bLoadRequested || m_bLoading ? TRUE : FALSE; }
    // The browser; null before the window exists, after it is gone and when
    // the browser module could not be loaded.
    CHtmlBrowser* GetBrowser() const { return m_pBrowser; }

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
    // The browser's window, or a window that says why there is none.
    QWidget* MakeBrowser(QWidget* parent);

    CHtmlBrowser* m_pBrowser = nullptr;
    QMetaObject::Connection m_browserGone;
    // A load asked for that the browser has not started yet, and one it has
    // started and not finished: the browser starts a load a while after it
    // is asked to.
    bool m_bLoadRequested = false;
    bool m_bLoading = false;
    // The wait of WaitUntilLoaded, which the end of a load ends early.
    QEventLoop* m_pWait = nullptr;
};
