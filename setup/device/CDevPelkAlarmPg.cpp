#include "setup/device/CDevPelkAlarmPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CWrDevConfigContext.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "setup/device/CSheetHiddenProgress.h"

IMPLEMENT_DYNAMIC(CDevPelkAlarmPg, CDevSpecificBasePage)

BEGIN_MESSAGE_MAP(CDevPelkAlarmPg, CDevSpecificBasePage)
    ON_BN_CLICKED(CDevPelkAlarmPg::IDC_ENABLE, OnEnableAlert)
    ON_BN_CLICKED(CDevPelkAlarmPg::IDC_EDIT_FORMAT, OnEditFormat)
    ON_CBN_SELCHANGE(CDevPelkAlarmPg::IDC_ACTION, OnSelchangeAction)
    ON_CBN_SELCHANGE(CDevPelkAlarmPg::IDC_PARM, OnSelchangeRule)
    ON_CBN_SELCHANGE(CDevPelkAlarmPg::IDC_CONDITION, OnSelchangeRule)
    ON_BN_CLICKED(CDevPelkAlarmPg::IDC_UPDATE, OnUpdateLogger)
    ON_BN_CLICKED(CDevPelkAlarmPg::IDC_ACKNOWLEDGE, OnAcknowledge)
END_MESSAGE_MAP()

namespace {

constexpr int kAlertPgMaxCount = 255;
// Controls that follow the enable box.
constexpr int kAlertPgRuleControls[] = {1680, 2300, 940, 2301, 1686, 1685, 2302, 2303};

CKorvaneConfig* AlertPgConfig(const CBaseDataSrc* pDataSrc)
{
    return pDataSrc != nullptr ? dynamic_cast<CKorvaneConfig*>(pDataSrc->GetDevConfig()) : nullptr;
}

} // namespace

CDevPelkAlarmPg::CDevPelkAlarmPg(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD) {}

CString CDevPelkAlarmPg::AlertFormat(BOOL bGreater, const CString& shortName, int nIndex, int nDecimals)
{
    CString text;
    text.Format("ALERT: %s %s\\r%%%d.%d", bGreater ? "HI" : "LO", shortName.GetString(), nIndex, nDecimals);
    return text;
}

void CDevPelkAlarmPg::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARM, m_ParmList);
    DDX_Check(pDX, IDC_ENABLE, m_bEnable);
    DDX_CBIndex(pDX, IDC_CONDITION, m_nCondition);
    DDX_Text(pDX, IDC_VALUE, m_fValue);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    DDV_MinMaxInt(pDX, m_nCount, 0, kAlertPgMaxCount);
    DDX_CBIndex(pDX, IDC_ACTION, m_nAction);
    DDX_Text(pDX, IDC_DESTINATION_LABEL, m_strDestinationLabel);
    DDX_Text(pDX, IDC_DESTINATION, m_strDestination);
    DDX_Text(pDX, IDC_FORMAT, m_strFormat);
    DDX_Check(pDX, IDC_EDIT_FORMAT, m_bEditFormat);
}

BOOL CDevPelkAlarmPg::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    if (const CKorvaneConfig* pConfig = AlertPgConfig(m_pDataSrc))
        m_Rule.CopyFrom(pConfig->m_AlertLogic);
    if (auto* pConditions = static_cast<CComboBox*>(GetDlgItem(IDC_CONDITION))) {
        pConditions->AddString("less than or equal");
        pConditions->AddString("greater than or equal");
    }
    if (auto* pActions = static_cast<CComboBox*>(GetDlgItem(IDC_ACTION))) {
        pActions->AddString("Send SMS message");
        pActions->AddString("Send email message");
    }
    for (int i = 0; m_pDataSrc != nullptr && i < m_pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = m_pDataSrc->GetParmObj(i);
        CString line;
        line.Format("%2d - %s", i, pParm != nullptr ? pParm->GetNameUnit().GetString() : "");
        if (m_ParmList.AddString(line) < 0)
            break;
    }
    m_bEnable = m_Rule.m_byRuleState != CAlertLogic::RuleDisabled ? 1 : 0;
    m_nCondition = m_bEnable ? m_Rule.m_byRuleState - 1 : 0;
    m_fValue = m_Rule.m_fValue;
    m_nCount = m_Rule.m_nCount;
    m_nAction = m_Rule.m_nAction;
    m_strDestination = m_Rule.m_strDestination;
    m_strFormat = m_Rule.m_strMsgFormat;
    m_strDestinationLabel = DestinationLabel();
    UpdateData(FALSE);
    m_ParmList.SetCurSel(m_Rule.m_byParm < m_ParmList.GetCount() ? m_Rule.m_byParm : -1);
    EnableControls();
    return TRUE;
}

