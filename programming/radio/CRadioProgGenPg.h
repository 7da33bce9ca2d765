#pragma once
// Page 1 of the radio sheet: what the logger says about itself (model,
// firmware, hardware, clock, batteries) and the radio's operation mode,
// normal or repeater, written on Apply when "Set Operation  Mode" is ticked.

#include "programming/radio/CRadioBasePg.h"

class CCommOrra;
class CKorvaneConfig;
class CProgressDisplay;

class CRadioProgGenPg : public CRadioBasePg {
    DECLARE_DYNAMIC(CRadioProgGenPg)
public:
    static constexpr UINT IDD = 23248;
    static constexpr int IDC_PELK_TIME = 1407;
    static constexpr int IDC_MAIN_BATT = 1408;
    static constexpr int IDC_PELK_ID = 1409;
    static constexpr int IDC_RTC_BATT = 1410;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_HARDWARE = 1422;
    static constexpr int IDC_SET_MODE = 1779;
    static constexpr int IDC_RADIO_MODE = 2086;

    CRadioProgGenPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    CString m_strPelkTime;
    CString m_strPelkID;
    CString m_strFirmware;
    CString m_strHardware;
    CString m_strMainBattery;
    CString m_strRtcBattery;
    int m_nRadioMode = -1;
    int m_bSetMode = 0;
    int m_nFoundAddr = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSetModeCheck();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateModified();
    void ReadGeneral(CProgressDisplay* pBox);
    void ReadIdentity(CKorvaneConfig& config, CProgressDisplay* pBox);
    void ReadBatteries(CCommOrra& comm, const CKorvaneConfig& config);
};
