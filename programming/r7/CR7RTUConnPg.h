#pragma once
// Page 0 of the R7 sheet: the PC port, the one kind of link ("Direct to
// PC", 57600 baud), the R7's Modbus address and Connect. The page owns the
// parameter source, the port settings, the chain and the sheet's register
// object for the sheet's whole life; the other pages reach them through the
// sheet. The last values used are kept in the "LastR7RTU..." settings.

#include "comm/CR7Modbus.h"
#include "programming/logger/CPelkLinkPg.h"

class CR7RTUConnPg : public CPelkLinkPg {
    DECLARE_DYNAMIC(CR7RTUConnPg)
public:
    static constexpr UINT IDD = 23290;
    static constexpr int IDC_MODBUS_ADDR = 1621;
    static constexpr int IDC_LOGGER_ADDR_LABEL = 1860;
    static constexpr int IDC_PELK_GROUP = 2794;
    // The R7 answers at 57600 baud on its own port.
    static constexpr int DirectBaud = 57600;
    static constexpr int OtherBaud = 9600;
    static constexpr int RespTimeoutMs = 1113;

    CR7RTUConnPg();

    void SetModbusAddr(int nAddr);
    CR7Modbus& GetModbus() { return m_modbus; }

    void OnOK() override;
    void OnCancel() override;

    int m_nModbusAddr = 252;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The R7's own port handlers: the settings leave the combo as it is,
    // and the address follows the edit even when another field is bad.
    afx_msg void OnR7PortSettings();
    afx_msg void OnR7PortChange();
    afx_msg void OnR7AddrChange();
    afx_msg void OnConnTypeChange();

    DECLARE_MESSAGE_MAP()

    void Connect() override;

private:
    void InitPortInfo();
    void InitConnType();
    void SaveDefaults();

    CR7Modbus m_modbus;
};
