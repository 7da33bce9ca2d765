// The site tree's notifications through the document: select, rename and
// the three moves, with the addresses the tree sends, their refusals, and
// the parameter addresses of a sensor that moves to another logger.

#include "EngineTestSupport.h"
#include "SiteTreeAddr.h"

#include "model/DevNIDTests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using projecttest::Addr;
using projecttest::ParmIndexes;
using enginetest::CallLog;
using enginetest::CEngineFixture;
using enginetest::Entries;

constexpr const char* kTreeCommandsSave = "save /projects/Lake.qpr";

std::vector<std::string> TreeCommandsSiteNames(const CQuorixDoc& doc)
{
    std::vector<std::string> names;
    for (int i = 0; i < doc.m_SiteArray.GetSize(); ++i)
        names.push_back(static_cast<LPCTSTR>(doc.m_SiteArray.GetSiteAt(i)->GetName()));
    return names;
}

std::vector<std::string> DevNames(const CKiv2_SiteObj& site)
{
    std::vector<std::string> names;
    for (int i = 0; i < site.GetDevCount(); ++i)
        names.push_back(static_cast<LPCTSTR>(site.GetDev(i)->GetName()));
    return names;
}

std::vector<std::string> ChildNames(const CKiv_DevNode& node)
{
    std::vector<std::string> names;
    for (int i = 0; i < node.GetChildCount(); ++i)
        names.push_back(static_cast<LPCTSTR>(node.GetChild(i)->GetName()));
    return names;
}

// Two sites. "North" holds logger L1 (data source 0: its own parameters 0
// and 1, sensor A on 2 and 3, sensor B on 4) and a container of directly
// connected sensors without a data source of its own (C on data source 2).
// "South" holds logger L2 (data source 1: sensor D on 0), then a device
// node whose data source index is past the end.
class TreeCommands : public ::testing::Test, public CEngineFixture {
protected:
    TreeCommands()
    {
        AddDevice("L1", 1);
        AddDevice("L2", 2);
        AddDevice("C", 3);
        for (int i = 0; i < 4; ++i)
            DataSrc(0).InsertParmObj(new CParmObj, -1);

        CKiv2_SiteObj& north = AddSite();
        north.SetName("North");
        logger1 = &AddNode(north, 0, {0, 0});
        logger1->SetName("L1");
        logger1->AddParmAddr(0, 0);
        logger1->AddParmAddr(0, 1);
        sensorA = logger1->GetChild(0);
        sensorA->SetName("A");
        sensorA->AddParmAddr(0, 2);
        sensorA->AddParmAddr(0, 3);
        sensorB = logger1->GetChild(1);
        sensorB->SetName("B");
        sensorB->AddParmAddr(0, 4);
        container = &AddNode(north, -1, {2});
        container->SetName("Box");
        container->GetChild(0)->SetName("C");

        CKiv2_SiteObj& south = AddSite();
        south.SetName("South");
        logger2 = &AddNode(south, 1, {1});
        logger2->SetName("L2");
        logger2->GetChild(0)->SetName("D");
        logger2->GetChild(0)->AddParmAddr(1, 0);
        AddNode(south, 3).SetName("Lost");
        log.clear();
    }

    CKiv2_SiteObj& Site(int i) { return *doc->m_SiteArray.GetSiteAt(i); }
    CParmObj& Parm(int nDataSrc, int nParm) { return *doc->GetDataSrc(nDataSrc)->GetParmObj(nParm); }
    CallLog Saves() const { return Entries(log, "save "); }
    CallLog Rebuilds() const { return Entries(log, "rebuild tree"); }

    CKiv_DevNode* logger1 = nullptr;
    CKiv_DevNode* logger2 = nullptr;
    CKiv_DevNode* sensorA = nullptr;
    CKiv_DevNode* sensorB = nullptr;
    CKiv_DevNode* container = nullptr;
};

