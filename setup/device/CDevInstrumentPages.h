#pragma once
// Three small device pages of the device property sheet that only edit
// their instrument's configuration, which the driver uses at its next
// conversation: the Handar 555 (3P) (password, repeat-prompt characters,
// GMT time), the Raymarine L760 (flow cell intake and transducer depths in
// feet) and the Sentex Scentograph (web posting). Each refuses activation
// and Apply with its own message while the configuration is missing or
// not valid.

#include "setup/device/CDevSpecificBasePage.h"

#include "drivers/instruments/lab/CLabResultConfig.h"

class CHandar3PConfig;
class CRaymarineConfig;

class CDevHandar3PPage : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevHandar3PPage)
public:
    enum { IDD = 23076 };
    enum { IDC_PASSWORD = 1727, IDC_PROMPT = 1695, IDC_GMT = 1634 };
    static constexpr const char* kInvalidConfig = "Invalid Handar(3P) configuration.";
    static constexpr const char* kEmptyPassword = "Empty password.";
    static constexpr const char* kEmptyPrompt = "Empty prompt char.";

    CDevHandar3PPage() = default;
    explicit CDevHandar3PPage(CBaseDataSrc* pDataSrc);

    CString m_strPassword;
    CString m_strPromptChar;
    int m_bGMTTime = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

private:
    CHandar3PConfig* GetHandarConfig() const;
};

class CDevRayL760Page : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevRayL760Page)
public:
    enum { IDD = 23079 };
    enum { IDC_INTAKE_DEPTH = 1670, IDC_TRANSDUCER_DEPTH = 1676 };
    static constexpr const char* kInvalidConfig = "Invalid Raymarine configuration.";
    static constexpr const char* kEmptyIntake = "Empty flowcell intake depth.";
    static constexpr const char* kEmptyTransducer = "Empty transducer mounting depth.";

    CDevRayL760Page() = default;
    explicit CDevRayL760Page(CBaseDataSrc* pDataSrc);

    CString m_strIntakeDepth;
    CString m_strTransducerDepth;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

private:
    CRaymarineConfig* GetRaymarineConfig() const;
};

class CDevSentexPage : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevSentexPage)
public:
    enum { IDD = 23109 };
    enum { IDC_WEB_POSTING = 1970, IDC_URL = 1007, IDC_LOGIN = 1688, IDC_PASSWORD = 1697, IDC_RUN_LOCAL = 1971 };
    static constexpr const char* kInvalidConfig = "Invalid Sentex configuration.";

    CDevSentexPage() = default;
    CDevSentexPage(CBaseDataSrc* pDataSrc, UINT nIDCaption);

    // Trims the three texts of the working copy and checks them when web
    // posting is on; FALSE after the message. A URL without a folder only
    // warns.
    BOOL ValidateSentexConfig();

    CSentexConfig m_Config;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

private:
    CSentexConfig* GetSentexConfig() const;
};
