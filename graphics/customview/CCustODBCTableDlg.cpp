#include "graphics/customview/CCustODBCTableDlg.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

IMPLEMENT_DYNAMIC(CCustODBCTableDlg, CDialog)

BEGIN_MESSAGE_MAP(CCustODBCTableDlg, CDialog)
    ON_BN_CLICKED(CCustODBCTableDlg::IDC_CLOSE, OnClose)
    ON_BN_CLICKED(CCustODBCTableDlg::IDC_PREFIX_ENABLE, OnPrefixEnable)
    ON_BN_CLICKED(CCustODBCTableDlg::IDC_NAME_ENABLE, OnNameEnable)
    ON_NOTIFY(NM_CLICK, CCustODBCTableDlg::IDC_PARM_TREE, OnClickParmTree)
END_MESSAGE_MAP()

CCustODBCTableDlg::CCustODBCTableDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCustODBCTableDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREFIX_ENABLE, m_bPrefixEnabled);
    DDX_Text(pDX, IDC_PREFIX, m_strPrefix);
    DDX_Check(pDX, IDC_NAME_ENABLE, m_bNameEnabled);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

BOOL CCustODBCTableDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ParmTree.m_bCheckBox = FALSE;
    m_ParmTree.Create(IDC_PARM_TREE, this);
    if (m_pDoc != nullptr)
        m_ParmTree.LoadActiveDataSrcs(m_pDoc->m_DataSrcArray);
    if (HTREEITEM hFirst = m_ParmTree.GetRootItem()) {
        m_ParmTree.Expand(hFirst, TVE_EXPAND);
        m_ParmTree.SelectItem(hFirst);
    }
    const CAppProfile& profile = GetAppProfile();
    m_bPrefixEnabled = profile.m_bAddTableNamePrefix ? 1 : 0;
    m_strPrefix = profile.m_strTableNamePrefix;
    UpdateData(FALSE);
    TakeTreeClick();
    ApplyPrefixRule();
    return TRUE;
}

void CCustODBCTableDlg::OnClose()
{
    TakeTreeClick();
    CAppProfile& profile = GetAppProfile();
    profile.m_bAddTableNamePrefix = m_bPrefixEnabled ? TRUE : FALSE;
    profile.m_strTableNamePrefix = m_strPrefix;
    EndDialog(IDOK);
}

void CCustODBCTableDlg::OnPrefixEnable() { ApplyPrefixRule(); }

void CCustODBCTableDlg::OnNameEnable() { ApplyNameRule(); }

void CCustODBCTableDlg::OnClickParmTree(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    TakeTreeClick();
    *pResult = 0;
}

void CCustODBCTableDlg::TakeTreeClick()
{
    UpdateData(TRUE);
    const HTREEITEM hItem = m_ParmTree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    const auto dwData = static_cast<DWORD>(m_ParmTree.GetItemData(hItem));
    if (dwData >= kFirstNoDataSrc)
        return;
    StoreSelection();
    CBaseDataSrc* pDataSrc = m_pDoc != nullptr ? m_pDoc->GetDataSrc(static_cast<int>(dwData >> 16)) : nullptr;
    if (pDataSrc == nullptr)
        return;
    const int nParm = static_cast<int>(dwData & 0xFFFF);
    if (nParm == 0xFFFF) {
        m_pSelDataSrc = pDataSrc;
        m_pSelParm = nullptr;
        m_bNameEnabled = pDataSrc->IsCustomTable() ? 1 : 0;
        m_strName = pDataSrc->GetCustomTableName();
        ShowNameLabel(TRUE);
    } else {
        CParmObj* pParm = nParm < pDataSrc->GetParmObjCount() ? pDataSrc->GetParmObj(nParm) : nullptr;
        if (pParm == nullptr)
            return;
        m_pSelParm = pParm;
        m_pSelDataSrc = nullptr;
        m_bNameEnabled = pParm->IsCustomColumn() ? 1 : 0;
        m_strName = pParm->GetCustomColumnName();
        ShowNameLabel(FALSE);
    }
    UpdateData(FALSE);
    ApplyNameRule();
}

void CCustODBCTableDlg::StoreSelection()
{
    if (m_pSelDataSrc != nullptr)
        m_pSelDataSrc->SetCustomTable(m_bNameEnabled, m_strName);
    if (m_pSelParm != nullptr) {
        m_pSelParm->SetColumnName(m_strName);
        m_pSelParm->SetCustomColumn(m_bNameEnabled);
    }
}

void CCustODBCTableDlg::ApplyPrefixRule()
{
    if (CWnd* pEdit = GetDlgItem(IDC_PREFIX))
        pEdit->EnableWindow(IsDlgButtonChecked(IDC_PREFIX_ENABLE) ? TRUE : FALSE);
}

void CCustODBCTableDlg::ApplyNameRule()
{
    if (CWnd* pEdit = GetDlgItem(IDC_NAME))
        pEdit->EnableWindow(IsDlgButtonChecked(IDC_NAME_ENABLE) ? TRUE : FALSE);
}

void CCustODBCTableDlg::ShowNameLabel(BOOL bTable)
{
    if (CWnd* pTable = GetDlgItem(IDC_TABLE_LABEL))
        pTable->ShowWindow(bTable ? SW_SHOW : SW_HIDE);
    if (CWnd* pField = GetDlgItem(IDC_FIELD_LABEL))
        pField->ShowWindow(bTable ? SW_HIDE : SW_SHOW);
}
