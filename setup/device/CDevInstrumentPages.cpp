#include "setup/device/CDevInstrumentPages.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/hydro/CRaymarineParmSrc.h"
#include "drivers/instruments/weather/CHandarParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CDevHandar3PPage, CDevSpecificBasePage)
IMPLEMENT_DYNAMIC(CDevRayL760Page, CDevSpecificBasePage)
IMPLEMENT_DYNAMIC(CDevSentexPage, CDevSpecificBasePage)

namespace {

template <class TConfig>
TConfig* InstrumentConfigOf(CBaseDataSrc* pDataSrc)
{
    return pDataSrc != nullptr ? dynamic_cast<TConfig*>(pDataSrc->GetDevConfig()) : nullptr;
}

template <class TConfig>
BOOL IsValidInstrumentConfig(const TConfig* pConfig)
{
    return pConfig != nullptr && pConfig->IsConfigValid() ? TRUE : FALSE;
}

// A depth as typed: a text that is no number counts as 0.
double RaymarineDepthValue(const CString& text)
{
    return std::strtod(text.GetString(), nullptr);
}

} // namespace

// ---- Handar 555 (3P)

CDevHandar3PPage::CDevHandar3PPage(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD, 0) {}

CHandar3PConfig* CDevHandar3PPage::GetHandarConfig() const
{
    return InstrumentConfigOf<CHandar3PConfig>(m_pDataSrc);
}

void CDevHandar3PPage::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_PROMPT, m_strPromptChar);
    DDX_Check(pDX, IDC_GMT, m_bGMTTime);
}

BOOL CDevHandar3PPage::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    if (const CHandar3PConfig* pConfig = GetHandarConfig(); IsValidInstrumentConfig(pConfig)) {
        m_strPassword = pConfig->m_strPassword;
        m_strPromptChar = pConfig->m_strRepeatPrompt;
        m_bGMTTime = pConfig->m_bGMTTime;
    } else {
        AfxMessageBox(kInvalidConfig);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDevHandar3PPage::OnSetActive()
{
    if (IsValidInstrumentConfig(GetHandarConfig()))
        return CDevSpecificBasePage::OnSetActive();
    AfxMessageBox(kInvalidConfig);
    return FALSE;
}

BOOL CDevHandar3PPage::OnApply()
{
    CHandar3PConfig* pConfig = GetHandarConfig();
    if (!IsValidInstrumentConfig(pConfig)) {
        AfxMessageBox(kInvalidConfig);
        return FALSE;
    }
    if (!CDevSpecificBasePage::OnApply() || !UpdateData(TRUE))
        return FALSE;
    m_strPassword.Trim();
    if (m_strPassword.IsEmpty()) {
        AfxMessageBox(kEmptyPassword);
        return FALSE;
    }
    m_strPromptChar.Trim();
    if (m_strPromptChar.IsEmpty()) {
        AfxMessageBox(kEmptyPrompt);
        return FALSE;
    }
    pConfig->m_strPassword = m_strPassword;
    pConfig->m_strRepeatPrompt = m_strPromptChar;
    pConfig->m_bGMTTime = m_bGMTTime;
    return TRUE;
}

// ---- Raymarine L760

CDevRayL760Page::CDevRayL760Page(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD, 0) {}

CRaymarineConfig* CDevRayL760Page::GetRaymarineConfig() const
{
    return InstrumentConfigOf<CRaymarineConfig>(m_pDataSrc);
}

void CDevRayL760Page::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INTAKE_DEPTH, m_strIntakeDepth);
    DDX_Text(pDX, IDC_TRANSDUCER_DEPTH, m_strTransducerDepth);
}

BOOL CDevRayL760Page::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    if (const CRaymarineConfig* pConfig = GetRaymarineConfig(); IsValidInstrumentConfig(pConfig)) {
        m_strIntakeDepth.Format("%1.2f", pConfig->m_dIntakeDepthFt);
        m_strTransducerDepth.Format("%1.2f", pConfig->m_dTransducerDepthFt);
    } else {
        AfxMessageBox(kInvalidConfig);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDevRayL760Page::OnSetActive()
{
    if (IsValidInstrumentConfig(GetRaymarineConfig()))
        return CDevSpecificBasePage::OnSetActive();
    AfxMessageBox(kInvalidConfig);
    return FALSE;
}

BOOL CDevRayL760Page::OnApply()
{
    CRaymarineConfig* pConfig = GetRaymarineConfig();
    if (!IsValidInstrumentConfig(pConfig)) {
        AfxMessageBox(kInvalidConfig);
        return FALSE;
    }
    if (!CDevSpecificBasePage::OnApply() || !UpdateData(TRUE))
        return FALSE;
    m_strIntakeDepth.Trim();
    m_strTransducerDepth.Trim();
    if (m_strIntakeDepth.IsEmpty()) {
        AfxMessageBox(kEmptyIntake);
        return FALSE;
    }
    if (m_strTransducerDepth.IsEmpty()) {
        AfxMessageBox(kEmptyTransducer);
        return FALSE;
    }
    pConfig->m_dIntakeDepthFt = RaymarineDepthValue(m_strIntakeDepth);
    pConfig->m_dTransducerDepthFt = RaymarineDepthValue(m_strTransducerDepth);
    return TRUE;
}

// ---- Sentex Scentograph

CDevSentexPage::CDevSentexPage(CBaseDataSrc* pDataSrc, UINT nIDCaption)
    : CDevSpecificBasePage(pDataSrc, IDD, nIDCaption)
{
}

CSentexConfig* CDevSentexPage::GetSentexConfig() const
{
    return InstrumentConfigOf<CSentexConfig>(m_pDataSrc);
}

void CDevSentexPage::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WEB_POSTING, m_Config.m_bWebPosting);
    DDX_Text(pDX, IDC_URL, m_Config.m_strURL);
    DDX_Text(pDX, IDC_LOGIN, m_Config.m_strLoginName);
    DDX_Text(pDX, IDC_PASSWORD, m_Config.m_strPassword);
    DDX_Check(pDX, IDC_RUN_LOCAL, m_Config.m_bRunLocal);
}

BOOL CDevSentexPage::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    if (const CSentexConfig* pConfig = GetSentexConfig())
        m_Config.Copy(*pConfig);
    UpdateData(FALSE);
    return TRUE;
}

void CDevSentexPage::OnCancel()
{
    CDevSpecificBasePage::OnCancel();
}

BOOL CDevSentexPage::OnSetActive()
{
    if (IsLoaded())
        return CDevSpecificBasePage::OnSetActive();
    if (!IsValidInstrumentConfig(GetSentexConfig())) {
        AfxMessageBox(kInvalidConfig);
        return FALSE;
    }
    CDevSpecificBasePage::OnSetActive();
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CDevSentexPage::ValidateSentexConfig()
{
    m_Config.m_strPassword.Trim();
    m_Config.m_strURL.Trim();
    m_Config.m_strLoginName.Trim();
    CString message;
    const BOOL bValid = m_Config.CheckWebPosting(message);
    if (!message.IsEmpty())
        AfxMessageBox(message);
    return bValid;
}

BOOL CDevSentexPage::OnApply()
{
    if (!CDevSpecificBasePage::OnApply() || !UpdateData(TRUE))
        return FALSE;
    if (!ValidateSentexConfig())
        return FALSE;
    CSentexConfig* pConfig = GetSentexConfig();
    if (pConfig == nullptr)
        return FALSE;
    pConfig->Copy(m_Config);
    return TRUE;
}
