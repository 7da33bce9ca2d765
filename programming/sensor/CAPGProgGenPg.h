#pragma once
// "  Configuration  " of the APG DO-500 sheet: the pressure transducer's
// pressure, temperature and zero offset, read by the logger that carries
// it (logger command 192); its address moved on Apply; its pressure zeroed;
// and the logger's switched power output A that feeds it.

#include "programming/sensor/CSensorGenPg.h"

class CCommOrra;

class CAPGProgGenPg : public CSensorGenPg {
    DECLARE_DYNAMIC(CAPGProgGenPg)
public:
    static constexpr UINT IDD = 23281;
    static constexpr int IDC_EDIT_ADDR = 1770;
    static constexpr int IDC_ADDR = 1769;
    static constexpr int IDC_APP_TYPE = 2880;
    static constexpr int IDC_EDIT_ZERO = 1771;
    static constexpr int IDC_FULL_PRESSURE = 2878;
    static constexpr int IDC_MAX_PRESSURE = 2879;
    static constexpr int IDC_PRESSURE = 1777;
    static constexpr int IDC_TEMPERATURE = 1778;
    static constexpr int IDC_ZERO_OFFSET = 1779;
    static constexpr int IDC_SWITCH_A = 2283;
    static constexpr int IDC_ZERO_PRESSURE = 2814;
    static constexpr int IDC_REFRESH = 1471;

    CAPGProgGenPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    int m_bEditAddr = 0;
    int m_nAddrEdit = 0;
    int m_bEditZero = 0;
    CString m_strPressure;
    CString m_strTemperature;
    CString m_strZeroOffset;
    int m_bSwitchA = 0;
    int m_nLoggerAddr = 0;

protected:
    CSensorProgSht* OwnSheet() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEditAddrCheck();
    afx_msg void OnEditZeroCheck();
    afx_msg void OnZeroPressure();
    afx_msg void OnSwitchA();
    afx_msg void OnRefresh();

    DECLARE_MESSAGE_MAP()

private:
    void RunChecks();
    void ReadFrame();
    void ReadSensor(CProgressDisplay* pBox);
    BOOL ApplyAddress();
};
