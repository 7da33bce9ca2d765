#include "shell/CViewDOREVORReportDlg.h"

#include "core/ProgramPaths.h"
#include "platform/ui/DDX.h"
#include "widgets/DesktopOpener.h"

IMPLEMENT_DYNAMIC(CViewDOREVORReportDlg, CDialog)

BEGIN_MESSAGE_MAP(CViewDOREVORReportDlg, CDialog)
    ON_BN_CLICKED(IDC_VIEW, OnView)
    ON_LBN_DBLCLK(IDC_REPORT_LIST, OnView)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

CViewDOREVORReportDlg::CViewDOREVORReportDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CViewDOREVORReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REPORT_LIST, m_ReportList);
}

BOOL CViewDOREVORReportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(IDC_CLOSE);
    FillReportList();
    UpdateData(FALSE);
    return TRUE;
}

void CViewDOREVORReportDlg::FillReportList()
{
    m_ReportList.ResetContent();
    if (m_ReportPaths.GetSize() == 0)
        return;
    for (int i = 0; i < m_ReportPaths.GetSize(); ++i) {
        const int nItem = m_ReportList.AddString(ExtractFileName(m_ReportPaths.GetAt(i)));
        if (nItem < 0 || m_ReportList.SetItemData(nItem, static_cast<DWORD_PTR>(i)) < 0)
            break;
    }
    m_ReportList.SetCurSel(0);
}

void CViewDOREVORReportDlg::OnView()
{
    const int nSel = m_ReportList.GetCurSel();
    if (nSel < 0)
        return;
    const auto nPath = static_cast<INT_PTR>(m_ReportList.GetItemData(nSel));
    if (nPath < 0 || nPath >= m_ReportPaths.GetSize())
        return;
    // As the shell's "open" verb does, the result is not looked at: the
    // desktop tells the user itself when no program takes the file.
    GetDesktopOpener().Open(LocalFileUrl(m_ReportPaths.GetAt(static_cast<int>(nPath))));
}

void CViewDOREVORReportDlg::OnCloseButton()
{
    EndDialog(IDOK);
}
