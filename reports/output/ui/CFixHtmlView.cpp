#include "reports/output/ui/CFixHtmlView.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/QtBridge.h"
#include "reports/output/ui/CHtmlBrowser.h"
#include "widgets/COnDemandModule.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include <utility>

IMPLEMENT_DYNCREATE(CFixHtmlView, CView)

namespace {

COnDemandModule& HtmlBrowserModule()
{
    static COnDemandModule module(kHtmlBrowserModuleFile, QUORIX_HTML_BROWSER_MODULE_IID);
    return module;
}

// The window of a view whose browser module could not be loaded: the reason,
// where the page would be.
QWidget* MakeNoBrowserWindow(QWidget* parent, const CString& error)
{
    auto* label = new QLabel(AfxToQt(error), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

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
    if (m_pBrowser != nullptr) {
        m_pBrowser->SetNavigationCheck(nullptr);
        m_pBrowser->SetLoadWatch(nullptr, nullptr);
    }
    m_pBrowser = nullptr;
}

QWidget* CFixHtmlView::MakeBrowser(QWidget* parent)
{
    auto* module = HtmlBrowserModule().Interface<CHtmlBrowserModule>();
    if (module == nullptr) {
        const CString error = HtmlBrowserModule().GetError();
        CString message;
        message.Format("The page cannot be shown. %s", error.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return MakeNoBrowserWindow(parent, message);
    }
    CHtmlBrowser* browser = module->CreateBrowser(parent);
    m_pBrowser = browser;
    browser->SetNavigationCheck([this](const QString& url) {
        BOOL bCancel = FALSE;
        OnBeforeNavigate2(AfxFromQt(url), bCancel);
        return bCancel == FALSE;
    });
    browser->SetLoadWatch(
        [this]() {
            m_bLoadRequested = false;
            m_bLoading = true;
        },
        [this](bool) {
            m_bLoading = false;
            if (m_pWait != nullptr)
                m_pWait->quit();
        });
    QWidget* window = browser->Widget();
    m_browserGone = QObject::connect(window, &QObject::destroyed, window, [this]() { m_pBrowser = nullptr; });
    return window;
}

QWidget* CFixHtmlView::CreateViewWidget(QWidget* parent)
{
    return MakeBrowser(parent);
}

BOOL CFixHtmlView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void*)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    QWidget* window = MakeBrowser(pParentWnd->m_hWnd);
    afxui::MarkWindow(window, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    AttachCreatedWidget(window);
    const CRect area(rect);
    window->setGeometry(area.left, area.top, area.Width(), area.Height());
    CREATESTRUCT create;
    create.style = dwStyle;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (dwStyle & WS_VISIBLE)
        window->show();
    return TRUE;
}

void CFixHtmlView::Navigate2(LPCTSTR target)
{
    if (m_pBrowser == nullptr || target == nullptr)
        return;
    m_bLoadRequested = true;
    m_pBrowser->Load(HtmlViewTargetUrl(AfxToQt(target)));
}

void CFixHtmlView::Refresh()
{
    if (m_pBrowser == nullptr)
        return;
    // A browser that shows nothing has nothing to reload.
    if (!m_pBrowser->Url().isEmpty())
        m_bLoadRequested = true;
    m_pBrowser->Reload();
}

BOOL CFixHtmlView::WaitUntilLoaded(int nTimeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (m_pBrowser != nullptr && (m_bLoadRequested || m_bLoading) && elapsed.elapsed() < nTimeoutMs) {
        QEventLoop wait;
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        QEventLoop* outer = std::exchange(m_pWait, &wait);
        wait.exec();
        m_pWait = outer;
    }
    return m_pBrowser != nullptr && !m_bLoadRequested && !m_bLoading ? TRUE : FALSE;
}

CString CFixHtmlView::GetLocationURL() const
{
    return m_pBrowser != nullptr ? AfxFromQt(m_pBrowser->Url().toString()) : CString();
}

void CFixHtmlView::OnBeforeNavigate2(LPCTSTR, BOOL&)
{
}
