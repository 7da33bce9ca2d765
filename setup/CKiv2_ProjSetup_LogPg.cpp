#include "setup/CKiv2_ProjSetup_LogPg.h"

#include "setup/ProjSetupNodes.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "platform/ui/CComboBox.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"


IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_LogPg, CKiv2_ProjSetup_NodeValuesPg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_LogPg, CKiv2_ProjSetup_NodeValuesPg)
    ON_CBN_SELCHANGE(CKiv2_ProjSetup_LogPg::IDC_LOG_MODE, OnLogModeSelChange)
END_MESSAGE_MAP()

namespace {

enum LogMode { LOGMODE_TIME = 0, LOGMODE_RAIN = 1, LOGMODE_FIRST_STRING = 2, LOGMODE_LAST_STRING = 8 };

} // namespace

CKiv2_ProjSetup_LogPg::CKiv2_ProjSetup_LogPg() : CKiv2_ProjSetup_NodeValuesPg(kLook) {}

void CKiv2_ProjSetup_LogPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_ProjSetup_BasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_values.nLogMinutes);
    DDV_MinMaxInt(pDX, m_values.nLogMinutes, 0, CLoggerLogSettings::MaxIntervalMinutes);
    DDX_Text(pDX, IDC_SAMPLE_INTERVAL, m_values.nSampleMinutes);
    DDV_MinMaxInt(pDX, m_values.nSampleMinutes, 0, CLoggerLogSettings::MaxIntervalMinutes);
    DDX_Check(pDX, IDC_LOG_TO_PC, m_values.bLogToPC);
    DDX_Radio(pDX, IDC_INSTANTANEOUS, m_values.nLogValue);
    DDX_Radio(pDX, IDC_ROLL_OVER, m_values.nMemoryMode);
    DDX_CBIndex(pDX, IDC_LOG_MODE, m_values.nLogMode);
    DDX_Text(pDX, IDC_TRIGGER, m_values.trigger);
}

BOOL CKiv2_ProjSetup_LogPg::OnInitDialog()
{
    CKiv2_ProjSetup_BasePg::OnInitDialog();
    SetToolTips();
    return TRUE;
}

void CKiv2_ProjSetup_LogPg::SetToolTips()
{
    static const CItemToolTip kTips[] = {
        {2544, "Project guide - Step 5: setup data logging"},
        {2496, "Project Map"},
        {IDC_LOG_INTERVAL_LABEL, "Log interval is in minute and must be multiple of sample interval"},
        {IDC_SAMPLE_INTERVAL_LABEL, "Sample interval is in minute and must be less than log interval"},
        {IDC_LOG_INTERVAL, "Log interval is in minute and must be multiple of sample interval"},
        {IDC_SAMPLE_INTERVAL, "Sample interval is in minute and must be less than log interval"},
        {IDC_INSTANTANEOUS, "Log the reading taken at the log interval"},
        {IDC_AVERAGE, "Log the AVERAGE reading over the log interval"},
        {IDC_MINIMUM, "Log the MINIMUM reading over the log interval"},
        {IDC_MAXIMUM, "Log the MAXIMUM reading over the log interval"},
        {IDC_ROLL_OVER, "Override oldest data when log memory is full"},
        {IDC_STOP, "Stop logging when log memmory is full"},
        {IDC_LOG_MODE, "Log data based on fixed time interval or based on an event"},
        {IDC_TRIGGER_LABEL, "String that trigger the sample and log event.  Use \\r for <CR> and \\n for <LF>."},
    };
    SetItemToolTips(kTips);
}

BOOL CKiv2_ProjSetup_LogPg::EligibleNode(const CKiv2_SiteTreeAddr& addr, CKiv_DevNode*& pNode,
                                         BOOL& bComputerSensor)
{
    pNode = nullptr;
    bComputerSensor = FALSE;
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !(addr.IsDeviceItemAddr() || addr.IsSensorItemAddr()))
        return TRUE;
    CKiv_DevNode* pDevice = nullptr;
    const char* message = nullptr;
    if (ProjSetupNodes::PrimaryOfAddr(*pDoc, addr, pDevice, message) == ProjSetupNodes::Lookup::Refused) {
        ReportInconsistency(message, __FILE__, __LINE__);
        return FALSE;
    }
    if (addr.IsDeviceItemAddr()) {
        if (pDevice->GetLibNode().IsMfg10Device())
            pNode = pDevice;
    } else if (pDevice->GetLibNode().IsDevNID2D0000()) {
        pNode = ProjSetupNodes::SensorOfAddr(*pDevice, addr);
        bComputerSensor = pNode != nullptr;
    }
    return TRUE;
}

