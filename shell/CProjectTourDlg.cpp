#include "shell/CProjectTourDlg.h"

#include "platform/win/ProgramFolder.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CProjectTourDlg, CDialog)

namespace {

constexpr const char* kTourCaption = "Quorix Quick Tour";
constexpr const char* kWalkthroughFolder = "SampleDatabaseWalkthrough/";
constexpr const char* kFirstPage = "00TourIntro.mht";
// The tour's opening size in pixels (240 x 143 dialog units).
constexpr int kTourWidth = 480;
constexpr int kTourHeight = 400;

} // namespace

CProjectTourDlg::CProjectTourDlg() : CDialog(IDD) {}

CString CProjectTourDlg::MakePagePath(LPCTSTR lpszName)
{
    CString path(GetProgramFolder().c_str());
    path += kWalkthroughFolder;
    path += lpszName;
    return path;
}

BOOL CProjectTourDlg::Create()
{
    return CDialog::Create(IDD, nullptr);
}

BOOL CProjectTourDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_htmlCtrl.CreateFromStatic(IDC_HTML_PLACE, this);
    SetWindowText(kTourCaption);
    m_hWnd->resize(kTourWidth, kTourHeight);
    ShowPage(kFirstPage);
    return TRUE;
}

void CProjectTourDlg::ShowPage(LPCTSTR lpszName)
{
    const CString path = MakePagePath(lpszName);
    if (path == m_strCurrentPage)
        return;
    m_strCurrentPage = path;
    if (m_hWnd != nullptr && IsWindowVisible())
        m_htmlCtrl.Navigate(m_strCurrentPage);
}

int CProjectTourDlg::ShowTour(int nCmdShow)
{
    const BOOL bWasVisible = IsWindowVisible();
    if (nCmdShow == SW_HIDE) {
        ShowWindow(SW_HIDE);
        return bWasVisible ? 1 : 0;
    }
    if (bWasVisible)
        return 1;
    ShowWindow(nCmdShow);
    m_htmlCtrl.Navigate(m_strCurrentPage);
    return 0;
}

void CProjectTourDlg::OnCancel()
{
    ShowTour(SW_HIDE);
}

void CProjectTourDlg::PostNcDestroy()
{
    delete this;
}
