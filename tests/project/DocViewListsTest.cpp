// The document's chart-view lists and device ids: a device's parameters
// join the first list (made when there is none), a removed parameter leaves
// every list that named it before it is deleted, and the device unique ids
// with the next free one. The alarms of the shown parameters in use are
// raised to the main frame once the project is ready. The enabling of the project's graph, report and
// device-choice commands.

#include "EngineTestSupport.h"

#include "tests/drivers/base/TestParmAlarms.h"

#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "platform/ui/CCmdTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace enginetest;

class DocViewLists : public ::testing::Test, public CEngineFixture {
protected:
    std::vector<int> ListCounts() const
    {
        std::vector<int> counts;
        for (int i = 0; i < doc->m_ViewPropArray.GetSize(); ++i)
            counts.push_back(doc->m_ViewPropArray.GetAt(i)->GetParmCount());
        return counts;
    }

    BOOL AnyListNames(const CParmObj* pParm) const
    {
        for (int i = 0; i < doc->m_ViewPropArray.GetSize(); ++i)
            if (doc->m_ViewPropArray.GetAt(i)->FindParm(pParm) >= 0)
                return TRUE;
        return FALSE;
    }
};

TEST_F(DocViewLists, ADevicesParametersJoinTheFirstListMadeWhenThereIsNone)
{
    AddDevice("A", 1);
    AddDevice("B", 2);
    DataSrc(1).InsertParmObj(new CParmObj, -1);
    EXPECT_EQ(doc->AddViewProp(doc->GetDataSrc(0)), 1);
    EXPECT_EQ(ListCounts(), std::vector<int>{1});
    doc->m_ViewPropArray.Add(new CQPRViewProp);
    EXPECT_EQ(doc->AddViewProp(doc->GetDataSrc(1)), 2);
    EXPECT_EQ(ListCounts(), (std::vector<int>{3, 0}));
    EXPECT_EQ(doc->m_ViewPropArray.GetAt(0)->GetParm(2), doc->GetDataSrc(1)->GetParmObj(1));
    EXPECT_EQ(doc->AddViewProp(nullptr), 0);
}

