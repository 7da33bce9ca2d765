// The General page of the device property sheet played as a user: Detect
// offered only for devices that list their own parameters, the page's keys
// (Ctrl+Alt+T for the communication timing, "-" for the parameter choice),
// and the weather station's detection against tests/sim/maws_sim.py.

#include "DeviceSheetTestSupport.h"

#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "model/CBaseDevConfig.h"
#include "setup/CSelMAWSParmDlg.h"
#include "setup/CSelParmDlg.h"
#include "setup/device/CDevGeneralPage.h"
#include "setup/device/CDevInstrumentPages.h"
#include "setup/device/CDevPropSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using devpage_test::DevicePageTest;
using GenPg = CDevGeneralPage;

constexpr DWORD kGenTestPlainType = 0x10085;
constexpr DWORD kGenTestRainGauge = 0x10080;
constexpr DWORD kGenTestMAWS = 0x10200;
constexpr DWORD kGenTestHandar3P = 0x10401;
constexpr DWORD kGenTestLogoSens = 0x10185;
constexpr DWORD kGenTestSonde = 0x10280;
constexpr DWORD kGenTestASOSPluvio = 0x10186;
constexpr int kGenTestOTTCom = 63;
constexpr DWORD kGenTestL760 = 0x10580;
constexpr int kGenTestNMEACom = 64;
constexpr int kGenTestMAWSCom = 62;

