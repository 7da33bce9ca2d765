#pragma once
// Shared set-up of the executor tests: the main frame with the program's
// own eight executors, a recorder in place of the sound card, the logger
// test shell (diagnostic text, short modem waits), and alarms built as the
// sample check leaves them.

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CTimeStampData.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/CModbusOutputRecord.h"
#include "modbusserver/CModbusOutput.h"
#include "services/EmailSending.h"
#include "shell/AlarmExecutors.h"
#include "shell/CAlarmSound.h"
#include "shell/CMainFrame.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/shell/MainFrameTestSupport.h"

#include <QElapsedTimer>

#include <chrono>
#include <string>
#include <vector>

namespace executortest {

using mainframetest::PumpUntil;

// Stands for the sound card: records what the executors asked for and
// when.
class CRecordingSound : public CAlarmSound {
public:
    CRecordingSound() { clock.start(); }
    BOOL HasOutputDevice() override { return bHasDevice; }
    void Beep() override { beeps.push_back(clock.elapsed()); }
    BOOL PlayLooping(const CString& path) override
    {
        played.emplace_back(path.GetString());
        bPlaying = TRUE;
        return TRUE;
    }
    void Stop() override
    {
        ++nStops;
        bPlaying = FALSE;
    }

    QElapsedTimer clock;
    BOOL bHasDevice = TRUE;
    std::vector<qint64> beeps;
    std::vector<std::string> played;
    BOOL bPlaying = FALSE;
    int nStops = 0;
};

// The test hooks with the program's executors.
class CProgramExecutorHooks : public mainframetest::CTestHooks {
public:
    std::unique_ptr<CBaseAlarmExe> CreateAlarmExecutor(int nKind) override { return CreateAlarmExecutorOfKind(nKind); }
};

// An alarm whose last sample had the value, with the precision and the
// device's name, and the actions of the types.
inline void TakeSample(CAlarmObj& alarm, double dValue, int nPrecision = 2)
{
    CParmObj parm;
    parm.SetPrecision(nPrecision);
    alarm.Check(CTimeStampData(0, CTime::GetCurrentTime(), dValue), &parm);
}

inline CAlarmAct& SetOnlyAction(CAlarmObj& alarm, int nType)
{
    alarm.GetActions().DeleteAll();
    auto* pAction = new CAlarmAct(nType);
    alarm.GetActions().Add(pAction);
    return *pAction;
}

// The program's maker of the Modbus output settings that parameter sources
// keep in their record, registered as at start-up: saving a project needs
// it.
struct ModbusOutputRegistration {
    ModbusOutputRegistration() { SetModbusOutputMaker(&MakeModbusOutput); }
    ~ModbusOutputRegistration() { SetModbusOutputMaker(nullptr); }
};

// The mail settings of a send to the test's SMTP server on loopback, with
// time limits short enough for a test.
inline void UseTestSmtpServer(CAppProfile& profile, int nPort)
{
    profile.m_nEmailProtocol = mailsend::kProtocolSMTP;
    profile.m_strSenderName = "Quorix station";
    profile.m_strSenderEmail = "station@quorix.test";
    profile.m_strServer = "127.0.0.1";
    profile.m_nPort = nPort;
    profile.m_lAuthentication = 0;
    profile.m_strEncodingCharset = "iso-8859-1";
    profile.m_bMIMECoding = TRUE;
    profile.m_bHTMLFormat = FALSE;
    MailTransferSettings transfer;
    transfer.limits.connectSeconds = 5;
    transfer.limits.replySeconds = 10;
    transfer.limits.stallSeconds = 5;
    SetMailTransferSettings(transfer);
}

class ExecutorTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app = std::make_unique<mainframetest::CTestApp>();
        SetSettingsServices(&settings);
        SetMainFrameHooks(&hooks);
        SetAlarmSound(&sound);
        shell.diag.clear();
    }

    void TearDown() override
    {
        DestroyFrame();
        SetMailTransferSettings({});
        SetAlarmSound(nullptr);
        SetMainFrameHooks(nullptr);
        SetSettingsServices(nullptr);
        app.reset();
        ShellTest::TearDown();
    }

    CMainFrame& Frame()
    {
        if (pFrame == nullptr) {
            pFrame = new CMainFrame;
            EXPECT_TRUE(pFrame->Create(nullptr, "Quorix"));
            pFrame->MoveWindow(0, 0, 900, 600);
            app->m_pMainWnd = pFrame;
        }
        return *pFrame;
    }

    CBaseAlarmExe& Exe(int nKind) { return *Frame().GetAlarmExecutor(nKind); }

    void DestroyFrame()
    {
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
        pFrame = nullptr;
        if (app != nullptr)
            app->m_pMainWnd = nullptr;
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    CKorvaneTestShell shell;
    std::unique_ptr<CWinApp> app;
    CSettingsSet settings;
    CProgramExecutorHooks hooks;
    CRecordingSound sound;
    CMainFrame* pFrame = nullptr;
};

} // namespace executortest
