#include "setup/device/CKiv2_DevSetupPelkAlarmPg.h"

#include "setup/device/CSheetHiddenProgress.h"

#include "alarms/ui/CKiv2_DefPelkAlarmDlgs.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/PelkAlarmTexts.h"
#include "model/CWrDevConfigContext.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <iterator>
#include <memory>

IMPLEMENT_DYNCREATE(CKiv2_DevSetupPelkAlarmPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CKiv2_DevSetupPelkAlarmPg, CPropertyPage)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_ENABLE, OnEnableAlarm)
    ON_LBN_SELCHANGE(CKiv2_DevSetupPelkAlarmPg::IDC_CONDITIONS, OnSelchangeConditions)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_ADD, OnAddCondition)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_REMOVE, OnRemoveCondition)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_EDIT_CONDITION, OnEditCondition)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_EDIT_ACTION, OnEditAction)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_UPDATE, OnUpdateLogger)
    ON_BN_CLICKED(CKiv2_DevSetupPelkAlarmPg::IDC_ACKNOWLEDGE, OnAcknowledge)
END_MESSAGE_MAP()

namespace {

CKorvaneConfig* PelkAlarmPageConfig(const CBaseDataSrc* pDataSrc)
{
    return pDataSrc != nullptr ? dynamic_cast<CKorvaneConfig*>(pDataSrc->GetDevConfig()) : nullptr;
}

} // namespace

CKiv2_DevSetupPelkAlarmPg::CKiv2_DevSetupPelkAlarmPg() : CKiv2_DevSetupPelkAlarmPg(nullptr) {}

CKiv2_DevSetupPelkAlarmPg::CKiv2_DevSetupPelkAlarmPg(CBaseDataSrc* pDataSrc) : CPropertyPage(IDD), m_pDataSrc(pDataSrc)
{
}

CString CKiv2_DevSetupPelkAlarmPg::ConditionLine(const CPelkAlarmCond& cond, const CBaseDataSrc* pDataSrc)
{
    CString label;
    if (pDataSrc != nullptr && cond.m_nParm >= 0 && cond.m_nParm < pDataSrc->GetParmObjCount())
        if (const CParmObj* pParm = pDataSrc->GetParmObj(cond.m_nParm))
            label = pParm->GetNameUnit();
    CString line;
    line.Format("Parameter '%2d' - %s %s %1.2f", cond.m_nParm, label.GetString(), cond.GetOperatorText(1),
                static_cast<double>(cond.m_fValue));
    return line;
}

void CKiv2_DevSetupPelkAlarmPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONDITIONS, m_CondList);
    DDX_Text(pDX, IDC_ACTION_TEXT, m_strAction);
    // Filling shows the working alarm's flag; reading sets both.
    if (!pDX->m_bSaveAndValidate)
        m_bEnable = m_Alarm.m_nEnabled != 0 ? 1 : 0;
    DDX_Check(pDX, IDC_ENABLE, m_bEnable);
    if (pDX->m_bSaveAndValidate)
        m_Alarm.m_nEnabled = m_bEnable;
}

BOOL CKiv2_DevSetupPelkAlarmPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (const CKorvaneConfig* pConfig = PelkAlarmPageConfig(m_pDataSrc))
        if (const CPelkAlarmObj* pAlarm = pConfig->m_Alarms3.GetSize() > 0 ? pConfig->m_Alarms3.GetAt(0) : nullptr)
            m_Alarm.CopyFrom(*pAlarm);
    UpdateData(FALSE);
    RefreshConditionList();
    m_strAction = GetActionText();
    UpdateData(FALSE);
    OnEnableAlarm();
    UpdateButtons();
    return TRUE;
}

void CKiv2_DevSetupPelkAlarmPg::RefreshConditionList()
{
    if (m_CondList.GetSafeHwnd() == nullptr)
        return;
    m_CondList.ResetContent();
    for (int i = 0; i < m_Alarm.GetCondCount(); ++i) {
        const int nLine = m_CondList.AddString(ConditionLine(*m_Alarm.GetCond(i), m_pDataSrc));
        if (nLine >= 0)
            m_CondList.SetItemData(nLine, static_cast<DWORD_PTR>(i));
    }
}

