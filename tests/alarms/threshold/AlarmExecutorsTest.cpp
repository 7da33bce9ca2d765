// The alarm executors the main frame owns: the message templates, the
// registering kinds' repeated activation and reset, the beat of the
// speaker, the wave file and its fallback, the flashing window, the alarm
// file, and the refusals of the sampler and logger-output kinds.

#include "ExecutorTestSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "project/CQuorixDoc.h"
#include "shell/CAlarmFlashMsgDlg.h"
#include "shell/CFlashMsgAlarmExe.h"
#include "tests/core/CoreTempDir.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"

#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace executortest;

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(AlarmMessageText, TemplatesExpandLeftToRight)
{
    CAlarmObj alarm;
    TakeSample(alarm, 3.14159, 2);
    alarm.SetExtraText("pump 2");
    struct Case {
        const char* templ;
        std::string expected;
    };
    const Case cases[] = {
        {"%f", "3.14 "},
        {"Level %fm", "Level 3.14 m"},
        {"%%", "%"},
        {"100%% %s", "100% pump 2"},
        {"%q stays", "%q stays"},
        {"ends in %", "ends in %"},
        {"\\x41\\x42C", "ABC"},
        {"\\x4G!", "\x04!"},           // both characters go even when only the first is a digit
        {"\\xZZ!", "\\xZZ!"},          // no hex digit: the four characters stay
        {"\\x4", "\\x4"},             // too short: backslash and x stay
        {"a\\\\b\\nc\\rd\\q", "a\\b\nc\rd\\q"},
        {"ends in \\", "ends in \\"},
        {"\\x00rest", "rest"},        // a zero code would cut the message short
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CFlashMsgAlarmExe::BuildMessageText(c.templ, alarm).GetString()), c.expected)
            << c.templ;

    // The precision is the parameter's.
    TakeSample(alarm, 3.14159, 0);
    EXPECT_STREQ(CFlashMsgAlarmExe::BuildMessageText("%f", alarm), "3 ");
}

TEST_F(ExecutorTest, TheFrameOwnsOneProgramExecutorOfEachKind)
{
    for (int nKind = 0; nKind < CMainFrame::kAlarmExeKindCount; ++nKind)
        ASSERT_NE(Frame().GetAlarmExecutor(nKind), nullptr) << nKind;
    EXPECT_TRUE(Exe(CMainFrame::kExeFlashMsg).IsAvailable());
    EXPECT_TRUE(Exe(CMainFrame::kExeSendMail).IsAvailable());
}

// Repeated activation: the sound is not restarted, the flash message
// succeeds without effect, and only withdrawal or reset frees the alarm.
TEST_F(ExecutorTest, RegisteringKindsTakeAnAlarmOnceUntilWithdrawnOrReset)
{
    CAlarmObj first;
    CAlarmObj second;
    SetOnlyAction(first, CAlarmAct::kSoundSpeaker);
    SetOnlyAction(second, CAlarmAct::kSoundSpeaker);
    CBaseAlarmExe& speaker = Exe(CMainFrame::kExeSpeaker);

    EXPECT_TRUE(speaker.Activate(&first, first.GetAction(0), nullptr));
    EXPECT_TRUE(speaker.Activate(&second, second.GetAction(0), nullptr));
    EXPECT_EQ(speaker.GetActiveCount(), 2);
    EXPECT_EQ(sound.beeps.size(), 2u);
    EXPECT_FALSE(speaker.Activate(&first, first.GetAction(0), nullptr));
    EXPECT_EQ(sound.beeps.size(), 2u);
    EXPECT_EQ(speaker.GetActiveCount(), 2);

    EXPECT_TRUE(speaker.Deactivate(&first));
    EXPECT_FALSE(speaker.Deactivate(&first));
    EXPECT_EQ(speaker.GetActiveCount(), 1);
    EXPECT_TRUE(speaker.Activate(&first, first.GetAction(0), nullptr));
    speaker.ResetAll();
    EXPECT_EQ(speaker.GetActiveCount(), 0);
    EXPECT_FALSE(speaker.IsRegistered(&second));
    EXPECT_TRUE(speaker.Activate(&second, second.GetAction(0), nullptr));
}

