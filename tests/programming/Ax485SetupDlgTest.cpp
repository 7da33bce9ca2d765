// The Ax-485 register dialog on a Modbus ASCII slave (tests/sim/
// modbus_ascii_sim.py) whose recorded lines pymodbus reads back
// (tests/sim/modbus_ascii_decode.py), and the run-setup sheet's two
// template pages.

#include "programming/adapter/CAx485SetupDlg.h"
#include "programming/adapter/CRunSetupPropSheet.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "protocols/CCommModbus.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kAx485DlgCom = 78;

std::string Ax485DlgText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

void ChooseAx485Register(CWnd& dlg, const char* text)
{
    auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(CAx485SetupDlg::IDC_REGISTER));
    const int nIndex = pCombo->FindStringExact(-1, text);
    ASSERT_GE(nIndex, 0) << text;
    CUserInput::Choose(dlg, CAx485SetupDlg::IDC_REGISTER, nIndex);
}

class Ax485SetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void StartSlave(const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kAx485DlgCom, sim.PtyPath());
    }

    // The dialog on a link of the test's own, pointed at the slave.
    void RunDialog(const std::function<void(CAx485SetupDlg&)>& action)
    {
        CCommModbus link;
        link.SetCharTimeout(1000);
        responder.ExpectWindow([&](CWnd& window) {
            auto& dlg = static_cast<CAx485SetupDlg&>(window);
            // The port the user would have chosen with "Port Setting...".
            dlg.m_portInfo.SetPortIndex(kAx485DlgCom - 1);
            action(dlg);
            CUserInput::Press(window, CAx485SetupDlg::IDC_EXIT);
        });
        CAx485SetupDlg dlg(&link);
        dlg.DoModal();
        link.Close();
    }

    // pymodbus's reading of the lines the slave recorded.
    std::vector<std::string> Decoded() const
    {
        const std::string events = std::filesystem::temp_directory_path() /
                                   ("ax485-dlg-events-" + std::to_string(::getpid()) + ".txt");
        {
            std::ofstream out(events);
            for (const std::string& line : sim.Events())
                out << line << "\n";
        }
        const CommandResult run = RunCommand(
            {testpython::Command(), QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_decode.py", events}, 30000);
        std::filesystem::remove(events);
        EXPECT_TRUE(run.Succeeded()) << run.Describe();
        std::vector<std::string> lines;
        std::istringstream in(run.m_output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CKorvaneTestShell shell;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

TEST_F(Ax485SetupDlgTest, ReadsAFloatAndWritesAWordWithFunctionSix)
{
    ASSERT_NO_FATAL_FAILURE(StartSlave({"--address", "2", "--reg", "39=0x3FA0", "--reg", "40=0", "--reg", "25=0"}));
    std::string level;
    RunDialog([&](CAx485SetupDlg& dlg) {
        CString title;
        dlg.GetWindowText(title);
        EXPECT_EQ(std::string(title.GetString()), "Korvane Ax-485 Setup");
        EXPECT_EQ(Ax485DlgText(dlg, CAx485SetupDlg::IDC_ADDRESS), "2");
        ChooseAx485Register(dlg, "Reg 40,41 - Level (m)");
        CUserInput::Press(dlg, CAx485SetupDlg::IDC_READ);
        level = Ax485DlgText(dlg, CAx485SetupDlg::IDC_VALUE);
        ChooseAx485Register(dlg, "Reg 26 - Update interval");
        CUserInput::Type(dlg, CAx485SetupDlg::IDC_VALUE, "5");
        CUserInput::Press(dlg, CAx485SetupDlg::IDC_WRITE);
        // Enter and Escape leave the dialog open.
        CUserInput::PressEnter(dlg);
        CUserInput::PressEscape(dlg);
        EXPECT_TRUE(dlg.IsWindowVisible());
        dlg.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "ax485-register-dialog.png"));
    });
    EXPECT_EQ(level, "1.2500");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Done!", "Done!"}));
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"REQ 2 READ 39 2", "ANSWER 2 REGS 16288,0", "REQ 2 WRITE1 25 5",
                                                   "ANSWER 2 OTHER 6"}));
}

