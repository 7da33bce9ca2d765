#pragma once
// What the logger-protocol tests share: settings with short time-outs, the
// simulator of tests/sim/pelk_sim.py on a pseudo-terminal or a TCP port, a
// history control that records its lines, and a progress window whose
// Cancel the test can press.

#include "comm/CCommKorvane.h"
#include "comm/CCommTimingTable.h"
#include "comm/CProgressDisplay.h"
#include "comm/CommHistory.h"
#include "comm/KorvaneSettings.h"
#include "tests/comm/CommTestShell.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Shell services, link settings and logger settings of one test.
class CKorvaneTestShell : public CCommTestShell, public CKorvaneSettings {
public:
    // The modem dialogue's fixed waits at a tenth, and the simulated
    // modem's escape guard time with them: V.250's default of one second,
    // around which the dialogue lays out its pauses (the escape's "+"
    // characters 600 ms apart, at least 1.2 s of silence before them).
    // Scaled alike, the pauses keep their margins to the guard time.
    static constexpr int DelayScalePercent = 10;
    static constexpr int SimGuardMs = 1000 * DelayScalePercent / 100;
    // Reply time-outs that still leave a relayed reply its time.
    static constexpr int ReplyTimeoutMs = 400;
    static constexpr int CharTimeoutMs = 100;
    static constexpr int RetryPauseMs = 50;

    CKorvaneTestShell()
    {
        SetKorvaneSettings(this);
        CCommModem::SetFixedDelayScale(DelayScalePercent);
        ShortenTimeouts(timing);
    }
    ~CKorvaneTestShell() override
    {
        CCommModem::SetFixedDelayScale(100);
        SetKorvaneSettings(nullptr);
    }

    // Every nonzero reply, character and retry time of the table lowered;
    // the zeros (the logger route's record) stay zeros.
    static void ShortenTimeouts(CCommTimingTable& table)
    {
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = table.GetRecord(d, t);
                Lower(*pRecord, CCommTiming::RETRY_PAUSE, RetryPauseMs);
                Lower(*pRecord, CCommTiming::RESPONSE_START_TIMEOUT, ReplyTimeoutMs);
                Lower(*pRecord, CCommTiming::RX_CHAR_TIMEOUT, CharTimeoutMs);
            }
        }
    }

    void SetStatusMsg(LPCTSTR text) override { statuses.emplace_back(text); }
    bool StatusHas(const std::string& text) const
    {
        return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
    }

    // Message boxes are recorded and answered with boxAnswer.
    int MessageBox(LPCTSTR text, UINT) override
    {
        boxes.push_back(text);
        return boxAnswer;
    }

    int GetHostAddress() override { return hostAddress; }
    int GetNumPelkRetry() override { return numPelkRetry; }
    BOOL IsReducePelkRetry() override { return reducePelkRetry; }
    BOOL IsUseUnACKBuffer7310Cmd() override { return useUnAck; }
    BOOL IsLogDiagnosticTiming() override { return logTiming; }
    BOOL IsBroadcastCloseCmd() override { return broadcastClose; }
    BOOL IsTrySoftRTC() override { return trySoftRTC; }
    int GetTZOffsetSec() override { return tzOffsetSet ? tzOffsetSec : CKorvaneSettings::GetTZOffsetSec(); }
    CString GetCustomModemString() override { return customModem; }
    CCommTiming GetTimingRecord(int nDevice, int nConnType) override { return *timing.GetRecord(nDevice, nConnType); }

    std::vector<std::string> statuses;
    int boxAnswer = IDOK;
    int hostAddress = 100;
    int numPelkRetry = 0;
    BOOL reducePelkRetry = TRUE;
    BOOL useUnAck = TRUE;
    BOOL logTiming = FALSE;
    BOOL broadcastClose = FALSE;
    BOOL trySoftRTC = FALSE;
    bool tzOffsetSet = false;
    int tzOffsetSec = 0;
    CString customModem;
    CCommTimingTable timing;

private:
    static void Lower(CCommTiming& record, int nIndex, int nMost)
    {
        record.SetValue(nIndex, std::min(record.GetValue(nIndex), nMost));
    }
};

class CRecordingHistory : public CCommHistory {
public:
    void AddLine(LPCTSTR text) override { lines.emplace_back(text); }
    void AppendToLine(LPCTSTR text) override
    {
        if (lines.empty())
            lines.emplace_back();
        lines.back() += text;
    }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::string Text() const
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;
};

// A progress window whose Cancel is pressed when the given check says so;
// every check counts.
class CTestProgress : public CProgressDisplay {
public:
    BOOL CheckCancel() override
    {
        ++checks;
        if (!cancelled && pressWhen && pressWhen())
            cancelled = true;
        return cancelled ? TRUE : FALSE;
    }
    BOOL CheckStop() override { return stopped ? TRUE : FALSE; }
    void ResetCancel() override
    {
        // A Cancel pressed for good stays pressed however often the
        // transaction clears the flag before its tries.
        if (!sticky)
            cancelled = false;
    }
    void SetCancel() override { cancelled = true; }
    void ResetStop() override { stopped = false; }
    void HideStop(BOOL) override {}
    void SetMsg(int, LPCTSTR) override {}
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL bShow) override
    {
        visible = bShow != FALSE;
        shows.push_back(visible);
    }
    BOOL IsProgressWindowVisible() const override { return visible ? TRUE : FALSE; }
    void SetProgressParent(CWnd*) override {}

    std::function<bool()> pressWhen;
    bool visible = false;
    // Every show (true) and hide (false), in order.
    std::vector<bool> shows;
    bool cancelled = false;
    bool sticky = true;
    bool stopped = false;
    int checks = 0;
};

// The simulator on a pseudo-terminal reached as a COM port, or on a TCP port.
class CSimLink {
public:
    static constexpr int ComNumber = 57;
    // The longest wait for an event of the simulator that must come: long,
    // since only a failure waits it out and a loaded machine may hold the
    // simulator up.
    static constexpr int EventWaitMs = 5000;

    static std::string Script()
    {
        std::string path = QUORIX_SOURCE_DIR;
        return path.append("/tests/sim/pelk_sim.py");
    }

    bool Start(const std::vector<std::string>& args, std::string& error)
    {
        if (!sim.Start(Script(), args, error))
            return false;
        if (!sim.IsTcp())
            comPort = std::make_unique<CScopedComPort>(ComNumber, sim.PtyPath());
        return true;
    }

    // Port settings that reach the simulator: its COM port, or its TCP port.
    void FillPortInfo(CCommPortInfo& info, int nBaud = 9600) const
    {
        info.SetPortIndex(ComNumber - 1);
        info.SetBaudRate(nBaud);
        if (sim.IsTcp()) {
            info.SetIPAddr("127.0.0.1");
            info.SetIPPort(sim.TcpPort());
        }
    }

    CSimProcess sim;
    std::unique_ptr<CScopedComPort> comPort;
};
