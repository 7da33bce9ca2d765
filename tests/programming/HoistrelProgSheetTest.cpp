// The Hoistrel winch sheet against the simulated logger of
// tests/sim/prog_sim.py with its winch (pelk_winch.py): the tabs, the
// operation page's motor commands and power outputs, the calibration
// table as the logger receives it and as files hold it, and the profiling
// record the two profiling pages share.

#include "programming/hoistrel/CHoistrelProgSheet.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "core/ui/InputDlgs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/hoistrel/HoistrelCalTable.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHoistrelCom = 79;

std::string RunHoistrelPython(const std::string& code)
{
    const std::string command = "python3 -c '" + code + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

class HoistrelProgSheetTest : public ::testing::Test {
protected:
    CCommTempHome home;

    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        GetAppProfile().m_strTimeFormat = "%m/%d/%y %H:%M:%S";
        const CCommOption direct;
        SaveDefCommOpt(CCommPortInfo(), &direct);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void StartLogger(const std::string& fields = "addr=1")
    {
        ASSERT_TRUE(StartProgSim(sim, port, kHoistrelCom, {"--device", fields}));
    }
    void StartLogger(std::vector<std::string> args) { ASSERT_TRUE(StartProgSim(sim, port, kHoistrelCom, args)); }

    static void Connect(CHoistrelProgSheet& sheet, int nAddr = 1)
    {
        CHoistrelProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kHoistrelCom - 1)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, std::to_string(nAddr).c_str());
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
    }

    template <class T>
    static T& Activate(CHoistrelProgSheet& sheet, T& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        return page;
    }

    static void Tick(CHoistrelProgSheet& sheet) { sheet.OnTimer(CHoistrelProgSheet::SheetTimerID); }

    void RunSheet(std::function<void(CHoistrelProgSheet&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& sheet = static_cast<CHoistrelProgSheet&>(window);
            action(sheet);
            if (sheet.GetSafeHwnd() != nullptr)
                CUserInput::Press(sheet, IDOK);
        });
        CHoistrelProgSheet sheet;
        sheet.DoModal();
    }

    static CString Text(CWnd& page, int nID)
    {
        CString text;
        page.GetDlgItemText(nID, text);
        return text;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }
    bool Shown(const std::string& text) const
    {
        const std::vector<std::string> texts = Messages();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The files chosen in the next file dialogs.
    void ChooseFile(const QString& path)
    {
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({AfxFromQt(path)});
            return IDOK;
        });
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

// ---------------------------------------------------------------- the sheet

TEST_F(HoistrelProgSheetTest, TabsInOrderAndUnconnectedPagesStayDisabledAndSilent)
{
    StartLogger();
    RunSheet([&](CHoistrelProgSheet& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 5);
        const char* captions[] = {"  Connection  ", "  Profiler   ", "  Advanced    ", "  Operation ",
                                  "  Calibrate  "};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(std::string(sheet.GetPage(i)->GetTabCaption().GetString()), captions[i]) << i;
        }
        CString title;
        sheet.GetWindowText(title);
        EXPECT_STREQ(title.GetString(), " Hoistrel Setup ");
        CString close;
        sheet.GetDlgItem(IDOK)->GetWindowText(close);
        EXPECT_STREQ(close.GetString(), "Close");
        EXPECT_FALSE(sheet.GetDlgItem(IDCANCEL)->IsWindowVisible());
        const std::pair<CPropertyPage*, int> controls[] = {
            {&sheet.GetProfilerPage(), CHoistrelProgProfilerPg::IDC_UPDATE},
            {&sheet.GetAdvPage(), CHoistrelProgAdvPg::IDC_START_NOW},
            {&sheet.GetMotorPage(), CHoistrelMotorBasePg::IDC_UP},
            {&sheet.GetCalPage(), CHoistrelProgCalPg::IDC_ADD}};
        for (const auto& [pPage, nID] : controls) {
            Activate(sheet, *pPage);
            EXPECT_FALSE(pPage->GetDlgItem(nID)->IsWindowEnabled()) << nID;
        }
        Tick(sheet);
    });
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(sim.CountEvents("WINCH"), 0);
    EXPECT_EQ(sim.CountEvents("PROFILER"), 0);
}

