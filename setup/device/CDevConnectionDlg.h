#pragma once
// "Device Connection": how a terminal reaches its device. The PC's COM port
// and its settings, the type and number (phone number, IP address, ...) of
// the chain's first hop, and optionally a second hop through a Pelk logger
// (its address, its port and a cascading logger behind it). The dialog
// works on copies of the data source's port settings and chain; Connect
// writes them into the data source and saves the settings. The number last
// typed for each connection type is remembered in the settings, the logger
// hop's under type 7.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/afx/CString.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CBaseDataSrc;
class CCommConnection;

class CDevConnectionDlg : public CDialog {
    DECLARE_DYNAMIC(CDevConnectionDlg)
public:
    enum { IDD = 23072 };
    enum {
        IDC_PORT_SETUP = 1019,
        IDC_COM_PORT = 1029,
        IDC_CONN_TYPE = 1268,
        IDC_CUSTOMIZE = 1287,
        IDC_USE_PELK = 1480,
        IDC_LOGGER_PORT = 1273,
        IDC_CASCADE = 1701,
        IDC_CONNECT = 977,
        IDC_CANCEL = 1000,
        IDC_DETAIL = 1017,
        IDC_NUMBER = 1149,
        IDC_NUMBER_LABEL = 1274,
        IDC_LOGGER_ADDRESS = 1484,
        IDC_DEVICE_NAME = 1561,
        IDC_TCP_PORT = 2680,
        IDC_TCP_PORT_LABEL = 2681,
    };
    // The second hop of a chain through a Pelk logger.
    static constexpr int kLoggerHopType = 7;
    static constexpr int kMaxLoggerAddress = 254;
    static constexpr int kMaxTcpPort = 65535;

    CDevConnectionDlg(CBaseDataSrc* pDataSrc, CWnd* pParent = nullptr);

    // The logger hop's number string: address, port, cascading enable,
    // cascading address, cascading port. Two integers alone leave the
    // cascading values 0; a string without them gives address 1, port 0.
    struct LoggerHop {
        int nAddress = 1;
        int nPort = 0;
        int nCascade = 0;
        int nCascadeAddress = 0;
        int nCascadePort = 0;
    };
    static LoggerHop ParseLoggerHop(const CString& text);
    static CString FormatLoggerHop(const LoggerHop& hop);
    // The connection types offered, ending with -1.
    static const int* OfferedTypes(BOOL bUsePelk, DWORD dwDevType, BOOL bAdvanced);

    CCommPortInfo m_PortInfo;
    CCommOption m_CommOption;
    CString m_strDetail;
    int m_nConnType = 0;
    CString m_strNumber;
    CString m_strNumberLabel;
    int m_bUsePelk = 0;
    int m_nLoggerPort = -1;
    int m_nLoggerAddress = 1;
    CString m_strDeviceName;
    int m_nTcpPort = 500;
    int m_nCascade = 0;
    int m_nCascadeAddress = 0;
    int m_nCascadePort = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSettings();
    afx_msg void OnSelchangeComPort();
    afx_msg void OnSelchangeConnection();
    afx_msg void OnCustomize();
    afx_msg void OnUsePelk();
    afx_msg void OnSelchangeLoggerPort();
    afx_msg void OnCascade();
    afx_msg void OnConnect();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    void FillConnectionTypes();
    void EnableLoggerControls();
    void ReadLoggerHop();
    LoggerHop CurrentLoggerHop(BOOL bCascadeAsFlag) const;
    CCommConnection* FirstHop() const;
    void ShowControl(int nID, BOOL bShow);

    CBaseDataSrc* m_pDataSrc;
    CComboBox m_ConnTypeCombo;
    CComboBox m_ComPortCombo;
};

// The device connection dialog run on copies the caller gives: IDOK after
// Connect, with the copies as the dialog left them.
INT_PTR RunDevConnectionDlg(CBaseDataSrc& dataSrc, CCommPortInfo& portInfo, CCommOption& chain,
                            CString& deviceName);
