// A new Pelk logger created in the running program: the project finds the
// simulated logger (tests/sim/pelk_sim.py) on COM3 and takes its channels,
// while COM1 and COM2 are ports where nothing answers; the project setup
// wizard, which comes with the setup windows, says so and changes nothing.

#include "CursorAtBoxes.h"
#include "QuorixAppFixture.h"

#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CProgressDisplay.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPelkCreationType = 0x100001;
constexpr int kLoggerAddress = 5;
constexpr int kLoggerID = 4660;
// Seconds a port has to answer: a silent one fails soon.
constexpr int kReplyTimeout = 1;

// The wizard's progress box as the port settings carry it: the last text
// of each line.
class CLineBox : public CProgressDisplay {
public:
    BOOL CheckCancel() override { return FALSE; }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override {}
    void SetCancel() override {}
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int nLine, LPCTSTR text) override
    {
        lines[nLine] = text;
        waitCursorAtLine[nLine] = WaitCursorShown();
    }
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int nLine) const override
    {
        const auto it = lines.find(nLine);
        return it != lines.end() ? CString(it->second.c_str()) : CString();
    }
    void ShowProgressWindow(BOOL) override {}
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd*) override {}

    std::map<int, std::string> lines;
    // Whether the wait cursor showed when each line was last written.
    std::map<int, bool> waitCursorAtLine;
};

class DeviceCreationShellTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        std::string error;
        ASSERT_TRUE(silentCom1.Start(error)) << error;
        ASSERT_TRUE(silentCom2.Start(error)) << error;
        ASSERT_TRUE(logger.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
                                 {"--device", "addr=5,id=4660,model=800,ver=1/5"}, error))
            << error;
        com1 = std::make_unique<CScopedComPort>(1, silentCom1.EndA());
        com2 = std::make_unique<CScopedComPort>(2, silentCom2.EndA());
        com3 = std::make_unique<CScopedComPort>(3, logger.PtyPath());

        ASSERT_TRUE(Start({MakeProject("Lake.qpr").string()}));
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        doc = dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos));
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    // The wizard's context for a Pelk logger at address 5 on port index
    // nPortIndex: the logger is asked who it is, then takes the probe and
    // battery channels the wizard chose.
    void FillContext(int nPortIndex)
    {
        portInfo.SetPortIndex(nPortIndex);
        portInfo.SetMsgDlg(&box);
        portInfo.SetBaudRate(9600);
        option.AddConnection(new CCommConnection(CONN_DIRECT));
        option.SetTimeout(kReplyTimeout);
        for (auto [type, nids] : {std::pair{12, std::vector<DWORD>{MakeParmNID(3, 0), MakeParmNID(4, 0)}},
                                  std::pair{7, std::vector<DWORD>{MakeParmNID(35, 0)}}}) {
            auto* pChannel = new C420maConfig;
            pChannel->m_nType = type;
            pChannel->m_ParmNIDs.RemoveAll();
            for (DWORD nid : nids)
                pChannel->m_ParmNIDs.Add(nid);
            channels.Add(pChannel);
        }
        context.m_dwDevNID = kPelkCreationType;
        context.m_pPortInfo = &portInfo;
        context.m_pCommOption = &option;
        context.m_nUniqueID = kLoggerID;
        context.m_nDevAddr = kLoggerAddress;
        context.m_bCtxParmList2 = 1;
        context.m_pDevConfig = &channels;
    }

    CPtyPair silentCom1;
    CPtyPair silentCom2;
    CSimProcess logger;
    std::unique_ptr<CScopedComPort> com1;
    std::unique_ptr<CScopedComPort> com2;
    std::unique_ptr<CScopedComPort> com3;
    CQuorixDoc* doc = nullptr;
    CLineBox box;
    CCommPortInfo portInfo;
    CCommOption option;
    C420maConfigPtrArray channels;
    CCreateDevContext context;
};

TEST_F(DeviceCreationShellTest, PelkLoggerOnCom3IsFoundWithItsChannels)
{
    FillContext(2);
    std::unique_ptr<CBaseDataSrc> made(doc->CreateDataSrc(&context));
    ASSERT_NE(made, nullptr) << DiagText();
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CPelkDataSrc)));
    EXPECT_EQ(made->GetDevType(), kPelkCreationType);
    EXPECT_EQ(made->GetDeviceID(), kLoggerID);
    EXPECT_TRUE(Messages().empty());
    // The three channels' parameters, in the wizard's order.
    ASSERT_EQ(context.m_ParmProps.GetSize(), 3);
    EXPECT_EQ(context.m_ParmProps.GetAt(0)->m_dwNID, MakeParmNID(3, 0));
    EXPECT_EQ(context.m_ParmProps.GetAt(2)->m_dwNID, MakeParmNID(35, 0));
    // The logger was asked who it is, on COM3.
    EXPECT_FALSE(logger.Events().empty());
    EXPECT_EQ(box.lines[1], "Checking COM3...");
    // The document does not keep what it made: the wizard places it.
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
}

TEST_F(DeviceCreationShellTest, SilentPortFindsNothingAndSaysSo)
{
    FillContext(0);
    EXPECT_EQ(doc->CreateDataSrc(&context), nullptr);
    EXPECT_EQ(context.m_pDataSrc, nullptr);
    EXPECT_EQ(context.m_ParmProps.GetSize(), 0);
    // One message: the logger and its port, the step, what to check.
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].rfind("Pelk on COM1: Unable to detect device parameter.\n\nQuorix did not find any Pelk ", 0),
              0U)
        << messages[0];
    EXPECT_EQ(box.lines[1], "Checking COM1...");
    EXPECT_TRUE(logger.Events().empty()) << "the logger on COM3 was not asked";
}

// The search shows the wait cursor while the ports are tried, takes it away
// while its one message tells the user, and leaves none behind.
TEST_F(DeviceCreationShellTest, SearchHoldsTheWaitCursorButNotOverItsMessages)
{
    FillContext(0);
    CCursorAtBoxes boxes;
    EXPECT_EQ(doc->CreateDataSrc(&context), nullptr);
    EXPECT_TRUE(box.waitCursorAtLine[1]) << box.lines[1];
    EXPECT_EQ(boxes.waitCursorAtBox, (std::vector<bool>{false}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The wizard closed on its first page: nothing was added and the storages
// were left alone.
TEST_F(DeviceCreationShellTest, ProjectSetupWizardClosedAtOnceChangesNothing)
{
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, IDCANCEL); });
    EXPECT_EQ(doc->RunProjectSetupWizard(), 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
    EXPECT_EQ(doc->m_StorageArray.GetSize(), 0);
}

} // namespace