TEST_F(TreeCommands, SelectMakesTheAddressedDataSourceCurrent)
{
    struct Case {
        CKiv2_SiteTreeAddr addr;
        int nCurrent;
    };
    const Case cases[] = {
        {Addr(0), 0},          // a site stands for its first device
        {Addr(1, 0), 1},       // a device with a data source of its own
        {Addr(0, 0, 1), 0},    // a sensor on a logger: the logger's
        {Addr(0, 1), 2},       // a container: its first sensor's
        {Addr(0, 1, 0), 2},    // a directly connected sensor: its own
        {Addr(1, 0, 0, 0), 1}, // a sensor's parameter
    };
    for (const Case& c : cases) {
        doc->m_nCurDevIndex = -5;
        EXPECT_EQ(doc->OnTreeSelect(&c.addr), 1);
        EXPECT_EQ(doc->m_nCurDevIndex, c.nCurrent);
        EXPECT_EQ(doc->GetSelItemAddr()->m_nSensorIdx, c.addr.m_nSensorIdx);
        EXPECT_EQ(doc->GetSelItemAddr()->m_nDevIdx, c.addr.m_nDevIdx);
    }
    EXPECT_TRUE(Saves().empty());
}

TEST_F(TreeCommands, SelectOfAnIndexOutOfBoundsSaysSoAndKeepsTheSelection)
{
    container->GetChild(0)->SetDataSrcIdx(-1);
    const CKiv2_SiteTreeAddr selected = Addr(1, 0);
    ASSERT_EQ(doc->OnTreeSelect(&selected), 1);
    struct Case {
        CKiv2_SiteTreeAddr addr;
        const char* diag;
    };
    const Case cases[] = {
        {Addr(1, 1), "DataSrcIdx '3' out of bound '3'."},
        {Addr(0, 1, 0), "DataSrcIdx '-1' out of bound '3'."},
        {Addr(7), ""},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        EXPECT_EQ(doc->OnTreeSelect(&c.addr), 0);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        EXPECT_EQ(doc->m_nCurDevIndex, 1);
        EXPECT_EQ(doc->GetSelItemAddr()->m_nDevIdx, 0);
        EXPECT_EQ(doc->GetSelItemAddr()->m_nSiteIdx, 1);
    }
    EXPECT_EQ(doc->OnTreeSelect(nullptr), 0);
}

