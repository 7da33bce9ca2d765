// The laboratory Modbus servers in the running program: each kind's command
// under Advanced > Sensor Interface creates its document (the 12-byte
// marker, read back with Python's struct, and the kind's configuration
// file) and its view; the main frame's timer tries one automatic start;
// two kinds serve side by side on their own pseudo-terminals and each
// answers a libmodbus master while the other runs; the view's Edit, Run and
// Stop, range checks, register picker, Save and Load work as a user drives
// them; a scheduled restart stops a running server and the timer starts it
// again; File > Open reopens a saved file and refuses files that are not
// the kind's.

#include "LabServerFixture.h"

#include "modbusserver/ui/CDorevorCfgParmDlg.h"
#include "modbusserver/ui/CServerDoc.h"
#include "modbusserver/ui/CServerView.h"

#include "datasrc/CInterrogateSch.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CListCtrl.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr int kLabToolMs = 60000;
constexpr UINT kLabFileOpen = 57601;

std::string LabFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteLabFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The marker as Python's struct reads it: "magic1 magic2 version", in hex
// for the words; or the reason it could not be read.
std::string MarkerByStruct(const fs::path& path)
{
    const CommandResult result = RunCommand(
        {"python3", "-c",
         "import struct,sys\n"
         "b=open(sys.argv[1],'rb').read()\n"
         "assert len(b)==12, len(b)\n"
         "m1,m2,v=struct.unpack('<IIi',b)\n"
         "print('%08X %08X %d' % (m1,m2,v))",
         path.string()},
        kLabToolMs);
    return result.Succeeded() ? result.m_output : result.Describe();
}

std::vector<std::string> LabLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LabServerAppTest : public LabServerTest<QuorixAppTest> {
protected:
    void SetUp() override
    {
        LabServerTest::SetUp();
        for (int nCom = 1; nCom <= 2; ++nCom)
            ASSERT_NO_FATAL_FAILURE(PlugIn(nCom));
        ASSERT_TRUE(Start({"/nodoc"}));
        app->m_pMainWnd->m_hWnd->resize(1100, 760);
        // Slave frame timing wide enough for a loaded machine.
        CAppProfile& profile = GetAppProfile();
        profile.m_nModbusServer15CharTimeoutMultiplier = 10;
        profile.m_nModbusServer35CharTimeoutMultiplier = 10;
        SetResultFolders("");
    }

    // The folder each kind's new server starts with.
    static void SetResultFolders(const CString& folder)
    {
        CAppProfile& profile = GetAppProfile();
        for (CString CAppProfile::*pFolder :
             {&CAppProfile::m_strDefaultDOREVORReportFolder, &CAppProfile::m_strDefaultBivioXMLFolder,
              &CAppProfile::m_strDefaultTFisherXMLFolder, &CAppProfile::m_strDefaultAgilentXMLFolder,
              &CAppProfile::m_strDefaultThermoTracefinderXMLFolder, &CAppProfile::m_strDefaultChromeleonXMLFolder})
            profile.*pFolder = folder;
    }

    // The server's settings unlocked, changed by typing, locked again.
    static void EditSettings(CServerView& view, const std::function<void()>& change)
    {
        CUserInput::SetCheck(view, CServerView::IDC_EDIT_BOX, BST_CHECKED);
        change();
        CUserInput::SetCheck(view, CServerView::IDC_EDIT_BOX, BST_UNCHECKED);
    }

    static void ChoosePort(CServerView& view, int nPortIndex)
    {
        auto* pCombo = static_cast<CComboBox*>(view.GetDlgItem(CServerView::IDC_COM_PORT));
        for (int i = 0; i < pCombo->GetCount(); ++i)
            if (static_cast<int>(pCombo->GetItemData(i)) == nPortIndex)
                CUserInput::Choose(view, CServerView::IDC_COM_PORT, i);
    }

    static std::string ControlText(CWnd& window, int nID)
    {
        CString text;
        window.GetDlgItemText(nID, text);
        return text.GetString();
    }

    static std::vector<std::string> RunMaster(const std::string& device, int nSlave, std::vector<std::string> ops)
    {
        std::vector<std::string> argv{QUORIX_MODBUS_MASTER, device, "9600", std::to_string(nSlave)};
        argv.insert(argv.end(), ops.begin(), ops.end());
        const CommandResult result = RunCommand(argv, kLabToolMs);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
        return LabLines(result.m_output);
    }

    // pymodbus's master (tests/sim/lab_modbus_master.py).
    static std::vector<std::string> RunPymodbus(const std::string& device, int nSlave, std::vector<std::string> ops)
    {
        std::vector<std::string> argv{testpython::FindPython().value_or("python3"),
                                      std::string(QUORIX_SOURCE_DIR) + "/tests/sim/lab_modbus_master.py", "pymodbus",
                                      device, "9600", std::to_string(nSlave)};
        argv.insert(argv.end(), ops.begin(), ops.end());
        const CommandResult result = RunCommand(argv, kLabToolMs);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
        return LabLines(result.m_output);
    }

    void CloseDoc(int nKind)
    {
        CServerDoc* pDoc = OpenDoc(nKind);
        ASSERT_NE(pDoc, nullptr);
        // As the user closes it: the frame's close box.
        CUserInput::CloseWindow(*pDoc->GetServerView()->GetParentFrame());
        EXPECT_TRUE(WaitFor([&] { return OpenDoc(nKind) == nullptr; }));
    }

};

