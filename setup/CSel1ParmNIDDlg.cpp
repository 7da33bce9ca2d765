#include "setup/CSel1ParmNIDDlg.h"

#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CSel1ParmNIDDlg, CDialog)

BEGIN_MESSAGE_MAP(CSel1ParmNIDDlg, CDialog)
    ON_BN_CLICKED(CSel1ParmNIDDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CSel1ParmNIDDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CSel1ParmNIDDlg::CSel1ParmNIDDlg(const CKiv_DevLibNode& libNode, CWnd* pParent)
    : CDialog(IDD, pParent), m_libNode(libNode)
{
}

void CSel1ParmNIDDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE, m_strDevice);
}

CListBox& CSel1ParmNIDDlg::ParmList() const
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_PARMS));
}

BOOL CSel1ParmNIDDlg::AddParms(const CKiv_DevParmArray& parms)
{
    CListBox& list = ParmList();
    for (int i = 0; i < parms.GetSize(); ++i) {
        const CKiv_DevParm* pParm = parms.GetAt(i);
        const int nItem = list.AddString(pParm->GetParmName());
        if (nItem < 0 || list.SetItemData(nItem, pParm->m_dwNID) < 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CSel1ParmNIDDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (AddParms(m_libNode.GetDefParmList()))
        AddParms(m_libNode.GetSecondParmList());
    return TRUE;
}

void CSel1ParmNIDDlg::OnOKButton()
{
    const CListBox& list = ParmList();
    const int nSel = list.GetCurSel();
    if (nSel < 0)
        return;
    m_dwNID = static_cast<DWORD>(list.GetItemData(nSel));
    EndDialog(IDOK);
}

void CSel1ParmNIDDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
