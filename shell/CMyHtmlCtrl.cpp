#include "shell/CMyHtmlCtrl.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/CMhtArchive.h"

#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CMyHtmlCtrl, CWnd)

// A text browser whose images come from the page's own archive.
class CTourBrowser : public QTextBrowser {
public:
    explicit CTourBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        // Links are handled by the control: "app:" commands and pages.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }

    void ShowArchive(const CMhtArchive& archive)
    {
        m_archive = archive;
        setHtml(QString::fromUtf8(m_archive.GetHtml()));
    }

    void ShowError(const CString& reason)
    {
        m_archive = CMhtArchive();
        setPlainText(QString::fromUtf8(reason.GetString()));
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        const CMhtArchive::Part* part = m_archive.FindPart(name.toString().toStdString());
        if (part == nullptr)
            return QVariant(); // nothing outside the archive is fetched
        const QByteArray bytes = QByteArray::fromStdString(part->body);
        if (type == QTextDocument::ImageResource)
            return QImage::fromData(bytes);
        return bytes;
    }

private:
    CMhtArchive m_archive;
};

namespace {

constexpr const char* kAppScheme = "app";
constexpr const char* kPageSuffix = ".mht";

} // namespace

CMyHtmlCtrl::~CMyHtmlCtrl() = default;

BOOL CMyHtmlCtrl::CreateFromStatic(UINT nID, CWnd* pParent)
{
    CWnd* pStatic = pParent != nullptr ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (pStatic == nullptr)
        return FALSE;
    CRect rect;
    pStatic->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID))
        return FALSE;

    // The view takes the static's cell of the dialog's layout, and its id.
    if (QLayout* layout = pParent->m_hWnd->layout())
        delete layout->replaceWidget(pStatic->m_hWnd, m_hWnd);
    pStatic->DestroyWindow();

    auto* box = new QVBoxLayout(m_hWnd);
    box->setContentsMargins(0, 0, 0, 0);
    m_pBrowser = new CTourBrowser(m_hWnd);
    box->addWidget(m_pBrowser);
    QObject::connect(m_pBrowser, &QTextBrowser::anchorClicked, m_pBrowser,
                     [this](const QUrl& url) { OnLinkClicked(CString(url.toString().toUtf8().constData())); });
    return TRUE;
}

BOOL CMyHtmlCtrl::Navigate(LPCTSTR path)
{
    if (m_pBrowser == nullptr)
        return FALSE;
    m_strLocation = path;
    ++m_nNavigateCount;
    CMhtArchive archive;
    CString error;
    if (!archive.Load(path, error)) {
        GetLogFile().Log(error);
        m_pBrowser->ShowError(error);
        return FALSE;
    }
    m_pBrowser->ShowArchive(archive);
    return TRUE;
}

CString CMyHtmlCtrl::GetPageText() const
{
    if (m_pBrowser == nullptr)
        return CString();
    return CString(m_pBrowser->toPlainText().toUtf8().constData());
}

void CMyHtmlCtrl::OnAppCmd(LPCTSTR lpszCmd)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    const CString command(lpszCmd);
    if (command.CompareNoCase("ok") == 0)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDOK), static_cast<WORD>(BN_CLICKED)), 0);
    else if (command.CompareNoCase("close") == 0)
        pParent->SendMessage(WM_CLOSE);
}

void CMyHtmlCtrl::OnLinkClicked(const CString& link)
{
    const QUrl url(QString::fromUtf8(link.GetString()));
    if (url.scheme().compare(QLatin1String(kAppScheme), Qt::CaseInsensitive) == 0) {
        OnAppCmd(url.path().toUtf8().constData());
        return;
    }
    // Another page of the same folder: only a relative link to a page file,
    // so a page cannot make the view open files elsewhere.
    const QString target = url.path();
    if (!url.isRelative() || target.isEmpty() || target.contains(QLatin1Char('/')) ||
        target.contains(QLatin1Char('\\')) || !target.endsWith(QLatin1String(kPageSuffix), Qt::CaseInsensitive))
        return;
    const QString folder = QFileInfo(QString::fromUtf8(m_strLocation.GetString())).absolutePath();
    Navigate((folder + QLatin1Char('/') + target).toUtf8().constData());
}