TEST_F(LabServerAppTest, EachKindsCommandWritesItsDocumentAndTheTimerTriesOneAutomaticStart)
{
    // The Agilent kind writes the Bivio word and the Chromeleon kind the
    // Tracefinder word: each pair's files are alike.
    const char* const expectedWords[kServerKindCount] = {"48535231", "71414231", "54465231",
                                                          "71414231", "54544633", "54544633"};
    const char* const configFiles[kServerKindCount] = {
        "_default_dorevor_cfg.xml", "_default_bivio_cfg.xml", "_default_tfisher_cfg.xml",
        "_default_agilent_cfg.xml", "_default_thermotracefinder_cfg.xml", "_default_chromeleon_cfg.xml"};
    for (int nKind = 0; nKind < kServerKindCount; ++nKind) {
        const CServerKindInfo& info = ServerKind(nKind);
        SCOPED_TRACE(info.title);
        responder.ClearMessageBoxes();
        CServerView* pView = OpenFromMenu(nKind);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(MarkerByStruct(UsersFolder() / info.defaultFile),
                  std::string("4B6F7276 ") + expectedWords[nKind] + " 1\n");
        EXPECT_TRUE(fs::exists(UsersFolder() / configFiles[nKind]));
        EXPECT_EQ(OpenDoc(nKind)->GetTitle(), info.title);
        EXPECT_GT(pView->GetRegisterList().GetItemCount(), 0) << "the kind's default registers";
        // The folder is empty: one message on the first tick, then no
        // more attempts while the document stays open.
        ASSERT_TRUE(WaitFor([&] { return ShowsMessage(info.emptyFolderText); })) << ::testing::PrintToString(Messages());
        ASSERT_TRUE(WaitFor([&] { return OpenDoc(nKind)->GetAutoStartDelay() < 0; }));
        EXPECT_FALSE(OpenDoc(nKind)->GetServer().IsRunning());
        quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd,
                                    QString("lab-server-view-%1.png").arg(nKind));
        CloseDoc(nKind);
        // Its command again opens the saved file.
        ASSERT_NE(OpenFromMenu(nKind), nullptr);
        EXPECT_EQ(OpenDoc(nKind)->GetPathName(), CString((UsersFolder() / info.defaultFile).c_str()));
        CloseDoc(nKind);
    }
}