CString CDevPelkAlarmPg::DestinationLabel() const
{
    return m_nAction == CAlertLogic::ActionEmail ? "Email address" : "Phone number";
}

void CDevPelkAlarmPg::EnableControls()
{
    for (int nID : kAlertPgRuleControls)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(m_bEnable);
    if (auto* pFormat = static_cast<CEdit*>(GetDlgItem(IDC_FORMAT)); pFormat != nullptr && m_bEnable)
        pFormat->SetReadOnly(!m_bEditFormat);
}

void CDevPelkAlarmPg::OnEnableAlert()
{
    UpdateData(TRUE);
    EnableControls();
}

void CDevPelkAlarmPg::OnEditFormat()
{
    UpdateData(TRUE);
    EnableControls();
}

void CDevPelkAlarmPg::OnSelchangeAction()
{
    UpdateData(TRUE);
    m_strDestinationLabel = DestinationLabel();
    UpdateData(FALSE);
}

void CDevPelkAlarmPg::OnSelchangeRule()
{
    UpdateData(TRUE);
    RebuildFormat();
    UpdateData(FALSE);
}

void CDevPelkAlarmPg::RebuildFormat()
{
    const int nParm = m_ParmList.GetCurSel();
    if (m_bEditFormat || nParm < 0 || m_pDataSrc == nullptr)
        return;
    const CParmObj* pParm = m_pDataSrc->GetParmObj(nParm);
    if (pParm == nullptr)
        return;
    m_strFormat = AlertFormat(m_nCondition == 1, pParm->GetShortName(), nParm, pParm->GetPrecision());
}

BOOL CDevPelkAlarmPg::OnApply()
{
    if (!CDevSpecificBasePage::OnApply())
        return FALSE;
    return WriteAlertConfig();
}

void CDevPelkAlarmPg::OnUpdateLogger()
{
    WriteAlertConfig();
}

BOOL CDevPelkAlarmPg::WriteAlertConfig()
{
    if (!UpdateData(TRUE))
        return FALSE;
    const CKorvaneConfig* pConfig = AlertPgConfig(m_pDataSrc);
    if (pConfig == nullptr)
        return FALSE;
    const int nParm = m_ParmList.GetCurSel();
    m_Rule.m_byRuleState = static_cast<BYTE>(m_bEnable ? m_nCondition + 1 : CAlertLogic::RuleDisabled);
    m_Rule.m_byParm = static_cast<BYTE>(nParm < 0 ? 0 : nParm);
    m_Rule.m_fValue = m_fValue;
    m_Rule.m_nCount = m_nCount;
    m_Rule.m_nAction = m_nAction;
    m_Rule.m_strDestination = m_strDestination;
    m_Rule.m_strMsgFormat = m_strFormat;
    if (m_Rule.IsEqual(pConfig->m_AlertLogic))
        return TRUE;

    CKorvaneConfig local;
    local.CopyFrom(*pConfig);
    local.m_AlertLogic.CopyFrom(m_Rule);
    local.m_dwAlarmUpdatePending = 1;
    BOOL bWritten = FALSE;
    {
        CSheetHiddenProgress progress(GetSheet(), kCaption, kUpdating);
        CWrDevConfigContext context;
        context.m_pDevConfig = &local;
        context.m_pMsgDlg = progress.Display();
        bWritten = m_pDataSrc->WrDevConfig(&context);
    }
    if (bWritten)
        m_Rule.CopyFrom(local.m_AlertLogic);
    else
        AfxMessageBox(kUpdateFailed, MB_OK);
    return bWritten;
}

void CDevPelkAlarmPg::OnAcknowledge()
{
    BOOL bDone = FALSE;
    {
        CSheetHiddenProgress progress(GetSheet(), kCaption, kAcknowledging);
        bDone = m_pDataSrc != nullptr && m_pDataSrc->GetParmSrc() != nullptr
                && m_pDataSrc->GetParmSrc()->ackAlertCondition();
    }
    if (bDone)
        AfxMessageBox(kAcknowledged, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(kAcknowledgeFailed, MB_OK);
}