// ---------------------------------------------------------------- operation page

TEST_F(HoistrelProgSheetTest, OperationPageReadsTheLoggerAndPollsTheMotorUntilItStops)
{
    StartLogger("addr=1,winchmoves=2,batt=12.6");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgMotorPg& page = Activate(sheet, sheet.GetMotorPage());
        EXPECT_NE(Text(page, CHoistrelProgMotorPg::IDC_ID), "");
        EXPECT_NE(Text(page, CHoistrelProgMotorPg::IDC_ID), "???");
        EXPECT_STREQ(Text(page, CHoistrelProgMotorPg::IDC_BATTERY).GetString(), "12.6 V");
        EXPECT_TRUE(page.GetDlgItem(CHoistrelMotorBasePg::IDC_UP)->IsWindowEnabled());
        // The logger links the radio power (value 0 means linked): unchecked.
        EXPECT_EQ(page.m_bRadioLink, 0);

        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_UP);
        EXPECT_EQ(sim.CountEvents("WINCH up"), 0); // only on the tick
        Tick(sheet);
        EXPECT_TRUE(sim.HasEvent("WINCH up 1"));
        EXPECT_STREQ(Text(page, CHoistrelMotorBasePg::IDC_STATUS).GetString(), "2 (Up)");
        EXPECT_EQ(page.m_bMotorRunning, 1);
        Tick(sheet);
        // The third status read finds the winch stopped: polling ends.
        Tick(sheet);
        EXPECT_STREQ(Text(page, CHoistrelMotorBasePg::IDC_STATUS).GetString(), "0 (Stop)");
        EXPECT_EQ(page.m_bMotorRunning, 0);
        const int nReads = sim.CountEvents("WINCH READ 9");
        EXPECT_EQ(nReads, 3);
        Tick(sheet);
        EXPECT_EQ(sim.CountEvents("WINCH READ 9"), nReads);
        EXPECT_STREQ(Text(page, CHoistrelMotorBasePg::IDC_STEP).GetString(), "-200");

        // Refresh reads a stopped motor once.
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_REFRESH);
        Tick(sheet);
        EXPECT_EQ(sim.CountEvents("WINCH READ 9"), nReads + 1);
        EXPECT_EQ(sim.CountEvents("WINCH READ 10"), nReads + 1);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "hoistrel-sheet-operation.png");
    });
}

TEST_F(HoistrelProgSheetTest, TheAnsweringAddressIsTakenForTheWinchCommands)
{
    StartLogger("addr=7");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        // Address 0 reaches any logger; the one that answers is at 7.
        Connect(sheet, 0);
        CHoistrelProgMotorPg& page = Activate(sheet, sheet.GetMotorPage());
        EXPECT_EQ(sheet.GetConnPage().GetAddrEditValue(), 7);
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_DOWN);
        Tick(sheet);
    });
    EXPECT_TRUE(sim.HasEvent("RX 7 cmd=183 n=2 dst=7")) << ::testing::PrintToString(sim.Events());
    EXPECT_TRUE(sim.HasEvent("WINCH down 1"));
}