// Tracefinder starts by itself on the first COM port; Chromeleon is set to
// the second port by hand and run. Both then answer their own master, and
// stopping one leaves the other serving.
TEST_F(LabServerAppTest, TwoKindsServeSideBySideAndEachAnswersALibmodbusMaster)
{
    SetResultFolders(resultFolder.c_str());
    CServerView* pTrace = OpenFromMenu(kServerTracefinder);
    ASSERT_NE(pTrace, nullptr);
    CServerDoc* pTraceDoc = OpenDoc(kServerTracefinder);
    ASSERT_TRUE(WaitFor([&] { return pTraceDoc->GetServer().IsRunning() == 1; }))
        << ::testing::PrintToString(Messages()) << DiagText();
    EXPECT_EQ(ControlText(*pTrace, CServerView::IDC_RUN), "Stop");
    EXPECT_FALSE(pTrace->GetDlgItem(CServerView::IDC_EDIT_BOX)->IsWindowEnabled());

    // The automatic start took the first COM port found; the other pair is
    // Chromeleon's.
    const int nTracePort = pTraceDoc->GetServer().GetPortInfo().GetPortIndex();
    ASSERT_TRUE(nTracePort == 0 || nTracePort == 1) << nTracePort;
    const int nChromeleonPort = 1 - nTracePort;
    SetResultFolders("");
    CServerView* pChromeleon = OpenFromMenu(kServerChromeleon);
    ASSERT_NE(pChromeleon, nullptr);
    CServerDoc* pChromeleonDoc = OpenDoc(kServerChromeleon);
    ASSERT_TRUE(WaitFor([&] { return pChromeleonDoc->GetAutoStartDelay() < 0; }));
    EditSettings(*pChromeleon, [&] {
        ChoosePort(*pChromeleon, nChromeleonPort);
        CUserInput::Type(*pChromeleon, CServerView::IDC_FOLDER, resultFolder.c_str());
        CUserInput::Type(*pChromeleon, CServerView::IDC_SLAVE_ADDR, "7");
    });
    CUserInput::Press(*pChromeleon, CServerView::IDC_RUN);
    ASSERT_EQ(pChromeleonDoc->GetServer().IsRunning(), 1) << ::testing::PrintToString(Messages());
    EXPECT_EQ(pChromeleonDoc->GetServer().GetPortInfo().GetPortIndex(), nChromeleonPort);

    // The countdown of each status line goes on while the masters read.
    ASSERT_TRUE(WaitFor([&] {
        const std::string text = ControlText(*pTrace, CServerView::IDC_STATUS);
        return text.find(':') != std::string::npos && text != "Static";
    }));
    const std::vector<std::string> trace = RunMaster(lines[nTracePort].FarEnd(), 1, {"read:0:2", "read:3000:2"});
    const std::vector<std::string> chromeleon = RunMaster(lines[nChromeleonPort].FarEnd(), 7, {"read:0:2", "read:3000:2"});
    ASSERT_EQ(trace.size(), 2u);
    ASSERT_EQ(chromeleon.size(), 2u);
    for (const std::string& line : trace)
        EXPECT_EQ(line.rfind("OK ", 0), 0u) << line;
    for (const std::string& line : chromeleon)
        EXPECT_EQ(line.rfind("OK ", 0), 0u) << line;
    // Both masters see the same table.
    EXPECT_EQ(RunPymodbus(lines[nChromeleonPort].FarEnd(), 7, {"read:0:2"}), std::vector<std::string>{chromeleon[0]});
    // The Tracefinder slave is address 1 only.
    EXPECT_EQ(RunMaster(lines[nTracePort].FarEnd(), 7, {"--timeout", "300", "read:0:1"}), std::vector<std::string>{"NOREPLY"});
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "lab-two-servers-running.png");

    // Closing a running server is refused.
    EXPECT_FALSE(pChromeleonDoc->SaveModified());
    EXPECT_TRUE(ShowsMessage("Please stop the Chromeleon Modbus server before closing."));

    CUserInput::Press(*pChromeleon, CServerView::IDC_RUN);
    EXPECT_EQ(pChromeleonDoc->GetServer().IsRunning(), 0);
    EXPECT_EQ(ControlText(*pChromeleon, CServerView::IDC_RUN), "Run");
    EXPECT_EQ(RunMaster(lines[nChromeleonPort].FarEnd(), 7, {"--timeout", "300", "read:0:1"}), std::vector<std::string>{"NOREPLY"});
    EXPECT_EQ(RunMaster(lines[nTracePort].FarEnd(), 1, {"read:0:1"}).at(0).rfind("OK ", 0), 0u);
    EXPECT_NE(DiagText().find("Stop Modbus engine."), std::string::npos);
}

