#pragma once
// "  Configuration  " of the StageMax sheet: the level sensor's identity,
// coefficients and readings, read through the logger that carries it; its
// address moved on Apply; its pressure set or zeroed by two buttons.

#include "programming/sensor/CSensorGenPg.h"

class CCommOrra;

class CStageMaxProgGenPg : public CSensorGenPg {
    DECLARE_DYNAMIC(CStageMaxProgGenPg)
public:
    static constexpr UINT IDD = 23268;
    static constexpr int IDC_EDIT_ADDR = 1770;
    static constexpr int IDC_ADDR = 1769;
    static constexpr int IDC_ID = 1409;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_SERIAL_NO = 1422;
    static constexpr int IDC_EDIT_PRESSURE = 1771;
    static constexpr int IDC_EDIT_OFFSET = 1772;
    static constexpr int IDC_EDIT_SCALE = 1775;
    static constexpr int IDC_OFFSET = 1773;
    static constexpr int IDC_MIN_PRESSURE = 1776;
    static constexpr int IDC_SCALE = 1691;
    static constexpr int IDC_MAX_PRESSURE = 1692;
    static constexpr int IDC_PRESSURE = 1777;
    static constexpr int IDC_TEMPERATURE = 1778;
    static constexpr int IDC_SET_PRESSURE = 2813;
    static constexpr int IDC_ZERO_PRESSURE = 2814;
    // The pressure a user may set, in bar.
    static constexpr float MinSetPressure = 0.0F;
    static constexpr float MaxSetPressure = 30.0F;

    CStageMaxProgGenPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    int m_bEditAddr = 0;
    int m_nAddrEdit = 0;
    CString m_strID;
    CString m_strFirmware;
    CString m_strSerialNo;
    int m_bEditPressure = 0;
    int m_bEditOffset = 0;
    int m_bEditScale = 0;
    CString m_strOffset;
    CString m_strMinPressure;
    CString m_strScale;
    CString m_strMaxPressure;
    CString m_strPressure;
    CString m_strTemperature;
    int m_nLoggerAddr = 0;

protected:
    CSensorProgSht* OwnSheet() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEditAddrCheck();
    afx_msg void OnEditPressureCheck();
    afx_msg void OnEditOffsetCheck();
    afx_msg void OnEditScaleCheck();
    afx_msg void OnSetPressure();
    afx_msg void OnZeroPressure();

    DECLARE_MESSAGE_MAP()

private:
    void RunChecks();
    void EnableChecks(BOOL bConnected);
    void UpdateModified();
    void ReadSensor(CProgressDisplay* pBox);
    void ReadIdentity(CCommOrra& comm, CProgressDisplay* pBox);
    void ReadCoefficients(CCommOrra& comm, CProgressDisplay* pBox);
    void ReadValues(CCommOrra& comm, CProgressDisplay* pBox);
    BOOL ApplyAddress();
    // Zeroes (0) or sets the sensor's pressure, re-reads the readings and
    // reports with the texts of the button pressed.
    void WritePressure(float fPressure, LPCTSTR successText, LPCTSTR failText);
};
