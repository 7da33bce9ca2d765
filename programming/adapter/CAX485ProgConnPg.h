#pragma once
// Page 0 of the adapter programming sheet: the PC port, the kind of link
// (the adapter straight on the PC port, or behind a logger reached in one
// of the logger's ways), the logger's address and the adapter's Modbus
// address, and Connect. Like the logger connection page it owns the
// logger's parameter source, the port settings and the one-hop chain for
// the sheet's whole life; it has no relay hops, and it remembers its last
// values in the application settings instead of the default file.

#include "programming/logger/CPelkLinkPg.h"

class CAX485ProgConnPg : public CPelkLinkPg {
    DECLARE_DYNAMIC(CAX485ProgConnPg)
public:
    static constexpr UINT IDD = 23256;
    static constexpr int IDC_TIMING = 1263;
    static constexpr int IDC_MODBUS_ADDR = 1621;
    static constexpr int IDC_LOGGER_ADDR_LABEL = 1860;
    static constexpr int IDC_LOGGER_GROUP = 2794;

    CAX485ProgConnPg();

    int GetModbusAddr() const { return m_nModbusAddr; }
    void SetModbusAddr(int nAddr);
    // The adapter is on the PC port itself (a first hop of type 0).
    BOOL IsDirect();
    void SetConnected(BOOL bConnected) { m_bConnected = bConnected; }

    void OnOK() override;
    void OnCancel() override;

    // Sets the "direct connect" protocol of a logger as it powers up, over
    // the raw port (no control calls it). Always TRUE.
    BOOL SetDirectProtocol();

    int m_nModbusAddr = 251;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnConnTypeChange();
    DECLARE_MESSAGE_MAP()

    void Connect() override;

private:
    void SelectConnType(int nType);
    void ShowLoggerAddress();
    void SaveSettings();
};
