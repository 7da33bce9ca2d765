#include "alarms/ui/CKiv2_SetupQuorixDataFlgDlg.h"

#include "alarms/CAlarmObj.h"
#include "alarms/ui/CKiv2_DefDataFlgDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmFlgArray.h"
#include "platform/ui/AfxMessageBox.h"

namespace {

constexpr int kLinesPerRule = 3;

// The condition line formats of conditions 1 to 4, with value A.
const char* const kSingleValueFormats[] = {
    "%d. When data = %1.1f, set '%s' flag",
    "%d. When data not = %1.1f, set '%s' flag",
    "%d. When data < %1.1f, set '%s' flag",
    "%d. When data > %1.1f, set '%s' flag",
};

} // namespace

IMPLEMENT_DYNAMIC(CKiv2_SetupQuorixDataFlgDlg, CParmRuleSetupDlg)

BEGIN_MESSAGE_MAP(CKiv2_SetupQuorixDataFlgDlg, CParmRuleSetupDlg)
    ON_LBN_SELCHANGE(CKiv2_SetupQuorixDataFlgDlg::IDC_FLAG_LIST, OnSelChangeList)
    ON_BN_CLICKED(CKiv2_SetupQuorixDataFlgDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CKiv2_SetupQuorixDataFlgDlg::IDC_EDIT, OnEdit)
    ON_BN_CLICKED(CKiv2_SetupQuorixDataFlgDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CKiv2_SetupQuorixDataFlgDlg::IDC_COPY, OnCopy)
    ON_BN_CLICKED(CKiv2_SetupQuorixDataFlgDlg::IDC_CLOSE, OnClose)
END_MESSAGE_MAP()

CKiv2_SetupQuorixDataFlgDlg::CKiv2_SetupQuorixDataFlgDlg(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParent)
    : CParmRuleSetupDlg(IDD, IDC_FLAG_LIST, pDataSrc, pDoc, pParent)
{
    // Escape leaves the dialog open; the close box is Close.
    SetCloseBoxButton(IDC_CLOSE);
}

void CKiv2_SetupQuorixDataFlgDlg::DescribeRule(const CParmFlg& flag, int nNumber, CString lines[3])
{
    const CString name = GetAlarmFlagName(flag.m_nDataFlag);
    const int nCondition = flag.m_nCondition;
    if (nCondition >= CParmFlg::CondEqual && nCondition <= CParmFlg::CondGreater)
        lines[0].Format(kSingleValueFormats[nCondition - 1], nNumber, flag.m_dValA, name.GetString());
    else if (nCondition == CParmFlg::CondBetween)
        lines[0].Format("%d. When data > %1.1f AND < %1.1f, set '%s' flag", nNumber, flag.m_dValA, flag.m_dValB,
                        name.GetString());
    else if (nCondition == CParmFlg::CondOutside)
        lines[0].Format("%d. When data > %1.1f OR < %1.1f, set '%s' flag", nNumber, flag.m_dValA, flag.m_dValB,
                        name.GetString());
    else
        lines[0].Format("%d. No condition", nNumber);
    if (nCondition == CParmFlg::CondNone)
        lines[1] = "";
    else if (flag.IsReplaceData())
        lines[1].Format("     Replace data with string '%s'", flag.m_strReplace.GetString());
    else
        lines[1] = "     Show data as is";
    lines[2] = "";
}

CParmFlgArray* CKiv2_SetupQuorixDataFlgDlg::GetSelFlags() const
{
    const int nParm = GetSelParm();
    CParmObj* pParm = nParm >= 0 ? m_pDataSrc->GetParmObj(nParm) : nullptr;
    return pParm != nullptr ? &pParm->GetDataFlags() : nullptr;
}

int CKiv2_SetupQuorixDataFlgDlg::GetSelRule() const
{
    const CParmFlgArray* pFlags = GetSelFlags();
    const int nLine = m_list.GetCurSel();
    if (pFlags == nullptr || nLine < 0 || nLine / kLinesPerRule >= pFlags->GetSize())
        return -1;
    return nLine / kLinesPerRule;
}

void CKiv2_SetupQuorixDataFlgDlg::FillList(int)
{
    const CParmFlgArray* pFlags = GetSelFlags();
    if (pFlags == nullptr)
        return;
    for (int i = 0; i < pFlags->GetSize(); ++i) {
        CString lines[kLinesPerRule];
        DescribeRule(*pFlags->GetAt(i), i + 1, lines);
        for (const CString& line : lines)
            m_list.AddString(line);
    }
}

void CKiv2_SetupQuorixDataFlgDlg::UpdateButtons()
{
    EnableButtons({IDC_ADD, IDC_COPY}, {IDC_REMOVE, IDC_EDIT});
}

void CKiv2_SetupQuorixDataFlgDlg::OnSelChangeList()
{
    UpdateButtons();
}

void CKiv2_SetupQuorixDataFlgDlg::OnAdd()
{
    CParmFlgArray* pFlags = GetSelFlags();
    if (pFlags == nullptr)
        return;
    CKiv2_DefDataFlgDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    auto* pFlag = new CParmFlg;
    pFlag->Copy(dlg.m_Flg);
    pFlags->Add(pFlag);
    RefillList();
}

void CKiv2_SetupQuorixDataFlgDlg::OnEdit()
{
    const int nRule = GetSelRule();
    if (nRule < 0)
        return;
    CParmFlg* pFlag = GetSelFlags()->GetAt(nRule);
    CKiv2_DefDataFlgDlg dlg(this);
    dlg.m_Flg.Copy(*pFlag);
    if (dlg.DoModal() != IDOK)
        return;
    pFlag->Copy(dlg.m_Flg);
    RefillList();
}

void CKiv2_SetupQuorixDataFlgDlg::OnRemove()
{
    if (AfxMessageBox("Are you sure you want to delete the selected flag?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int nRule = GetSelRule();
    if (nRule < 0)
        return;
    CParmFlgArray* pFlags = GetSelFlags();
    pFlags->DeleteAt(nRule);
    RefillList();
}

void CKiv2_SetupQuorixDataFlgDlg::OnCopy()
{
    const int nSource = GetSelParm();
    if (nSource < 0)
        return;
    if (AfxMessageBox("Are you sure you want to copy all data flags to other parameters.", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    const CParmFlgArray& source = m_pDataSrc->GetParmObj(nSource)->GetDataFlags();
    for (int i = 0; i < GetParmCount(); ++i) {
        CParmObj* pParm = m_pDataSrc->GetParmObj(i);
        if (i == nSource || pParm == nullptr)
            continue;
        CParmFlgArray& target = pParm->GetDataFlags();
        target.DeleteAll();
        for (int r = 0; r < source.GetSize(); ++r) {
            auto* pFlag = new CParmFlg;
            pFlag->Copy(*source.GetAt(r));
            target.Add(pFlag);
        }
    }
}

void CKiv2_SetupQuorixDataFlgDlg::OnClose()
{
    EndDialog(IDOK);
}
