#pragma once
// The temperature-string page: the KS230 string on one port of the logger
// as a list of sensors (position, temperature, id). Its buttons only record
// an action, which the next sheet timer tick carries out: detect the
// string, read the ids the logger holds, assign positions and coefficients
// from a .ks1 profile, read the temperatures (once or on every tick).
//
// The readings are sized by the string the logger reports, whatever its
// length; a reply that does not match the list is refused by the link.

#include "model/CKS230Profile.h"
#include "platform/ui/CListCtrl.h"
#include "programming/logger/CPelkBasePg.h"

#include <vector>

class CPelkProgKS230Pg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgKS230Pg)
public:
    static constexpr UINT IDD = 23156;
    static constexpr int IDC_PORT = 1273;
    static constexpr int IDC_LIST = 1959;
    static constexpr int IDC_DETECT = 1960;
    static constexpr int IDC_LOAD_PROFILE = 1961;
    static constexpr int IDC_UNCORRECTED = 1962;
    static constexpr int IDC_READ_TEMP = 1963;
    static constexpr int IDC_CONTINUOUS = 2321;
    static constexpr int IDC_READ_PROFILE = 2329;
    // The list's last entry is the 1-Wire port, which the logger calls 8.
    static constexpr int OneWirePortIndex = 6;
    static constexpr int OneWirePort = 8;

    enum Action : int { ActionNone = 0, ActionDetect = 1, ActionReadTemp = 2, ActionLoadProfile = 3, ActionReadProfile = 4 };

    CPelkProgKS230Pg();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnSheetTimer() override;

    int m_bUncorrected = 0;
    int m_bContinuous = 0;
    int m_nPort = -1;
    std::vector<float> m_fTemp;
    CKS230SensorCfgArray m_sensors;
    BOOL m_bBusy = FALSE;
    int m_nAction = ActionNone;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnDetect() { m_nAction = ActionDetect; }
    afx_msg void OnReadTemp() { m_nAction = ActionReadTemp; }
    afx_msg void OnLoadProfile() { m_nAction = ActionLoadProfile; }
    afx_msg void OnReadProfile() { m_nAction = ActionReadProfile; }
    afx_msg void OnContinuousCheck();

    DECLARE_MESSAGE_MAP()

private:
    void DetectString();
    void ReadTemperatures();
    void LoadProfile();
    void ReadCurrentProfile();
    void FillSensorList();
    void InitSensorList();
    void EnableLoggerControls(BOOL bEnable);
    int LoggerPort() const;
    int DevAddr();

    CListCtrl m_lcSensors;
};