// A due restart schedule stops the running server; ten ticks later the
// timer starts it again. A server the user stopped stays stopped.
TEST_F(LabServerAppTest, ScheduledRestartStopsTheServerAndTheTimerStartsItAgain)
{
    SetResultFolders(resultFolder.c_str());
    CServerView* pView = OpenFromMenu(kServerBivio);
    ASSERT_NE(pView, nullptr);
    CServerDoc* pDoc = OpenDoc(kServerBivio);
    ASSERT_TRUE(WaitFor([&] { return pDoc->GetServer().IsRunning() == 1; })) << ::testing::PrintToString(Messages());

    // The new server took the first COM port found, one of the two pairs.
    const int nPort = pDoc->GetServer().GetPortInfo().GetPortIndex();
    ASSERT_TRUE(nPort == 0 || nPort == 1) << nPort;
    const std::string device = lines[nPort].FarEnd();
    EXPECT_EQ(RunMaster(device, 1, {"read:0:1"}).at(0).rfind("OK ", 0), 0u) << "before the restart";
    CInterrogateSch restart;
    restart.SetInterval(3600, 0);
    restart.GetNextSch().Set(TRUE, CTime::GetCurrentTime() - CTimeSpan(5));
    RunServerDocsStep(*Template(kServerBivio), restart);
    EXPECT_EQ(pDoc->GetServer().IsRunning(), 0);
    EXPECT_EQ(pDoc->GetAutoStartDelay(), CServerDoc::kRestartAutoStartDelay);
    EXPECT_EQ(ControlText(*pView, CServerView::IDC_RUN), "Run");
    EXPECT_GT(restart.GetNextTime(), CTime::GetCurrentTime()) << "the schedule moves on";
    ASSERT_TRUE(WaitFor([&] { return pDoc->GetServer().IsRunning() == 1; }));
    EXPECT_EQ(RunMaster(device, 1, {"read:0:1"}).at(0).rfind("OK ", 0), 0u) << DiagText();

    CUserInput::Press(*pView, CServerView::IDC_RUN);
    restart.GetNextSch().Set(TRUE, CTime::GetCurrentTime() - CTimeSpan(5));
    RunServerDocsStep(*Template(kServerBivio), restart);
    EXPECT_LT(pDoc->GetAutoStartDelay(), 0) << "nothing to restart";
}

