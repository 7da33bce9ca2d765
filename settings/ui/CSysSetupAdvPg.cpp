#include "settings/ui/CSysSetupAdvPg.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_REMOTE_ACCESS = 1425;
constexpr int IDC_REMOTE_DESCRIPTION = 1636;
constexpr int IDC_REMOTE_PORT = 1638;
constexpr int IDC_PASS_THROUGH = 1427;
constexpr int IDC_PASS_DESCRIPTION = 1023;
constexpr int IDC_PASS_PORT = 1028;
constexpr int IDC_REPLICATION = 1402;
constexpr int IDC_INCLUDE_HEADER = 1965;
constexpr int IDC_FORMAT_CSV = 1966;
constexpr int IDC_FORMAT_XML = 2228;
constexpr int IDC_FORMAT_ODBC = 2227;
constexpr int IDC_FOLDER_LABEL = 2229;
constexpr int IDC_FOLDER = 1026;
constexpr int IDC_DSN = 1027;
constexpr int IDC_BROADCAST_CLOSE = 1394;
constexpr int IDC_GROUP_INTERROGATE = 1406;
constexpr int IDC_SEND_TIMESTAMP = 2565;
constexpr int IDC_LOG_DATA_FLAG = 2566;

} // namespace

BEGIN_MESSAGE_MAP(CSysSetupAdvPg, CPropertyPage)
    ON_BN_CLICKED(IDC_REMOTE_ACCESS, OnRemoteAccessClicked)
    ON_BN_CLICKED(IDC_REMOTE_PORT, OnRemoteAccessPort)
    ON_BN_CLICKED(IDC_PASS_THROUGH, OnPassThroughClicked)
    ON_BN_CLICKED(IDC_PASS_PORT, OnPassThroughPort)
    ON_BN_CLICKED(IDC_REPLICATION, OnReplicationClicked)
    ON_BN_CLICKED(IDC_FORMAT_CSV, OnFormatClicked)
    ON_BN_CLICKED(IDC_FORMAT_XML, OnFormatClicked)
    ON_BN_CLICKED(IDC_FORMAT_ODBC, OnFormatClicked)
END_MESSAGE_MAP()

CSysSetupAdvPg::CSysSetupAdvPg() : CPropertyPage(IDD)
{
    m_folderEdit.m_strTitle = "Data Replication Folder";
}

BOOL CSysSetupAdvPg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    m_bEnableRemoteAccess = profile.m_bEnableRemoteAccess ? 1 : 0;
    m_RemoteAccessPort.Copy(profile.m_RemoteAccessPort);
    m_bEnablePassThrough = profile.m_bEnablePassThrough ? 1 : 0;
    m_PassThroughPort.Copy(profile.m_PassThroughPort);
    m_bDataReplicationEnable = profile.m_bDataReplicationEnable ? 1 : 0;
    m_bDataReplicationInclHeader = profile.m_bDataReplicationInclHeader ? 1 : 0;
    m_nDataReplicationFormat = profile.m_nDataReplicationFormat;
    m_strDataReplicationFolder = profile.m_strDataReplicationFolder;
    m_bBroadcastCloseCmd = profile.m_bBroadcastCloseCmd ? 1 : 0;
    m_bDataSrcGroupForceInterrogate = profile.m_bDataSrcGroupForceInterrogate ? 1 : 0;
    m_bPelkUploadAlwaysSendTime = profile.m_bPelkUploadAlwaysSendTime ? 1 : 0;
    m_bLogDataFlagToFile = profile.m_bLogDataFlagToFile ? 1 : 0;

    CPropertyPage::OnInitDialog();
    m_folderEdit.Initialize(IDC_FOLDER, this);
    ShowPortDescriptions();
    // The folder edit shows whatever the format; the DSN edit never does.
    GetDlgItem(IDC_FOLDER)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_DSN)->ShowWindow(SW_HIDE);
    UpdateReplicationStates();
    return TRUE;
}

void CSysSetupAdvPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_REMOTE_ACCESS, m_bEnableRemoteAccess);
    DDX_Check(pDX, IDC_PASS_THROUGH, m_bEnablePassThrough);
    DDX_Check(pDX, IDC_REPLICATION, m_bDataReplicationEnable);
    DDX_Check(pDX, IDC_INCLUDE_HEADER, m_bDataReplicationInclHeader);
    DDX_Radio(pDX, IDC_FORMAT_CSV, m_nDataReplicationFormat);
    DDX_Text(pDX, IDC_FOLDER, m_strDataReplicationFolder);
    DDX_Check(pDX, IDC_BROADCAST_CLOSE, m_bBroadcastCloseCmd);
    DDX_Check(pDX, IDC_GROUP_INTERROGATE, m_bDataSrcGroupForceInterrogate);
    DDX_Check(pDX, IDC_SEND_TIMESTAMP, m_bPelkUploadAlwaysSendTime);
    DDX_Check(pDX, IDC_LOG_DATA_FLAG, m_bLogDataFlagToFile);
}

void CSysSetupAdvPg::ShowPortDescriptions()
{
    SetDlgItemText(IDC_REMOTE_DESCRIPTION, m_RemoteAccessPort.GetDescription());
    SetDlgItemText(IDC_PASS_DESCRIPTION, m_PassThroughPort.GetDescription());
}

void CSysSetupAdvPg::UpdateReplicationStates()
{
    const BOOL bEnabled = IsDlgButtonChecked(IDC_REPLICATION) == BST_CHECKED;
    GetDlgItem(IDC_FOLDER)->EnableWindow(bEnabled);
    m_folderEdit.SetReadOnly(!bEnabled);
}

void CSysSetupAdvPg::ShowFormatControls()
{
    const bool bOdbc = IsDlgButtonChecked(IDC_FORMAT_ODBC) == BST_CHECKED;
    SetDlgItemText(IDC_FOLDER_LABEL, bOdbc ? "DSN" : "Folder");
    GetDlgItem(IDC_FOLDER)->ShowWindow(bOdbc ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_DSN)->ShowWindow(bOdbc ? SW_SHOW : SW_HIDE);
}

void CSysSetupAdvPg::OnRemoteAccessClicked()
{
    GetDlgItem(IDC_REMOTE_PORT)->EnableWindow(IsDlgButtonChecked(IDC_REMOTE_ACCESS) == BST_CHECKED);
}

void CSysSetupAdvPg::OnPassThroughClicked()
{
    GetDlgItem(IDC_PASS_PORT)->EnableWindow(IsDlgButtonChecked(IDC_PASS_THROUGH) == BST_CHECKED);
}

void CSysSetupAdvPg::OnRemoteAccessPort()
{
    if (EditPortSettingsCopy(m_RemoteAccessPort, this))
        ShowPortDescriptions();
}

void CSysSetupAdvPg::OnPassThroughPort()
{
    if (EditPortSettingsCopy(m_PassThroughPort, this))
        ShowPortDescriptions();
}

void CSysSetupAdvPg::OnReplicationClicked()
{
    UpdateReplicationStates();
}

void CSysSetupAdvPg::OnFormatClicked()
{
    ShowFormatControls();
}

BOOL CSysSetupAdvPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CAppProfile& profile = GetAppProfile();
    profile.m_bEnableRemoteAccess = m_bEnableRemoteAccess;
    profile.m_RemoteAccessPort.Copy(m_RemoteAccessPort);
    profile.m_bEnablePassThrough = m_bEnablePassThrough;
    profile.m_PassThroughPort.Copy(m_PassThroughPort);
    profile.m_bDataReplicationEnable = m_bDataReplicationEnable;
    profile.m_bDataReplicationInclHeader = m_bDataReplicationInclHeader;
    profile.m_nDataReplicationFormat = m_nDataReplicationFormat;
    profile.m_strDataReplicationFolder = m_strDataReplicationFolder;
    profile.m_bBroadcastCloseCmd = m_bBroadcastCloseCmd;
    profile.m_bDataSrcGroupForceInterrogate = m_bDataSrcGroupForceInterrogate;
    profile.m_bPelkUploadAlwaysSendTime = m_bPelkUploadAlwaysSendTime;
    profile.m_bLogDataFlagToFile = m_bLogDataFlagToFile;
    return CPropertyPage::OnApply();
}
