#pragma once
// The "Operation" tab: the logger that drives the winch (id, firmware,
// battery, clock), the logger's power outputs that feed the winch's motor
// controller (output 8) and Bluetooth link (output 0), the radio power tied
// to the Bluetooth power, and the winch moved up, down, home or stopped.

#include "programming/hoistrel/CHoistrelMotorBasePg.h"

class CHoistrelProgMotorPg : public CHoistrelMotorBasePg {
    DECLARE_DYNAMIC(CHoistrelProgMotorPg)
public:
    static constexpr UINT IDD = 23272;
    static constexpr int IDC_RTC = 2677;
    static constexpr int IDC_MOTOR_POWER = 2843;
    static constexpr int IDC_BT_POWER = 2844;
    static constexpr int IDC_RADIO_LINK = 2845;
    static constexpr int IDC_ENCODER = 2851;
    static constexpr int IDC_FIRMWARE = 1289;
    static constexpr int IDC_BATTERY = 1408;
    static constexpr int IDC_ID = 1597;
    static constexpr int MotorPowerOutput = 8;
    static constexpr int BluetoothPowerOutput = 0;
    enum : int {
        CmdMotorPower = 1,
        CmdBluetoothPower = 2,
        CmdRadioLink = 3,
        CmdStop = 4,
        CmdHome = 5,
        CmdUp = 6,
        CmdDown = 7,
        CmdRefresh = 8
    };

    CHoistrelProgMotorPg();

    BOOL OnSetActive() override;
    void OnSheetTimer() override;

    BOOL CheckLink(CProgressDisplay* pBox, BOOL bReadStatus);
    BOOL ReadLoggerStatus(CProgressDisplay* pBox);
    BOOL SwitchOutput(int nOutput, int bOn);
    BOOL SetRadioLink();

    CString m_strRTC;
    int m_bMotorPower = 0;
    int m_bBluetoothPower = 0;
    int m_bRadioLink = 0;
    CString m_strFirmware;
    CString m_strBattery;
    CString m_strID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const int* ConnectedControls() const override;
    // The page's own refresh does not cut the read short.
    BOOL RequestStopsRead() const override { return m_bStopPending || (m_nPendingCmd != 0 && m_nPendingCmd != CmdRefresh); }

    afx_msg void OnMotorPower();
    afx_msg void OnBluetoothPower();
    afx_msg void OnRadioLink();
    afx_msg void OnStop() { RequestStop(); }
    afx_msg void OnHome() { RequestCmd(CmdHome); }
    afx_msg void OnUp() { RequestCmd(CmdUp); }
    afx_msg void OnDown() { RequestCmd(CmdDown); }
    afx_msg void OnRefresh() { RequestCmd(CmdRefresh); }
    DECLARE_MESSAGE_MAP()

private:
    void RunCommand(int nCmd);
};