TEST_F(TreeCommands, RenamingASiteOrADeviceSavesAtOnce)
{
    const CKiv2_SiteTreeAddr site = Addr(1);
    EXPECT_EQ(doc->OnTreeRename(&site, "Dam"), 1);
    EXPECT_EQ(TreeCommandsSiteNames(*doc), (std::vector<std::string>{"North", "Dam"}));

    const CKiv2_SiteTreeAddr device = Addr(1, 0);
    EXPECT_EQ(doc->OnTreeRename(&device, "Dam logger"), 1);
    EXPECT_EQ(logger2->GetName(), "Dam logger");
    EXPECT_EQ(DataSrc(1).GetName(), "Dam logger");

    // A device whose data source is missing keeps the name in the tree.
    const CKiv2_SiteTreeAddr lost = Addr(1, 1);
    EXPECT_EQ(doc->OnTreeRename(&lost, "Found"), 1);
    EXPECT_EQ(Site(1).GetDev(1)->GetName(), "Found");

    EXPECT_EQ(Saves(), (CallLog{kTreeCommandsSave, kTreeCommandsSave, kTreeCommandsSave}));
    EXPECT_EQ(Rebuilds().size(), 3u);
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(TreeCommands, RenamingASensorNamesItsDataSourceOnlyBelowTheLoggerKindThatGivesItOne)
{
    const CKiv2_SiteTreeAddr sensor = Addr(0, 1, 0);
    EXPECT_EQ(doc->OnTreeRename(&sensor, "Probe"), 1);
    EXPECT_EQ(container->GetChild(0)->GetName(), "Probe");
    EXPECT_EQ(DataSrc(2).GetName(), "C");

    container->GetLibNode().m_dwNID = MakeDevNID(0x2D, 0x0000);
    EXPECT_EQ(doc->OnTreeRename(&sensor, "String"), 1);
    EXPECT_EQ(DataSrc(2).GetName(), "String");

    EXPECT_TRUE(Saves().empty());
    EXPECT_EQ(Rebuilds().size(), 2u);
}

TEST_F(TreeCommands, RenamingAParameterSplitsItsLabelIntoNameAndUnit)
{
    struct Case {
        std::string label;
        std::string name;
        std::string unit;
    };
    const std::string longName(5000, 'x');
    const Case cases[] = {
        {"Water temp ( degC )", "Water temp", "degC"},
        {"ab(m)", "ab", "m"},
        {"(degC)", "(degC)", "old"},
        {"a(m)", "a(m)", "old"},
        {"Depth (m", "Depth (m", "old"},
        {"Depth) (m", "Depth) (m", "old"},
        {"Depth )m(", "Depth )m(", "old"},
        {"(", "(", "old"},
        {"  Level  ", "  Level  ", "old"},
        {longName + " (" + longName + ")", longName, longName},
    };
    const CKiv2_SiteTreeAddr parm = Addr(0, 0, 0, 1);
    for (const Case& c : cases) {
        CParmObj& target = Parm(0, 3);
        target.SetLongUnit("old");
        target.SetCustomText(FALSE);
        log.clear();
        EXPECT_EQ(doc->OnTreeRename(&parm, c.label.c_str()), 1) << c.label;
        EXPECT_EQ(std::string(target.GetCustomLongName()), c.name) << c.label;
        EXPECT_EQ(std::string(target.GetCustomLongUnit()), c.unit) << c.label;
        EXPECT_TRUE(target.IsCustomText());
        EXPECT_EQ(Saves(), CallLog{kTreeCommandsSave});
    }
    EXPECT_FALSE(Parm(0, 2).IsCustomText());
}

TEST_F(TreeCommands, RenameRefusesAddressesItDoesNotKnowAndChangesNothing)
{
    const CKiv2_SiteTreeAddr cases[] = {
        Addr(0, 0, -1, 0), // one of the logger's own parameters
        Addr(0, 0, 0, 2),  // a parameter the sensor does not have
        Addr(5),           // no such site
        Addr(0, 4),        // no such device
        Addr(0, 0, 7),     // no such sensor
        Addr(1, 0, 0, 0),  // an address into a parameter that is not there
        Addr(0, 0, 1, 1),  // an address into a data source that is not there
    };
    doc->GetDataSrc(1)->DeleteParmObjs();
    sensorB->AddParmAddr(9, 0);
    for (const CKiv2_SiteTreeAddr& addr : cases)
        EXPECT_EQ(doc->OnTreeRename(&addr, "Nope (x)"), 0);
    const CKiv2_SiteTreeAddr site = Addr(0);
    EXPECT_EQ(doc->OnTreeRename(&site, nullptr), 0);
    EXPECT_EQ(doc->OnTreeRename(&site, ""), 0);
    EXPECT_EQ(doc->OnTreeRename(nullptr, "x"), 0);
    EXPECT_EQ(TreeCommandsSiteNames(*doc), (std::vector<std::string>{"North", "South"}));
    for (int i = 0; i < DataSrc(0).GetParmObjCount(); ++i)
        EXPECT_FALSE(Parm(0, i).IsCustomText());
    EXPECT_TRUE(log.empty()) << log.front();
}

// Rename and move change the tree and the data sources under a device
// that is being read, so they wait for the acquisition to end; they change
// the project, so the supervisor confirms them.
TEST_F(TreeCommands, RenameAndMovesAreRefusedWhileAcquiringOrWithoutTheSupervisor)
{
    const CKiv2_SiteTreeAddr site0 = Addr(0);
    const CKiv2_SiteTreeAddr site1 = Addr(1);
    const CKiv2_SiteTreeAddr device = Addr(0, 0);
    const CKiv2_SiteTreeAddr sensor = Addr(0, 0, 0);
    const CKiv2_SiteTreeAddr otherLogger = Addr(1, 0);
    struct Edit {
        const char* what;
        std::function<LRESULT()> run;
    };
    const Edit edits[] = {
        {"rename", [&] { return doc->OnTreeRename(&device, "Renamed"); }},
        {"move site", [&] { return doc->OnTreeMoveSite(&site0, &site1); }},
        {"move device", [&] { return doc->OnTreeMoveDevice(&device, &site1); }},
        {"move sensor", [&] { return doc->OnTreeMoveSensor(&sensor, &otherLogger); }},
    };
    BOOL* busyFlags[] = {&doc->m_bAcquiringData, &doc->m_bAutoAcquiringData, &doc->m_bCalibrating};
    for (const Edit& edit : edits) {
        for (BOOL* pFlag : busyFlags) {
            *pFlag = TRUE;
            EXPECT_EQ(edit.run(), 0) << edit.what;
            *pFlag = FALSE;
        }
        project.supervisor = FALSE;
        EXPECT_EQ(edit.run(), 0) << edit.what;
        project.supervisor = TRUE;
        EXPECT_FALSE(doc->m_bSetup);
    }
    EXPECT_EQ(Entries(log, "supervisor").size(), 4u);
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Rebuilds().empty());
    EXPECT_EQ(TreeCommandsSiteNames(*doc), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(DevNames(Site(0)), (std::vector<std::string>{"L1", "Box"}));
    EXPECT_EQ(ChildNames(*logger1), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(DataSrc(0).GetName(), "L1");
}

TEST_F(TreeCommands, AnEditInsideAnOpenSetupLeavesThatSetupOn)
{
    doc->m_bSetup = TRUE;
    const CKiv2_SiteTreeAddr site = Addr(0);
    EXPECT_EQ(doc->OnTreeRename(&site, "Upper"), 1);
    EXPECT_TRUE(doc->m_bSetup);
}

TEST_F(TreeCommands, MovingTheFirstOfFourSitesToIndexTwo)
{
    AddSite().SetName("East");
    AddSite().SetName("West");
    const CKiv2_SiteTreeAddr from = Addr(0);
    const CKiv2_SiteTreeAddr to = Addr(2);
    EXPECT_EQ(doc->OnTreeMoveSite(&from, &to), 1);
    EXPECT_EQ(TreeCommandsSiteNames(*doc), (std::vector<std::string>{"South", "East", "North", "West"}));
    EXPECT_EQ(Rebuilds().size(), 1u);
    EXPECT_TRUE(Saves().empty());

    const CKiv2_SiteTreeAddr refused[][2] = {
        {Addr(1), Addr(1)}, {Addr(0), Addr(4)}, {Addr(0, 0), Addr(1)}, {Addr(0), Addr(1, 0)}};
    for (const auto& pair : refused)
        EXPECT_EQ(doc->OnTreeMoveSite(&pair[0], &pair[1]), 0);
    EXPECT_EQ(TreeCommandsSiteNames(*doc), (std::vector<std::string>{"South", "East", "North", "West"}));
    EXPECT_EQ(DataSrc(0).GetName(), "L1");
}

TEST_F(TreeCommands, MovingDevicesWithinASiteAndToAnother)
{
    struct Case {
        CKiv2_SiteTreeAddr from;
        CKiv2_SiteTreeAddr to;
        LRESULT result;
        std::vector<std::string> north;
        std::vector<std::string> south;
    };
    const Case cases[] = {
        // onto its own site, onto itself, onto a sensor: refused
        {Addr(0, 0), Addr(0), 0, {"L1", "Box"}, {"L2", "Lost"}},
        {Addr(0, 0), Addr(0, 0), 0, {"L1", "Box"}, {"L2", "Lost"}},
        {Addr(0, 0), Addr(1, 0, 0), 0, {"L1", "Box"}, {"L2", "Lost"}},
        {Addr(0, 5), Addr(1), 0, {"L1", "Box"}, {"L2", "Lost"}},
        // within the site
        {Addr(0, 1), Addr(0, 0), 1, {"Box", "L1"}, {"L2", "Lost"}},
        // onto another site's item: appended
        {Addr(0, 1), Addr(1), 1, {"Box"}, {"L2", "Lost", "L1"}},
        // onto a device of another site: before it
        {Addr(1, 2), Addr(0, 0), 1, {"L1", "Box"}, {"L2", "Lost"}},
        {Addr(1, 1), Addr(0, 1), 1, {"L1", "Lost", "Box"}, {"L2"}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(doc->OnTreeMoveDevice(&c.from, &c.to), c.result);
        EXPECT_EQ(DevNames(Site(0)), c.north);
        EXPECT_EQ(DevNames(Site(1)), c.south);
        EXPECT_EQ(Rebuilds().size(), c.result == 1 ? 1u : 0u);
        EXPECT_TRUE(Saves().empty());
    }
    // The data sources were not touched.
    EXPECT_EQ(logger1->GetDataSrcIdx(), 0);
    EXPECT_EQ(doc->GetDataSrcCount(), 3);
}

TEST_F(TreeCommands, MovingASensorWithinItsLogger)
{
    const CKiv2_SiteTreeAddr from = Addr(0, 0, 1);
    const CKiv2_SiteTreeAddr to = Addr(0, 0, 0);
    EXPECT_EQ(doc->OnTreeMoveSensor(&from, &to), 1);
    EXPECT_EQ(ChildNames(*logger1), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(ParmIndexes(*sensorA), (std::vector<int>{2, 3}));
    EXPECT_EQ(ParmIndexes(*sensorB), (std::vector<int>{4}));

    const CKiv2_SiteTreeAddr refused[][2] = {
        {Addr(0, 0, 0), Addr(0, 0)},       // onto its own logger
        {Addr(0, 0, 0), Addr(0, 0, 0)},    // onto itself
        {Addr(0, 0, 0), Addr(0, 0, 9)},    // past the last sensor
        {Addr(0, 0, 0), Addr(1)},          // onto a site
        {Addr(0, 0), Addr(1, 0)},          // not a sensor
        {Addr(0, 0, 0, 1), Addr(1, 0)},    // a parameter
        {Addr(0, 0, 4), Addr(1, 0)},       // no such sensor
        {Addr(0, 0, 0), Addr(3, 0)},       // no such site
    };
    log.clear();
    for (const auto& pair : refused)
        EXPECT_EQ(doc->OnTreeMoveSensor(&pair[0], &pair[1]), 0);
    EXPECT_EQ(ChildNames(*logger1), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(log.empty());
}

// The moved sensor's parameters stay in the data source that logs them:
// every address, the moved sensor's and those left behind, keeps pointing
// at its own parameter.
TEST_F(TreeCommands, ASensorMovedToAnotherLoggerKeepsEveryAddressOnItsOwnParameter)
{
    const CKiv2_SiteTreeAddr from = Addr(0, 0, 0);
    const CKiv2_SiteTreeAddr onto = Addr(1, 0, 0);
    EXPECT_EQ(doc->OnTreeMoveSensor(&from, &onto), 1);
    EXPECT_EQ(ChildNames(*logger1), (std::vector<std::string>{"B"}));
    EXPECT_EQ(ChildNames(*logger2), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(sensorA->GetParent(), logger2);
    EXPECT_EQ(ParmIndexes(*logger1), (std::vector<int>{0, 1}));
    EXPECT_EQ(ParmIndexes(*sensorB), (std::vector<int>{4}));
    EXPECT_EQ(ParmIndexes(*sensorA), (std::vector<int>{2, 3}));
    EXPECT_EQ(sensorA->GetParmAddr(0)->m_nDataSrcIdx, 0);
    EXPECT_EQ(DataSrc(0).GetParmObjCount(), 5);
    EXPECT_TRUE(Saves().empty());

    // A parameter added to the new logger's data source moves none of the
    // addresses into the old one's.
    logger2->InsertChildParmAddr(logger2->GetChild(1), 0, 1, 0);
    EXPECT_EQ(ParmIndexes(*sensorA), (std::vector<int>{2, 3}));
    EXPECT_EQ(ParmIndexes(*logger2->GetChild(1)), (std::vector<int>{0, 1}));

    // Dropped on a logger item: appended as its last sensor.
    const CKiv2_SiteTreeAddr back = Addr(1, 0, 0);
    const CKiv2_SiteTreeAddr ontoLogger = Addr(0, 0);
    EXPECT_EQ(doc->OnTreeMoveSensor(&back, &ontoLogger), 1);
    EXPECT_EQ(ChildNames(*logger1), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(ParmIndexes(*sensorA), (std::vector<int>{2, 3}));
    EXPECT_EQ(ParmIndexes(*sensorB), (std::vector<int>{4}));
}

TEST_F(TreeCommands, ASensorDroppedOnTheSameDeviceIndexOfAnotherSiteMovesThere)
{
    const CKiv2_SiteTreeAddr from = Addr(0, 0, 1);
    const CKiv2_SiteTreeAddr to = Addr(1, 0);
    EXPECT_EQ(doc->OnTreeMoveSensor(&from, &to), 1);
    EXPECT_EQ(ChildNames(*logger2), (std::vector<std::string>{"D", "B"}));
    EXPECT_EQ(ParmIndexes(*sensorA), (std::vector<int>{2, 3}));
}

} // namespace
