#include "reports/output/ui/CFixHtmlView.h"

#include "platform/ui/QtBridge.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

IMPLEMENT_DYNCREATE(CFixHtmlView, CView)

namespace {

// The browser page that asks its view before every navigation.
class CFixHtmlBrowserPage : public QWebEnginePage {
public:
    CFixHtmlBrowserPage(CFixHtmlView* view, QObject* parent) : QWebEnginePage(parent), m_pView(view) {}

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
CFixHtmlView::~CFixHtmlView() = default;

QWebEngineView* CFixHtmlView::MakeBrowser(QWidget* parent)
{
    auto* browser = new QWebEngineView(parent);
    browser->setPage(new CFixHtmlBrowserPage(this, browser));
    m_pBrowser = browser;
    QObject::connect(browser, &QObject::destroyed, browser, [this, guard = QPointer<QWebEngineView>(browser)]() {
        (void)guard;
        m_pBrowser = nullptr;
    });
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
    if (m_pBrowser != nullptr && target != nullptr)
        m_pBrowser->load(HtmlViewTargetUrl(AfxToQt(target)));
}

void CFixHtmlView::Refresh()
{
    if (m_pBrowser != nullptr)
        m_pBrowser->reload();
}

CString CFixHtmlView::GetLocationURL() const
{
    return m_pBrowser != nullptr ? AfxFromQt(m_pBrowser->url().toString()) : CString();
}

void CFixHtmlView::OnBeforeNavigate2(LPCTSTR, BOOL&)
{
}
