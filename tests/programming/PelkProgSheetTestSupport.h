#pragma once
// The logger programming sheet run modally against the simulated logger of
// tests/sim/prog_sim.py on a pseudo-terminal reached as a COM port: the
// test's action works the sheet as a user does, and the logger's event
// lines tell what reached it.

#include "comm/CCommOption.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/logger/CPelkProgSheet.h"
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
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace progsheettest {

class PelkProgSheetTest : public ::testing::Test {
protected:
    static constexpr int kComNumber = 74;

    // The sheet keeps its last link in the program folder's Users folder:
    // each test process has a folder of its own, so tests run side by side
    // do not read each other's links.
    CCommTempHome home;

    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        // A fresh link each test: no chain left by an earlier sheet.
        const CCommOption direct;
        SaveDefCommOpt(CCommPortInfo(), &direct);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void StartLogger(std::vector<std::string> args = {})
    {
        ASSERT_TRUE(StartProgSim(sim, port, kComNumber, std::move(args)));
    }

    // Chooses the simulator's port and the address, and connects.
    static void Connect(CPelkProgSheet& sheet, int nAddr)
    {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i) {
            if (static_cast<int>(pPorts->GetItemData(i)) == kComNumber - 1)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        }
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, std::to_string(nAddr).c_str());
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
    }

    // Makes the sheet's page of class T the active one, as a click on its
    // tab does; the page, or null when the sheet has none of that class.
    template <class T>
    static T* Activate(CPelkProgSheet& sheet)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            if (auto* pPage = dynamic_cast<T*>(sheet.GetPage(i)))
                return sheet.SetActivePage(i) ? pPage : nullptr;
        }
        return nullptr;
    }

    // Runs the sheet with the action working it; the action ends it.
    void RunSheet(std::function<void(CPelkProgSheet&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& sheet = static_cast<CPelkProgSheet&>(window);
            action(sheet);
            if (sheet.GetSafeHwnd() != nullptr)
                CUserInput::Press(sheet, IDOK);
        });
        CPelkProgSheet sheet;
        sheet.DoModal();
    }

    static void Shot(CWnd& window, const char* name)
    {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, name));
    }

    // The commands among these that the logger saw with arguments (the
    // writes), in order.
    std::vector<int> WritesOf(const std::vector<int>& commands) const
    {
        std::vector<int> seen;
        for (const std::string& line : sim.Events()) {
            int nCmd = 0;
            char args[8] = {};
            if (std::sscanf(line.c_str(), "OP %d %7s", &nCmd, args) != 2)
                continue;
            for (int wanted : commands)
                if (nCmd == wanted)
                    seen.push_back(nCmd);
        }
        return seen;
    }
    std::vector<std::string> Ops(int nCmd) const { return OrraOps(sim, nCmd); }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

} // namespace progsheettest
