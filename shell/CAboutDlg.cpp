#include "shell/CAboutDlg.h"

#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "shell/CModuleVersion.h"

#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr const char* kVersionFace = "Verdana";
constexpr int kVersionPointTenths = 180;
constexpr int kVersionWeight = 900;
constexpr COLORREF kVersionTextColor = RGB(255, 255, 0);
constexpr COLORREF kVersionBackColor = RGB(175, 226, 52);

} // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(const CModuleVersion& version, CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_version(version)
{
}

CString CAboutDlg::GetVersionText() const
{
    return CString("V") + m_version.Format();
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HideFrame();
    ShowPicture();
    StyleVersionText();
    return TRUE;
}

// A caption-less popup: the window manager gives it no title bar.
void CAboutDlg::HideFrame()
{
    m_hWnd->setWindowFlags(m_hWnd->windowFlags() | Qt::FramelessWindowHint);
}

// The picture fills the box at its own size, drawn for the screen's scale
// so that its lettering stays sharp; without it the box shows the
// picture's green, so the version stays readable.
void CAboutDlg::ShowPicture()
{
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Window, AfxColorToQt(kVersionBackColor));
    const QString path = AfxToQt(AfxFindBitmapFile(IDB_ABOUT_PICTURE));
    const QSize size = path.isEmpty() ? QSize() : QImageReader(path).size();
    const QPixmap picture = size.isEmpty() ? QPixmap() : QIcon(path).pixmap(size, m_hWnd->devicePixelRatioF());
    if (!picture.isNull()) {
        palette.setBrush(QPalette::Window, QBrush(picture));
        m_hWnd->setFixedSize(size);
    }
    m_hWnd->setPalette(palette);
    m_hWnd->setAutoFillBackground(true);
}

void CAboutDlg::StyleVersionText()
{
    if (!m_versionText.SubclassDlgItem(IDC_VERSION_TEXT, this))
        return;
    QFont font(QString::fromUtf8(kVersionFace));
    font.setPointSizeF(kVersionPointTenths / 10.0);
    font.setWeight(static_cast<QFont::Weight>(kVersionWeight));
    m_versionText.m_hWnd->setFont(font);
    m_versionText.m_crText = kVersionTextColor;
    m_versionText.m_crBack = kVersionBackColor;
    m_versionText.m_nBkMode = TRANSPARENT;
    m_versionText.SetWindowText(GetVersionText());
}

void CAboutDlg::OnLButtonDown(UINT, CPoint)
{
    EndDialog(IDOK);
}

void CAboutDlg::OnRButtonDown(UINT, CPoint)
{
    EndDialog(IDOK);
}