class DevGeneralPageTest : public DevicePageTest {
protected:
    // Runs the sheet of the data source with the action playing the user on
    // its General page.
    INT_PTR RunGeneral(CBaseDataSrc& source, const std::function<void(CPropertySheet&, CWnd&)>& action,
                       const std::function<void(CDevGeneralPage&)>& preset = nullptr)
    {
        CDevPropSheet sheet(&source, nullptr);
        // The project's remembered link would replace the one the test sets.
        sheet.GetGeneralPage()->m_bLoadDefaults = 0;
        if (preset)
            preset(*sheet.GetGeneralPage());
        responder.ExpectWindow([&action](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            action(shown, *shown.GetActivePage());
        });
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    // The minus key typed to the widget.
    static void TypeMinus(QWidget* pWidget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        QApplication::sendEvent(pWidget, &press);
    }
};

QShortcut* FindShortcut(CWnd& window, const char* keys)
{
    for (QShortcut* pShortcut : window.m_hWnd->findChildren<QShortcut*>())
        if (pShortcut->key() == QKeySequence(QString::fromLatin1(keys)))
            return pShortcut;
    return nullptr;
}

// Detect is offered by what the device kind can do, not by whether it has a
// driver: a logger lists its channels, an import source has nothing to ask.
TEST_F(DevGeneralPageTest, DetectIsOfferedOnlyForDevicesThatListTheirParameters)
{
    CGenImportDataSrc import;
    import.createParmSrc();
    CSimMAWSDataSrc station;
    station.createParmSrc();
    CSentexDataSrc scentograph;
    scentograph.createParmSrc();
    struct Case {
        const char* name;
        CBaseDataSrc* pSource;
        bool bCanDetect;
    };
    const Case cases[] = {
        {"logger", &dataSrc, true},
        {"import", &import, false},
        {"simulated station", &station, true},
        {"gas chromatograph", &scentograph, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pSource->SetDevType(kGenTestPlainType);
        EXPECT_EQ(c.pSource->CanDetect() != FALSE, c.bCanDetect);
        bool bEnabled = !c.bCanDetect;
        RunGeneral(*c.pSource, [&](CPropertySheet& shown, CWnd& pg) {
            bEnabled = pg.GetDlgItem(GenPg::IDC_DETECT)->IsWindowEnabled() != FALSE;
            CUserInput::Press(shown, IDCANCEL);
        });
        EXPECT_EQ(bEnabled, c.bCanDetect);
    }
}

// Ctrl+Alt+T on the page opens the communication timing dialog, though its
// button is hidden.
TEST_F(DevGeneralPageTest, CtrlAltTOpensTheCommunicationTiming)
{
    dataSrc.SetDevType(kGenTestPlainType);
    CString caption;
    bool bButtonHidden = false;
    RunGeneral(dataSrc, [&](CPropertySheet& shown, CWnd& pg) {
        bButtonHidden = pg.GetDlgItem(GenPg::IDC_TIMING)->IsWindowVisible() == FALSE;
        QShortcut* pTiming = FindShortcut(pg, "Ctrl+Alt+T");
        ASSERT_NE(pTiming, nullptr);
        responder.ExpectWindow([&caption](CWnd& timing) {
            timing.GetWindowText(caption);
            quorix_test::SaveScreenshot(timing.m_hWnd, "DevGeneralPage-timing.png");
            CUserInput::Press(timing, IDCANCEL);
        });
        emit pTiming->activated();
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_TRUE(bButtonHidden);
    EXPECT_EQ(caption, "Communication Timing");
}

// "-" typed to the page chooses the parameters as Change... does; typed
// into the description it is part of the name.
TEST_F(DevGeneralPageTest, MinusOnThePageChoosesTheParameters)
{
    dataSrc.SetDevType(kGenTestRainGauge);
    dataSrc.SetDeviceID(4);
    CString title;
    CString description;
    RunGeneral(
        dataSrc,
        [&](CPropertySheet& shown, CWnd& pg) {
            CWnd* pDescription = pg.GetDlgItem(GenPg::IDC_DESCRIPTION);
            pDescription->m_hWnd->setFocus();
            TypeMinus(pDescription->m_hWnd);
            EXPECT_EQ(responder.PendingWindowActions(), 0);
            responder.ExpectWindow([&title](CWnd& choice) {
                if (auto* pChoice = dynamic_cast<CSelMAWSParmDlg*>(&choice))
                    title = pChoice->m_strTitle;
                CUserInput::Press(choice, CSelMAWSParmDlg::IDC_CANCEL);
            });
            TypeMinus(pg.m_hWnd);
            description = sheet_test::Text(pg, GenPg::IDC_DESCRIPTION);
            CUserInput::Press(shown, IDCANCEL);
        },
        [](CDevGeneralPage& general) { general.m_nDeviceID = 4; });
    EXPECT_EQ(title, "Rain Gauge[4]");
    EXPECT_NE(description.Find("-"), -1) << "the key went to the edit, which takes it as text";
}

// OK on a Handar 3P asks first for the password, then for the prompt
// characters of its device page; the sheet stays open for them.
TEST_F(DevGeneralPageTest, HandarNeedsPasswordAndPromptBeforeOK)
{
    dataSrc.SetDevType(kGenTestHandar3P);
    struct Case {
        const char* password;
        const char* prompt;
        const char* message;
    };
    const Case cases[] = {
        {"", "?", GenPg::kNoHandarPassword},
        {"  ", "?", GenPg::kNoHandarPassword},
        {"secret", " ", GenPg::kNoHandarPrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.password + "' '" + c.prompt + "'");
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->m_bLoadDefaults = 0;
        auto* pHandar = dynamic_cast<CDevHandar3PPage*>(sheet.GetDevicePage());
        ASSERT_NE(pHandar, nullptr);
        pHandar->m_strPassword = c.password;
        pHandar->m_strPromptChar = c.prompt;
        bool bStayed = false;
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            CUserInput::Type(*shown.GetActivePage(), GenPg::IDC_DESCRIPTION, "Gauge");
            CUserInput::Press(shown, IDOK);
            bStayed = shown.GetSafeHwnd() != nullptr && shown.m_hWnd->isVisible();
            CUserInput::Press(shown, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(bStayed);
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), c.message);
    }
}

// Detect on a sonde whose configuration is not a valid sonde one says so
// and leaves the device alone: its mode is not overwritten.
TEST_F(DevGeneralPageTest, SondeDetectNeedsAValidConfiguration)
{
    dataSrc.SetDevType(kGenTestSonde);
    CBaseDevConfig& config = *dataSrc.GetDevConfig();
    ASSERT_FALSE(config.IsConfigValid());
    // The sheet's sonde mode is 0: a Detect that took it would clear this.
    config.SetLoggerAttached(TRUE);
    RunGeneral(dataSrc, [&](CPropertySheet& shown, CWnd& pg) {
        responder.ClearMessageBoxes();
        CUserInput::Press(pg, GenPg::IDC_DETECT);
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{GenPg::kBadSondeConfig});
    EXPECT_FALSE(config.IsNotLoggerAttached());
}

// The weather station's detection: a station lists its parameters; none on
// the line is said so; a station of unknown setup gets no new setup when
// the user declines it. The connection is closed after each.
TEST_F(DevGeneralPageTest, WeatherStationDetection)
{
    CKorvaneTestShell::ShortenTimeouts(shell.timing);
    struct Case {
        const char* name;
        std::vector<std::string> args; // empty: a silent line
        int nPageAnswer;               // the answer to the page's question; 0: none asked
        int nParms;
        const char* message;
        bool bSetup;
    };
    const Case cases[] = {
        {"known station", {"--count", "0"}, 0, 3, nullptr, false},
        {"silent line", {}, 0, 0, GenPg::kNoMAWS, false},
        {"unknown setup, declined", {"--unknown-setup", "--count", "0"}, IDNO, 0, nullptr, false},
        {"unknown setup, accepted", {"--unknown-setup", "--count", "0"}, IDYES, 3, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CSimProcess station;
        CPtyPair silentLine;
        std::string error;
        std::unique_ptr<CScopedComPort> com;
        if (c.args.empty()) {
            ASSERT_TRUE(silentLine.Start(error)) << error;
            com = std::make_unique<CScopedComPort>(kGenTestMAWSCom, silentLine.EndA());
        } else {
            ASSERT_TRUE(station.Start(QUORIX_SOURCE_DIR "/tests/sim/maws_sim.py", c.args, error)) << error;
            com = std::make_unique<CScopedComPort>(kGenTestMAWSCom, station.PtyPath());
        }
        // The station driver asks on its own first; the user declines there
        // and answers the page's question.
        shell.boxAnswer = IDNO;
        if (c.nPageAnswer != 0)
            responder.AnswerMessageBox(c.nPageAnswer);
        CMAWSDataSrc maws;
        maws.createParmSrc();
        maws.SetDevType(kGenTestMAWS);
        int nParms = -1;
        bool bClosed = false;
        RunGeneral(
            maws,
            [&](CPropertySheet& shown, CWnd& pg) {
                CUserInput::Press(pg, GenPg::IDC_DETECT);
                nParms = static_cast<int>(static_cast<CDevPropSheet&>(shown).GetGeneralPage()->m_NIDs.GetSize());
                bClosed = maws.GetParmSrc()->isCommChannelOpen() == FALSE;
                quorix_test::SaveScreenshot(shown.m_hWnd, std::string("DevGeneralPage-maws-") + c.name + ".png");
                CUserInput::Press(shown, IDCANCEL);
            },
            [](CDevGeneralPage& general) {
                general.m_PortInfo.SetPortIndex(kGenTestMAWSCom - 1);
                general.m_PortInfo.SetBaudRate(9600);
            });
        const std::vector<CString> texts = responder.MessageTexts();
        EXPECT_EQ(nParms, c.nParms) << ::testing::PrintToString(texts) << ::testing::PrintToString(shell.boxes);
        EXPECT_TRUE(bClosed);
        if (c.message != nullptr) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), CString(c.message)), texts.end())
                << ::testing::PrintToString(texts);
        }
        if (c.args.empty())
            continue;
        EXPECT_EQ(station.HasEvent("SETUP"), c.bSetup) << ::testing::PrintToString(station.Events());
        CString question;
        question.LoadString(GenPg::IDS_MAWS_UNKNOWN_SETUP);
        const bool bAsked = std::find(texts.begin(), texts.end(), question) != texts.end();
        EXPECT_EQ(bAsked, c.nPageAnswer != 0) << ::testing::PrintToString(texts);
    }
}

// Change... on a LogoSens hands the data source the page's link first, and
// a list that no longer matches the logger's count is said so.
TEST_F(DevGeneralPageTest, LogoSensChangeUsesThePagesLinkAndChecksTheCount)
{
    CLogoSensDataSrc logoSens;
    logoSens.createParmSrc();
    logoSens.SetDevType(kGenTestLogoSens);
    int nParms = -1;
    RunGeneral(
        logoSens,
        [&](CPropertySheet& shown, CWnd& pg) {
            responder.ExpectWindow([](CWnd& choice) {
                CUserInput::Choose(choice, CSelParmDlg::IDC_SELECTED, 0);
                CUserInput::Press(choice, CSelParmDlg::IDC_REMOVE);
                CUserInput::Press(choice, CSelParmDlg::IDC_OK);
            });
            CUserInput::Press(pg, GenPg::IDC_CHANGE);
            nParms = static_cast<int>(static_cast<CDevPropSheet&>(shown).GetGeneralPage()->m_NIDs.GetSize());
            CUserInput::Press(shown, IDCANCEL);
        },
        [](CDevGeneralPage& general) {
            general.m_PortInfo.SetPortIndex(kGenTestOTTCom - 1);
            general.m_NIDs.Add(0x100);
            general.m_NIDs.Add(0x101);
        });
    EXPECT_EQ(nParms, 1);
    EXPECT_EQ(responder.MessageTexts(),
              std::vector<CString>{"The number of parameters entered (1) is not the same as the number of parameters "
                                   "programmed in the LogoSens (2)."});
    ASSERT_NE(logoSens.GetParmSrc(), nullptr);
    EXPECT_EQ(logoSens.GetParmSrc()->GetPortInfo().GetPortIndex(), kGenTestOTTCom - 1);
}

// Detect on the L760 over tests/sim/nmea_sim.py: without the position
// sentences the page warns that the GPS has no fix.
TEST_F(DevGeneralPageTest, DepthSounderDetectionWarnsWithoutAGPSFix)
{
    CKorvaneTestShell::ShortenTimeouts(shell.timing);
    struct Case {
        const char* cycle;
        bool bWarned;
    };
    const Case cases[] = {{"DBT,GLL,VHW", false}, {"DBT,VHW", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        responder.ClearMessageBoxes();
        CSimProcess sounder;
        std::string error;
        ASSERT_TRUE(sounder.Start(QUORIX_SOURCE_DIR "/tests/sim/nmea_sim.py", {"--cycle", c.cycle}, error)) << error;
        CScopedComPort com(kGenTestNMEACom, sounder.PtyPath());
        CRayL760DataSrc l760;
        l760.createParmSrc();
        l760.SetDevType(kGenTestL760);
        int nParms = 0;
        RunGeneral(
            l760,
            [&](CPropertySheet& shown, CWnd& pg) {
                CUserInput::Press(pg, GenPg::IDC_DETECT);
                nParms = static_cast<int>(static_cast<CDevPropSheet&>(shown).GetGeneralPage()->m_NIDs.GetSize());
                CUserInput::Press(shown, IDCANCEL);
            },
            [](CDevGeneralPage& general) {
                general.m_PortInfo.SetPortIndex(kGenTestNMEACom - 1);
                general.m_PortInfo.SetBaudRate(4800);
            });
        EXPECT_GT(nParms, 0) << ::testing::PrintToString(responder.MessageTexts());
        const std::vector<CString> texts = responder.MessageTexts();
        const bool bWarned = std::find(texts.begin(), texts.end(), CString(GenPg::kNoGPSFix)) != texts.end();
        EXPECT_EQ(bWarned, c.bWarned) << ::testing::PrintToString(texts);
    }
}

// Detect on the OTT stations over tests/sim/ott_sim.py: the ASOS Pluvio's
// description becomes its station name; the LogoSens keeps the parameters
// entered, says that the logger is programmed with another number of
// them, and holds the page until they match.
TEST_F(DevGeneralPageTest, OTTDetectionTakesTheStationNameOrChecksTheLogoSensCount)
{
    CKorvaneTestShell::ShortenTimeouts(shell.timing);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        DWORD dwType;
        const char* fixture;
        int nEntered;
    };
    const Case cases[] = {
        {"ASOS Pluvio", kGenTestASOSPluvio,
         R"({"config_parts": ["K011RAIN    K012ASOS    K10001000 0 K18 01 00 00"],
             "p1": "P1F00123 0456", "pd": "PDFPFPFPF 0012 3.25-1.50N", "px": "PX 1.0 2.0"})",
         0},
        {"LogoSens", kGenTestLogoSens,
         R"({"config_parts": ["K011LAKE    K012STATION K05        2K061   0   1K061   0   2"],
             "cr_after_k23": true})",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        const std::string fixturePath = folder.filePath(QString::fromLatin1(c.name) + ".json").toStdString();
        std::ofstream(fixturePath) << c.fixture;
        CSimProcess station;
        std::string error;
        ASSERT_TRUE(station.Start(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py", {"--fixture", fixturePath}, error))
            << error;
        CScopedComPort com(kGenTestOTTCom, station.PtyPath());
        std::unique_ptr<CBaseDataSrc> pSource;
        if (c.dwType == kGenTestLogoSens)
            pSource = std::make_unique<CLogoSensDataSrc>();
        else
            pSource = std::make_unique<CASOSPluvioDataSrc>();
        pSource->createParmSrc();
        pSource->SetDevType(c.dwType);
        CString description;
        CString stationName;
        int nParms = -1;
        int nProgrammed = -1;
        bool bHeldAtOK = false;
        RunGeneral(
            *pSource,
            [&](CPropertySheet& shown, CWnd& pg) {
                CDevGeneralPage& general = *static_cast<CDevPropSheet&>(shown).GetGeneralPage();
                CUserInput::Press(pg, GenPg::IDC_DETECT);
                description = sheet_test::Text(pg, GenPg::IDC_DESCRIPTION);
                if (const auto* pOTT = dynamic_cast<const COTTConfig*>(pSource->GetDevConfig()))
                    stationName = pOTT->GetStationName();
                nParms = static_cast<int>(general.m_NIDs.GetSize());
                nProgrammed = general.m_nProgrammedCount;
                quorix_test::SaveScreenshot(shown.m_hWnd, std::string("DevGeneralPage-ott-") + c.name + ".png");
                if (c.nEntered > 0) {
                    CUserInput::Type(pg, GenPg::IDC_DESCRIPTION, "Lake");
                    CUserInput::Press(shown, IDOK);
                    bHeldAtOK = shown.GetSafeHwnd() != nullptr && shown.m_hWnd->isVisible();
                }
                CUserInput::Press(shown, IDCANCEL);
            },
            [&](CDevGeneralPage& general) {
                general.m_PortInfo.SetPortIndex(kGenTestOTTCom - 1);
                general.m_PortInfo.SetBaudRate(9600);
                for (int i = 0; i < c.nEntered; ++i)
                    general.m_NIDs.Add(static_cast<DWORD>(0x100 + i));
            });
        const std::vector<CString> texts = responder.MessageTexts();
        if (c.nEntered == 0) {
            EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
            EXPECT_FALSE(stationName.IsEmpty());
            EXPECT_EQ(description, stationName);
            EXPECT_GT(nParms, 0) << ::testing::PrintToString(responder.MessageTexts());
            continue;
        }
        // The logger's two channels against the three entered, at Detect and
        // again at OK.
        EXPECT_EQ(nProgrammed, 2);
        EXPECT_EQ(nParms, c.nEntered);
        const CString countText = "The number of parameters entered (3) is not the same as the number of parameters "
                                  "programmed in the LogoSens (2).";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), countText), 2) << ::testing::PrintToString(texts);
        EXPECT_TRUE(bHeldAtOK);
    }
}

