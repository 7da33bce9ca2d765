#pragma once
// "  Configuration  " of the W850 wave sensor sheet: the sensor's id,
// firmware and hardware, its Modbus address and sampling frequency, read
// directly on the PC port or through a logger's RS-485 port, and the
// logger's switched power output A when a logger carries it.

#include "programming/sensor/CSensorGenPg.h"

class CCommOrra;

class CW850ProgGenPg : public CSensorGenPg {
    DECLARE_DYNAMIC(CW850ProgGenPg)
public:
    static constexpr UINT IDD = 23287;
    static constexpr int IDC_FREQUENCY = 1882;
    static constexpr int IDC_EDIT_ADDR = 1770;
    static constexpr int IDC_ADDR = 1769;
    static constexpr int IDC_ID = 1409;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_HARDWARE = 1422;
    static constexpr int IDC_EDIT_SENSOR = 1771;
    static constexpr int IDC_SWITCH_A = 2283;
    static constexpr int IDC_REFRESH = 1471;
    // Manufacturer 16, device 276.
    static constexpr DWORD W850DeviceID = 1048852;

    CW850ProgGenPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    int m_bEditAddr = 0;
    int m_nAddrEdit = 0;
    CString m_strID;
    CString m_strFirmware;
    CString m_strHardware;
    int m_bEditSensor = 0;
    int m_bSwitchA = 0;
    int m_nLoggerAddr = 0;
    DWORD m_nDeviceID = 0;
    int m_nFirmware = -1;

protected:
    CSensorProgSht* OwnSheet() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEditAddrCheck();
    afx_msg void OnEditSensorCheck();
    afx_msg void OnSwitchA();
    afx_msg void OnRefresh();

    DECLARE_MESSAGE_MAP()

private:
    void RunChecks();
    void ReadFrame();
    void ReadSensor(CProgressDisplay* pBox);
    // 0 when the sensor sits on the PC port.
    int FirstHopType();
    void SelectFrequency(int nCode);
    BOOL ApplyAddress(CProgressDisplay* pBox);
    BOOL ApplyFrequency(CProgressDisplay* pBox);
};
