#pragma once
// Page 0 of the R7 sheet: the PC port, the one kind of link ("Direct to
// PC", 57600 baud), the R7's Modbus address and Connect. The page owns the
// parameter source, the port settings, the chain and the sheet's register
// object for the sheet's whole life; the other pages reach them through the
// sheet. The last values used are kept in the "LastR7RTU..." settings.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CR7Modbus.h"
#include "programming/logger/CPelkBasePg.h"

#include <memory>

class CPelkParmSrc;

class CR7RTUConnPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CR7RTUConnPg)
public:
    static constexpr UINT IDD = 23290;
    static constexpr int IDC_PORT_DESC = 1017;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_PC_PORT = 1029;
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_CONNECTION = 1268;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_CUSTOMIZE = 1287;
    static constexpr int IDC_CONNECT = 1372;
    static constexpr int IDC_LOGGER_ADDR = 1620;
    static constexpr int IDC_MODBUS_ADDR = 1621;
    static constexpr int IDC_LOGGER_ADDR_LABEL = 1860;
    static constexpr int IDC_IP_PORT = 2680;
    static constexpr int IDC_IP_PORT_LABEL = 2681;
    static constexpr int IDC_PELK_GROUP = 2794;
    // The R7 answers at 57600 baud on its own port.
    static constexpr int DirectBaud = 57600;
    static constexpr int OtherBaud = 9600;
    static constexpr int RespTimeoutMs = 1113;

    CR7RTUConnPg();
    ~CR7RTUConnPg() override;

    BOOL IsConnected() override { return m_bConnected; }
    CPelkParmSrc* GetParmSrc() override { return m_pParmSrc.get(); }
    int GetLoggerAddr() override { return m_nLoggerAddr; }
    void SetLoggerAddr(int nAddr) override;
    void SetModbusAddr(int nAddr);
    CR7Modbus& GetModbus() { return m_modbus; }
    const CCommPortInfo& GetPortInfo() const { return m_portInfo; }

    BOOL OnApply() override;
    void OnOK() override;
    void OnCancel() override;

    CString m_strPortDesc;
    CString m_strNumber;
    CString m_strNumberLabel;
    int m_nLoggerAddr = 0;
    int m_nModbusAddr = 252;
    int m_nIPPort = 500;
    int m_nConnType = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnPortSettings();
    afx_msg void OnPortChange();
    afx_msg void OnConnTypeChange();
    afx_msg void OnConnect();
    afx_msg void OnAddrChange();
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void InitPortInfo();
    void InitConnType();
    void Connect();
    void Disconnect();
    void EnableLinkControls(BOOL bEnable);
    void SaveDefaults();
    class CCommConnection* FirstHop();

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    std::unique_ptr<CPelkParmSrc> m_pParmSrc;
    CR7Modbus m_modbus;
    std::unique_ptr<CMsgDlgProgressBox> m_pStatus;
    BOOL m_bConnected = FALSE;
};
