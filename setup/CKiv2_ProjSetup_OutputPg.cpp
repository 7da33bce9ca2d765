#include "setup/CKiv2_ProjSetup_OutputPg.h"

#include "setup/ProjSetupNodes.h"
#include "alarms/ui/CKiv2_DefPelkCtrlOutputDlg.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"


IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_OutputPg, CKiv2_ProjSetup_NodeValuesPg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_OutputPg, CKiv2_ProjSetup_NodeValuesPg)
    ON_BN_CLICKED(CKiv2_ProjSetup_OutputPg::IDC_MAINT_SWITCH, OnMaintSwitch)
    ON_BN_CLICKED(CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_ADD, OnAddOutput)
    ON_BN_CLICKED(CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_EDIT, OnEditOutput)
    ON_BN_CLICKED(CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_DELETE, OnDeleteOutput)
    ON_LBN_SELCHANGE(CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_LIST, OnOutputSelChange)
END_MESSAGE_MAP()

CKiv2_ProjSetup_OutputPg::CKiv2_ProjSetup_OutputPg() : CKiv2_ProjSetup_NodeValuesPg(kLook) {}

void CKiv2_ProjSetup_OutputPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_ProjSetup_BasePg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OUTPUT_LIST, m_OutputList);
    DDX_Check(pDX, IDC_MAINT_SWITCH, m_values.bMaintSwitch);
    DDX_CBIndex(pDX, IDC_MAINT_CHANNEL, m_values.nMaintChannel);
    DDX_Check(pDX, IDC_GOES, m_values.bGOES);
    DDX_Check(pDX, IDC_GOES_NO_FORMAT_ID, m_values.bGOESNoFormatID);
    DDX_CBIndex(pDX, IDC_GOES_PORT, m_values.nGOESPort);
    DDX_CBIndex(pDX, IDC_GOES_FORMAT, m_values.nGOESFormat);
    DDX_CBIndex(pDX, IDC_GOES_DECIMALS, m_values.nGOESDecimals);
    DDX_Text(pDX, IDC_GOES_INTERVAL, m_values.nGOESInterval);
    DDV_MinMaxInt(pDX, m_values.nGOESInterval, 0, CLoggerOutputSettings::MaxGOESInterval);
    DDX_Text(pDX, IDC_GOES_OFFSET, m_values.nGOESOffset);
    DDV_MinMaxInt(pDX, m_values.nGOESOffset, 0, CLoggerOutputSettings::MaxGOESOffset);
}

BOOL CKiv2_ProjSetup_OutputPg::OnInitDialog()
{
    CKiv2_ProjSetup_BasePg::OnInitDialog();
    SetToolTips();
    return TRUE;
}

void CKiv2_ProjSetup_OutputPg::SetToolTips()
{
    static const CItemToolTip kTips[] = {
        {2544, "Project guide - Step 4: setup input/output"},
        {2496, "Project Map"},
        {IDC_MAINT_SWITCH, "Maintenance switch enable or disable data logging"},
        {IDC_MAINT_CHANNEL, "Specify input port the switch connect to"},
        {IDC_OUTPUT_LIST, "Control output.  Click 'Add' button to add new control."},
        {IDC_OUTPUT_ADD, "Add new control output"},
        {IDC_OUTPUT_EDIT, "Edit selected control output"},
        {IDC_OUTPUT_DELETE, "Remove selected control output"},
        {IDC_GOES, "Check to send logged data to GOES transmitter"},
        {IDC_GOES_NO_FORMAT_ID, "Check to send both previous and curent data records for each transmission"},
        {IDC_GOES_PORT, "Port on the Pelk that the GOES modem connectted to (9600 baud, N81)"},
        {IDC_GOES_FORMAT, "Data format.  CSV: use comma to separate multiple values.  SDI-12 use sign"},
    };
    SetItemToolTips(kTips);
}

