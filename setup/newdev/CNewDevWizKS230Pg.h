#pragma once
// The KS230 temperature string page: log interval, the logger port of the
// string, the string's profile file (.ks1) with its sensors, and the
// optional NMEA 0183 sonar on another port with its mounting depth.

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CKS230Profile.h"
#include "platform/ui/SECBrowseFileEdit.h"
#include "setup/newdev/CNewDevWizDevPg.h"

#include <memory>

class CNewDevWizKS230Pg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizKS230Pg)
public:
    enum { IDD = 23107 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_STRING_PORT = 1273;
    static constexpr int IDC_PROFILE = 1963;
    static constexpr int IDC_SONAR_ENABLED = 2238;
    static constexpr int IDC_SONAR_PORT_LABEL = 1862;
    static constexpr int IDC_SONAR_PORT = 1274;
    static constexpr int IDC_DEPTH_LABEL = 2239;
    static constexpr int IDC_MOUNTING_DEPTH = 1143;
    static constexpr UINT IDS_SELECT_PROFILE = 62896;

    CNewDevWizKS230Pg();

    // Made on first use: its defaults come from the application settings.
    CKorvaneConfig& GetConfig();
    CObject* GetDevConfig() override { return &GetConfig(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void LoadPage() override;
    void UpdateLayout() override;
    BOOL CheckPage() override;
    void StorePage() override;

    afx_msg void OnSonarEnabled();
    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadProfile();

    std::unique_ptr<CKorvaneConfig> m_pConfig;
    SECBrowseFileEdit m_ProfileEdit;
    // The profile read by the last Next; its sensors go into the
    // configuration once every check has passed.
    CKS230Profile m_Profile;
    int m_nLogMinutes = 0;
    int m_nStringPort = 0;
    CString m_strProfile;
    int m_bSonarEnabled = 0;
    int m_nSonarPort = 0;
    double m_dMountingDepth = 0.0;
};