TEST_F(Ax485SetupDlgTest, BadWritesAreRefusedWithoutSending)
{
    ASSERT_NO_FATAL_FAILURE(StartSlave({"--address", "2"}));
    const struct {
        const char* reg;
        const char* value;
        const char* message;
    } cases[] = {
        {"Reg 40,41 - Level (m)", "1", "Register is read only."},
        {"Reg 26 - Update interval", "70000", "Value out of range."},
        {"Reg 26 - Update interval", "-1", "Value out of range."},
        {"Reg 25 - Take reading flag", "x", "Bad value."},
        {"Reg 25 - Take reading flag", "1x", "Bad value."},
        {"Reg 25 - Take reading flag", "1.5", "Bad value."},
        {"Reg 26 - Update interval", "1e29", "Bad value."},
        {"Reg 25 - Take reading flag", "  ", "Please specify a value to write."},
    };
    RunDialog([&](CAx485SetupDlg& dlg) {
        CUserInput::Press(dlg, CAx485SetupDlg::IDC_WRITE);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Please select a Modbus register to write."});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.reg) + " / " + c.value);
            responder.ClearMessageBoxes();
            ChooseAx485Register(dlg, c.reg);
            CUserInput::Type(dlg, CAx485SetupDlg::IDC_VALUE, c.value);
            CUserInput::Press(dlg, CAx485SetupDlg::IDC_WRITE);
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        }
    });
    EXPECT_EQ(sim.CountEvents("REQ"), 0);
}

// An exception answer is the device's refusal: shown once with its code,
// never as "Done!", and not tried again.
TEST_F(Ax485SetupDlgTest, AnExceptionIsShownNotDone)
{
    const struct {
        std::vector<std::string> slave;
        const char* reg;
        int nButton;
        const char* message;
    } cases[] = {
        {{"--address", "2"}, "Reg 130,131 - Voltage (V)", CAx485SetupDlg::IDC_READ, "Modbus exception 2 in respond."},
        {{"--address", "2", "--reply", ":02860375\\r\\n"}, "Reg 25 - Take reading flag", CAx485SetupDlg::IDC_WRITE,
         "Modbus exception 3 in respond."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        sim.Stop();
        port.reset();
        ASSERT_NO_FATAL_FAILURE(StartSlave(c.slave));
        responder.ClearMessageBoxes();
        RunDialog([&](CAx485SetupDlg& dlg) {
            ChooseAx485Register(dlg, c.reg);
            CUserInput::Type(dlg, CAx485SetupDlg::IDC_VALUE, "1");
            CUserInput::Press(dlg, c.nButton);
        });
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(sim.CountEvents("REQ"), 1);
    }
}

TEST(RunSetupPropSheet, ShowsTheTwoTemplatePages)
{
    TestApplication();
    CString errors;
    ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    CScriptedResponder responder;
    responder.ExpectWindow([](CWnd& window) {
        auto& sheet = static_cast<CRunSetupPropSheet&>(window);
        EXPECT_EQ(std::string(sheet.GetTitle().GetString()), "Device Setup");
        ASSERT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(std::string(sheet.GetPage(0)->GetTabCaption().GetString()), " General ");
        EXPECT_EQ(std::string(sheet.GetPage(1)->GetTabCaption().GetString()), " Advanced ");
        auto* pConn = static_cast<CComboBox*>(sheet.GetGenPage().GetDlgItem(1268));
        ASSERT_NE(pConn, nullptr);
        EXPECT_EQ(pConn->GetCount(), 9);
        sheet.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "run-setup-general.png"));
        sheet.SetActivePage(1);
        auto* pIntervals = static_cast<CComboBox*>(sheet.GetThaliPage().GetDlgItem(1306));
        ASSERT_NE(pIntervals, nullptr);
        EXPECT_EQ(pIntervals->GetCount(), 20);
        EXPECT_EQ(static_cast<CComboBox*>(sheet.GetThaliPage().GetDlgItem(1318))->GetCount(), 8);
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "run-setup-advanced.png"));
        CUserInput::Press(sheet, IDCANCEL);
    });
    CRunSetupPropSheet sheet;
    sheet.DoModal();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // The pages, not the sheet, are made by name.
    for (const char* name : {"CRunSetupGenPage", "CRunSetupThaliPage"}) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(pClass, nullptr) << name;
        std::unique_ptr<CObject> pPage(pClass->CreateObject());
        EXPECT_NE(pPage, nullptr) << name;
    }
    CRuntimeClass* pSheetClass = CRuntimeClass::FromName("CRunSetupPropSheet");
    EXPECT_TRUE(pSheetClass == nullptr || pSheetClass->m_pfnCreateObject == nullptr);
}

} // namespace