void CKiv2_ProjSetup_LogPg::LoadLogSettings(CKiv_DevNode& node, BOOL bComputerSensor)
{
    m_values.LoadFrom(node.GetLibNode());
    m_loaded = m_values;
    m_pLoadedNode = &node;
    EnableLogControls(!bComputerSensor);
    if (bComputerSensor) {
        for (int nID : {IDC_LOG_INTERVAL, IDC_SAMPLE_INTERVAL, IDC_INSTANTANEOUS, IDC_AVERAGE, IDC_MINIMUM,
                        IDC_MAXIMUM})
            EnableItem(nID, true);
    }
    UpdateData(FALSE);
    ShowLogModeControls();
}

void CKiv2_ProjSetup_LogPg::ShowNodeOfAddr(const CKiv2_SiteTreeAddr& addr)
{
    // The fields were written back into the node they came from; from here
    // on they belong to the newly highlighted node, or to none.
    m_pLoadedNode = nullptr;
    CKiv_DevNode* pNode = nullptr;
    BOOL bComputerSensor = FALSE;
    if (!EligibleNode(addr, pNode, bComputerSensor))
        return;
    if (pNode != nullptr) {
        LoadLogSettings(*pNode, bComputerSensor);
        return;
    }
    EnableLogControls(FALSE);
}

BOOL CKiv2_ProjSetup_LogPg::WriteLoadedNode()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !ProjSetupNodes::InProject(*pDoc, m_pLoadedNode)) {
        m_pLoadedNode = nullptr;
        return TRUE;
    }
    if (const char* message = m_values.CheckIntervals()) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_LOG_INTERVAL));
        return FALSE;
    }
    if (m_values.WriteChangesTo(m_pLoadedNode->GetLibNode(), m_loaded)) {
        // The logger must be programmed with the new settings.
        if (CKorvaneDataSrc* pDataSrc = ProjSetupNodes::LoggerDataSrc(*pDoc, *m_pLoadedNode))
            pDataSrc->SetReprogramRequired(TRUE);
        m_loaded = m_values;
    }
    return TRUE;
}

void CKiv2_ProjSetup_LogPg::EnableLogControls(BOOL bEnable)
{
    for (int nID : {IDC_LOG_TO_PC, IDC_LOG_INTERVAL, IDC_SAMPLE_INTERVAL, IDC_INSTANTANEOUS, IDC_AVERAGE,
                    IDC_MINIMUM, IDC_MAXIMUM, IDC_ROLL_OVER, IDC_STOP})
        EnableItem(nID, bEnable != FALSE);
}

void CKiv2_ProjSetup_LogPg::ShowLogModeControls()
{
    const int nMode = static_cast<CComboBox*>(GetDlgItem(IDC_LOG_MODE))->GetCurSel();
    m_values.nLogMode = nMode;
    for (int nID : {IDC_TRIGGER, IDC_TRIGGER_LABEL, IDC_LOG_INTERVAL, IDC_LOG_INTERVAL_LABEL, IDC_SAMPLE_INTERVAL,
                    IDC_SAMPLE_INTERVAL_LABEL, IDC_TIME_GROUP})
        ShowItem(nID, false);
    if (nMode == LOGMODE_TIME) {
        for (int nID : {IDC_LOG_INTERVAL, IDC_LOG_INTERVAL_LABEL, IDC_SAMPLE_INTERVAL, IDC_SAMPLE_INTERVAL_LABEL,
                        IDC_TIME_GROUP})
            ShowItem(nID, true);
        SetDlgItemText(IDC_TIME_GROUP, "Time-base");
    } else if (nMode >= LOGMODE_FIRST_STRING && nMode <= LOGMODE_LAST_STRING) {
        for (int nID : {IDC_TRIGGER, IDC_TRIGGER_LABEL, IDC_TIME_GROUP})
            ShowItem(nID, true);
        SetDlgItemText(IDC_TIME_GROUP, "Event-base");
    }
}

void CKiv2_ProjSetup_LogPg::OnLogModeSelChange()
{
    ShowLogModeControls();
}

BOOL CKiv2_ProjSetup_LogPg::OnSetActive()
{
    m_bReady = 0;
    m_pLoadedNode = nullptr;
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (!CKiv2_ProjSetup_BasePg::OnSetActive())
        return FALSE;
    if (SelectFirstPrimaryDevice()) {
        if (const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetSelItemAddr())
            ShowNodeOfAddr(*pAddr);
    } else {
        EnableLogControls(FALSE);
    }
    m_bReady = 1;
    return TRUE;
}