// A project file may name a parameter in several chart views, or twice in
// one: removing the parameter, which deletes it, leaves no list pointing at
// it, while the one-list removal takes it from the first list only.
TEST_F(DocViewLists, ARemovedParameterLeavesEveryListThatNamedIt)
{
    AddDevice("A", 1);
    DataSrc(0).InsertParmObj(new CParmObj, -1);
    CParmObj* pGone = doc->GetDataSrc(0)->GetParmObj(0);
    CParmObj* pKept = doc->GetDataSrc(0)->GetParmObj(1);
    for (int i = 0; i < 3; ++i)
        doc->m_ViewPropArray.Add(new CQPRViewProp);
    doc->m_ViewPropArray.GetAt(0)->AddParm(pKept);
    doc->m_ViewPropArray.GetAt(1)->AddParm(pGone);
    doc->m_ViewPropArray.GetAt(1)->AddParm(pKept);
    doc->m_ViewPropArray.GetAt(2)->AddParm(pGone);
    doc->m_ViewPropArray.GetAt(2)->AddParm(pGone);

    EXPECT_TRUE(doc->RemoveParmFromViews(pGone));
    EXPECT_EQ(ListCounts(), (std::vector<int>{1, 1, 2}));

    EXPECT_TRUE(doc->RemoveParm(pGone));
    EXPECT_FALSE(AnyListNames(pGone));
    EXPECT_EQ(ListCounts(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 1);
    EXPECT_FALSE(doc->RemoveParmFromViews(pGone));
}

TEST_F(DocViewLists, DeviceUniqueIdsAndTheNextFreeOne)
{
    CWordArray none;
    EXPECT_EQ(doc->GetDevUniqueIDs(none), 0);
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_EQ(doc->NewDevUniqueID(), 1);
    for (int nID : {3, 7, 5}) {
        AddDevice("D", static_cast<WORD>(nID));
        doc->GetDataSrc(doc->GetDataSrcCount() - 1)->SetDevUniqueID(nID);
    }
    CWordArray ids;
    EXPECT_EQ(doc->GetDevUniqueIDs(ids), 7);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(std::vector<int>({ids[0], ids[1], ids[2]}), (std::vector<int>{3, 7, 5}));
    EXPECT_EQ(doc->NewDevUniqueID(), 8);
}

// Each shown parameter whose own and whose device's use is on hands every
// alarm to the main frame, in the order of the lists; a parameter that is
// switched off, or whose device is disabled or deleted, hands none, nor
// does a project not yet ready.
TEST_F(DocViewLists, TheAlarmsOfTheShownParametersInUseAreRaised)
{
    CTestParmAlarmFactory alarmFactory;
    for (const char* name : {"Live", "Parm off", "Device off", "Deleted"})
        AddDevice(name, static_cast<WORD>(doc->GetDataSrcCount() + 1));
    std::vector<std::unique_ptr<CParmData>> data;
    std::vector<std::vector<const CParmAlarm*>> alarmsOf;
    for (int d = 0; d < doc->GetDataSrcCount(); ++d) {
        data.push_back(std::make_unique<CParmData>());
        CTestParmAlarmList& alarms = TestAlarmList(data.back()->GetAlarmList());
        alarms.Add(std::make_unique<CTestParmAlarm>(TRUE, 1.0));
        alarms.Add(std::make_unique<CTestParmAlarm>(FALSE, 2.0));
        alarmsOf.push_back({alarms.GetAlarmAt(0), alarms.GetAlarmAt(1)});
        doc->GetDataSrc(d)->GetParmObj(0)->SetParmData(data.back().get());
    }
    doc->GetDataSrc(1)->GetParmObj(0)->SetEnabled(FALSE);
    doc->GetDataSrc(2)->SetEnabled(FALSE);
    doc->GetDataSrc(3)->SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    // The live parameter shown in two lists, the others in the second.
    for (int i = 0; i < 2; ++i)
        doc->m_ViewPropArray.Add(new CQPRViewProp);
    doc->m_ViewPropArray.GetAt(0)->AddParm(doc->GetDataSrc(0)->GetParmObj(0));
    for (int d : {1, 2, 3, 0})
        doc->m_ViewPropArray.GetAt(1)->AddParm(doc->GetDataSrc(d)->GetParmObj(0));

    doc->m_bDoneInit = FALSE;
    doc->RaiseViewAlarms();
    EXPECT_TRUE(project.alarmsHanded.empty());

    doc->m_bDoneInit = TRUE;
    doc->RaiseViewAlarms();
    const std::vector<const CParmAlarm*> expected{alarmsOf[0][0], alarmsOf[0][1], alarmsOf[0][0], alarmsOf[0][1]};
    EXPECT_EQ(project.alarmsHanded, expected);

    for (int d = 0; d < doc->GetDataSrcCount(); ++d)
        doc->GetDataSrc(d)->GetParmObj(0)->SetParmData(nullptr);
}

class CStateCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    BOOL enabled = -1;
};

// Graph Property and New Report whenever a project is open; the device
// choice of Setup Device with a device and nothing being read; Edit Chart
// View and New Device Wizard while nothing is being read.
TEST_F(DocViewLists, TheCommandsEnableAsTheProjectAndTheAcquisitionSay)
{
    struct Case {
        const char* name;
        int nDevices;
        BOOL bAcquiring;
        std::vector<std::pair<UINT, BOOL>> expected;
    };
    const Case cases[] = {
        {"no device",
         0,
         FALSE,
         {{CQuorixDoc::kCmdGraphProperty, TRUE},
          {CQuorixDoc::kCmdNewReport, TRUE},
          {CQuorixDoc::kCmdSetupChosenDevice, FALSE},
          {CQuorixDoc::kCmdEditChartView, TRUE},
          {CQuorixDoc::kCmdNewDeviceWizard, TRUE}}},
        {"one device",
         1,
         FALSE,
         {{CQuorixDoc::kCmdSetupChosenDevice, TRUE}, {CQuorixDoc::kCmdEditChartView, TRUE}}},
        {"reading",
         1,
         TRUE,
         {{CQuorixDoc::kCmdGraphProperty, TRUE},
          {CQuorixDoc::kCmdNewReport, TRUE},
          {CQuorixDoc::kCmdSetupChosenDevice, FALSE},
          {CQuorixDoc::kCmdEditChartView, FALSE},
          {CQuorixDoc::kCmdNewDeviceWizard, FALSE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (doc->GetDataSrcCount() < c.nDevices)
            AddDevice("A", 1);
        doc->m_bAcquiringData = c.bAcquiring;
        for (const auto& [nID, bEnabled] : c.expected) {
            CStateCmdUI ui;
            ui.m_nID = nID;
            EXPECT_TRUE(doc->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << nID;
            EXPECT_EQ(ui.enabled, bEnabled) << nID;
        }
        doc->m_bAcquiringData = FALSE;
    }
}

} // namespace
