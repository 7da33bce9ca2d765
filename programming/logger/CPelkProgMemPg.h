#pragma once
// The logging and memory page: the sample and log intervals and their
// offset, the maintenance switch, the log memory mode and log mode, the
// total-flow reset level, erasing the log memory, the state of the
// logger's flash memory, copying flash pages into a file and the
// (destructive) flash test. Apply runs the ticked writes in a fixed order
// and stops at the first that fails.

#include "programming/logger/CPelkBasePg.h"

class CCommOrra;
class CKorvaneConfig;
class CProgressDisplay;

class CPelkProgMemPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgMemPg)
public:
    static constexpr UINT IDD = 23234;
    static constexpr int IDC_SAMP_INTV = 1012;
    static constexpr int IDC_FLOW_LEVEL = 1013;
    static constexpr int IDC_INTV_OFFSET = 1014;
    static constexpr int IDC_LOG_INTV = 1142;
    static constexpr int IDC_ERASE = 1490;
    static constexpr int IDC_LOG_INTV_CHECK = 1773;
    static constexpr int IDC_SAMP_INTV_CHECK = 1776;
    static constexpr int IDC_FLOW_LEVEL_CHECK = 1777;
    static constexpr int IDC_INTV_OFFSET_CHECK = 1778;
    static constexpr int IDC_MAINT_CHECK = 1779;
    static constexpr int IDC_MEM_MODE_CHECK = 1780;
    static constexpr int IDC_LOG_MODE_CHECK = 1781;
    static constexpr int IDC_RESET_FLOW = 1782;
    static constexpr int IDC_MAINT = 2086;
    static constexpr int IDC_MEM_MODE = 2087;
    static constexpr int IDC_LOG_MODE = 2088;
    static constexpr int IDC_UPLOAD_FLASH = 2628;
    static constexpr int IDC_FLASH_SIZE = 2629;
    static constexpr int IDC_PAGE_SIZE = 2630;
    static constexpr int IDC_PAGE_COUNT = 2631;
    static constexpr int IDC_ROLLED_OVER = 2632;
    static constexpr int IDC_USAGE = 2633;
    static constexpr int IDC_REMAINING = 2637;
    static constexpr int IDC_RECORD_SIZE = 2638;
    static constexpr int IDC_TEST_FLASH = 2642;
    static constexpr int IDC_TRIGGER_LABEL = 2654;
    static constexpr int IDC_TRIGGER = 2655;
    static constexpr int MaxTriggerChars = 15;

    CPelkProgMemPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnSheetTimer() override;

    BOOL ReadLoggingConfig(CProgressDisplay* pBox);

    // The flash figures as the page shows them, from the logger's flash
    // information (nStatus 3: usage figures valid). nLogMode is the log
    // mode's code, -1 when none is chosen.
    struct FlashTexts {
        CString size, pageSize, pageCount, usage, recordSize, remaining;
    };
    static FlashTexts FormatFlash(const BYTE* pInfo9, int nUsedPages, const BYTE* pStatus16, int nLogMode,
                                  long nLogIntvSec);

    int m_bEraseMem = 0;
    int m_bMaintSwitch = 0;
    int m_nMaintSwitch = -1;
    int m_bLogMemMode = 0;
    int m_bLogMode = 0;
    CString m_strFlashSize, m_strPageSize, m_strPageCount, m_strUsage, m_strRemaining, m_strRecordSize;
    CString m_strRolledOver;
    int m_bIntvOffset = 0;
    int m_bSampIntv = 0;
    int m_bLogIntv = 0;
    int m_nIntvOffset = 0;
    CString m_strTrigger;
    float m_fFlowResetLevel = 0.0f;
    int m_bFlowResetLevel = 0;
    int m_bResetFlow = 0;
    CString m_strLogIntv = "-1";
    CString m_strSampIntv = "-1";
    int m_bBusy = 0;
    long m_nSampIntvSec = -1;
    long m_nLogIntvSec = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnCheck();
    afx_msg void OnMaintSwitchCheck();
    afx_msg void OnLogModeChange();
    afx_msg void OnUploadFlash();
    afx_msg void OnTestFlash();

    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    void FollowChecks();
    void EnableLoggerControls(BOOL bEnable);
    void UpdateModified();
    void ReadWithProgress();
    void ReadFlash(CCommOrra& comm, int nAddr);
    BOOL SelectedCode(int nID, int& nCode) const;
    void SelectCode(int nID, int nCode);
    BOOL WriteSampLogIntv(CCommOrra& comm, int nAddr);
    BOOL WriteIntervalOffset(CCommOrra& comm, int nAddr);
    BOOL WriteMaintSwitch(CCommOrra& comm, int nAddr);
    BOOL WriteLogMemMode(CCommOrra& comm, int nAddr);
    BOOL WriteLogMode(CCommOrra& comm, int nAddr);
    BOOL EraseLogMemory(CCommOrra& comm, int nAddr);
    BOOL ResetTotalFlow(CCommOrra& comm, int nAddr);
    BOOL WriteTotalFlowResetLevel(CCommOrra& comm, int nAddr);
    CKorvaneConfig* Config();
    int DevAddr();
    // Uploads pages first .. first + count - 1 into the file; the page that
    // stopped it, or -1 when all were copied; bCancelled tells a cancel.
    int UploadPages(CCommOrra& comm, int nAddr, const CString& path, int nFirst, int nCount,
                    CProgressDisplay* pBox, BOOL& bCancelled);
};
