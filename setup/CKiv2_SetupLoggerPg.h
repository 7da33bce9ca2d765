#pragma once
// The page of the logger communication sheet: how the PC reaches one of
// the maker's loggers (PC port, kind of connection, phone number or IP
// address, logger address) and an optional cascade through one or two
// relay loggers. It edits its sheet's port settings and connection chain:
// the first hop is the logger's own connection (type, number, logger
// address as relay port, TCP port); a cascade adds a route hop of type 7
// whose number holds the cascade values.
//
// A new logger (the setup wizard) starts from the remembered settings of
// the last one and from a single hop; an existing logger (the site tree's
// Property) starts from its own chain. Input is checked before anything
// reaches the chain, so a refused value leaves the chain as it was.

#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupBasePg.h"
#include "setup/LoggerCascade.h"

class CCommConnection;
class CCommOption;
class CCommPortInfo;
class CKiv2_SetupLoggerSht;

class CKiv2_SetupLoggerPg : public CKiv2_SetupBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupLoggerPg)
public:
    enum { IDD = 23199 };
    static constexpr UINT IDS_TITLE = 63015;
    static constexpr UINT IDS_SUBTITLE = 63016;
    static constexpr int IDC_PC_PORT = 1029;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_IP_PORT = 1151;
    static constexpr int IDC_LOGGER_ADDR = 1154;
    static constexpr int IDC_CONNECTION = 1268;
    static constexpr int IDC_CONNECT_THROUGH = 1269;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_CASCADE_PORT = 1276;
    static constexpr int IDC_ADDRESS_LABEL = 1277;
    static constexpr int IDC_CUSTOMIZE = 1287;
    static constexpr int IDC_CASCADE = 1480;
    static constexpr int IDC_CASCADE_ADDR = 1484;
    static constexpr int IDC_CASCADE_DLG = 1701;
    static constexpr int IDC_PORT_DESC = 2472;
    static constexpr int IDC_TEST = 2503;
    static constexpr int IDC_CONNECT_THROUGH_GROUP = 2533;
    static constexpr int IDC_IP_PORT_LABEL = 2681;
    static constexpr int MaxLoggerAddr = 252;
    static constexpr int BridgeLoggerAddr = 250;

    CKiv2_SetupLoggerPg();

    // Set by the caller before the sheet runs.
    DWORD m_dwDevNID = 0;
    int m_bExistingDevice = 0;

    // The fields, for the caller after Finish.
    int GetLoggerAddr() const { return m_nLoggerAddr; }
    const CLoggerCascade& GetCascade() const { return m_cascade; }

    // The model's own connection type, -1 for a NID without one.
    static int ModelConnType(DWORD dwDevNID);

    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnConnectionSelChange();
    afx_msg void OnConnectThroughSelChange();
    afx_msg void OnCascadePortSelChange();
    afx_msg void OnPcPortSelChange();
    afx_msg void OnCascadeClicked();
    afx_msg void OnCascadeDlg();
    afx_msg void OnCustomize();
    afx_msg void OnPortSettings();
    afx_msg void OnTestConnection();
    afx_msg void OnNumberChange() {}

    DECLARE_MESSAGE_MAP()

private:
    CKiv2_SetupLoggerSht* GetSetupSheet() const;
    CCommOption* Chain() const;
    CCommPortInfo* PortInfo() const;
    CCommConnection* FirstHop() const;

    // Reads and checks the fields: the dialog data (with the IP port's
    // range for a TCP hop) and the logger and cascade addresses. FALSE
    // after the message; nothing has been written to the chain.
    BOOL TakeData();
    void InitPortSettings();
    void InitConnection();
    void LoadFromChain();
    BOOL OnConnectionChange(BOOL bReload);
    void FillConnectThrough();
    BOOL ValidateLogger();
    // The cascade values of the route hop's text, or the defaults (first
    // relay 1 on port 0, no second relay) when it does not read.
    void ReadCascade(const CString& text);
    void WriteCascadeToHop();
    void EnableCascadeControls();
    void SetActivationLabels();
    void ShowConnectionControls(const CCommConnection& hop);
    void SetToolTips();

    CString m_strNumber;
    CString m_strNumberLabel;
    int m_nIPPort;
    CString m_strPortDesc;
    int m_nLoggerAddr = 0;
    int m_nConnectThrough = 0;
    int m_nConnectThroughAtActivation = 0;
    int m_bCascade = 0;
    int m_nCascadePort = -1;
    int m_nCascadeAddr = 1;
    // The second relay; the first relay's values are the two fields above.
    CLoggerCascade m_cascade;
    int m_bActivated = 0;
    bool m_bTcpHop = false;
};
