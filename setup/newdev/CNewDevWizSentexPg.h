#pragma once
// The Sentex gas chromatograph page: whether the result files are posted
// to a web server by FTP (URL, login name, password, shown only while
// posting is on) and whether the instrument runs on this computer.

#include "drivers/instruments/lab/CLabResultConfig.h"
#include "setup/NewDevDefaults.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizSentexPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizSentexPg)
public:
    enum { IDD = 23108 };
    static constexpr int IDC_WEB_POSTING = 1970;
    static constexpr int IDC_URL = 1007;
    static constexpr int IDC_URL_LABEL = 1217;
    static constexpr int IDC_LOGIN = 1688;
    static constexpr int IDC_LOGIN_LABEL = 1968;
    static constexpr int IDC_PASSWORD = 1697;
    static constexpr int IDC_PASSWORD_LABEL = 1969;
    static constexpr int IDC_RUN_LOCAL = 1971;
    // The FTP host of the web data service, where results go by default.
    static constexpr const char* kDefaultURL = kSentexDefaultURL;

    CNewDevWizSentexPg();

    CSentexConfig& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void UpdateLayout() override;
    BOOL CheckPage() override;
    void StorePage() override;
    afx_msg void OnWebPosting();

    DECLARE_MESSAGE_MAP()

private:
    CSentexConfig m_Config;
    // What the page shows, checked on a copy before it is stored.
    CSentexConfig m_Edited;
};
