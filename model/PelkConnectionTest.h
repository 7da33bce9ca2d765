#pragma once
// The logger connection test's state machine: open the PC's port, open the
// connection chain hop by hop, run the one test step of the test kind, hang
// up and close, and end as passed or failed. Each call of RunState carries
// out the current state; the test window calls it from its timer and shows
// the progress lines, their status marks and the output lines.

#include "comm/CCommOrra.h"
#include "comm/CommHistory.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommOption;
class CCommPortInfo;
class CKiv_DevLibNode;

// The test's output: lines as the chain routines write them, and the colour
// of the lines that follow (the result line is green or red).
class CPelkTestOutput : public CCommHistory {
public:
    virtual void SetTextColor(DWORD rgb) = 0;
};

class CPelkConnectionTest {
public:
    enum EKind : int {
        KIND_LOGGER = 0,
        KIND_SDI12 = 1,
        KIND_SERIAL = 2,
        KIND_ANALOG = 3,
        KIND_BATTERY = 4,
        KIND_RAIN = 5,
        KIND_THERMISTOR_10K = 6,
        KIND_GENERIC_THERMISTOR = 7,
        KIND_MODBUS = 8,
        KIND_NMEA183 = 9,
        KIND_PULSE = 10,
        KIND_UNKNOWN = 11,
    };
    enum EState : int {
        STATE_OPEN_PORT = 1,
        STATE_OPEN_CHAIN = 2,
        STATE_CLOSE = 14,
        STATE_FINISHED = 15,
    };
    enum EMark : int { MARK_NONE = 0, MARK_CHECK = 1, MARK_CROSS = 2 };
    enum EResult : int { RESULT_NONE = 0, RESULT_PASSED = 1, RESULT_FAILED = 2 };
    static constexpr int NumLines = 4;
    static constexpr DWORD PassedColor = 0x008000; // dark green, as 0x00BBGGRR
    static constexpr DWORD FailedColor = 0x0000FF; // pure red

    // The option, the port settings and the entry stay the caller's; a TCP
    // first hop writes its address and TCP port into the port settings.
    CPelkConnectionTest(int nKind, CCommOption* pOption, CCommPortInfo& portInfo, CKiv_DevLibNode* pEntry,
                        CPelkTestOutput& output);

    // The window caption of a test kind ("Unknown Test" outside 0-11).
    static CString KindCaption(int nKind);

    // Fills line 1 with the opening text; called once before the first state.
    void Start();
    void RunState();

    int GetState() const { return m_nState; }
    BOOL IsFinished() const { return m_nState == STATE_FINISHED; }
    EResult GetResult() const { return m_result; }
    const CString& GetLine(int nIndex) const { return m_lines[nIndex]; }
    EMark GetMark(int nIndex) const { return m_marks[nIndex]; }
    BOOL IsVerifyReadings() const { return m_bVerifyReadings; }
    int GetLoggerAddress() const { return m_nLoggerAddress; }
    int GetSdi12ParmCount() const { return m_nSdi12ParmCount; }
    CCommOrra& GetComm() { return m_comm; }

    void SetTimeFormat(LPCTSTR format) { m_strTimeFormat = format; }

private:
    void OpenPort();
    void OpenChain();
    void RunStep();
    void CloseAll();
    void HangUpAndClose();
    void Finish(BOOL bPassed);
    BOOL RunKindStep();
    BOOL IsTcpFirstHop() const;
    // The state after the chain opened, and line 3's texts, of the kind.
    int StepState() const;

    int m_nKind;
    CCommOption* m_pOption;
    CCommPortInfo& m_portInfo;
    CKiv_DevLibNode* m_pEntry;
    CPelkTestOutput& m_output;
    CCommOrra m_comm;
    CString m_lines[NumLines];
    EMark m_marks[NumLines] = {MARK_NONE, MARK_NONE, MARK_NONE, MARK_NONE};
    int m_nState = STATE_OPEN_PORT;
    EResult m_result = RESULT_NONE;
    int m_nLoggerAddress = 1;
    int m_nSdi12ParmCount = -1;
    BOOL m_bVerifyReadings = FALSE;
    BOOL m_bNoActionHop = FALSE;
    CString m_strTimeFormat = "%m/%d/%y %H:%M:%S";
};