TEST_F(HoistrelProgSheetTest, StopWinsOverEarlierAndConcurrentClicks)
{
    StartLogger("addr=1,winchmoves=50");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgMotorPg& page = Activate(sheet, sheet.GetMotorPage());

        // Go UP then STOP within one timer period: the stop only.
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_UP);
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_STOP);
        Tick(sheet);
        EXPECT_EQ(sim.CountEvents("WINCH up"), 0);
        EXPECT_EQ(sim.CountEvents("WINCH stop 1"), 1);

        // STOP then Go DOWN: the stop goes first, the later click after it.
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_STOP);
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_DOWN);
        Tick(sheet);
        std::vector<std::string> motions = sim.EventsAfter("WINCH ");
        motions.erase(std::remove_if(motions.begin(), motions.end(),
                                     [](const std::string& m) { return m.rfind("READ", 0) == 0; }),
                      motions.end());
        EXPECT_EQ(motions, (std::vector<std::string>{"stop 1", "stop 1", "down 1"}));

        // A STOP clicked while the tick waits for the logger (the wait
        // pumps messages) survives the tick and goes out on the next one.
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_UP);
        QTimer::singleShot(0, [&page] { CUserInput::Press(page, CHoistrelMotorBasePg::IDC_STOP); });
        Tick(sheet);
        EXPECT_TRUE(sim.HasEvent("WINCH up 1"));
        const int nStops = sim.CountEvents("WINCH stop");
        EXPECT_TRUE(page.m_bStopPending);
        Tick(sheet);
        EXPECT_EQ(sim.CountEvents("WINCH stop"), nStops + 1);
        EXPECT_FALSE(page.m_bStopPending);
    });
}

TEST_F(HoistrelProgSheetTest, MotorStatusTextsAndFailedReads)
{
    struct Case {
        const char* fields;
        const char* status;
        const char* step;
        int running;
    };
    const Case cases[] = {
        {"addr=1,winchstatus=7,winchstep=40", "7 (Unknown)", "40", 1},
        {"addr=1,winchstatus=3", "3 (Ramp up)", "0", 1},
        {"addr=1,winchshort=1", "???", "???", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        port.reset();
        sim.Stop();
        StartLogger(c.fields);
        RunSheet([&](CHoistrelProgSheet& sheet) {
            Connect(sheet);
            CHoistrelProgMotorPg& page = Activate(sheet, sheet.GetMotorPage());
            CUserInput::Press(page, CHoistrelMotorBasePg::IDC_HOME);
            Tick(sheet);
            EXPECT_TRUE(sim.HasEvent("WINCH home 1"));
            EXPECT_STREQ(Text(page, CHoistrelMotorBasePg::IDC_STATUS).GetString(), c.status);
            EXPECT_STREQ(Text(page, CHoistrelMotorBasePg::IDC_STEP).GetString(), c.step);
            EXPECT_EQ(page.m_bMotorRunning, c.running);
        });
    }
}

TEST_F(HoistrelProgSheetTest, PowerOutputsAndRadioLinkAndTheirRefusals)
{
    StartLogger({"--device", "addr=1", "--fault", "nak@75/0"});
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgMotorPg& page = Activate(sheet, sheet.GetMotorPage());
        // The logger reports output 8 on: the box shows it.
        EXPECT_EQ(page.IsDlgButtonChecked(CHoistrelProgMotorPg::IDC_MOTOR_POWER), BST_CHECKED);
        CUserInput::SetCheck(page, CHoistrelProgMotorPg::IDC_MOTOR_POWER, BST_UNCHECKED);
        Tick(sheet);
        EXPECT_TRUE(sim.HasEvent("SWITCHPWR 1 080001")) << ::testing::PrintToString(sim.Events());
        EXPECT_EQ(page.IsDlgButtonChecked(CHoistrelProgMotorPg::IDC_MOTOR_POWER), BST_UNCHECKED);
        // The logger refuses output 0: the message, and the box back.
        CUserInput::SetCheck(page, CHoistrelProgMotorPg::IDC_BT_POWER, BST_CHECKED);
        Tick(sheet);
        EXPECT_TRUE(Shown("Fail to switch power."));
        EXPECT_EQ(page.IsDlgButtonChecked(CHoistrelProgMotorPg::IDC_BT_POWER), BST_UNCHECKED);
        CUserInput::SetCheck(page, CHoistrelProgMotorPg::IDC_RADIO_LINK, BST_CHECKED);
        Tick(sheet);
        EXPECT_TRUE(sim.HasEvent("LINKSW12V 0"));
    });
}

// ---------------------------------------------------------------- calibration page

