#include "reports/output/ui/CFixHtmlView.h"

#include "platform/ui/QtBridge.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

IMPLEMENT_DYNCREATE(CFixHtmlView, CView)

namespace {

// Links of the form "app:" + command are the program's own. Chromium starts
// no navigation for a scheme it does not know, so the scheme is made known
// (before the application object exists, as the engine requires); the
// navigation then reaches OnBeforeNavigate2, which cancels it.
const bool kFixHtmlAppScheme = [] {
    QWebEngineUrlScheme scheme("app");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

// The browser page that asks its view before every navigation.
class CFixHtmlBrowserPage : public QWebEnginePage {
public:
    CFixHtmlBrowserPage(CFixHtmlView* view, QObject* parent) : QWebEnginePage(parent), m_pView(view) {}
    // The view is gone before its browser: navigations go through unasked.
    void ForgetView() { m_pView = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        BOOL bCancel = FALSE;
        if (m_pView != nullptr)
            m_pView->OnBeforeNavigate2(AfxFromQt(url.toString()), bCancel);
        return bCancel == FALSE;
    }

private:
    CFixHtmlView* m_pView;
};

// An "app:" request that gets past the navigation check loads nothing.
class CFixHtmlAppHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
    }
};

QUrl HtmlViewTargetUrl(const QString& target)
{
    // A path of a file, with the backslashes of stored paths as slashes.
    QString text = target;
    if (!text.contains(QLatin1String("://")) && !text.startsWith(QLatin1String("about:"))) {
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    }
    return QUrl(text);
}

} // namespace

CFixHtmlView::CFixHtmlView() = default;
CFixHtmlView::~CFixHtmlView()
{
    // Qt deletes the browser later than the view may go; it must not call
    // back into a view that is no more.
    ReleaseBrowser();
}

void CFixHtmlView::ReleaseBrowser()
{
    QObject::disconnect(m_browserGone);
    QObject::disconnect(m_loadStarted);
    QObject::disconnect(m_loadFinished);
    if (m_pBrowser != nullptr)
        if (auto* page = dynamic_cast<CFixHtmlBrowserPage*>(m_pBrowser->page()))
            page->ForgetView();
    m_pBrowser = nullptr;
}

QWebEngineView* CFixHtmlView::MakeBrowser(QWidget* parent)
{
    (void)kFixHtmlAppScheme;
    auto* browser = new QWebEngineView(parent);
    browser->setPage(new CFixHtmlBrowserPage(this, browser));
    if (browser->page()->profile()->urlSchemeHandler("app") == nullptr)
        browser->page()->profile()->installUrlSchemeHandler("app", new CFixHtmlAppHandler(browser->page()->profile()));
    m_pBrowser = browser;
    m_browserGone = QObject::connect(browser, &QObject::destroyed, browser, [this]() { m_pBrowser = nullptr; });
    m_loadStarted = QObject::connect(browser, &QWebEngineView::loadStarted, browser, [this]() {
        m_bLoadRequested = false;
        m_bLoading = true;
    });
    m_loadFinished =
        QObject::connect(browser, &QWebEngineView::loadFinished, browser, [this](bool) { m_bLoading = false; });
    return browser;
}

QWidget* CFixHtmlView::CreateViewWidget(QWidget* parent)
{
    return MakeBrowser(parent);
}

BOOL CFixHtmlView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void*)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    QWebEngineView* browser = MakeBrowser(pParentWnd->m_hWnd);
    afxui::MarkWindow(browser, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    AttachCreatedWidget(browser);
    const CRect area(rect);
    browser->setGeometry(area.left, area.top, area.Width(), area.Height());
    CREATESTRUCT create;
    create.style = dwStyle;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (dwStyle & WS_VISIBLE)
        browser->show();
    return TRUE;
}

void CFixHtmlView::Navigate2(LPCTSTR target)
{
    if (m_pBrowser == nullptr || target == nullptr)
        return;
    m_bLoadRequested = true;
    m_pBrowser->load(HtmlViewTargetUrl(AfxToQt(target)));
}

void CFixHtmlView::Refresh()
{
    if (m_pBrowser == nullptr)
        return;
    // A browser that shows nothing has nothing to reload.
    if (!m_pBrowser->url().isEmpty())
        m_bLoadRequested = true;
    m_pBrowser->reload();
}

BOOL CFixHtmlView::WaitUntilLoaded(int nTimeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (m_pBrowser != nullptr && (m_bLoadRequested || m_bLoading) && elapsed.elapsed() < nTimeoutMs) {
        QEventLoop wait;
        QObject::connect(m_pBrowser, &QWebEngineView::loadFinished, &wait, &QEventLoop::quit);
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return m_pBrowser != nullptr && !m_bLoadRequested && !m_bLoading ? TRUE : FALSE;
}

CString CFixHtmlView::GetLocationURL() const
{
    return m_pBrowser != nullptr ? AfxFromQt(m_pBrowser->url().toString()) : CString();
}

void CFixHtmlView::OnBeforeNavigate2(LPCTSTR, BOOL&)
{
}
