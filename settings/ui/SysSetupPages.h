#pragma once
// The smaller pages of the System Setup sheet: " GUI ", " ODBC ",
// " Others ", " Data Flag Text", " Linear Wave " and " Iridium ". Each
// keeps a working copy of what it shows, loaded from the settings when the
// page opens and stored back when the sheet is applied.

#include "platform/ui/CPropertySheet.h"

class CSysSetupGUIPg : public CPropertyPage {
public:
    enum { IDD = 23129 };
    CSysSetupGUIPg();

    int m_bAdvanceInterface = 0;
    int m_nNumReadoutPerCol = 12;
    int m_nAppSkin = 0;
    UINT m_nRetryNotification = 0;
    int m_bLogDiagnosticData = 0;
    int m_bLogDiagnosticTiming = 0;
    int m_bFloxwebLIVELogDiagnostic = 0;
    int m_bLogCalcParmDiagnostic = 0;
    int m_bUseTrayIcon = 0;
    int m_bEnableTooltip = 0;
    int m_bShowAutoInterrogationProgress = 0;
    int m_nSensorUIDStartFrom = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    afx_msg void OnResetPosition() {}
    DECLARE_MESSAGE_MAP()
};

class CSysSetupODBCPg : public CPropertyPage {
public:
    enum { IDD = 23242 };
    // The minutes between checks of a project's connection that replay its
    // SQL backup file; 0 turns the check off.
    enum { IDC_CHECK_INTERVAL = 2719 };
    static constexpr int kMaxCheckODBCIntervalMin = 24 * 60;
    CSysSetupODBCPg();

    int m_bKeepConnectionOpen = 0;
    int m_nCheckODBCIntervalMin = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
};

class CSysSetupOtherPg : public CPropertyPage {
public:
    enum { IDD = 23246 };
    CSysSetupOtherPg();

    CString m_strMVBEmailAddr;
    CString m_strMVBEmailSubj;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
};

// The texts that stand for a flagged value in the XML report output.
class CSysSetupDataFlagTextPg : public CPropertyPage {
public:
    enum { IDD = 23264 };
    static constexpr int kNumFlags = 8;
    CSysSetupDataFlagTextPg();

    // Empty, invalid, error, delete, no sensor communication, disable,
    // suspect and bad, in that order.
    CString m_strFlagText[kNumFlags];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
};

class CSysSetupWavePg : public CPropertyPage {
public:
    enum { IDD = 23265 };
    CSysSetupWavePg();

    float m_fMinSignificantFrequency = 0.0f;
    float m_fMaxSignificantFrequency = 0.0f;
    float m_fMinAttenuationFactor = 0.0f;
    float m_fCConstant = 0.0f;
    float m_fSensorHeightFromBottom = 0.0f;
    int m_bCalculateWaveInPelk = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    afx_msg void OnDefaultLow();
    afx_msg void OnDefaultHigh();
    DECLARE_MESSAGE_MAP()

private:
    // After the user agreed, shows the five coefficients in the edits.
    void ShowDefaults(const float (&values)[5]);
};

// The satellite mailbox: the maker's mail server or one the user defines.
// The maker's own server, port, account and password are never shown.
class CSysSetupIridiumPg : public CPropertyPage {
public:
    enum { IDD = 23266 };
    CSysSetupIridiumPg();

    int m_nServerType = 0;
    CString m_strServer;
    int m_nPort = 0;
    CString m_strUser;
    CString m_strPassword;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    afx_msg void OnServerTypeChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCustomServerControls(BOOL bShow);
};
