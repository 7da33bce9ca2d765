#pragma once
// The "System Monitor" sheet: the project monitor's status and alert
// settings, each on its own page. A page edits its own copy of a setting;
// the command takes the copies back after OK. The alert page also sets
// which devices the monitor watches (their option bit 5) directly in the
// project when the sheet is accepted.

#include "project/CSysMonSch.h"

#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CPropertySheet.h"
#include "widgets/CCheckComboBox.h"

#include <array>
#include <vector>

class CQuorixDoc;

// What both pages share: the address and the schedule.
class CSysMonitorBasePg : public CPropertyPage {
    DECLARE_DYNAMIC(CSysMonitorBasePg)
public:
    static constexpr int IDC_ADDRESS = 2390;
    static constexpr int IDC_EVERY = 1337;
    static constexpr int IDC_AT = 1305;
    static constexpr int IDC_INTERVAL = 1335;
    static constexpr int IDC_OFFSET = 1336;
    static constexpr int IDC_ENABLE = 2153;
    static constexpr int IDC_WINDOW_START = 1359;
    static constexpr int IDC_WINDOW_END = 1360;
    static constexpr int IDC_AT_FIRST = 1366;
    // Sunday to Saturday.
    static constexpr std::array<int, 7> kDayIDs{1334, 1328, 1329, 1330, 1331, 1332, 1333};
    static constexpr int kMaxMinutes = 1439;

    explicit CSysMonitorBasePg(UINT nIDTemplate);

    CSysMonSch m_Setting;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Stores the schedule with the notices of its checks.
    void OnOK() override;

    afx_msg void OnScheduleClicked();
    DECLARE_MESSAGE_MAP()

private:
    void CreatePickers();
    void EnableScheduleControls();
    void StoreFixedTimes();
    BOOL StoreWindow();

    int m_nIntervalMin = 0;
    std::array<CDateTimeCtrl, 2> m_WindowCtrls;
    std::array<CDateTimeCtrl, 4> m_AtCtrls;
};

class CSysMonitorStatusPg : public CSysMonitorBasePg {
    DECLARE_DYNAMIC(CSysMonitorStatusPg)
public:
    enum { IDD = 365 };
    CSysMonitorStatusPg();
};

class CSysMonitorAlertPg : public CSysMonitorBasePg {
    DECLARE_DYNAMIC(CSysMonitorAlertPg)
public:
    enum { IDD = 366 };
    static constexpr int IDC_CHECK_DATA_AGE = 2528;
    static constexpr int IDC_DATA_AGE = 2421;
    static constexpr int IDC_CHECK_FAIL = 2527;
    static constexpr int IDC_FAIL_COUNT = 2420;
    static constexpr int IDC_CHECK_POST = 2529;
    static constexpr int IDC_POST_COUNT = 2422;
    static constexpr int IDC_CHECK_DATA_FLAGS = 2530;
    static constexpr int IDC_DEVICE_CHECK = 2611;

    CSysMonitorAlertPg();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CQuorixDoc* GetDocument() const;
    void FillDeviceCheck();

    int m_nDataAgeMin = 0;
    CCheckComboBox m_DeviceCheck;
    // The data-source index of each item of the device list.
    std::vector<int> m_DataSrcIndexes;
};

class CSysMonitorSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CSysMonitorSheet)
public:
    static constexpr UINT IDS_CAPTION = 364;

    CSysMonitorSheet(CQuorixDoc* pDoc, CWnd* pParent);

    CQuorixDoc* m_pDoc;
    CSysMonitorStatusPg m_StatusPg;
    CSysMonitorAlertPg m_AlertPg;
};