TEST_F(HoistrelProgSheetTest, AddingAPositionInsertsThePresentStepAndCloseWritesTheTable)
{
    StartLogger("addr=1,winchtable=0:0/1:1200/2:2500,winchstep=1800");
    double dOfferedMin = 0;
    double dOfferedMax = 0;
    responder.AnswerMessageBox(IDYES); // write the table on Close
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgCalPg& page = Activate(sheet, sheet.GetCalPage());
        ASSERT_EQ(page.m_table.size(), 3u);
        CUserInput::Choose(page, CHoistrelProgCalPg::IDC_TABLE, 1);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_ADD);
        responder.ExpectWindow([&](CWnd& dlg) {
            auto& input = static_cast<CDoubleValInputDlg&>(dlg);
            dOfferedMin = input.m_dMin;
            dOfferedMax = input.m_dMax;
            CUserInput::Type(dlg, 1862, "1.5");
            CUserInput::Press(dlg, 977);
        });
        Tick(sheet);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "hoistrel-sheet-calibrate.png");
    });
    EXPECT_DOUBLE_EQ(dOfferedMin, 1.01);
    EXPECT_DOUBLE_EQ(dOfferedMax, 1.99);
    ASSERT_TRUE(sim.WaitEvent("WINCHTABLE", 5000));
    EXPECT_EQ(sim.EventsAfter("WINCHTABLE "),
              (std::vector<std::string>{"0.00:0,1.00:1200,1.50:1800,2.00:2500"}));
    EXPECT_TRUE(Shown("Winch calibration table has been successfully written to the Pelk."));
}

TEST_F(HoistrelProgSheetTest, AddRefusesStepsOutsideTheNeighboursAndAFullTable)
{
    struct Case {
        const char* table;
        int row;
        const char* message;
    };
    std::string full;
    for (int i = 0; i < hoistrel::MaxCalEntries; ++i)
        full += std::to_string(i) + ":" + std::to_string(100 * i) + "/";
    const Case cases[] = {
        {"0:0/1:1200/2:2500", 2, "Current motor step must be greater than 2500."},
        {"0:0/1:1200/2:3000", 0, "Current motor step must be less than 1200."},
        {full.c_str(), 0,
         "Calibration table has reach its limit of 30 positions.  Please edit a position instead of adding new one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        port.reset();
        sim.Stop();
        StartLogger(std::string("addr=1,winchstep=1800,winchtable=") + c.table);
        responder.ClearMessageBoxes();
        RunSheet([&](CHoistrelProgSheet& sheet) {
            Connect(sheet);
            CHoistrelProgCalPg& page = Activate(sheet, sheet.GetCalPage());
            const size_t nRows = page.m_table.size();
            CUserInput::Choose(page, CHoistrelProgCalPg::IDC_TABLE, c.row);
            CUserInput::Press(page, CHoistrelProgCalPg::IDC_ADD);
            Tick(sheet);
            EXPECT_EQ(page.m_table.size(), nRows);
            EXPECT_EQ(page.m_bModified, 0);
        });
        EXPECT_TRUE(Shown(c.message)) << ::testing::PrintToString(Messages());
    }
}

TEST_F(HoistrelProgSheetTest, EditAndRemoveKeepTheNeighboursOrder)
{
    StartLogger("addr=1,winchtable=0:0/1:1200/2:2500,winchstep=1800");
    double dOfferedMin = 0;
    double dOfferedMax = 0;
    // Edit: update the step; remove: yes; Close: write.
    for (int answer : {IDYES, IDYES, IDYES})
        responder.AnswerMessageBox(answer);
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgCalPg& page = Activate(sheet, sheet.GetCalPage());
        CUserInput::Choose(page, CHoistrelProgCalPg::IDC_TABLE, 1);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_EDIT);
        responder.ExpectWindow([&](CWnd& dlg) {
            auto& input = static_cast<CDoubleValInputDlg&>(dlg);
            dOfferedMin = input.m_dMin;
            dOfferedMax = input.m_dMax;
            CUserInput::Type(dlg, 1862, "1.25");
            CUserInput::Press(dlg, 977);
        });
        Tick(sheet);
        CUserInput::Choose(page, CHoistrelProgCalPg::IDC_TABLE, 0);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_REMOVE);
        Tick(sheet);
        ASSERT_EQ(page.m_table.size(), 2u);
        EXPECT_FLOAT_EQ(hoistrel::EntryPosition(page.m_table[0]), 1.25F);
        EXPECT_EQ(hoistrel::EntryStep(page.m_table[0]), 1800);
    });
    EXPECT_DOUBLE_EQ(dOfferedMin, 0.01);
    EXPECT_DOUBLE_EQ(dOfferedMax, 1.99);
    EXPECT_TRUE(Shown("Are you sure you want to remove position number 0 (0.00 meters)?"));
    ASSERT_TRUE(sim.WaitEvent("WINCHTABLE", 5000));
    EXPECT_EQ(sim.EventsAfter("WINCHTABLE "), (std::vector<std::string>{"1.25:1800,2.00:2500"}));
}

