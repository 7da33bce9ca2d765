#include "shell/CAboutDlg.h"

#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "shell/CModuleVersion.h"

#include <QFont>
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
    ShowPicture();
    StyleVersionText();
    return TRUE;
}

// The picture fills the box; without it the box shows the picture's green,
// so the version stays readable.
void CAboutDlg::ShowPicture()
{
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Window, AfxColorToQt(kVersionBackColor));
    const QPixmap picture(AfxToQt(AfxFindBitmapFile(IDB_ABOUT_PICTURE)));
    if (!picture.isNull()) {
        palette.setBrush(QPalette::Window, QBrush(picture));
        m_hWnd->setFixedSize(picture.size());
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