TEST_F(LabServerAppTest, EditRunStopRangesPickerSaveAndLoadAsAUserDrivesThem)
{
    CServerView* pView = OpenFromMenu(kServerDorevor);
    ASSERT_NE(pView, nullptr);
    CServerDoc* pDoc = OpenDoc(kServerDorevor);
    CModbusServer& server = pDoc->GetServer();
    ASSERT_TRUE(WaitFor([&] { return pDoc->GetAutoStartDelay() < 0; }));

    // Locked, then editing.
    EXPECT_FALSE(pView->GetDlgItem(CServerView::IDC_FOLDER)->IsWindowEnabled());
    EXPECT_TRUE(pView->GetDlgItem(CServerView::IDC_RUN)->IsWindowEnabled());
    CUserInput::SetCheck(*pView, CServerView::IDC_EDIT_BOX, BST_CHECKED);
    EXPECT_TRUE(pView->GetDlgItem(CServerView::IDC_FOLDER)->IsWindowEnabled());
    EXPECT_TRUE(pView->GetDlgItem(CServerView::IDC_FTP_PASSWORD)->IsWindowEnabled());
    EXPECT_FALSE(pView->GetDlgItem(CServerView::IDC_RUN)->IsWindowEnabled());

    // Values out of range bring the range message and leave the server's
    // settings as they were.
    CUserInput::Type(*pView, CServerView::IDC_BASE_REG, "100");
    CUserInput::Type(*pView, CServerView::IDC_SLAVE_ADDR, "9");
    struct RangeCase {
        int nID;
        const char* text;
        const char* restore;
        const char* message;
    };
    const RangeCase ranges[] = {
        {CServerView::IDC_INTERVAL, "0", "60", "Please enter an integer between 1 and 1440."},
        {CServerView::IDC_INTERVAL, "1441", "60", "Please enter an integer between 1 and 1440."},
        {CServerView::IDC_SLAVE_ADDR, "248", "9", "Please enter an integer between 1 and 247."},
        {CServerView::IDC_SLAVE_ADDR, "0", "9", "Please enter an integer between 1 and 247."},
        {CServerView::IDC_BASE_REG, "65536", "100", "Please enter an integer between 0 and 65535."},
    };
    for (const RangeCase& c : ranges) {
        SCOPED_TRACE(c.text);
        responder.ClearMessageBoxes();
        CUserInput::Type(*pView, c.nID, c.text);
        EXPECT_TRUE(ShowsMessage(c.message)) << ::testing::PrintToString(Messages());
        EXPECT_EQ(server.GetSlaveAddr(), 9);
        EXPECT_EQ(server.GetBaseReg(), 100);
        CUserInput::Type(*pView, c.nID, c.restore);
    }
    // The rows follow the base register at once.
    EXPECT_EQ(pView->GetRegisterList().GetItemText(0, 0), "100");
    EXPECT_EQ(pView->GetRegisterList().GetItemText(1, 0), "101");

    // The offset may equal the interval, not pass it.
    CUserInput::Type(*pView, CServerView::IDC_INTERVAL, "60");
    for (const char* offset : {"61", "-1"}) {
        responder.ClearMessageBoxes();
        CUserInput::Type(*pView, CServerView::IDC_OFFSET, offset);
        CUserInput::SetCheck(*pView, CServerView::IDC_EDIT_BOX, BST_UNCHECKED);
        EXPECT_TRUE(ShowsMessage(CServerView::kOffsetText)) << offset;
        EXPECT_TRUE(pView->GetDlgItem(CServerView::IDC_FOLDER)->IsWindowEnabled()) << "still editing";
        CUserInput::SetCheck(*pView, CServerView::IDC_EDIT_BOX, BST_CHECKED);
    }
    CUserInput::Type(*pView, CServerView::IDC_OFFSET, "60");
    CUserInput::Type(*pView, CServerView::IDC_FOLDER, resultFolder.c_str());
    CUserInput::Type(*pView, CServerView::IDC_PREFIX, "Run");

    // The register picker: OK with no register is refused; a group added
    // with its second unit and moved up is served first.
    CDorevorCfgParmDlg* pShownPicker = nullptr;
    DWORD dwAdded = 0;
    responder.ExpectWindow([&](CWnd& window) {
        auto& picker = dynamic_cast<CDorevorCfgParmDlg&>(window);
        pShownPicker = &picker;
        quorix_test::SaveScreenshot(picker.m_hWnd, "lab-register-picker.png");
        while (picker.GetSelectedList().GetCount() > 0) {
            CUserInput::Choose(picker, CDorevorCfgParmDlg::IDC_SELECTED, 0);
            CUserInput::Press(picker, CDorevorCfgParmDlg::IDC_REMOVE);
        }
        CUserInput::Press(picker, CDorevorCfgParmDlg::IDC_OK);
        EXPECT_TRUE(ShowsMessage(CDorevorCfgParmDlg::kEmptyListText));
        ASSERT_GT(picker.GetAvailableList().GetCount(), 1);
        CUserInput::Choose(picker, CDorevorCfgParmDlg::IDC_AVAILABLE, 0);
        CUserInput::Press(picker, CDorevorCfgParmDlg::IDC_ADD);
        CUserInput::Choose(picker, CDorevorCfgParmDlg::IDC_AVAILABLE, 0);
        const int nUnits = GetParmDB().GetGroupItemCount(
            static_cast<int>(picker.GetAvailableList().GetItemData(0)));
        if (nUnits > 1)
            CUserInput::SetCheck(picker, CDorevorCfgParmDlg::kUnitButtons[1], BST_CHECKED);
        CUserInput::Press(picker, CDorevorCfgParmDlg::IDC_ADD);
        dwAdded = picker.GetSelectedNIDs().GetAt(1);
        EXPECT_EQ(dwAdded & 0xFFFF, nUnits > 1 ? 1u : 0u);
        CUserInput::Type(picker, CDorevorCfgParmDlg::IDC_CUST_NAME, "Second");
        CUserInput::Press(picker, CDorevorCfgParmDlg::IDC_MOVE_UP);
        CUserInput::Type(picker, CDorevorCfgParmDlg::IDC_CUST_UNIT, "ppb");
        CUserInput::Press(picker, CDorevorCfgParmDlg::IDC_OK);
    });
    CUserInput::Press(*pView, CServerView::IDC_EDIT_PARM);
    ASSERT_NE(pShownPicker, nullptr);
    ASSERT_EQ(server.GetRegArray().GetSize(), 2);
    EXPECT_EQ(server.GetRegArray().GetAt(0)->m_dwParmNID, dwAdded);
    EXPECT_EQ(server.GetRegArray().GetAt(0)->m_wPos, 0);
    EXPECT_EQ(server.GetRegArray().GetAt(1)->m_wPos, 1);
    EXPECT_EQ(pView->GetRegisterList().GetItemText(0, 1), "Second (ppb)");
    EXPECT_EQ(pView->GetRegisterList().GetItemText(0, 0), "100");
    CUserInput::SetCheck(*pView, CServerView::IDC_EDIT_BOX, BST_UNCHECKED);

    // Save passes xmllint and loads back; a file with a bad attribute is
    // refused and changes nothing.
    const fs::path saved = home.Path() / "dorevor-config.xml";
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(saved.c_str())});
        return IDOK;
    });
    CUserInput::Press(*pView, CServerView::IDC_SAVE);
    EXPECT_TRUE(ShowsMessage("Successfully saved Dorevor configuration."));
    const CommandResult lint = RunCommand({"xmllint", "--noout", saved.string()}, kLabToolMs);
    EXPECT_TRUE(lint.Succeeded()) << lint.Describe();

    std::string bad = LabFileBytes(saved);
    // The port's attributes come after the slave address: a loader that
    // stopped there would have changed the address already.
    const size_t baudAt = bad.find("Baud=\"");
    ASSERT_NE(baudAt, std::string::npos) << bad;
    bad.insert(baudAt + 6, "x");
    const fs::path badPath = home.Path() / "bad-config.xml";
    WriteLabFile(badPath, bad);
    server.SetSlaveAddr(11);
    responder.ClearMessageBoxes();
    CUserInput::SetCheck(*pView, CServerView::IDC_EDIT_BOX, BST_CHECKED);
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(badPath.c_str())});
        return IDOK;
    });
    CUserInput::Press(*pView, CServerView::IDC_LOAD);
    EXPECT_TRUE(ShowsMessage("Fail loading Dorevor configuration file.")) << ::testing::PrintToString(Messages());
    EXPECT_EQ(server.GetSlaveAddr(), 11);
    EXPECT_EQ(server.GetRegArray().GetSize(), 2);

    responder.ClearMessageBoxes();
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(saved.c_str())});
        return IDOK;
    });
    CUserInput::Press(*pView, CServerView::IDC_LOAD);
    EXPECT_TRUE(Messages().empty()) << "Dorevor says nothing after a good load";
    EXPECT_EQ(server.GetSlaveAddr(), 9);
    EXPECT_EQ(ControlText(*pView, CServerView::IDC_SLAVE_ADDR), "9");
    EXPECT_EQ(server.GetRegArray().GetAt(0)->m_strCustName, "Second");
    CUserInput::SetCheck(*pView, CServerView::IDC_EDIT_BOX, BST_UNCHECKED);

    // Run and Stop by hand, on the first COM port found.
    const int nPort = server.GetPortInfo().GetPortIndex();
    ASSERT_TRUE(nPort == 0 || nPort == 1) << nPort;
    CUserInput::Press(*pView, CServerView::IDC_RUN);
    EXPECT_EQ(server.IsRunning(), 1) << ::testing::PrintToString(Messages());
    EXPECT_EQ(RunMaster(lines[nPort].FarEnd(), 9, {"read:100:2"}).at(0).rfind("OK ", 0), 0u);
    CUserInput::Press(*pView, CServerView::IDC_RUN);
    EXPECT_EQ(server.IsRunning(), 0);
    // The Dorevor document reports its state.
    app->GetMainFrame()->SendMessage(WM_COMMAND, CDorevorDoc::ID_SHOW_SERVER_STATUS, 0);
    EXPECT_NE(DiagText().find("Server Running: NO"), std::string::npos) << DiagText();
}

