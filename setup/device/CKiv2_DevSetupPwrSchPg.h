#pragma once
// The switched power schedule of a Pelk logger's communication device: when
// the logger powers its modem or radio (always, in up to four daily windows,
// or for an on-time at the start of every period). "Update Pelk" programs
// the logger through the data source's link, at the data source's own
// logger address, and only a schedule the logger took is stored in the data
// source.
//
// The page edits its own working copy of the data source's interrogation
// schedule, of which only the cell (power) part is used.

#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CPropertySheet.h"

#include <array>

class CBaseDataSrc;

class CKiv2_DevSetupPwrSchPg : public CPropertyPage {
    DECLARE_DYNCREATE(CKiv2_DevSetupPwrSchPg)
public:
    enum { IDD = 23214 };
    enum {
        IDC_CONTINUOUS = 2413,
        IDC_FIXED = 2414,
        IDC_PERIODIC = 2415,
        IDC_PERIOD = 2412,
        IDC_ON_TIME = 1685,
        IDC_UPDATE = 1492,
        IDC_AUTOSYNC = 1385,
        IDC_AUTOSYNC_LABEL = 2416,
    };
    static constexpr std::array<int, 4> kStartIDs{1371, 1373, 1379, 1382};
    static constexpr std::array<int, 4> kDurationIDs{1370, 1377, 1381, 1383};
    static constexpr int kMaxMinutes = 1440;
    static constexpr const char* kInitFailed = "Unable to initialize I/O device.";
    static constexpr const char* kConnectFailed = "Fail to establish connection.";
    static constexpr const char* kProgrammed = "Sucessfully programmed switched power schedule.";
    static constexpr const char* kProgramFailed = "Fail to program switched power schedule.";
    static constexpr const char* kNotKorvane = "FATAL ERROR# 1001.  Please contact Korvane.";
    static constexpr const char* kDeclined =
        "The switched power schedule was not programmed: turning the communication device off was not confirmed.";

    CKiv2_DevSetupPwrSchPg();
    explicit CKiv2_DevSetupPwrSchPg(CBaseDataSrc* pDataSrc);

    // The cell schedule the entries make for a mode: mode 1 the windows
    // sorted by start with the empty ones last (-1, 0); mode 2 the period
    // and on-time in entry 0, entries 1 to 3 as they were; mode 0 four
    // empty windows. Starts are seconds of day, 86400 for none; durations
    // and the periodic values are minutes.
    static void BuildCellSch(CCellSch& cell, int nMode, const std::array<int, 4>& starts,
                             const std::array<int, 4>& durationMin, int nPeriodMin, int nOnTimeMin);

    using StartPickers = std::array<CDateTimeCtrl, 4>;
    // The four start pickers in place of their placeholders, showing the
    // cell schedule's starts (a negative start as "none"); also the older
    // schedule page's.
    static void CreateStartPickers(CWnd* pPage, StartPickers& pickers, const CCellSch& cell);
    // The pickers' times of day in seconds, 86400 for "none".
    static std::array<int, 4> ReadStarts(StartPickers& pickers);
    static void ShowStarts(StartPickers& pickers, const CCellSch& cell);
    // Programs the cell schedule into the logger at the address through the
    // data source's link and says how it went; FALSE when the logger did
    // not take it or the power-off was not confirmed.
    static BOOL SendPowerSchedule(CBaseDataSrc* pDataSrc, const CCellSch& cell, int nAddress);

    const CInterrogateSch& GetWorkingCopy() const { return m_Work; }
    CDateTimeCtrl& StartPicker(int i) { return m_StartPickers.at(static_cast<std::size_t>(i)); }

    std::array<int, 4> m_durationMin{};
    int m_nOnTimeMin = 1;
    int m_nPeriodMin = 1;
    int m_nMode = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPowerMode();
    afx_msg void OnUpdatePower();
    DECLARE_MESSAGE_MAP()

private:
    void CreatePowerTimeCtrls();
    // Builds the cell schedule from the entries and, when it differs from
    // the data source's, programs the logger; stores it on success.
    BOOL ProgramPowerSchedule();
    void ShowPowerSchedule();

    CBaseDataSrc* m_pDataSrc = nullptr;
    CInterrogateSch m_Work;
    StartPickers m_StartPickers;
};
