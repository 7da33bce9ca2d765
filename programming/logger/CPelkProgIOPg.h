#pragma once
// The digital I/O page: direction and state of the logger's lines DIO0 to
// DIO3 (the template shows two), the rain counter and volume per tip, the
// logger clock, and the Iridium transmit interval and offset. Apply queues
// the write for the next sheet timer tick; Close sends a queued write
// before the connection goes, and says what could not be written.

#include "programming/logger/CPelkBasePg.h"

class CCommOrra;

class CPelkProgIOPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgIOPg)
public:
    static constexpr UINT IDD = 23238;
    static constexpr int IDC_CONTINUOUS = 1384;
    static constexpr int IDC_DIR0 = 2663;
    static constexpr int IDC_CHANGE0 = 2671;
    static constexpr int IDC_COUNT = 2675;
    static constexpr int IDC_RESET_COUNTER = 2676;
    static constexpr int IDC_TIME = 2677;
    static constexpr int IDC_STATE0 = 2678;
    static constexpr int IDC_PER_TIP = 2682;
    static constexpr int IDC_TIP_UNIT = 2683;
    static constexpr int IDC_IRD_INTERVAL = 2873;
    static constexpr int IDC_IRD_OFFSET = 2874;
    static constexpr int NumLines = 4;
    static constexpr WORD Unread = 0xFFFF;

    CPelkProgIOPg();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnSheetTimer() override;

    void ReadPage();
    // Sends the outputs and Iridium values that changed; TRUE when all that
    // was to be written was.
    BOOL WritePage();
    // A write Apply queued is sent now (the sheet closes before the next
    // tick).
    void FlushPendingWrite();

    CString m_strDir[NumLines];
    int m_bChangeDio[NumLines] = {};
    int m_bContinuous = 0;
    CString m_strCount;
    CString m_strTime;
    int m_nDioState[NumLines] = {-1, -1, -1, -1};
    CString m_strPerTip;
    CString m_strTipUnit;
    CString m_strIrdInterval;
    CString m_strIrdOffset;
    BOOL m_bWriteRequest = FALSE;
    WORD m_nIrdInterval = Unread;
    WORD m_nIrdOffset = Unread;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnResetCounter();
    afx_msg void OnContinuousCheck();
    afx_msg void OnChangeCheck();
    afx_msg void OnIridiumChange();

    DECLARE_MESSAGE_MAP()

private:
    void EnableConnectedControls(BOOL bConnected);
    void UpdateLineControls();
    BOOL WriteOutputs(CCommOrra& comm, int nAddr);
    BOOL WriteIridium(CCommOrra& comm, int nAddr, const CString& text, WORD& nLast, BOOL bInterval);
    int DevAddr();
};