TEST_F(HoistrelProgSheetTest, ClicksThatNeedAStoppedMotorOrASelectionAreRefusedAtOnce)
{
    StartLogger("addr=1,winchtable=0:0/1:1200,winchmoves=50");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgCalPg& page = Activate(sheet, sheet.GetCalPage());
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_REMOVE);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_EDIT);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_ADD);
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_DOWN);
        Tick(sheet);
        EXPECT_TRUE(sim.HasEvent("WINCH down 1"));
        EXPECT_EQ(page.m_bMotorRunning, 1);
        CUserInput::Choose(page, CHoistrelProgCalPg::IDC_TABLE, 0);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_ADD);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_EDIT);
        EXPECT_EQ(page.m_nPendingCmd, 0);
        CUserInput::Press(page, CHoistrelMotorBasePg::IDC_STOP);
        Tick(sheet);
        EXPECT_TRUE(sim.HasEvent("WINCH stop 1"));
    });
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "Please select a position to delete.", "Please select a position to edit.",
                  "This operation will add a new position after a selected position in the table.  Please select a "
                  "position in the table first.",
                  "Motor is still running.  Please stop before adding position to the calibration table?",
                  "Motor is still running.  Please stop before editing position?"}));
}

TEST_F(HoistrelProgSheetTest, ReconnectingReadsEachPageAgainOnItsNextActivation)
{
    StartLogger("addr=1,winchtable=0:0");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        Activate(sheet, sheet.GetProfilerPage());
        Activate(sheet, sheet.GetCalPage());
        Activate(sheet, sheet.GetProfilerPage());
        Activate(sheet, sheet.GetCalPage());
        EXPECT_EQ(sim.CountEvents("PROFILER READ"), 1);
        EXPECT_EQ(sim.CountEvents("OP 147 00"), 1);
        // Disconnect, then connect again.
        Activate(sheet, sheet.GetConnPage());
        CUserInput::Press(sheet.GetConnPage(), CPelkProgConnPg::IDC_CONNECT);
        ASSERT_FALSE(sheet.GetConnPage().IsConnected());
        Connect(sheet);
        Activate(sheet, sheet.GetProfilerPage());
        Activate(sheet, sheet.GetCalPage());
        EXPECT_EQ(sim.CountEvents("PROFILER READ"), 2);
        EXPECT_EQ(sim.CountEvents("OP 147 00"), 2);
    });
}

TEST_F(HoistrelProgSheetTest, ThirtyEntriesFromAFileGoToTheLoggerAndComeBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("winch35.csv");
    {
        std::ofstream out(path.toStdString());
        out << "; a winch table with five lines too many\r\n";
        for (int i = 0; i < 35; ++i)
            out << i * 0.25 << "," << 40 * i << "\r\n";
    }
    StartLogger("addr=1,winchtable=0:0");
    ChooseFile(path);
    responder.AnswerMessageBox(IDYES);
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgCalPg& page = Activate(sheet, sheet.GetCalPage());
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_LOAD);
        ASSERT_EQ(page.m_table.size(), 30u);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        ASSERT_TRUE(sim.WaitEvent("WINCHTABLE", 5000));
        // Read back from the logger: the same 30 entries.
        const hoistrel::CalTable written = page.m_table;
        page.m_table.clear();
        ASSERT_TRUE(page.ReadTable());
        EXPECT_EQ(page.m_table, written);
        EXPECT_EQ(page.m_table.size(), 30u);
    });
    // Two packets: 29 entries, then the last.
    EXPECT_EQ(sim.CountEvents("OP 147 01031e00"), 1);
    EXPECT_EQ(sim.CountEvents("OP 147 01031e1d"), 1);
}

