#pragma once
// Edits the live-alarm schedule: enabled, every interval between two times
// of day (mode 0) or at up to four fixed times (mode 1), the days of the
// week and an offset. The dialog works on its own copy of the schedule: the
// caller copies the project's schedule in before DoModal and takes it back
// after IDOK.
//
// The times are edited with time pickers put in place of the template's
// placeholders; the four fixed-time pickers can be set to none. OK refuses
// an interval outside 0 to 86340 and a window time that cannot be read.

#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

#include <array>

class CQLVAlarmSchDlg : public CDialog {
    DECLARE_DYNAMIC(CQLVAlarmSchDlg)
public:
    enum { IDD = 23260 };
    enum {
        IDC_ENABLE = 2299,
        IDC_EVERY = 1337,
        IDC_AT = 1305,
        IDC_INTERVAL = 1335,
        IDC_WINDOW_START = 1359,
        IDC_WINDOW_END = 1360,
        IDC_TIME1 = 1366,
        IDC_OFFSET = 1336,
    };
    static constexpr int kMaxInterval = 86340;
    static constexpr int kTimeCount = CDailySch::kTimeCount;
    static constexpr int kDayCount = CDailySch::kDayCount;
    // Sunday first.
    static constexpr std::array<int, kDayCount> kDayIDs{1334, 1328, 1329, 1330, 1331, 1332, 1333};
    static constexpr const char* kNoTimeWarning = "WARNING: No interrogation schedule specified.";
    static constexpr const char* kInvalidTime = "Invalid time";

    explicit CQLVAlarmSchDlg(CWnd* pParent = nullptr);

    CInterrogateSch m_Sch;

    CDateTimeCtrl& GetWindowPicker(int i) { return m_WindowPickers.at(static_cast<std::size_t>(i)); }
    CDateTimeCtrl& GetTimePicker(int i) { return m_TimePickers.at(static_cast<std::size_t>(i)); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnModeChanged();

    DECLARE_MESSAGE_MAP()

private:
    void CreatePickers();
    void EnableModeControls();
    // Mode 1: the four times, ascending, -1 for none.
    std::array<int, kTimeCount> ReadFixedTimes();
    // Mode 0: FALSE when a window picker holds no time.
    BOOL ReadWindow(int& nStart, int& nEnd);

    std::array<CDateTimeCtrl, 2> m_WindowPickers;
    std::array<CDateTimeCtrl, kTimeCount> m_TimePickers;
    int m_bEnable = 0;
    int m_nMode = 0;
    int m_nInterval = 0;
    int m_nOffset = 0;
    std::array<int, kDayCount> m_days{};
};