// The number field of a TCP link holds the address and, after a colon, the
// port: a port that is not wholly a whole number from 1 to 65535 is refused
// in a box named after the field, the sheet stays open and the device keeps
// its link; a good one becomes the link's port.
TEST_F(DevGeneralPageTest, TcpPortMustBeAWholeNumberFrom1To65535)
{
    auto* pHop = new CCommConnection(CONN_CELL_TCP + 1);
    pHop->SetNumber("10.1.2.3");
    pHop->SetIPPort(502);
    dataSrc.GetCommOption()->SetSingleConnection(pHop);
    const auto kept = [this] {
        const CCommConnection* pKept = dataSrc.GetCommOption()->GetConnection(0);
        return std::string(pKept->GetNumber()) + ":" + std::to_string(pKept->GetIPPort());
    };
    const struct {
        const char* typed;
        INT_PTR nResult;
        const char* link;
    } cases[] = {
        {"10.9.9.9:abc", IDCANCEL, "10.1.2.3:502"},   {"10.9.9.9:", IDCANCEL, "10.1.2.3:502"},
        {"10.9.9.9:  ", IDCANCEL, "10.1.2.3:502"},    {"10.9.9.9:0", IDCANCEL, "10.1.2.3:502"},
        {"10.9.9.9:-80", IDCANCEL, "10.1.2.3:502"},   {"10.9.9.9:65536", IDCANCEL, "10.1.2.3:502"},
        {"10.9.9.9:99999", IDCANCEL, "10.1.2.3:502"}, {"10.9.9.9:1e29", IDCANCEL, "10.1.2.3:502"},
        {"10.9.9.9:80x", IDCANCEL, "10.1.2.3:502"},   {"10.9.9.9:2.5", IDCANCEL, "10.1.2.3:502"},
        {"10.9.9.9:65535", IDOK, "10.9.9.9:65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        responder.ClearMessageBoxes();
        bool bStayed = false;
        CString label;
        const INT_PTR nResult = RunGeneral(dataSrc, [&](CPropertySheet& shown, CWnd& pg) {
            CUserInput::Type(pg, GenPg::IDC_NUMBER, c.typed);
            pg.GetDlgItemText(GenPg::IDC_NUMBER_LABEL, label);
            CUserInput::Press(shown, IDOK);
            bStayed = shown.GetSafeHwnd() != nullptr && shown.m_hWnd->isVisible();
            if (c.nResult != IDOK)
                CUserInput::Press(shown, IDCANCEL);
        }, [](CDevGeneralPage& page) { page.PresetFromDataSrc(); });
        EXPECT_EQ(nResult, c.nResult);
        EXPECT_EQ(kept(), c.link);
        const auto& shown = responder.MessageBoxes();
        if (c.nResult == IDOK) {
            EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(responder.MessageTexts());
            continue;
        }
        EXPECT_TRUE(bStayed);
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(responder.MessageTexts());
        EXPECT_EQ(shown.front().caption, "IP Address");
        EXPECT_EQ(label, "IP Address");
        EXPECT_NE(std::string(shown.front().text).find("between 1 and 65535"), std::string::npos) << shown.front().text;
    }
}

} // namespace
