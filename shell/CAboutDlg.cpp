#include "shell/CAboutDlg.h"

#include "shell/CModuleVersion.h"

#include <QFont>
#include <QWidget>

namespace {

constexpr const char* kVersionFace = "Verdana";
constexpr int kVersionPointSize = 18;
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
    if (m_versionText.SubclassDlgItem(IDC_VERSION_TEXT, this)) {
        m_versionText.m_hWnd->setFont(QFont(kVersionFace, kVersionPointSize, QFont::Black));
        m_versionText.m_crText = kVersionTextColor;
        m_versionText.m_crBack = kVersionBackColor;
        m_versionText.m_nBkMode = TRANSPARENT;
        m_versionText.SetWindowText(GetVersionText());
    }
    // The green shows behind the transparent text.
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Window, QColor(GetRValue(kVersionBackColor), GetGValue(kVersionBackColor),
                                              GetBValue(kVersionBackColor)));
    m_hWnd->setPalette(palette);
    m_hWnd->setAutoFillBackground(true);
    return TRUE;
}

void CAboutDlg::OnLButtonDown(UINT, CPoint)
{
    EndDialog(IDOK);
}

void CAboutDlg::OnRButtonDown(UINT, CPoint)
{
    EndDialog(IDOK);
}