CString CKiv2_DevSetupPelkAlarmPg::GetActionText() const
{
    const CPelkAlarmAct* pAct = m_Alarm.GetAct(0);
    return pAct == nullptr ? CString(kNotDefined) : CString(GetAlarmActionText(pAct->m_nAction));
}

void CKiv2_DevSetupPelkAlarmPg::EnableControl(int nID, BOOL bEnable)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->EnableWindow(bEnable);
}

void CKiv2_DevSetupPelkAlarmPg::UpdateButtons()
{
    const BOOL bSelected = m_CondList.GetSafeHwnd() != nullptr && m_CondList.GetCurSel() >= 0 ? TRUE : FALSE;
    const BOOL bAnyLine = m_CondList.GetSafeHwnd() != nullptr && m_CondList.GetCount() > 0 ? TRUE : FALSE;
    EnableControl(IDC_EDIT_ACTION, bAnyLine && m_bEnable != 0);
    EnableControl(IDC_REMOVE, bSelected && m_bEnable != 0);
    EnableControl(IDC_EDIT_CONDITION, bSelected && m_bEnable != 0);
}

int CKiv2_DevSetupPelkAlarmPg::SelectedCondition() const
{
    const int nLine = m_CondList.GetCurSel();
    if (nLine < 0)
        return -1;
    const int nIndex = static_cast<int>(m_CondList.GetItemData(nLine));
    return m_Alarm.GetCond(nIndex) != nullptr ? nIndex : -1;
}

void CKiv2_DevSetupPelkAlarmPg::OnEnableAlarm()
{
    UpdateData(TRUE);
    const BOOL bEnable = m_bEnable != 0 ? TRUE : FALSE;
    for (int nID : {IDC_CONDITIONS, IDC_ADD, IDC_REMOVE, IDC_EDIT_CONDITION, IDC_ACTION_TEXT, IDC_EDIT_ACTION})
        EnableControl(nID, bEnable);
    if (bEnable)
        UpdateButtons();
    UpdateData(FALSE);
}

void CKiv2_DevSetupPelkAlarmPg::OnSelchangeConditions()
{
    UpdateData(TRUE);
    UpdateButtons();
    UpdateData(FALSE);
}

void CKiv2_DevSetupPelkAlarmPg::OnAddCondition()
{
    UpdateData(TRUE);
    CKiv2_DefPelkAlarmCondDlg dlg(m_pDataSrc, nullptr);
    if (dlg.DoModal() == IDOK) {
        auto pCond = std::make_unique<CPelkAlarmCond>();
        pCond->CopyFrom(dlg.m_Cond);
        if (CPelkAlarmCond* pLast = m_Alarm.GetCond(m_Alarm.GetCondCount() - 1))
            pLast->m_nChained = 1;
        pCond->m_nChained = 0;
        m_Alarm.m_Conds.Add(pCond.release());
        RefreshConditionList();
        UpdateButtons();
    }
    UpdateData(TRUE);
}