BOOL CKiv2_ProjSetup_OutputPg::LoggerOfAddr(const CKiv2_SiteTreeAddr& addr, CKiv_DevNode*& pLogger)
{
    pLogger = nullptr;
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !addr.IsDeviceItemAddr())
        return TRUE;
    CKiv_DevNode* pDevice = nullptr;
    const char* message = nullptr;
    if (ProjSetupNodes::PrimaryOfAddr(*pDoc, addr, pDevice, message) == ProjSetupNodes::Lookup::Refused) {
        ReportInconsistency(message, __FILE__, __LINE__);
        return FALSE;
    }
    if (pDevice->GetLibNode().IsMfg10Device())
        pLogger = pDevice;
    return TRUE;
}

void CKiv2_ProjSetup_OutputPg::LoadFromNode(CKiv_DevNode& node)
{
    m_values.LoadFrom(node.GetLibNode());
    m_loaded = m_values;
    m_pLoadedNode = &node;
    UpdateData(FALSE);
    FillOutputList();
}

void CKiv2_ProjSetup_OutputPg::ShowNodeOfAddr(const CKiv2_SiteTreeAddr& addr)
{
    // The fields were written back into the logger they came from; from
    // here on they belong to the newly highlighted logger, or to none.
    m_pLoadedNode = nullptr;
    m_pHighlighted = nullptr;
    CKiv_DevNode* pLogger = nullptr;
    if (!LoggerOfAddr(addr, pLogger))
        return;
    m_pHighlighted = pLogger;
    if (pLogger == nullptr) {
        // The fields keep the last logger's values; they belong to it alone.
        m_OutputList.ResetContent();
        UpdateOutputButtons();
        EnableSwitchControls(FALSE);
        return;
    }
    LoadFromNode(*pLogger);
    UpdateOutputButtons();
    EnableSwitchControls(TRUE);
}

void CKiv2_ProjSetup_OutputPg::EnableSwitchControls(BOOL bEnable)
{
    EnableItem(IDC_MAINT_SWITCH, bEnable != FALSE);
    EnableItem(IDC_MAINT_CHANNEL, bEnable && m_values.bMaintSwitch);
}

BOOL CKiv2_ProjSetup_OutputPg::WriteLoadedNode()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !ProjSetupNodes::InProject(*pDoc, m_pLoadedNode)) {
        m_pLoadedNode = nullptr;
        return TRUE;
    }
    CLoggerOutputSettings checked = m_values;
    if (const char* message = checked.CheckMaintSwitch()) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_values = checked;
    if (m_values == m_loaded)
        return TRUE;
    m_values.WriteTo(m_pLoadedNode->GetLibNode());
    if (CKorvaneDataSrc* pDataSrc = ProjSetupNodes::LoggerDataSrc(*pDoc, *m_pLoadedNode))
        pDataSrc->SetReprogramRequired(TRUE);
    m_loaded = m_values;
    return TRUE;
}

CKorvaneDataSrc* CKiv2_ProjSetup_OutputPg::HighlightedDataSrc() const
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || m_pHighlighted == nullptr || !ProjSetupNodes::InProject(*pDoc, m_pHighlighted))
        return nullptr;
    return ProjSetupNodes::LoggerDataSrc(*pDoc, *m_pHighlighted);
}

CKorvaneConfig* CKiv2_ProjSetup_OutputPg::HighlightedConfig() const
{
    CKorvaneDataSrc* pDataSrc = HighlightedDataSrc();
    return pDataSrc != nullptr ? dynamic_cast<CKorvaneConfig*>(pDataSrc->GetDevConfig()) : nullptr;
}

void CKiv2_ProjSetup_OutputPg::FillOutputList()
{
    m_OutputList.ResetContent();
    const CKorvaneConfig* pConfig = HighlightedConfig();
    if (pConfig == nullptr)
        return;
    const CPelkAlarmArray& outputs = pConfig->m_Alarms1;
    for (int i = 0; i < outputs.GetSize(); ++i) {
        const CPelkAlarmObj* pOutput = outputs.GetAt(i);
        if (pOutput == nullptr)
            continue;
        CString text;
        if (pOutput->m_strName.IsEmpty())
            text.Format("%d - no name", i);
        else
            text.Format("%d - %s", i, pOutput->m_strName.GetString());
        if (!pOutput->m_nEnabled)
            text += " (DISABLE)";
        const int nItem = m_OutputList.AddString(text);
        if (nItem < 0 || m_OutputList.SetItemData(nItem, static_cast<DWORD_PTR>(i)) < 0)
            return;
    }
}

