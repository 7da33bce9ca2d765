#include "setup/CKiv2_SetupCalcParmBasePg.h"

#include "core/TextHelpers.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CKiv2_SetupParmSelSht.h"
#include "setup/ParmUnitButtons.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKiv2_SetupCalcParmBasePg, CKiv2_SetupBasePg)

CKiv2_SetupCalcParmBasePg::CKiv2_SetupCalcParmBasePg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBasePg(nIDTemplate, 0, nIDHeaderTitle, nIDHeaderSubTitle)
{
}

void CKiv2_SetupCalcParmBasePg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupBasePg::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_UNIT, m_nUnitChoice);
    DDX_Text(pDX, IDC_UNIT_CAPTION, m_strUnitCaption);
}

// ---- The sheet's context

CKiv2_SetupParmSelSht* CKiv2_SetupCalcParmBasePg::GetCalcSheet() const
{
    return dynamic_cast<CKiv2_SetupParmSelSht*>(GetSheet());
}

CKiv_DevLibNode* CKiv2_SetupCalcParmBasePg::WorkLib() const
{
    CKiv2_SetupParmSelSht* pSheet = GetCalcSheet();
    return pSheet != nullptr ? pSheet->GetWorkLibNode() : nullptr;
}

CBaseDataSrc* CKiv2_SetupCalcParmBasePg::DataSrc() const
{
    CKiv2_SetupParmSelSht* pSheet = GetCalcSheet();
    return pSheet != nullptr ? pSheet->GetArgs().pDataSrc : nullptr;
}

int CKiv2_SetupCalcParmBasePg::OfferedParmCount() const
{
    const CBaseDataSrc* pDataSrc = DataSrc();
    if (pDataSrc == nullptr)
        return 0;
    // The context's count may not run past the parameters the source has.
    return std::clamp(GetCalcSheet()->GetArgs().nParmOffset, 0, pDataSrc->GetParmObjCount());
}

// ---- Opening

void CKiv2_SetupCalcParmBasePg::ShowTitleAndNote()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    CString title = "Sensor";
    CString note;
    if (pWork != nullptr) {
        title = pWork->m_strModel;
        if (!pWork->m_strSubModel.IsEmpty())
            title += "-" + pWork->m_strSubModel;
        note = UnescapeCString(pWork->m_strNote);
        note.Trim();
    }
    SetDlgItemText(IDC_DEVICE_GROUP, title);
    if (note.IsEmpty()) {
        ShowItem(IDC_NOTE, false);
        return;
    }
    SetDlgItemText(IDC_NOTE, "Note: " + note);
    ShowItem(IDC_NOTE, true);
}

void CKiv2_SetupCalcParmBasePg::InitUnits()
{
    m_dwNIDList.RemoveAll();
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || pWork->GetDefParmList().GetSize() == 0) {
        HideParmUnitButtons(*this);
        return;
    }
    const DWORD dwNID = pWork->GetDefParmList().GetAt(0)->m_dwNID;
    m_dwNIDList.Add(dwNID);
    m_nUnitChoice = GetNIDItemIndex(dwNID);
    ShowUnits(GetNIDGroupIndex(dwNID));
}

void CKiv2_SetupCalcParmBasePg::ShowUnits(int nGroup)
{
    const CParmDB& parmDB = GetParmDB();
    ShowParmUnitButtons(*this, static_cast<WORD>(nGroup), parmDB.GetGroupItemCount(nGroup));
    m_strUnitCaption = parmDB.GetGroupName(nGroup) + " Unit";
}

void CKiv2_SetupCalcParmBasePg::FillParmCombo(int nID)
{
    CComboBox* pCombo = ComboItem(nID);
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    const CBaseDataSrc* pDataSrc = DataSrc();
    const int nCount = OfferedParmCount();
    for (int i = 0; i < nCount; ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm == nullptr)
            continue;
        const int nItem = pCombo->AddString(pParm->GetNameUnit());
        if (nItem >= 0)
            pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
}

void CKiv2_SetupCalcParmBasePg::SelectParm(int nID, int nIndex, int nDefault)
{
    CComboBox* pCombo = ComboItem(nID);
    if (pCombo == nullptr)
        return;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (pCombo->GetItemData(i) == static_cast<DWORD_PTR>(nIndex)) {
            pCombo->SetCurSel(i);
            return;
        }
    }
    pCombo->SetCurSel(nDefault < pCombo->GetCount() ? nDefault : -1);
}

// ---- The selections

CParmObj* CKiv2_SetupCalcParmBasePg::SelectedParm(int nID, int* pIndex) const
{
    const CComboBox* pCombo = ComboItem(nID);
    const CBaseDataSrc* pDataSrc = DataSrc();
    if (pCombo == nullptr || pDataSrc == nullptr || pCombo->GetCurSel() < 0)
        return nullptr;
    const DWORD_PTR data = pCombo->GetItemData(pCombo->GetCurSel());
    if (data == static_cast<DWORD_PTR>(-1) || data >= static_cast<DWORD_PTR>(pDataSrc->GetParmObjCount()))
        return nullptr;
    if (pIndex != nullptr)
        *pIndex = static_cast<int>(data);
    return pDataSrc->GetParmObj(static_cast<int>(data));
}

CString CKiv2_SetupCalcParmBasePg::GroupName(const CParmObj& parm)
{
    return GetParmDB().GetGroupName(ParmGroup(parm));
}

int CKiv2_SetupCalcParmBasePg::ParmGroup(const CParmObj& parm)
{
    return GetNIDGroupIndex(parm.GetDevParmNID());
}

int CKiv2_SetupCalcParmBasePg::ParmUnit(const CParmObj& parm)
{
    return GetNIDItemIndex(parm.GetDevParmNID());
}

// ---- Finish

BOOL CKiv2_SetupCalcParmBasePg::CheckContextAndUnit()
{
    if (WorkLib() == nullptr)
        return Refuse("NULL working device node.");
    if (DataSrc() == nullptr)
        return Refuse("NULL datasrc.");
    if (m_dwNIDList.GetSize() == 0)
        return Refuse("No parameter selected");
    // With no button chosen the NID keeps its unit rather than take a
    // unit index of -1.
    if (m_nUnitChoice >= 0)
        m_dwNIDList.SetAt(0, MakeParmNID(GetNIDGroupIndex(m_dwNIDList.GetAt(0)), m_nUnitChoice));
    return TRUE;
}

void CKiv2_SetupCalcParmBasePg::StoreResultNIDs()
{
    WorkLib()->SetParmNIDList(m_dwNIDList);
}

BOOL CKiv2_SetupCalcParmBasePg::Ask(const CString& question)
{
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CKiv2_SetupCalcParmBasePg::AskEach(std::initializer_list<CQuestion> questions)
{
    for (const CQuestion& question : questions) {
        if (question.bAsk && !Ask(question.text))
            return FALSE;
    }
    return TRUE;
}

BOOL CKiv2_SetupCalcParmBasePg::Refuse(const CString& text)
{
    AfxMessageBox(text, MB_OK);
    return FALSE;
}

// ---- Controls

void CKiv2_SetupCalcParmBasePg::ShowItem(int nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CComboBox* CKiv2_SetupCalcParmBasePg::ComboItem(int nID) const
{
    return static_cast<CComboBox*>(GetDlgItem(nID));
}

void CKiv2_SetupCalcParmBasePg::SetPageToolTips(std::span<const CItemToolTip> tips)
{
    SetItemToolTips(*this, tips);
}
