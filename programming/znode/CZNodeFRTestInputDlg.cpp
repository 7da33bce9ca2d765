#include "programming/znode/CZNodeFRTestInputDlg.h"

#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"

namespace {

constexpr BYTE kTestMinAddr = 1;
constexpr BYTE kTestMaxAddr = 247;
constexpr UINT kTestMinNodes = 1;
constexpr UINT kTestMaxNodes = 240;

} // namespace

IMPLEMENT_DYNAMIC(CZNodeFRTestInputDlg, CDialog)

BEGIN_MESSAGE_MAP(CZNodeFRTestInputDlg, CDialog)
    ON_BN_CLICKED(CZNodeFRTestInputDlg::IDC_OK, OnOkButton)
    ON_BN_CLICKED(CZNodeFRTestInputDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CZNodeFRTestInputDlg::CZNodeFRTestInputDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

void CZNodeFRTestInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIRST_ADDR, m_nFirstAddr);
    DDV_MinMaxByte(pDX, m_nFirstAddr, kTestMinAddr, kTestMaxAddr);
    DDX_Text(pDX, IDC_NODE_COUNT, m_nNodes);
    DDV_MinMaxUInt(pDX, m_nNodes, kTestMinNodes, kTestMaxNodes);
}

BOOL CZNodeFRTestInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* pCount = static_cast<CEdit*>(GetDlgItem(IDC_NODE_COUNT))) {
        pCount->SetSel(0, -1);
        pCount->SetFocus();
    }
    return FALSE;
}

void CZNodeFRTestInputDlg::OnOkButton()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CZNodeFRTestInputDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