void CKiv2_ProjSetup_OutputPg::UpdateOutputButtons()
{
    const bool bSelected = SelectedOutputIndex() >= 0;
    EnableItem(IDC_OUTPUT_ADD, HighlightedConfig() != nullptr);
    EnableItem(IDC_OUTPUT_EDIT, bSelected);
    EnableItem(IDC_OUTPUT_DELETE, bSelected);
}

void CKiv2_ProjSetup_OutputPg::OnMaintSwitch()
{
    UpdateData(TRUE);
    EnableItem(IDC_MAINT_CHANNEL, m_values.bMaintSwitch != 0);
}

CPelkAlarmObj* CKiv2_ProjSetup_OutputPg::OutputAt(int nOutput) const
{
    const CKorvaneConfig* pConfig = HighlightedConfig();
    return pConfig != nullptr && nOutput >= 0 && nOutput < pConfig->m_Alarms1.GetSize()
               ? pConfig->m_Alarms1.GetAt(nOutput)
               : nullptr;
}

int CKiv2_ProjSetup_OutputPg::SelectedOutputIndex() const
{
    const int nItem = m_OutputList.GetCurSel();
    const int nOutput = nItem >= 0 ? static_cast<int>(m_OutputList.GetItemData(nItem)) : -1;
    return OutputAt(nOutput) != nullptr ? nOutput : -1;
}

void CKiv2_ProjSetup_OutputPg::OutputsChanged()
{
    FillOutputList();
    UpdateOutputButtons();
    if (CKorvaneDataSrc* pDataSrc = HighlightedDataSrc())
        pDataSrc->SetReprogramRequired(TRUE);
}

void CKiv2_ProjSetup_OutputPg::OnAddOutput()
{
    CKorvaneDataSrc* pDataSrc = HighlightedDataSrc();
    if (HighlightedConfig() == nullptr)
        return;
    CKiv2_DefPelkCtrlOutputDlg dialog(pDataSrc, this);
    dialog.m_nKind = kControlOutputKind;
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog ran an event loop of its own: the configuration is looked
    // up again, not trusted from before it.
    CKorvaneConfig* pConfig = HighlightedConfig();
    if (pConfig == nullptr)
        return;
    auto* pOutput = new CPelkAlarmObj;
    pOutput->CopyFrom(dialog.m_Obj);
    pConfig->m_Alarms1.Add(pOutput);
    OutputsChanged();
}

void CKiv2_ProjSetup_OutputPg::OnEditOutput()
{
    const int nOutput = SelectedOutputIndex();
    if (nOutput < 0)
        return;
    CKiv2_DefPelkCtrlOutputDlg dialog(HighlightedDataSrc(), this);
    dialog.m_nKind = kControlOutputKind;
    dialog.m_Obj.CopyFrom(*OutputAt(nOutput));
    if (dialog.DoModal() != IDOK)
        return;
    CPelkAlarmObj* pOutput = OutputAt(nOutput);
    if (pOutput == nullptr || dialog.m_Obj.IsEqual(*pOutput))
        return;
    pOutput->CopyFrom(dialog.m_Obj);
    OutputsChanged();
}

void CKiv2_ProjSetup_OutputPg::OnDeleteOutput()
{
    const int nOutput = SelectedOutputIndex();
    if (nOutput < 0)
        return;
    CPelkAlarmObj* pOutput = OutputAt(nOutput);
    CString question;
    question.Format("Do you want to remove the output control '%s'? ", pOutput->m_strName.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    HighlightedConfig()->m_Alarms1.DeleteAt(nOutput);
    OutputsChanged();
}

void CKiv2_ProjSetup_OutputPg::OnOutputSelChange()
{
    UpdateOutputButtons();
}

BOOL CKiv2_ProjSetup_OutputPg::OnSetActive()
{
    m_bReady = 0;
    m_pLoadedNode = nullptr;
    m_pHighlighted = nullptr;
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (!CKiv2_ProjSetup_BasePg::OnSetActive())
        return FALSE;
    if (!SelectFirstPrimaryDevice())
        return TRUE;
    if (const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetSelItemAddr())
        ShowNodeOfAddr(*pAddr);
    m_bReady = 1;
    return TRUE;
}