// A port that does not open: the engine says so, the server stays stopped
// and the view offers Run again.
TEST_F(LabServerAppTest, APortThatDoesNotOpenLeavesTheServerStopped)
{
    CScopedComPort missing(9, "/dev/null/no-such-tty");
    CServerView* pView = OpenFromMenu(kServerAgilent);
    ASSERT_NE(pView, nullptr);
    CServerDoc* pDoc = OpenDoc(kServerAgilent);
    ASSERT_TRUE(WaitFor([&] { return pDoc->GetAutoStartDelay() < 0; }));
    EditSettings(*pView, [&] {
        auto* pCombo = static_cast<CComboBox*>(pView->GetDlgItem(CServerView::IDC_COM_PORT));
        const int nItem = pCombo->AddString("COM9");
        pCombo->SetItemData(nItem, 8);
        CUserInput::Choose(*pView, CServerView::IDC_COM_PORT, nItem);
        CUserInput::Type(*pView, CServerView::IDC_FOLDER, resultFolder.c_str());
    });
    ASSERT_EQ(pDoc->GetServer().GetPortInfo().GetPortIndex(), 8);
    responder.ClearMessageBoxes();
    CUserInput::Press(*pView, CServerView::IDC_RUN);
    EXPECT_TRUE(ShowsMessage("Fail to open COM9.")) << ::testing::PrintToString(Messages());
    EXPECT_EQ(pDoc->GetServer().IsRunning(), 0);
    EXPECT_EQ(ControlText(*pView, CServerView::IDC_RUN), "Run");
    EXPECT_TRUE(pView->GetDlgItem(CServerView::IDC_EDIT_BOX)->IsWindowEnabled());
    EXPECT_NE(DiagText().find("Stop Modbus engine."), std::string::npos);
}