void CKiv2_DevSetupPelkAlarmPg::OnRemoveCondition()
{
    UpdateData(TRUE);
    const int nIndex = SelectedCondition();
    if (nIndex < 0)
        return;
    if (AfxMessageBox(kConfirmRemove, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        UpdateData(FALSE);
        return;
    }
    m_Alarm.m_Conds.DeleteAt(nIndex);
    AfxMessageBox(kRemoved, MB_OK | MB_ICONINFORMATION);
    if (CPelkAlarmCond* pLast = m_Alarm.GetCond(m_Alarm.GetCondCount() - 1)) {
        pLast->m_nChained = 0;
    } else {
        // An action without any condition would never run.
        m_Alarm.m_Acts.DeleteAll();
        m_strAction = GetActionText();
    }
    RefreshConditionList();
    UpdateButtons();
    UpdateData(FALSE);
}

void CKiv2_DevSetupPelkAlarmPg::OnEditCondition()
{
    UpdateData(TRUE);
    const int nIndex = SelectedCondition();
    if (nIndex < 0)
        return;
    CPelkAlarmCond& cond = *m_Alarm.GetCond(nIndex);
    CKiv2_DefPelkAlarmCondDlg dlg(m_pDataSrc, nullptr);
    dlg.m_Cond.CopyFrom(cond);
    if (dlg.DoModal() == IDOK && !dlg.m_Cond.IsEqual(cond)) {
        cond.CopyFrom(dlg.m_Cond);
        RefreshConditionList();
        UpdateButtons();
    }
    UpdateData(FALSE);
}

void CKiv2_DevSetupPelkAlarmPg::OnEditAction()
{
    UpdateData(TRUE);
    if (m_Alarm.GetCondCount() == 0) {
        AfxMessageBox(kNeedCondition, MB_OK);
        return;
    }
    CPelkAlarmAct* pExisting = m_Alarm.GetAct(0);
    std::unique_ptr<CPelkAlarmAct> pNew;
    if (pExisting == nullptr) {
        pNew = std::make_unique<CPelkAlarmAct>();
        pNew->m_nAction = kNewActionKind;
    }
    CPelkAlarmAct& act = pExisting != nullptr ? *pExisting : *pNew;
    const CPelkAlarmCond* pFirst = m_Alarm.GetCond(0);
    if (pFirst != nullptr && m_pDataSrc != nullptr && pFirst->m_nParm >= 0 &&
        pFirst->m_nParm < m_pDataSrc->GetParmObjCount()) {
        if (const CParmObj* pParm = m_pDataSrc->GetParmObj(pFirst->m_nParm))
            act.m_strMsgFormat.Format("ALERT: %s\\r%%%d.%d", pParm->GetShortName().GetString(), pFirst->m_nParm,
                                      pParm->GetPrecision());
    }
    CKiv2_DefPelkAlarmActDlg dlg(nullptr);
    dlg.m_Act.CopyFrom(act);
    dlg.m_dwDevType = m_pDataSrc != nullptr ? m_pDataSrc->GetDevType() : 0;
    if (dlg.DoModal() == IDOK) {
        act.CopyFrom(dlg.m_Act);
        if (pNew != nullptr)
            m_Alarm.m_Acts.Add(pNew.release());
        m_strAction = GetActionText();
    }
    UpdateData(FALSE);
}

BOOL CKiv2_DevSetupPelkAlarmPg::WriteAlarmConfig()
{
    UpdateData(TRUE);
    if (m_CondList.GetSafeHwnd() != nullptr && m_CondList.GetCount() > 0 && m_Alarm.GetAct(0) == nullptr) {
        AfxMessageBox(kNoAction, MB_OK);
        return FALSE;
    }
    const CKorvaneConfig* pConfig = PelkAlarmPageConfig(m_pDataSrc);
    if (pConfig == nullptr)
        return FALSE;
    CKorvaneConfig local;
    local.CopyFrom(*pConfig);
    if (local.m_Alarms3.GetSize() == 0 || local.m_Alarms3.GetAt(0) == nullptr)
        local.m_Alarms3.InsertAt(0, new CPelkAlarmObj);
    CPelkAlarmObj& target = *local.m_Alarms3.GetAt(0);
    if (target.IsEqual(m_Alarm)) {
        UpdateData(FALSE);
        return TRUE;
    }
    target.CopyFrom(m_Alarm);
    local.m_dwAlarmUpdatePending = 1;
    BOOL bWritten = FALSE;
    {
        CSheetHiddenProgress progress(GetSheet(), kCaption, kUpdating);
        CWrDevConfigContext context;
        context.m_pDevConfig = &local;
        context.m_pMsgDlg = progress.Display();
        bWritten = m_pDataSrc->WrDevConfig(&context);
        if (bWritten)
            m_Alarm.CopyFrom(target);
    }
    if (!bWritten)
        AfxMessageBox(kUpdateFailed, MB_OK);
    return bWritten;
}

BOOL CKiv2_DevSetupPelkAlarmPg::OnApply()
{
    if (!CPropertyPage::OnApply())
        return FALSE;
    return WriteAlarmConfig();
}

void CKiv2_DevSetupPelkAlarmPg::OnUpdateLogger()
{
    WriteAlarmConfig();
}

void CKiv2_DevSetupPelkAlarmPg::OnAcknowledge()
{
    BOOL bDone = FALSE;
    {
        CSheetHiddenProgress progress(GetSheet(), kCaption, kAcknowledging);
        bDone = m_pDataSrc != nullptr && m_pDataSrc->GetParmSrc() != nullptr && m_pDataSrc->GetParmSrc()->ackAlertCondition();
    }
    if (bDone)
        AfxMessageBox(kAcknowledged, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(kAcknowledgeFailed, MB_OK);
}