// Two alarms with a speaker action: a beep at each activation, then one
// every 1.2 s on the frame's timer until "Clear active alarm".
TEST_F(ExecutorTest, TheSpeakerBeatsEveryTwelveHundredMillisecondsUntilTheAlarmsAreCleared)
{
    CMainFrame& frame = Frame();
    CAlarmObj first;
    CAlarmObj second;
    for (CAlarmObj* pAlarm : {&first, &second}) {
        SetOnlyAction(*pAlarm, CAlarmAct::kSoundSpeaker);
        pAlarm->SetActive(TRUE);
        EXPECT_EQ(frame.OnAlarmStateChange(pAlarm, nullptr), 1);
    }
    EXPECT_EQ(Exe(CMainFrame::kExeSpeaker).GetActiveCount(), 2);
    ASSERT_EQ(sound.beeps.size(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return sound.beeps.size() >= 5; }, 15000));
    // One beep a beat, not one per alarm; the beats are 1.2 s apart, give
    // or take the load of the machine.
    const qint64 gap = sound.beeps[4] - sound.beeps[3];
    EXPECT_GE(gap, 1000);
    EXPECT_LE(gap, 3000);

    frame.ResetAlarmExecutors();
    const size_t nAfterReset = sound.beeps.size();
    const qint64 resetAt = sound.clock.elapsed();
    PumpUntil([&] { return sound.clock.elapsed() - resetAt > 2600; }, 4000);
    EXPECT_EQ(sound.beeps.size(), nAfterReset);
}

TEST_F(ExecutorTest, TheWaveFileFallsBackToTheSystemAlarmSoundAndStopsWithTheLastAlarm)
{
    CCoreTempDir home;
    CAlarmObj alarm;
    CAlarmAct& wave = SetOnlyAction(alarm, CAlarmAct::kPlayWaveFile);
    wave.SetSoundFile((home.Path() + "missing.wav").c_str());
    CBaseAlarmExe& player = Exe(CMainFrame::kExeWaveFile);

    // Neither the file nor "_alarm.wav": no sound, and the alarm stays
    // registered until a reset.
    EXPECT_FALSE(player.Activate(&alarm, &wave, nullptr));
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(player.IsRegistered(&alarm));
    EXPECT_FALSE(player.Activate(&alarm, &wave, nullptr));
    player.ResetAll();

    fs::create_directories(home.Path() + "System");
    std::ofstream(home.Path() + "System/_alarm.wav") << "RIFF";
    EXPECT_TRUE(player.Activate(&alarm, &wave, nullptr));
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], home.Path() + "System/_alarm.wav");

    const std::string own = home.Path() + "own.wav";
    std::ofstream(own) << "RIFF";
    CAlarmObj other;
    SetOnlyAction(other, CAlarmAct::kPlayWaveFile).SetSoundFile(own.c_str());
    EXPECT_TRUE(player.Activate(&other, other.GetAction(0), nullptr));
    EXPECT_EQ(sound.played.back(), own);

    // The sound goes on while an alarm is left.
    EXPECT_TRUE(player.Deactivate(&alarm));
    EXPECT_TRUE(sound.bPlaying);
    EXPECT_TRUE(player.Deactivate(&other));
    EXPECT_FALSE(sound.bPlaying);

    // An alarm without a wave action is refused.
    CAlarmObj speakerOnly;
    SetOnlyAction(speakerOnly, CAlarmAct::kSoundSpeaker);
    EXPECT_FALSE(player.Activate(&speakerOnly, speakerOnly.GetAction(0), nullptr));
    EXPECT_TRUE(shell.DiagHas("Invalid 'PLAYWAVEFILE' alarm action."));
}

TEST_F(ExecutorTest, WithoutASoundDeviceTheWaveFileKindIsNotAvailable)
{
    sound.bHasDevice = FALSE;
    CAlarmObj alarm;
    SetOnlyAction(alarm, CAlarmAct::kPlayWaveFile);
    EXPECT_FALSE(Exe(CMainFrame::kExeWaveFile).IsAvailable());
    EXPECT_FALSE(Exe(CMainFrame::kExeWaveFile).Activate(&alarm, alarm.GetAction(0), nullptr));
    EXPECT_EQ(Exe(CMainFrame::kExeWaveFile).GetActiveCount(), 0);
}