// How the Last Reading column and the status line show each value state,
// in the three kinds of display: the plain one, the status one and
// Dorevor's.
TEST_F(LabServerAppTest, ReadingsShowEachValueStateAsTheKindDoes)
{
    struct ReadingCase {
        DWORD dwStatus;
        double value;
        const char* plain;      // Bivio
        const char* status;     // Chromeleon
        const char* dorevor;
        bool bError;            // turns the status line red (status kinds)
        bool bDorevorError;
    };
    const ReadingCase cases[] = {
        {CTimeStampData::kNotValid, 1.0, "Not present", "Not present", "Not present", false, false},
        {CTimeStampData::kDeleted, 1.0, "Not present", "Not present", "Not present", false, false},
        {CTimeStampData::kNoData, 1.0, "No file", "No file", "No file", true, true},
        {CTimeStampData::kDisabled, 2.5, nullptr, "2.500", "Not RUN file", false, true},
        {0, 12.25, nullptr, "12.250", "12.250", false, false},
    };
    const int kinds[] = {kServerBivio, kServerChromeleon, kServerDorevor};
    for (int nKind : kinds) {
        CServerView* pView = OpenFromMenu(nKind);
        ASSERT_NE(pView, nullptr);
        CModbusServer& server = OpenDoc(nKind)->GetServer();
        CModbusReg& reg = *server.GetRegArray().GetAt(0);
        const int nPrecision = GetParmDB().GetPrecision(reg.m_dwParmNID);
        for (const ReadingCase& c : cases) {
            SCOPED_TRACE(std::string(ServerKind(nKind).title) + " status " + std::to_string(c.dwStatus));
            reg.m_Value = CTimeStampData(c.dwStatus, CTime::GetCurrentTime(), c.value);
            pView->RefreshReadings();
            const char* expected = nKind == kServerBivio ? c.plain : nKind == kServerChromeleon ? c.status : c.dorevor;
            CString number;
            number.Format("%1.*f", nPrecision, c.value);
            EXPECT_EQ(pView->GetRegisterList().GetItemText(0, 2), expected != nullptr ? CString(expected) : number);
            if (nKind != kServerBivio) {
                const bool bRed = nKind == kServerDorevor ? c.bDorevorError : c.bError;
                EXPECT_EQ(pView->GetStatusLine().m_crBack, bRed ? CServerView::kStatusRed : CServerView::kStatusGreen);
            }
        }
        // The countdown of the status kinds.
        pView->ShowCountdown(3725);
        if (nKind != kServerBivio) {
            EXPECT_EQ(ControlText(*pView, CServerView::IDC_STATUS), "1:02:05");
        }
        // Dorevor shows the whole-number parameter without decimals.
        if (nKind == kServerDorevor) {
            reg.m_dwParmNID = 0x10000;
            reg.m_Value = CTimeStampData(0, CTime::GetCurrentTime(), 7.0);
            pView->RefreshReadings();
            EXPECT_EQ(pView->GetRegisterList().GetItemText(0, 2), "7");
        }
        CloseDoc(nKind);
    }
}

