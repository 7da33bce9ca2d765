#pragma once
// Page 1 of the adapter programming sheet, "Configuration": the adapter's
// identity (device id, firmware, hardware), and the settings the user
// marks for writing on Apply: a new Modbus address, the sensor type, the
// two calibration points of a gain block, the fixed gain and the
// polynomial coefficients. Every adapter operation goes through the
// sheet's logger link, which reaches the adapter straight or through the
// logger as the connection's first hop says. The page also switches the
// logger's switched-power output A, and Ctrl+Alt+B sets the logger's
// Modbus scale.

#include "programming/logger/CPelkBasePg.h"

#include <initializer_list>

class CCommOrra;
class CProgressDisplay;
class QEvent;

class CAX485ProgGenPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CAX485ProgGenPg)
public:
    static constexpr UINT IDD = 23257;
    static constexpr int IDC_DEV_ID = 1409;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_HARDWARE = 1422;
    static constexpr int IDC_REFRESH = 1471;
    static constexpr int IDC_PT1_VAL = 1691;
    static constexpr int IDC_PT2_VAL = 1692;
    static constexpr int IDC_NEW_ADDR = 1769;
    static constexpr int IDC_EDIT_ADDR = 1770;
    static constexpr int IDC_EDIT_SENSOR = 1771;
    static constexpr int IDC_EDIT_PT1 = 1772;
    static constexpr int IDC_PT1_MV = 1773;
    static constexpr int IDC_COEF_A = 1774;
    static constexpr int IDC_EDIT_PT2 = 1775;
    static constexpr int IDC_PT2_MV = 1776;
    static constexpr int IDC_COEF_B = 1777;
    static constexpr int IDC_COEF_C = 1778;
    static constexpr int IDC_EDIT_GAIN = 1779;
    static constexpr int IDC_EDIT_POLY = 1780;
    static constexpr int IDC_SENSOR = 1882;
    static constexpr int IDC_CAL_GAIN = 1883;
    static constexpr int IDC_SWITCH_A = 2283;
    static constexpr int IDC_PT1_GROUP = 2352;
    static constexpr int IDC_PT2_GROUP = 2353;
    static constexpr int IDC_GAIN_X1 = 2922;
    static constexpr int IDC_GAIN_X10 = 2925;
    static constexpr int IDC_GAIN_X100 = 2926;

    static constexpr DWORD Ax485DeviceID = 1048847;
    static constexpr DWORD ZNodeDeviceID = 1048841;
    static constexpr DWORD ZNodeDeviceID2 = 1048848;
    // The sensor whose readings a polynomial converts (manufacturer 55,
    // device 16): no calibration points.
    static constexpr DWORD PolySensorID = 3604496;
    // Firmware V5.15 (times 100) brought the polynomial registers.
    static constexpr int PolyFirmware = 515;

    CAX485ProgGenPg();

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    int GetLoggerAddr() override;
    void SetLoggerAddr(int nAddr) override;

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    // The identity and settings of the adapter, read into the members
    // and shown; 1 when it ran to the end.
    int ReadConfig(CProgressDisplay* pBox);

    int m_bEditAddr = 0;
    int m_nNewAddr = 0;
    CString m_strDevID;
    CString m_strFirmware;
    CString m_strHardware;
    int m_bEditSensor = 0;
    int m_bEditPt1 = 0;
    int m_bEditPt2 = 0;
    CString m_strPt1mV;
    CString m_strPt2mV;
    CString m_strPt1Val;
    CString m_strPt2Val;
    int m_bSwitchA = 0;
    int m_bEditGain = 0;
    int m_bEditPoly = 0;
    int m_nGainIdx = -1;
    CString m_strCoefA;
    CString m_strCoefB;
    CString m_strCoefC;
    int m_nCalGainIdx = 0;
    int m_nLoggerAddr = 0;
    DWORD m_nDevID = 0;
    int m_nFirmware = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnQtEvent(QEvent* event) override;

    afx_msg void OnEditAddr();
    afx_msg void OnEditSensor();
    afx_msg void OnEditPt1();
    afx_msg void OnEditPt2();
    afx_msg void OnEditGain();
    afx_msg void OnEditPoly();
    afx_msg void OnRefresh();
    afx_msg void OnSwitchA();
    afx_msg void OnSensorChange();
    afx_msg void OnCalGainChange();
    DECLARE_MESSAGE_MAP()

private:
    void RunEditHandlers();
    void EnableByCheck(int nCheckID, std::initializer_list<int> edits);
    void UpdateModified();
    void ShowGroups(DWORD nSensorID);
    void SelectSensor(DWORD nSensorID);
    // The selected sensor's id, or -1 without a selection.
    long long SelectedSensor();
    void SetPointCaptions();
    int CalibrationGain();
    void FillSensorCombo();
    int ModbusAddr();
    void ReadWithBox();
    BOOL ReadAdapterSettings(CCommOrra& comm, CProgressDisplay* pBox);
    CString OldFirmwareText(const char* format) const;

    BOOL ApplyAddress(CCommOrra& comm, CProgressDisplay* pBox);
    BOOL ApplySensor(CCommOrra& comm, CProgressDisplay* pBox);
    BOOL ApplyPoint(CCommOrra& comm, CProgressDisplay* pBox, int nPoint);
    BOOL ApplyPoint1(CCommOrra& comm, CProgressDisplay* pBox);
    BOOL ApplyPoint2(CCommOrra& comm, CProgressDisplay* pBox);
    BOOL ApplyGain(CCommOrra& comm, CProgressDisplay* pBox);
    BOOL ApplyPoly(CCommOrra& comm, CProgressDisplay* pBox);
    void SetModbusScale(CCommOrra& comm);

    DWORD m_nSensorID = 0;
};

// Reads a number field: FALSE, after telling the user, when the text is
// not a number or lies outside [fMin, fMax] (no range when fMin >= fMax).
BOOL CheckAx485NumberField(LPCTSTR label, const CString& text, float fMin, float fMax, float& value);
