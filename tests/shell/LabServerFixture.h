#pragma once
// What the laboratory Modbus server tests share over an application
// fixture: the message pump the server windows wait on, a folder for the
// results, pseudo-terminal lines for the servers, each kind's open server
// document, the kind's command from the menu bar, the message boxes shown,
// and every server stopped before the program ends.

#include "QuorixAppFixture.h"

#include "modbusserver/ui/CServerDoc.h"
#include "modbusserver/ui/CServerView.h"
#include "modbusserver/ui/ServerKinds.h"

#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

// A pseudo-terminal pair standing in for COMn. Its cable stays plugged in
// while a stopped server has the port closed: socat would end the pair when
// the last holder of a terminal closes it. The holder never reads.
class CLabLine {
public:
    CLabLine() = default;
    CLabLine(const CLabLine&) = delete;
    CLabLine& operator=(const CLabLine&) = delete;
    ~CLabLine() { Unplug(); }

    // Empty, or why the line could not be made.
    std::string PlugIn(int nCom)
    {
        std::string error;
        if (!m_pair.Start(error))
            return error;
        m_port = std::make_unique<CScopedComPort>(nCom, m_pair.EndA());
        m_cableHolder = ::open(m_pair.EndA().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return m_cableHolder >= 0 ? std::string() : "cannot hold " + m_pair.EndA() + " open";
    }

    void Unplug()
    {
        if (m_cableHolder >= 0)
            ::close(m_cableHolder);
        m_cableHolder = -1;
    }

    // The far end of the line, where a Modbus master talks to the server.
    const std::string& FarEnd() const { return m_pair.EndB(); }

private:
    CPtyPair m_pair;
    std::unique_ptr<CScopedComPort> m_port;
    int m_cableHolder = -1;
};

template <class TAppTest>
class LabServerTest : public TAppTest {
protected:
    static constexpr int kMenuWaitMs = 3000;

    void SetUp() override
    {
        TAppTest::SetUp();
        if (this->HasFatalFailure())
            return;
        AfxSetMessagePump(&pump);
        resultFolder = this->home.Path() / "results";
        fs::create_directories(resultFolder);
    }

    void TearDown() override
    {
        for (int nKind = 0; nKind < kServerKindCount; ++nKind) {
            if (CServerDoc* pDoc = OpenDoc(nKind))
                pDoc->GetServer().StopServing();
        }
        this->EndApp();
        for (CLabLine& line : lines)
            line.Unplug();
        AfxSetMessagePump(nullptr);
        TAppTest::TearDown();
    }

    // Plugs in the line of COMn.
    void PlugIn(int nCom)
    {
        const std::string error = lines[nCom - 1].PlugIn(nCom);
        ASSERT_EQ(error, "");
    }

    CDocTemplate* Template(int nKind) const
    {
        return this->app->GetTerminalTemplate(CMainFrame::kDocDorevor + nKind);
    }

    // The kind's open server document, or null.
    CServerDoc* OpenDoc(int nKind) const
    {
        CDocTemplate* pTemplate = this->app != nullptr ? Template(nKind) : nullptr;
        if (pTemplate == nullptr)
            return nullptr;
        POSITION pos = pTemplate->GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CServerDoc*>(pTemplate->GetNextDoc(pos)) : nullptr;
    }

    // The main menu comes back on the bar a few rounds of events after a
    // server window with a menu of its own closed.
    std::string Choose(UINT nID)
    {
        std::string chosen;
        quorix_test::WaitUntil(
            [&] {
                chosen = menuclicks::ChooseFromMenuBar(this->app->m_pMainWnd->m_hWnd, nID);
                return chosen.find("no item") == std::string::npos;
            },
            kMenuWaitMs);
        return chosen;
    }

    // The kind's command from the menu bar; its view once shown.
    CServerView* OpenFromMenu(int nKind)
    {
        EXPECT_EQ(Choose(ServerKind(nKind).nOpenCommand), "");
        CServerDoc* pDoc = nullptr;
        EXPECT_TRUE(
            this->WaitFor([&] { return (pDoc = OpenDoc(nKind)) != nullptr && pDoc->GetServerView() != nullptr; }));
        return pDoc != nullptr ? pDoc->GetServerView() : nullptr;
    }

    bool ShowsMessage(const std::string& text) const
    {
        for (const std::string& shown : this->Messages())
            if (shown.find(text) != std::string::npos)
                return true;
        return false;
    }

    CQtMessagePump pump;
    // The lines of COM1 and COM2, as the test plugs them in.
    CLabLine lines[2];
    fs::path resultFolder;
};