// File > Open of a saved server file reopens it; a file cut short, one of
// another kind or of a newer version is refused and leaves no document.
TEST_F(LabServerAppTest, FileOpenReopensSavedServerFilesAndRefusesOthers)
{
    // Each kind reads its own configuration file, which its first document
    // wrote.
    for (int nKind : {kServerTracefinder, kServerChromeleon}) {
        ASSERT_NE(OpenFromMenu(nKind), nullptr);
        CloseDoc(nKind);
    }
    const fs::path chromeleon = UsersFolder() / "default.chr";
    const std::string good = LabFileBytes(chromeleon);
    ASSERT_EQ(good.size(), 12u);
    const std::string dorevorWord("\x31\x52\x53\x48", 4);

    struct OpenCase {
        const char* name;
        std::string bytes;
        int nKind;               // the kind that opens it, or -1
        const char* message;     // the kind's refusal, or null
    };
    std::string version2 = good;
    version2[8] = 2;
    std::string version0 = good;
    version0[8] = 0;
    const OpenCase cases[] = {
        {"saved.chr", good, kServerChromeleon, nullptr},
        // Tracefinder and Chromeleon share their marker.
        {"chromeleon-made.tf3", good, kServerTracefinder, nullptr},
        {"version0.chr", version0, kServerChromeleon, nullptr},
        {"short.chr", good.substr(0, 8), -1, nullptr},
        {"dorevor-word.chr", good.substr(0, 4) + dorevorWord + good.substr(8), -1, "Unknown file format."},
        {"version2.chr", version2, -1, "File was created with a newer version of Quorix."},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = UsersFolder() / c.name;
        WriteLabFile(path, c.bytes);
        responder.ClearMessageBoxes();
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        EXPECT_EQ(Choose(kLabFileOpen), "");
        if (c.nKind >= 0) {
            ASSERT_TRUE(WaitFor([&] { return OpenDoc(c.nKind) != nullptr; }))
                << ::testing::PrintToString(Messages());
            EXPECT_EQ(OpenDoc(c.nKind)->GetPathName(), CString(path.c_str()));
            CloseDoc(c.nKind);
            continue;
        }
        EXPECT_FALSE(Messages().empty());
        if (c.message != nullptr) {
            EXPECT_TRUE(ShowsMessage(c.message)) << ::testing::PrintToString(Messages());
        }
        EXPECT_EQ(OpenDoc(kServerChromeleon), nullptr);
    }
}

} // namespace
