#pragma once
// Page 1 of the R7 sheet, "  Configuration  ": through the sheet's register
// object it switches the RTU's power, sets the modem's data connection (PDP
// context), reads the signal quality, sends single AT commands or a stored
// custom list, and shows the RTU's identity and versions. Power and AT
// commands run on the RTU after the write; the page polls the command
// status until it is done, for about a minute at most.

#include "programming/logger/CPelkBasePg.h"

#include <string>

class CProgressDisplay;
class CR7Modbus;
class CStringArray;

class CR7RTUGenPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CR7RTUGenPg)
public:
    static constexpr UINT IDD = 23291;
    static constexpr int IDC_DEVICE_ID = 1409;
    static constexpr int IDC_BASE_FIRMWARE = 1420;
    static constexpr int IDC_RTU_FIRMWARE = 1421;
    static constexpr int IDC_BASE_HARDWARE = 1422;
    static constexpr int IDC_RTU_HARDWARE = 1423;
    static constexpr int IDC_STATUS_REFRESH = 1471;
    static constexpr int IDC_NEW_MODBUS_ADDR = 1769;
    static constexpr int IDC_EDIT_MODBUS_ADDR = 2940;
    static constexpr int IDC_PDP_TYPE = 2942;
    static constexpr int IDC_PDP_SET = 2943;
    static constexpr int IDC_CID = 2944;
    static constexpr int IDC_APN = 2945;
    static constexpr int IDC_AT_SEND = 2946;
    static constexpr int IDC_SIGNAL_REFRESH = 2947;
    static constexpr int IDC_RSSI = 2948;
    static constexpr int IDC_BER = 2949;
    static constexpr int IDC_AT_EDIT = 2950;
    static constexpr int IDC_AT_CMD = 2952;
    static constexpr int IDC_AT_RESPONSE = 2954;
    static constexpr int IDC_POWER_ON = 2955;
    static constexpr int IDC_POWER_OFF = 2956;
    static constexpr int IDC_POWER_STATE = 2957;
    // Status polls: 60, 973 ms apart.
    static constexpr int MaxStatusPolls = 60;
    static constexpr DWORD StatusPollMs = 973;

    CR7RTUGenPg();

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    void OnSheetTimer() override {}

    BOOL CheckPowerOn();
    int WaitCmdDone(CProgressDisplay* pBox);
    BOOL SendAtCmd(const CString& command, std::string& response, CProgressDisplay* pBox);
    BOOL SendPowerCmd(BOOL bOn, CProgressDisplay* pBox);
    void RefreshSleepTimer();
    BOOL SetPdpContext(const CString& cid, const CString& pdpType, const CString& apn, CProgressDisplay* pBox);
    BOOL ReadSignalQuality(int& nRssi, int& nBer, CProgressDisplay* pBox);
    BOOL ReadRtuInfo(CProgressDisplay* pBox);
    static void MakePrintable(CString& text, const char* pResponse);
    static CString RssiText(int nRssi);
    static CString BerText(int nBer);

    DWORD GetDevId() const { return m_dwDevId; }
    BOOL IsPowerOn() const { return m_bPowerOn; }

    int m_nNewModbusAddr = 0;
    CString m_strDevId;
    CString m_strBaseFirmware;
    CString m_strBaseHardware;
    CString m_strRtuFirmware;
    CString m_strRtuHardware;
    int m_bEditModbusAddr = 0;
    CString m_strApn;
    CString m_strCid;
    CString m_strPdpType;
    CString m_strRssi;
    CString m_strBer;
    CString m_strAtCmd;
    CString m_strAtResponse;
    CString m_strPowerState = "UNKNOWN";

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnPowerOn();
    afx_msg void OnPowerOff();
    afx_msg void OnPdpSet();
    afx_msg void OnSignalRefresh();
    afx_msg void OnAtSend();
    afx_msg void OnAtEdit();
    afx_msg void OnStatusRefresh();
    afx_msg void OnEditModbusAddr();

    DECLARE_MESSAGE_MAP()

private:
    CR7Modbus* Modbus();
    int ModbusAddr();
    void SwitchPower(BOOL bOn);
    void ReadInfoWithBox();
    BOOL ChangeModbusAddr();
    // Runs the command list; each entry gets a carriage return.
    void RunCmdList(const CStringArray& cmds, const CStringArray& resps);

    DWORD m_dwDevId = 0;
    DWORD m_dwBaseFirmware = static_cast<DWORD>(-1);
    DWORD m_dwHardwareRev = 0;
    DWORD m_dwRtuFirmware = static_cast<DWORD>(-1);
    int m_nReadLoggerAddr = 0;
    BOOL m_bPowerOn = FALSE;
};