// The window shows the newest message on top without taking the focus,
// blinks on the frame's timer, ignores Enter and Escape, and goes with
// "Clear active alarm".
TEST_F(ExecutorTest, TheFlashWindowShowsTheNewestMessageAndBlinksUntilCleared)
{
    CMainFrame& frame = Frame();
    frame.ShowWindow(SW_SHOW);
    auto& flash = static_cast<CFlashMsgAlarmExe&>(Exe(CMainFrame::kExeFlashMsg));
    // The window is made when the first alarm shows it.
    EXPECT_EQ(flash.GetWindow(), nullptr);
    EXPECT_TRUE(flash.IsAvailable());

    CAlarmObj high;
    TakeSample(high, 12.345, 1);
    SetOnlyAction(high, CAlarmAct::kFlashMessage).SetFlashMessage("High %f!");
    high.SetActive(TRUE);
    EXPECT_EQ(frame.OnAlarmStateChange(&high, nullptr), 1);
    CAlarmFlashMsgDlg* pWindow = flash.GetWindow();
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(pWindow->IsWindowVisible());
    EXPECT_STREQ(pWindow->GetMessageText(), "High 12.3 !");
    QWidget* widget = pWindow->m_hWnd;
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_NE(QApplication::activeWindow(), widget);
    EXPECT_TRUE(quorix_test::SaveScreenshot(widget, "alarm-flash-window.png"));

    // A second alarm's message replaces the first; activating the first
    // again changes nothing.
    CAlarmObj low;
    SetOnlyAction(low, CAlarmAct::kFlashMessage).SetFlashMessage("Low");
    EXPECT_TRUE(flash.Activate(&low, low.GetAction(0), nullptr));
    EXPECT_TRUE(flash.Activate(&high, high.GetAction(0), nullptr));
    EXPECT_STREQ(pWindow->GetMessageText(), "Low");
    EXPECT_EQ(flash.GetActiveCount(), 2);

    // Enter and Escape leave it to the executor.
    pWindow->SendMessage(WM_COMMAND, IDOK);
    pWindow->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(pWindow->IsWindowVisible());

    // Blinking: hidden at one beat, shown at the next.
    ASSERT_TRUE(PumpUntil([&] { return !pWindow->IsWindowVisible(); }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return pWindow->IsWindowVisible() != FALSE; }, 5000));
    EXPECT_STREQ(pWindow->GetMessageText(), "Low");

    frame.ResetAlarmExecutors();
    EXPECT_FALSE(pWindow->IsWindowVisible());
    EXPECT_EQ(flash.GetActiveCount(), 0);

    CAlarmObj noFlash;
    SetOnlyAction(noFlash, CAlarmAct::kSoundSpeaker);
    EXPECT_FALSE(flash.Activate(&noFlash, noFlash.GetAction(0), nullptr));
    EXPECT_TRUE(shell.DiagHas("Invalid 'FLASHMSG' alarm action."));
}

// One line per activation, the message as entered; the folder is made.
TEST_F(ExecutorTest, TheAlarmFileGainsOneStampedLinePerActivation)
{
    CCoreTempDir home;
    Profile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
    const std::string file = home.Path() + "alarms/new/site.txt";
    CAlarmObj alarm;
    TakeSample(alarm, 7.0);
    CAlarmAct& action = SetOnlyAction(alarm, CAlarmAct::kCreateFile);
    action.SetFileName(file.c_str());
    action.SetMessage("High %f at inlet");
    CBaseAlarmExe& writer = Exe(CMainFrame::kExeCreateFile);
    EXPECT_TRUE(writer.Activate(&alarm, &action, nullptr));
    EXPECT_TRUE(writer.Activate(&alarm, &action, nullptr));
    EXPECT_EQ(writer.GetActiveCount(), 0);
    const std::string text = ReadText(file);
    const std::regex twoLines(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - High %f at inlet\r\n){2})");
    EXPECT_TRUE(std::regex_match(text, twoLines)) << text;
}

