#include "setup/newdev/CNewDevWizKS230Pg.h"

#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"
#include "platform/ui/ResourceStore.h"
#include "setup/newdev/KS230ProfileEdit.h"

IMPLEMENT_DYNAMIC(CNewDevWizKS230Pg, CNewDevWizDevPg)

BEGIN_MESSAGE_MAP(CNewDevWizKS230Pg, CNewDevWizDevPg)
    ON_BN_CLICKED(CNewDevWizKS230Pg::IDC_SONAR_ENABLED, OnSonarEnabled)
END_MESSAGE_MAP()

namespace {

constexpr int kSonarControls[] = {CNewDevWizKS230Pg::IDC_SONAR_PORT_LABEL, CNewDevWizKS230Pg::IDC_SONAR_PORT,
                                  CNewDevWizKS230Pg::IDC_DEPTH_LABEL, CNewDevWizKS230Pg::IDC_MOUNTING_DEPTH};

// Beyond this a sonar is rarely mounted; the user confirms such a depth.
constexpr double kMaxUsualDepthFt = 15.0;

} // namespace

CNewDevWizKS230Pg::CNewDevWizKS230Pg() : CNewDevWizDevPg(IDD) {}

CKorvaneConfig& CNewDevWizKS230Pg::GetConfig()
{
    if (!m_pConfig)
        m_pConfig = std::make_unique<CKorvaneConfig>();
    return *m_pConfig;
}

void CNewDevWizKS230Pg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMinutes);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogMinutes);
    DDX_CBIndex(pDX, IDC_STRING_PORT, m_nStringPort);
    DDX_Text(pDX, IDC_PROFILE, m_strProfile);
    DDX_Check(pDX, IDC_SONAR_ENABLED, m_bSonarEnabled);
    DDX_CBIndex(pDX, IDC_SONAR_PORT, m_nSonarPort);
    DDX_Text(pDX, IDC_MOUNTING_DEPTH, m_dMountingDepth);
}

BOOL CNewDevWizKS230Pg::OnInitDialog()
{
    InitKS230ProfileEdit(m_ProfileEdit, IDC_PROFILE, this, IDS_SELECT_PROFILE);
    return CNewDevWizDevPg::OnInitDialog();
}

void CNewDevWizKS230Pg::LoadPage()
{
    m_nLogMinutes = SecondsToMinutes(GetConfig().GetLogInterval());
    m_nStringPort = static_cast<int>(GetConfig().m_dwKS230Port);
    m_bSonarEnabled = GetConfig().m_dwSonarAttached != 0;
    m_nSonarPort = static_cast<int>(GetConfig().m_dwSonarPort);
    m_dMountingDepth = GetConfig().m_dMountingDepth;
}

void CNewDevWizKS230Pg::UpdateLayout()
{
    ShowControls(kSonarControls, static_cast<int>(std::size(kSonarControls)), m_bSonarEnabled);
}

void CNewDevWizKS230Pg::OnSonarEnabled()
{
    UpdateData(TRUE);
    UpdateLayout();
}

BOOL CNewDevWizKS230Pg::CheckPage()
{
    if (m_bSonarEnabled && m_nSonarPort == m_nStringPort)
        return Refuse("KS230 and Sonar ports are the same.  Please select different ports.");
    m_strProfile.Trim();
    if (m_strProfile.IsEmpty())
        return Refuse("Empty profile name.");
    if (!LoadProfile())
        return FALSE;
    if (m_bSonarEnabled && (m_dMountingDepth < 0.0 || m_dMountingDepth > kMaxUsualDepthFt))
        return AskYes("Mounting depth might be incorrect.  Do you want to accept it anyway? ");
    return TRUE;
}

BOOL CNewDevWizKS230Pg::LoadProfile()
{
    // The reader tells the user what it could not read.
    if (!m_Profile.LoadFile(m_strProfile, CKS230Profile::PlaceByPosition))
        return FALSE;
    // A string without sensors has nothing to measure.
    if (m_Profile.GetSensorArray().GetSize() == 0) {
        CString message;
        message.Format("The profile '%s' lists no sensor.", m_strProfile.GetString());
        return Refuse(message);
    }
    return TRUE;
}

void CNewDevWizKS230Pg::StorePage()
{
    const auto dwSeconds = static_cast<DWORD>(MinutesToSeconds(m_nLogMinutes));
    CKorvaneConfig& config = GetConfig();
    config.SetLogInterval(dwSeconds);
    config.SetSampleInterval(dwSeconds);
    config.m_dwKS230Port = static_cast<DWORD>(m_nStringPort);
    config.GetKS230SensorCfgArray().Copy(m_Profile.GetSensorArray());
    config.SetSonarEnabled(m_bSonarEnabled);
    config.m_dwSonarPort = static_cast<DWORD>(m_nSonarPort);
    config.m_dMountingDepth = m_dMountingDepth;
}
