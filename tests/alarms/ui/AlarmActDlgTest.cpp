// The alarm action editor driven as a user would: each type shows its own
// fields, OK stores what the type needs and refuses what it cannot use
// with the message of the refusal while the dialog stays open, long and
// unusual address lists are kept as typed, and types that need a device
// are refused in a project without one.

#include "AlarmDialogTestSupport.h"

#include "alarms/ui/CAlarmActDlg.h"
#include "core/CMyArrays.h"

#include <filesystem>
#include <fstream>

namespace {

using alarmdlgtest::AlarmDialogTest;

class AlarmActDlgTest : public AlarmDialogTest {
protected:
    // Runs the editor on the action; the script works on the open window.
    INT_PTR Run(CAlarmActDlg& dlg, std::function<void(CWnd&)> script)
    {
        responder.ExpectWindow(std::move(script));
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
    static void ChooseType(CWnd& window, int nType)
    {
        CUserInput::Choose(window, CAlarmActDlg::IDC_ACTION, FindAlarmActRow(nType));
    }
};

TEST_F(AlarmActDlgTest, EachTypeShowsItsOwnFields)
{
    AddDevice(alarmdlgtest::kPelkCode, "Pelk");
    struct Case {
        int nType;
        std::vector<int> shown;
        const char* addressLabel;
    };
    const std::vector<int> all = {1121, 1119, 1117, 1130, 2818, 1123, 1126, 2662, 1125, 1120, 1122, 1124, 1127, 1129};
    const Case cases[] = {
        {CAlarmAct::kNone, {}, nullptr},
        {CAlarmAct::kFlashMessage, {1121, 2662}, nullptr},
        {CAlarmAct::kPlayWaveFile, {1119}, nullptr},
        {CAlarmAct::kDialVoicePhone, {1117, 1130, 2818}, nullptr},
        {CAlarmAct::kSendEmail, {1123, 1126, 2662}, "&Email Address"},
        {CAlarmAct::kSendSMS, {1123, 1126, 2662}, "&Phone number"},
        {CAlarmAct::kCreateFile, {1126, 2662, 1125}, nullptr},
        {CAlarmAct::kPulsePelkDIOOnce, {1124, 1127, 1129}, nullptr},
    };
    CAlarmActDlg dlg(&doc);
    Run(dlg, [&](CWnd& window) {
        for (const Case& c : cases) {
            ChooseType(window, c.nType);
            for (int nID : all) {
                const bool bWanted = std::find(c.shown.begin(), c.shown.end(), nID) != c.shown.end();
                EXPECT_EQ(IsShown(window, nID), bWanted) << "type " << c.nType << " control " << nID;
            }
            if (c.addressLabel != nullptr) {
                EXPECT_EQ(Text(window, 1136), c.addressLabel) << c.nType;
            }
        }
        ChooseType(window, CAlarmAct::kSendEmail);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "alarm-action-email.png"));
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(IsOpen(window));
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{"Sending SMS message from Quorix is a paid service.  Please contact "
                                                   "Korvane Technology for more information."});
}

TEST_F(AlarmActDlgTest, OkStoresTheFieldsOfTheChosenType)
{
    struct Case {
        const char* what;
        int nType;
        std::vector<std::pair<int, const char*>> typed;
        std::vector<std::string> expected; // the list of the type
        int nModemPort;                    // stored, from 0
    };
    const Case cases[] = {
        {"two numbers each followed by ;", CAlarmAct::kDialVoicePhone, {{1117, "555-1234;555-9876;"}, {2818, "3"}},
         {"555-1234", "555-9876"}, 2},
        {"a list that begins with ;", CAlarmAct::kDialVoicePhone, {{1117, ";555-1234"}}, {";555-1234"}, 0},
        {"addresses with , inside", CAlarmAct::kSendEmail, {{1123, "a@x.org, b@y.org;c@z.org"}},
         {"a@x.org, b@y.org", "c@z.org"}, 0},
        {"an empty entry between", CAlarmAct::kSendEmail, {{1123, "a@x.org;;b@y.org"}}, {"a@x.org", ";b@y.org"}, 0},
        {"a non-ASCII name", CAlarmAct::kSendSMS, {{1123, "Jörg Müller <jörg@bücher.de>"}},
         {"Jörg Müller <jörg@bücher.de>"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAlarmActDlg dlg(&doc);
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            ChooseType(window, c.nType);
            for (const auto& [nID, text] : c.typed)
                CUserInput::Type(window, nID, text);
            CUserInput::Press(window, 977);
        });
        ASSERT_EQ(nResult, IDOK) << c.what << " " << (Messages().empty() ? "" : Messages().back());
        EXPECT_EQ(dlg.m_Act.GetType(), c.nType) << c.what;
        const CMyStringArray& list =
            c.nType == CAlarmAct::kDialVoicePhone ? dlg.m_Act.GetPhoneNumbers() : dlg.m_Act.GetAddresses();
        std::vector<std::string> got;
        for (int i = 0; i < list.GetSize(); ++i)
            got.emplace_back(list.GetAt(i).GetString());
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(dlg.m_Act.GetModemPort(), c.nModemPort) << c.what;
    }
}

TEST_F(AlarmActDlgTest, RefusedEntriesKeepTheDialogOpenWithTheirMessage)
{
    struct Case {
        const char* what;
        int nType;
        std::vector<std::pair<int, const char*>> typed;
        const char* message;
    };
    const Case cases[] = {
        {"modem port 0", CAlarmAct::kFlashMessage, {{2818, "0"}}, "Modem port must be 1 or higher (1=COM1, 2=COM2,...)"},
        {"missing wave file", CAlarmAct::kPlayWaveFile, {{1119, "/nonexistent/alarm.wav"}},
         "Wave file '/nonexistent/alarm.wav' does not exist."},
        {"missing voice file", CAlarmAct::kDialVoicePhone, {{1130, "  /nonexistent/voice.wav "}},
         "Voice file '/nonexistent/voice.wav' does not exist."},
        {"a bottle that is no number", CAlarmAct::kNone, {{1120, "two"}}, nullptr},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        CAlarmActDlg dlg(&doc);
        bool bStillOpen = false;
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            ChooseType(window, c.nType);
            for (const auto& [nID, text] : c.typed)
                CUserInput::Type(window, nID, text);
            CUserInput::Press(window, 977);
            bStillOpen = IsOpen(window);
            CUserInput::Press(window, 1000);
        });
        EXPECT_EQ(nResult, IDCANCEL) << c.what;
        EXPECT_TRUE(bStillOpen) << c.what;
        ASSERT_EQ(Messages().size(), 1u) << c.what;
        if (c.message != nullptr) {
            EXPECT_EQ(Messages()[0], c.message) << c.what;
        }
    }
}