TEST_F(HoistrelProgSheetTest, TableFilesSavedReadBackByPythonAndBadFilesRefused)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.csv");
    const QString disorder = dir.filePath("disorder.csv");
    const QString junk = dir.filePath("junk.csv");
    {
        std::ofstream(disorder.toStdString()) << "0.00,0\n1.00,100\nabc\n0.50,200\n3.00,300\n";
        std::ofstream(junk.toStdString()) << "; nothing good\nx,y\n1.0\n";
    }
    StartLogger("addr=1,winchtable=0:0/1.25:1000/2.5:2100");
    ChooseFile(saved);
    ChooseFile(disorder);
    ChooseFile(junk);
    // The saved and two load messages, then no write on Close.
    for (int answer : {IDOK, IDOK, IDOK, IDNO})
        responder.AnswerMessageBox(answer);
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgCalPg& page = Activate(sheet, sheet.GetCalPage());
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_SAVE);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_LOAD);
        EXPECT_EQ(page.m_table.size(), 2u);
        CUserInput::Press(page, CHoistrelProgCalPg::IDC_LOAD);
        EXPECT_EQ(page.m_table.size(), 2u);
        EXPECT_EQ(page.m_bModified, 1);
    });
    const std::string lines = RunHoistrelPython(
        "import sys\n"
        "raw = open(\"" + saved.toStdString() + "\", \"rb\").read()\n"
        "assert b\"\\r\" not in raw\n"
        "rows = [l.split(\",\") for l in raw.decode().splitlines() if not l.startswith(\";\")]\n"
        "print(\" \".join(\"%s/%d\" % (float(p), int(s)) for p, s in rows))");
    EXPECT_EQ(lines, "0.0/0 1.25/1000 2.5/2100");
    EXPECT_TRUE(Shown("Out of order"));
    EXPECT_TRUE(Shown("No good entry found in file '" + junk.toStdString() + "'."));
    EXPECT_EQ(sim.CountEvents("WINCHTABLE"), 0);
}

// ---------------------------------------------------------------- profiling pages

TEST_F(HoistrelProgSheetTest, BothProfilingPagesWriteOneRecordWithTheirFields)
{
    StartLogger("addr=1");
    responder.AnswerMessageBox(IDYES);
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgProfilerPg& prof = Activate(sheet, sheet.GetProfilerPage());
        EXPECT_STREQ(Text(prof, CHoistrelProgProfilerPg::IDC_WATER_DEPTH).GetString(), "2.5");
        CUserInput::Type(prof, CHoistrelProgProfilerPg::IDC_WATER_DEPTH, "2.5");
        CUserInput::Type(prof, CHoistrelProgProfilerPg::IDC_SPACE, "0.7");
        CUserInput::Type(prof, CHoistrelProgProfilerPg::IDC_DWELL, "125");
        EXPECT_EQ(prof.m_bModified, 1);
        CHoistrelProgAdvPg& adv = Activate(sheet, sheet.GetAdvPage());
        CUserInput::Type(adv, CHoistrelProgAdvPg::IDC_SAMPLES, "9");
        EXPECT_EQ(adv.m_bModified, 1);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "hoistrel-sheet-advanced.png");
        Activate(sheet, prof);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "hoistrel-sheet-profiler.png");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_STREQ(Text(prof, CHoistrelProgProfilerPg::IDC_SPACE).GetString(), "0.7");
        EXPECT_STREQ(Text(prof, CHoistrelProgProfilerPg::IDC_DWELL).GetString(), "120");
        EXPECT_EQ(adv.m_bModified, 0);
    });
    // One write, carrying both pages' changes.
    const std::vector<std::string> writes = sim.EventsAfter("PROFILER WRITE ");
    ASSERT_EQ(writes.size(), 1u) << ::testing::PrintToString(Messages());
    const std::string fields = RunHoistrelPython(
        "import struct\n"
        "r = struct.unpack(\"<BBBHBBBBBHBBBBBBHB3x\", bytes.fromhex(\"" + writes[0] + "\"))\n"
        "print(\" \".join(str(v) for v in r))");
    // Kesta port, address, motor, interval, offset, dwell, max time,
    // samples, gap, depth, space, home, state, position, retry, failure,
    // error, positions + 1.
    EXPECT_EQ(fields, "2 3 1 60 5 12 12 9 3 25 7 10 7 3 33 0 0 6");
    const std::vector<std::string> texts = Messages();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         std::string("Do you want to write the profiler winch configuration to the Pelk?")),
              1);
}

