#pragma once
// The schedule page of the device property sheet: the interrogation
// schedule of the schedule sheet's page, with its "Filter Data" box shown
// only under the AdvanceInterface setting, the "Auto Erase Log Mem" box, and
// the switched power schedule of the logger's communication device below.
// The power schedule applies when the General page's connection kind
// switches the device's power and the device is the Pelk logger or the
// multi-channel 4-20 mA set on it; Apply then programs it into the logger
// at the General page's logger address before anything is stored.

#include "setup/device/CKiv2_DevSetupInterSchPg.h"
#include "setup/device/CKiv2_DevSetupPwrSchPg.h"

#include <array>

class CDevSchedulePage : public CKiv2_DevSetupInterSchPg {
    DECLARE_DYNAMIC(CDevSchedulePage)
public:
    static constexpr UINT IDD = 23027;
    enum {
        IDC_AUTO_ERASE = 2154,
        IDC_CONTINUOUS = CKiv2_DevSetupPwrSchPg::IDC_CONTINUOUS,
        IDC_FIXED = CKiv2_DevSetupPwrSchPg::IDC_FIXED,
        IDC_PERIODIC = CKiv2_DevSetupPwrSchPg::IDC_PERIODIC,
        IDC_PERIOD = CKiv2_DevSetupPwrSchPg::IDC_PERIOD,
        IDC_ON_TIME = CKiv2_DevSetupPwrSchPg::IDC_ON_TIME,
        IDC_AUTOSYNC = CKiv2_DevSetupPwrSchPg::IDC_AUTOSYNC,
        IDC_UPDATE = CKiv2_DevSetupPwrSchPg::IDC_UPDATE,
    };

    explicit CDevSchedulePage(CBaseDataSrc* pDataSrc);

    // Connection types 3, 8, 14 to 33 and 36 to 41.
    static BOOL IsSwitchedPowerConnKind(int nConnType);
    // The power schedule applies to the device on the sheet's connection.
    BOOL PowerScheduleApplies() const;

    CDateTimeCtrl& StartPicker(int i) { return m_StartPickers.at(static_cast<std::size_t>(i)); }

    std::array<int, 4> m_durationMin{};
    int m_nOnTimeMin = 1;
    int m_nPeriodMin = 1;
    int m_nPowerMode = 0;
    int m_bAutoErase = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL BeforeStore() override;
    void AfterStore() override;

    afx_msg void OnPowerMode();
    afx_msg void OnUpdatePower();
    DECLARE_MESSAGE_MAP()

private:
    void CreatePowerTimeCtrls();
    void EnablePowerControls(BOOL bEnable);
    void EnableControlList(const int* pIDs, BOOL bEnable);
    BOOL ProgramPowerSchedule();
    void ShowPowerSchedule();

    CKiv2_DevSetupPwrSchPg::StartPickers m_StartPickers;
};