TEST_F(AlarmActDlgTest, EmptyVoiceFileAndAnExistingWaveFileAreAccepted)
{
    const std::filesystem::path wave = std::filesystem::temp_directory_path() / "quorix-alarm-test.wav";
    std::ofstream(wave) << "RIFF";
    CAlarmActDlg voice(&doc);
    EXPECT_EQ(Run(voice, [&](CWnd& window) {
                  ChooseType(window, CAlarmAct::kDialVoicePhone);
                  CUserInput::Type(window, 1117, "555-1234");
                  CUserInput::Press(window, 977);
              }),
              IDOK);
    EXPECT_STREQ(voice.m_Act.GetSoundFile(), "");
    CAlarmActDlg sound(&doc);
    EXPECT_EQ(Run(sound, [&](CWnd& window) {
                  ChooseType(window, CAlarmAct::kPlayWaveFile);
                  CUserInput::Type(window, 1119, wave.c_str());
                  CUserInput::Press(window, 977);
              }),
              IDOK);
    EXPECT_EQ(sound.m_Act.GetSoundFile(), wave.string());
    std::filesystem::remove(wave);
}

TEST_F(AlarmActDlgTest, TenThousandAddressesAreKeptAsTyped)
{
    std::string typed;
    for (int i = 0; i < 10000; ++i)
        typed += (i > 0 ? ";" : "") + std::string("operator") + std::to_string(i) + "@plant.example";
    CAlarmActDlg dlg(&doc);
    ASSERT_EQ(Run(dlg, [&](CWnd& window) {
                  ChooseType(window, CAlarmAct::kSendEmail);
                  CUserInput::Type(window, 1123, typed.c_str());
                  CUserInput::Press(window, 977);
              }),
              IDOK);
    ASSERT_EQ(dlg.m_Act.GetAddresses().GetSize(), 10000);
    EXPECT_STREQ(dlg.m_Act.GetAddresses().GetAt(9999), "operator9999@plant.example");
    // Opened again, the field shows the whole list.
    CAlarmActDlg again(&doc);
    again.m_Act.Copy(dlg.m_Act);
    CString shown;
    Run(again, [&](CWnd& window) {
        shown = Text(window, 1123);
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(shown.GetString(), typed);
}

TEST_F(AlarmActDlgTest, TypesThatNeedADeviceAreRefusedWithoutOne)
{
    const char* const kNoPelk =
        "No Pelk device found in the project.  Please add an Pelk data logger the project before defining alarm.";
    AddDevice(alarmdlgtest::kPelkCode, "Disabled Pelk", FALSE);
    CAlarmActDlg dlg(&doc);
    bool bFlashShown = false;
    bool bDioShown = true;
    Run(dlg, [&](CWnd& window) {
        ChooseType(window, CAlarmAct::kFlashMessage);
        ChooseType(window, CAlarmAct::kPulsePelkDIOOnce);
        // The layout of the flash message stays.
        bFlashShown = IsShown(window, 1121);
        bDioShown = IsShown(window, 1124);
        CUserInput::Press(window, 977);
        CUserInput::Press(window, 1000);
    });
    EXPECT_TRUE(bFlashShown);
    EXPECT_FALSE(bDioShown);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoPelk, kNoPelk}));

    // An action of a Pelk type opened in a project without a document.
    responder.ClearMessageBoxes();
    CAlarmActDlg orphan(nullptr);
    orphan.m_Act.SetType(CAlarmAct::kPulsePelkDIOMultiple);
    Run(orphan, [&](CWnd& window) { CUserInput::Press(window, 1000); });
    EXPECT_EQ(Messages(), std::vector<std::string>{kNoPelk});

    // With an enabled logger the type is taken.
    responder.ClearMessageBoxes();
    AddDevice(alarmdlgtest::kPelkCode, "Pelk");
    CAlarmActDlg works(&doc);
    EXPECT_EQ(Run(works, [&](CWnd& window) {
                  ChooseType(window, CAlarmAct::kPulsePelkDIOOnce);
                  CUserInput::Type(window, 1124, "3");
                  CUserInput::Type(window, 1129, "501");
                  CUserInput::Press(window, 977);
              }),
              IDOK);
    EXPECT_EQ(works.m_Act.GetDIOChannel(), 3);
    EXPECT_EQ(works.m_Act.GetPelkID(), 501);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AlarmActDlgTest, AnUnlistedTypeOpensWithNoRowAndOkIsRefused)
{
    CAlarmActDlg dlg(&doc);
    dlg.m_Act.SetType(CAlarmAct::kTriggerSampler);
    bool bStillOpen = false;
    Run(dlg, [&](CWnd& window) {
        CUserInput::Press(window, 977);
        bStillOpen = IsOpen(window);
        CUserInput::Press(window, 1000);
    });
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid list selection.", "Invalid list selection."}));
    EXPECT_EQ(dlg.m_Act.GetType(), CAlarmAct::kTriggerSampler);
}

TEST_F(AlarmActDlgTest, MailNoticesFollowTheMailSettings)
{
    struct Case {
        int nProtocol;
        BOOL bTested;
        int nType;
        const char* notice;
    };
    const Case cases[] = {
        {0, FALSE, CAlarmAct::kSendEmail,
         "The desktop mail program cannot send alarm e-mail: it only opens each message for you to send.  Please "
         "select SMTP in 'Edit|Preferences|Email/FTP'."},
        {1, FALSE, CAlarmAct::kSendEmail,
         "Please test your email setting by selecting Edit|Preferences|Email/FTP' menu then click the 'Test Email' "
         "button."},
        {1, TRUE, CAlarmAct::kSendSMS,
         "Sending SMS message from Quorix is a paid service.  Please contact Korvane Technology for more information."},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        GetAppProfile().m_nEmailProtocol = c.nProtocol;
        GetAppProfile().m_bTestSuccess = c.bTested;
        CAlarmActDlg dlg(&doc);
        Run(dlg, [&](CWnd& window) {
            ChooseType(window, c.nType);
            CUserInput::Press(window, 1000);
        });
        EXPECT_EQ(Messages(), std::vector<std::string>{c.notice});
    }
}

} // namespace