TEST_F(HoistrelProgSheetTest, ValuesPastTheirFieldAreRefusedNotWrapped)
{
    struct Case {
        bool advanced;
        int nID;
        const char* value;
    };
    const Case cases[] = {
        {true, CHoistrelProgAdvPg::IDC_SAMPLES, "256"},
        {true, CHoistrelProgAdvPg::IDC_MAX_TIME, "2560"},
        {true, CHoistrelProgAdvPg::IDC_KESTA_PORT, "-1"},
        {false, CHoistrelProgProfilerPg::IDC_HOME_DEPTH, "25.6"},
    };
    StartLogger("addr=1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(IDYES);
        RunSheet([&](CHoistrelProgSheet& sheet) {
            Connect(sheet);
            Activate(sheet, sheet.GetProfilerPage());
            CHoistrelProfilingPg& page = c.advanced ? static_cast<CHoistrelProfilingPg&>(sheet.GetAdvPage())
                                                    : sheet.GetProfilerPage();
            Activate(sheet, page);
            const CString original = Text(page, c.nID);
            CUserInput::Type(page, c.nID, c.value);
            CUserInput::Press(page, CHoistrelProgProfilerPg::IDC_UPDATE);
            Tick(sheet);
            EXPECT_EQ(page.m_bModified, 1);
            // The value as it was: Close has nothing to write.
            CUserInput::Type(page, c.nID, original);
        });
        EXPECT_TRUE(Shown("Fail to write the profiler winch configuration to the Pelk."))
            << ::testing::PrintToString(Messages());
    }
    EXPECT_EQ(sim.CountEvents("PROFILER WRITE"), 0);
}

TEST_F(HoistrelProgSheetTest, StatusRefreshShowsTheRunAndTheTimer)
{
    StartLogger("addr=1");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgProfilerPg& prof = Activate(sheet, sheet.GetProfilerPage());
        CUserInput::Press(prof, CHoistrelProgProfilerPg::IDC_REFRESH_STATUS);
        Tick(sheet);
        EXPECT_STREQ(prof.m_strState.GetString(), "7 (End)");
        EXPECT_STREQ(prof.m_strRetry.GetString(), "2");
        EXPECT_STREQ(prof.m_strRetryState.GetString(), "2 (Wait Bluetooth pairing)");
        EXPECT_STREQ(prof.m_strPosition.GetString(), "3 of 5");
        EXPECT_STREQ(prof.m_strStatus.GetString(), "0 (None)");
        EXPECT_STREQ(Text(prof, CHoistrelProgProfilerPg::IDC_TIMER).GetString(), "01:02:05");
    });
}