TEST_F(ExecutorTest, TheAlarmFileRefusesNamesWithoutAFolderAndFoldersThatCannotBeMade)
{
    CCoreTempDir home;
    std::ofstream(home.Path() + "plain") << "a file, not a folder";
    struct Case {
        std::string fileName;
        std::string message;
        const char* diag; // null: refused without a word
    };
    const Case cases[] = {
        {"alarm.txt", "text", nullptr},
        {home.Path() + "a.txt", "", nullptr},
        {"", "text", nullptr},
        {home.Path() + "plain/sub/a.txt", "text", "Fail creating alarm folder '"},
        {home.Path() + "", "text", "Fail creating alarm file '"},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        CAlarmObj alarm;
        CAlarmAct& action = SetOnlyAction(alarm, CAlarmAct::kCreateFile);
        action.SetFileName(c.fileName.c_str());
        action.SetMessage(c.message.c_str());
        EXPECT_FALSE(Exe(CMainFrame::kExeCreateFile).Activate(&alarm, &action, nullptr)) << c.fileName;
        if (c.diag != nullptr)
            EXPECT_TRUE(shell.DiagHas(c.diag)) << c.fileName << ": " << shell.diag;
        else
            EXPECT_EQ(shell.diag, "") << c.fileName;
    }
    EXPECT_FALSE(fs::exists("alarm.txt"));
}

// Bad settings are refused before any device is looked for; a sampler
// whose port leads nowhere is reported as not sampled.
TEST_F(ExecutorTest, TheSamplerTriggerChecksItsSettingsAndFailsWhenTheSamplerCannotBeReached)
{
    // COM78 names a device file that does not exist.
    constexpr int kNowhereCom = 78;
    const CScopedComPort nowhere(kNowhereCom, "/nonexistent/isco-sampler");
    struct Case {
        int nBottle;
        int nVolume;
        bool bWithSampler;
        const char* diag;
    };
    const Case cases[] = {
        {25, 100, true, "Invalid sampler bottle or volume."},
        {0, 100, true, "Invalid sampler bottle or volume."},
        {1, 0, true, "Invalid sampler bottle or volume."},
        {24, 10001, true, "Invalid sampler bottle or volume."},
        {24, 10000, false, "no ISCO 67xx sampler device found in the project."},
        {1, 1, true, "Fail grabbed sample."},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        CQuorixDoc doc;
        if (c.bWithSampler) {
            auto* pSampler = new CISCO6700DataSrc();
            pSampler->createParmSrc();
            CCommPortInfo info;
            info.SetPortIndex(kNowhereCom - 1);
            pSampler->GetParmSrc()->CopyPortInfo(info);
            pSampler->GetParmSrc()->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
            doc.m_DataSrcArray.Add(pSampler);
        }
        CAlarmObj alarm;
        CAlarmAct& action = SetOnlyAction(alarm, CAlarmAct::kTriggerSampler);
        action.SetBottle(c.nBottle);
        action.SetVolume(c.nVolume);
        EXPECT_FALSE(Exe(CMainFrame::kExeTriggerSampler).Activate(&alarm, &action, &doc)) << c.nBottle;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << c.nBottle << "/" << c.nVolume << ": " << shell.diag;
        EXPECT_FALSE(shell.DiagHas("Successfully grabbed sample."));
    }
}

namespace {

// The desktop's sound with an empty modules folder: the sound module is
// missing. A suite of its own, so that no sound loaded earlier in the
// process.
class ExecutorWithoutSoundModuleTest : public ExecutorTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modules.isValid());
        qputenv("QUORIX_MODULE_DIR", modules.path().toUtf8());
        ExecutorTest::SetUp();
        SetAlarmSound(nullptr);
    }
    void TearDown() override
    {
        ExecutorTest::TearDown();
        qunsetenv("QUORIX_MODULE_DIR");
    }

    QTemporaryDir modules;
};

} // namespace

// The frame starts without asking for the sound; the first wave-file alarm
// asks, finds the module missing, says which file and why in the diagnostic
// output, and the wave-file kind is then not available; the alarm is not
// taken and a reset goes through.
TEST_F(ExecutorWithoutSoundModuleTest, AMissingSoundModuleLeavesTheWaveFileKindUnavailable)
{
    CBaseAlarmExe& player = Exe(CMainFrame::kExeWaveFile);
    player.ResetAll();
    const std::string said =
        "The module '" + modules.path().toStdString() + "/quorix-sound.so' could not be loaded: the file does not exist.";
    EXPECT_FALSE(shell.DiagHas(said)) << "asked before an alarm needed the sound";

    CAlarmObj alarm;
    SetOnlyAction(alarm, CAlarmAct::kPlayWaveFile);
    EXPECT_FALSE(player.IsAvailable());
    EXPECT_FALSE(player.Activate(&alarm, alarm.GetAction(0), nullptr));
    EXPECT_EQ(player.GetActiveCount(), 0);
    EXPECT_TRUE(shell.DiagHas(said)) << shell.diag;
    player.ResetAll();
}
