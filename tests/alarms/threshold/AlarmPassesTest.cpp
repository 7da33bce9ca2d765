// The project document's passes over its threshold alarms with the main
// frame's executors: "Clear active alarm" (commands 32813 and 425) resets
// the executors and every alarm, and is on only while an executor has an
// active alarm; removing a device withdraws its alarms from the executors,
// and closing a project resets them.

#include "ExecutorTestSupport.h"

#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "project/CQuorixDoc.h"
#include "shell/CShellProjectServices.h"
#include "tests/core/CoreTempDir.h"

using namespace executortest;

namespace {

class CEnableState : public CCmdUI {
public:
    void Enable(BOOL bOn) override { bEnabled = bOn; }
    BOOL bEnabled = -1;
};

} // namespace

class AlarmPassesTest : public ExecutorTest {
protected:
    void SetUp() override
    {
        ExecutorTest::SetUp();
        SetProjectServices(&GetShellProjectServices());
        doc.SetPathName((home.Path() + "Passes.qpr").c_str(), FALSE);
        doc.m_bDoneInit = TRUE;
        for (const char* name : {"Inlet", "Outfall"}) {
            auto* pDataSrc = new CPelkDataSrc();
            pDataSrc->createParmSrc();
            pDataSrc->SetName(name);
            auto* pParm = new CParmObj;
            datas.push_back(std::make_unique<CParmData>());
            pParm->SetParmData(datas.back().get());
            pDataSrc->InsertParmObj(pParm, -1);
            doc.m_DataSrcArray.Add(pDataSrc);
        }
        Frame().ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        SetProjectServices(nullptr);
        ExecutorTest::TearDown();
    }

    // An active alarm of the device's parameter whose speaker and flash
    // actions the frame has run.
    CAlarmObj& RaiseAlarm(int nDevice)
    {
        auto* pAlarm = new CAlarmObj();
        pAlarm->SetEnabled(TRUE);
        SetOnlyAction(*pAlarm, CAlarmAct::kSoundSpeaker);
        pAlarm->GetActions().Add(new CAlarmAct(CAlarmAct::kFlashMessage));
        pAlarm->GetAction(1)->SetFlashMessage("High");
        dynamic_cast<CAlarmObjArray&>(*datas[static_cast<size_t>(nDevice)]->GetAlarmList()).Add(pAlarm);
        pAlarm->SetActive(TRUE);
        EXPECT_EQ(Frame().OnAlarmStateChange(pAlarm, &doc), 1);
        pAlarm->SetWasActive(TRUE);
        return *pAlarm;
    }

    BOOL ClearEnabled(UINT nID)
    {
        CEnableState state;
        state.m_nID = nID;
        EXPECT_TRUE(doc.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr));
        return state.bEnabled;
    }

    CThresholdAlarmRegistration registration;
    ModbusOutputRegistration modbusOutput;
    CCoreTempDir home;
    std::vector<std::unique_ptr<CParmData>> datas;
    CQuorixDoc doc;
};

TEST_F(AlarmPassesTest, ClearActiveAlarmResetsTheExecutorsAndEveryAlarm)
{
    for (UINT nID : {CQuorixDoc::kCmdClearAlarm, CQuorixDoc::kCmdClearAlarmTool}) {
        EXPECT_FALSE(ClearEnabled(nID)) << nID;
        CAlarmObj& inlet = RaiseAlarm(0);
        CAlarmObj& outfall = RaiseAlarm(1);
        EXPECT_EQ(Exe(CMainFrame::kExeSpeaker).GetActiveCount(), 2);
        EXPECT_TRUE(Frame().GetAlarmToolBar().IsWindowVisible());
        EXPECT_TRUE(ClearEnabled(nID)) << nID;

        ASSERT_TRUE(doc.OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr));
        for (int nKind = 0; nKind < CMainFrame::kAlarmExeKindCount; ++nKind)
            EXPECT_EQ(Exe(nKind).GetActiveCount(), 0) << nKind;
        EXPECT_FALSE(Frame().GetAlarmToolBar().IsWindowVisible());
        for (CAlarmObj* pAlarm : {&inlet, &outfall}) {
            EXPECT_FALSE(pAlarm->IsActive());
            EXPECT_EQ(pAlarm->GetWasActive(), 0);
        }
        EXPECT_FALSE(ClearEnabled(nID));
        EXPECT_FALSE(doc.m_bSetup);
    }
    // The beat has stopped.
    const size_t nBeeps = sound.beeps.size();
    const qint64 clearedAt = sound.clock.elapsed();
    PumpUntil([&] { return sound.clock.elapsed() - clearedAt > 2600; }, 4000);
    EXPECT_EQ(sound.beeps.size(), nBeeps);
}

TEST_F(AlarmPassesTest, RemovingADeviceWithdrawsItsAlarmsFromTheExecutors)
{
    CAlarmObj& inlet = RaiseAlarm(0);
    RaiseAlarm(1);
    CBaseAlarmExe& speaker = Exe(CMainFrame::kExeSpeaker);
    ASSERT_TRUE(speaker.IsRegistered(&inlet));
    ASSERT_EQ(doc.RemoveDevice(0), 1) << shell.diag;
    EXPECT_EQ(doc.GetDataSrcCount(), 1);
    EXPECT_EQ(speaker.GetActiveCount(), 1);
    EXPECT_EQ(Exe(CMainFrame::kExeFlashMsg).GetActiveCount(), 1);
    EXPECT_TRUE(ClearEnabled(CQuorixDoc::kCmdClearAlarm));
}

// Closing a project resets the executors; closing the project part of a
// report document leaves them.
TEST_F(AlarmPassesTest, ClosingAProjectResetsTheExecutors)
{
    RaiseAlarm(0);
    auto* pReport = new CQuorixDoc;
    pReport->m_bReportDoc = TRUE;
    pReport->OnCloseDocument();
    EXPECT_EQ(Exe(CMainFrame::kExeSpeaker).GetActiveCount(), 1);
    EXPECT_TRUE(Frame().GetAlarmToolBar().IsWindowVisible());

    auto* pProject = new CQuorixDoc;
    pProject->OnCloseDocument();
    EXPECT_EQ(Exe(CMainFrame::kExeSpeaker).GetActiveCount(), 0);
    EXPECT_EQ(Exe(CMainFrame::kExeFlashMsg).GetActiveCount(), 0);
    EXPECT_FALSE(Frame().GetAlarmToolBar().IsWindowVisible());
}