TEST_F(HoistrelProgSheetTest, RunControlsReportTheLoggersAnswers)
{
    StartLogger("addr=1,profstart=5");
    // Start: yes, then the refusal; cancel: yes.
    for (int answer : {IDYES, IDOK, IDYES})
        responder.AnswerMessageBox(answer);
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgAdvPg& adv = Activate(sheet, sheet.GetAdvPage());
        CUserInput::Press(adv, CHoistrelProgAdvPg::IDC_START_NOW);
        Tick(sheet);
        CUserInput::Press(adv, CHoistrelProgAdvPg::IDC_CANCEL_RUN);
        Tick(sheet);
        CUserInput::Type(adv, CHoistrelProgAdvPg::IDC_GOTO_DEPTH, "2.5");
        CUserInput::Press(adv, CHoistrelProgAdvPg::IDC_GOTO);
        Tick(sheet);
        CUserInput::Press(adv, CHoistrelProgAdvPg::IDC_HOME);
        Tick(sheet);
    });
    EXPECT_TRUE(sim.HasEvent("PROFILER START"));
    EXPECT_TRUE(sim.HasEvent("PROFILER CANCEL"));
    EXPECT_TRUE(sim.HasEvent("WINCH goto 1 2.50"));
    EXPECT_TRUE(sim.HasEvent("WINCH home 1"));
    const std::vector<std::string> texts = Messages();
    const bool bStartRefused = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("Fail to start a profiling run. ERROR: ", 0) == 0;
    });
    EXPECT_TRUE(bStartRefused) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Shown("Successfully cancelled current profiling run."));
}

TEST_F(HoistrelProgSheetTest, ShortProfilerRecordsLeaveThePageAsItWas)
{
    StartLogger("addr=1,profshort=20");
    RunSheet([&](CHoistrelProgSheet& sheet) {
        Connect(sheet);
        CHoistrelProgProfilerPg& prof = Activate(sheet, sheet.GetProfilerPage());
        EXPECT_STREQ(Text(prof, CHoistrelProgProfilerPg::IDC_INTERVAL).GetString(), "0");
        CUserInput::Press(prof, CHoistrelProgProfilerPg::IDC_REFRESH_STATUS);
        Tick(sheet);
        EXPECT_STREQ(prof.m_strState.GetString(), "");
        EXPECT_FALSE(sheet.m_bProfilerRecordRead);
    });
    EXPECT_GE(sim.CountEvents("PROFILER READ"), 2);
    EXPECT_EQ(sim.CountEvents("PROFILER WRITE"), 0);
}

// ---------------------------------------------------------------- record conversions

TEST(HoistrelProfilerRecordTest, ConversionsRoundToTheFieldAndRefuseWhatDoesNotFit)
{
    struct Case {
        float fMetres;
        int nMax;
        int expected; // -1: refused
    };
    const Case metres[] = {{2.5F, 255, 25}, {0.7F, 255, 7}, {0.3F, 255, 3}, {13.0F, 0xFFFF, 130},
                           {25.5F, 255, 255}, {25.6F, 255, -1}, {-0.1F, 255, -1}};
    for (const Case& c : metres) {
        const hoistrel::FieldValue v = hoistrel::TenthsOfMetre(c.fMetres, c.nMax, "x");
        EXPECT_EQ(v.ok() ? v.value : -1, c.expected) << c.fMetres;
    }
    const std::pair<int, int> seconds[] = {{125, 12}, {2550, 255}, {2559, 255}, {2560, -1}, {-5, -1}};
    for (const auto& [nSeconds, expected] : seconds) {
        const hoistrel::FieldValue v = hoistrel::TensOfSeconds(nSeconds, 255, "x");
        EXPECT_EQ(v.ok() ? v.value : -1, expected) << nSeconds;
    }
    const std::pair<int, const char*> timers[] = {{59, "59"}, {60, "00:01:00"}, {3725, "01:02:05"}, {-3, "-3"}};
    for (const auto& [nTimer, text] : timers)
        EXPECT_STREQ(hoistrel::TimerText(nTimer).GetString(), text);
    EXPECT_STREQ(hoistrel::StateName(13).GetString(), "Wait dwell start");
    EXPECT_STREQ(hoistrel::StateName(14).GetString(), "Unknown");
    EXPECT_STREQ(hoistrel::StepFailureName(9).GetString(), "Chk stop fail at wait ret home on error");
    EXPECT_STREQ(hoistrel::StepFailureName(10).GetString(), "Unknown");
}

} // namespace
