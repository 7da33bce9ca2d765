#pragma once
// "Z-Node FR Verification": checks every node of a Z-Node FR string against
// a reference temperature (a calibration bath). About once a second, while
// running, it makes every node convert, reads each node's ADC count over a
// direct serial link, turns it into a temperature and appends the counts to
// the raw CSV file; "LOG Data" appends a PASS/FAIL line per node to the
// output CSV file. Each file gets its header once per dialog.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"
#include "programming/znode/ZNodeFRReading.h"

#include <memory>
#include <string>
#include <vector>

class CAx485Modbus;
class CMsgDlgProgressBox;

class CZNodeFRVerificationDlg : public CDialog {
    DECLARE_DYNAMIC(CZNodeFRVerificationDlg)
public:
    static constexpr UINT IDD = 866;
    static constexpr int IDC_RUN = 1372;
    static constexpr int IDC_PROCESS = 1373;
    static constexpr int IDC_CLEAR = 1374;
    static constexpr int IDC_REF_TEMP = 1686;
    static constexpr int IDC_FAIL_075 = 1687;
    static constexpr int IDC_FAIL_01 = 1688;
    static constexpr int IDC_FAIL_015 = 1689;
    static constexpr int IDC_READINGS = 1690;
    static constexpr int IDC_TECHNICIAN = 1691;
    static constexpr int IDC_COMM_ERRORS = 1692;
    static constexpr int IDC_EXIT = 1856;
    static constexpr int IDC_NOTE = 1954;
    static constexpr int IDC_LOG_DATA = 2135;
    static constexpr int IDC_NODE_LIST = 2895;
    static constexpr int IDC_OUTPUT_FILE = 2899;
    static constexpr int IDC_RAW_FILE = 2900;
    static constexpr UINT_PTR TimerID = 13;
    static constexpr UINT TimerMs = 973;

    explicit CZNodeFRVerificationDlg(CWnd* pParent = nullptr);
    ~CZNodeFRVerificationDlg() override;

    void AddNode(DWORD serial, BYTE modbusAddr);
    void SetTestMode(BOOL bTestMode) { m_bTestMode = bTestMode; }
    void SetOutputFile(LPCTSTR path) { m_strOutputFile = path; }
    void SetRawFile(LPCTSTR path) { m_strRawFile = path; }

    BOOL IsRunning() const { return m_bRunning; }
    int GetNodeCount() const { return static_cast<int>(m_serials.size()); }
    float GetNodeTemperature(int nIndex) const { return m_temps[static_cast<size_t>(nIndex)]; }
    BYTE GetNodeStatus(int nIndex) const { return m_status[static_cast<size_t>(nIndex)]; }
    DWORD GetNodeErrors(int nIndex) const { return m_errCounts[static_cast<size_t>(nIndex)]; }

    CString m_strPortDesc;
    CString m_strRefTemp;
    int m_nFail075 = 0;
    int m_nFail01 = 0;
    int m_nFail015 = 0;
    CString m_strTechnician;
    CString m_strNote;
    int m_nReadings = 0;
    int m_nCommErrors = 0;
    CString m_strOutputFile = "ZNodeFRTestOutput.csv";
    CString m_strRawFile = "ZNodeFRTestRaw.csv";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Esc do not close the dialog; only Exit does.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSettings();
    afx_msg void OnPortChange();
    afx_msg void OnRun();
    afx_msg void OnLogData();
    afx_msg void OnRefTempChange();
    afx_msg void OnProcess();
    afx_msg void OnExit();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void StopRun();
    void StartRun();
    BOOL CheckStartInput();
    void EnableSetupControls(BOOL bEnable);
    void TimerStep();
    void ReadCycle();
    // TRUE when the node gave a count other than its last one.
    BOOL ReadNode(CAx485Modbus& reg, size_t nIndex);
    void ComputeAndLogRaw();
    void Evaluate();
    void BuildList();
    void RefreshRows();
    void LogData();
    // The nine header lines, with the given format line.
    std::string Header(LPCTSTR formatLine) const;
    std::string OutputLines(const CString& time) const;

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    CCommOrra m_comm;
    std::unique_ptr<CMsgDlgProgressBox> m_pProgress;

    float m_fRefTemp = 0.0f;
    std::vector<DWORD> m_serials;
    std::vector<BYTE> m_addrs;
    std::vector<float> m_temps;
    std::vector<BYTE> m_status;
    std::vector<DWORD> m_errCounts;
    std::vector<DWORD> m_lastCounts;
    std::vector<BYTE> m_newReading;

    BOOL m_bRunning = FALSE;
    BOOL m_bInTimer = FALSE;
    BOOL m_bTimerEnabled = FALSE;
    BOOL m_bStopRequest = FALSE;
    BOOL m_bOutputHeaderPending = TRUE;
    BOOL m_bRawHeaderPending = TRUE;
    BOOL m_bLogPending = FALSE;
    BOOL m_bLogging = FALSE;
    BOOL m_bTestMode = FALSE;
};
