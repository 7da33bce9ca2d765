// The project tree: device nodes with their parameter addresses, and sites.

#include "DevLibTestSupport.h"

#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "model/ProjTreeLinks.h"

#include <gtest/gtest.h>

#include <memory>

using namespace devlibtest;

namespace {

struct FakeParm : CProjTreeParm {
    BOOL bEnabled = TRUE;
    void SetEnabled(BOOL b) override { bEnabled = b; }
};

struct FakeDataSrc : CProjTreeDataSrc {
    explicit FakeDataSrc(int nID, int nParms = 0) : nDeviceID(nID), parms(static_cast<size_t>(nParms)) {}
    void SetEnabled(BOOL b) override { bEnabled = b; }
    int GetDeviceID() const override { return nDeviceID; }
    CProjTreeParm* GetParmObj(int i) override
    {
        return (i >= 0 && i < static_cast<int>(parms.size())) ? &parms[static_cast<size_t>(i)] : nullptr;
    }
    int nDeviceID;
    BOOL bEnabled = TRUE;
    std::vector<FakeParm> parms;
};

struct FakeDoc : CProjTreeDoc {
    CProjTreeDataSrc* GetDataSource(int i) override
    {
        if (i < 0 || i >= static_cast<int>(sources.size()))
            return nullptr;
        return sources[static_cast<size_t>(i)].get();
    }
    CKiv2_SiteArray* GetSiteArray() override { return nullptr; }
    FakeDataSrc& Add(int nID, int nParms)
    {
        sources.push_back(std::make_unique<FakeDataSrc>(nID, nParms));
        return *sources.back();
    }
    std::vector<std::unique_ptr<FakeDataSrc>> sources;
};

// A logger (data source 0) with addresses 0..3 and two sensors holding 4, 5
// and 6, 7.
std::unique_ptr<CKiv_DevNode> MakeLogger()
{
    auto logger = std::make_unique<CKiv_DevNode>(MakeDevNID(0x10, 0x000A), CAT_PRIMARY);
    logger->SetDataSrcIdx(0);
    for (int i = 0; i < 4; ++i)
        logger->AddParmAddr(0, i);
    for (int s = 0; s < 2; ++s) {
        auto* sensor = new CKiv_DevNode(MakeDevNID(0x13, 0x0002), CAT_SECONDARY);
        sensor->SetName(s == 0 ? "A" : "B");
        sensor->AddParmAddr(0, 4 + 2 * s);
        sensor->AddParmAddr(0, 5 + 2 * s);
        logger->AddChild(sensor);
    }
    return logger;
}

std::vector<int> Indexes(const CKiv_DevNode& node)
{
    std::vector<int> out;
    for (int i = 0; i < node.GetParmAddrCount(); ++i)
        out.push_back(node.GetParmAddr(i)->m_nParmIdx);
    return out;
}

Bytes StoreNode(CKiv_DevNode& node)
{
    return Store([&](CArchive& ar) { node.Serialize(ar); });
}

// A device-library registry registered as the application's.
struct AppLibrary : CDevLibServices {
    CKiv_DevLib lib;
    CDevLibDB db;
    C420maDevLibDB db420;
    bool bNoLibrary = false;
    AppLibrary() { SetDevLibServices(this); }
    ~AppLibrary() override { SetDevLibServices(nullptr); }
    CKiv_DevLib* GetDevLib() override { return bNoLibrary ? nullptr : &lib; }
    CDevLibDB& GetDevLibDB() override { return db; }
    C420maDevLibDB& Get420maDevLibDB() override { return db420; }
};

} // namespace

TEST(DevNode, ArchiveRoundTripAndWhatLoadingSetsUp)
{
    auto logger = MakeLogger();
    logger->SetName("Lake logger");
    logger->SetDesc("north shore");
    logger->m_nSensorUID = 77;
    logger->GetLibNode().m_dwNID = logger->GetDevNID();
    logger->GetLibNode().m_CurConn.m_nDevAddr = 42;
    logger->GetChild(1)->SetEnabledFlag(FALSE);
    logger->GetChild(1)->GetParmAddr(0)->SetEnabled(FALSE);
    logger->GetCommOption().SetModemType("None");
    const Bytes bytes = StoreNode(*logger);

    CKiv_DevNode loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(StoreNode(loaded).size(), bytes.size());
    EXPECT_EQ(loaded.GetName(), "Lake logger");
    EXPECT_EQ(loaded.m_nSensorUID, 77);
    ASSERT_EQ(loaded.GetChildCount(), 2);
    EXPECT_EQ(loaded.GetChild(1)->GetName(), "B");
    EXPECT_FALSE(loaded.GetChild(1)->IsEnabled());
    EXPECT_FALSE(loaded.GetChild(1)->GetParmAddr(0)->IsEnabled());
    EXPECT_EQ(Indexes(*loaded.GetChild(1)), (std::vector<int>{6, 7}));
    EXPECT_EQ(loaded.GetChild(0)->GetParent(), nullptr) << "parents are set only by adding";
    EXPECT_EQ(loaded.GetCommOption().GetModemType(), "None");
    ASSERT_NE(loaded.GetCommOption().GetConnection(0), nullptr);
    EXPECT_EQ(loaded.GetCommOption().GetConnection(0)->GetPortNo(), 42);
    // Storing what was loaded gives the same bytes, once the relay port
    // that loading set is put back into the original.
    logger->GetCommOption().GetConnection(0)->SetPortNo(42);
    EXPECT_EQ(StoreNode(loaded), StoreNode(*logger));
}

TEST(DevNode, VersionOneNodeHasNoSensorId)
{
    CKiv_DevLibNode lib;
    CCommOption option;
    const Bytes bytes = Store([&](CArchive& ar) {
        ar << 1 << 1 << DWORD(0x0010000A) << 3 << 1 << CString("old") << CString("d");
        ar << 1 << 0; // children
        ar << 1 << 1 << 1 << 1 << 3 << 9; // one address
        lib.Serialize(ar);
        option.Serialize(ar);
    });
    CKiv_DevNode node;
    node.m_nSensorUID = 5;
    Load(bytes, [&](CArchive& ar) { node.Serialize(ar); });
    EXPECT_EQ(node.m_nSensorUID, -1);
    EXPECT_EQ(node.GetDataSrcIdx(), 3);
    ASSERT_EQ(node.GetParmAddrCount(), 1);
    EXPECT_EQ(node.GetParmAddr(0)->m_nParmIdx, 9);

    const Bytes full = StoreNode(node);
    for (size_t n = 0; n < full.size(); n += 3) {
        CKiv_DevNode cut;
        ASSERT_TRUE(LoadThrowsArchiveException(Bytes(full.begin(), full.begin() + static_cast<long>(n)),
                                               [&](CArchive& ar) { cut.Serialize(ar); }))
            << n;
    }
}

TEST(DevNode, NamesComeFromTheNodeOrTheLibrary)
{
    CDevLibTestShell shell;
    AppLibrary app;
    CTempFolder folder;
    WriteTextFile(folder.File("lib.xml"),
                  "<KorvaneDevLib Version=\"1.0\" Date=\"2010/01/01\"><MfgLib><Mfg ID=\"0x0013\" Name=\"OTT\"/>"
                  "<Mfg ID=\"0x0014\" Name=\"None\"/></MfgLib>"
                  "<Device><DevID NID=\"0x00130002\" Cat=\"secondary\" Type=\"sdi-12\" Model=\"PS1\"/>"
                  "<Doc ThumbImg=\"t\"/><DevConn><PriConn/></DevConn></Device></KorvaneDevLib>");
    ASSERT_TRUE(app.lib.LoadFile(folder.File("lib.xml").c_str()));

    CKiv_DevNode node(0x00130002, CAT_PRIMARY);
    EXPECT_EQ(node.GetDisplayName(), "PS1");
    node.m_dwNID = 0x00130009;
    EXPECT_EQ(node.GetDisplayName(), "Unknown DevID");
    node.m_dwNID = 0x00140000;
    EXPECT_EQ(node.GetDisplayName(), "Unknown Mfg");
    app.bNoLibrary = true;
    EXPECT_EQ(node.GetDisplayName(), "Unknown");
    node.SetName("Mine");
    EXPECT_EQ(node.GetDisplayName(), "Mine");

    FakeDoc doc;
    doc.Add(1, 0);
    doc.Add(2, 0);
    doc.Add(3, 0);
    doc.Add(12, 0);
    node.SetDataSrcIdx(3);
    EXPECT_EQ(node.GetNameWithID(&doc), "Mine[12]");
    EXPECT_EQ(node.GetDeviceID(&doc), 12);
    node.SetDataSrcIdx(7);
    EXPECT_EQ(node.GetNameWithID(&doc), "Mine[NULL]");
    EXPECT_EQ(node.GetDeviceID(&doc), 0xFFFF);
    node.SetDataSrcIdx(-1);
    EXPECT_EQ(node.GetNameWithID(&doc), "Mine");
    EXPECT_EQ(node.GetDeviceID(&doc), 0xFFFF);
}

TEST(DevNode, RemovingAndInsertingAddressesRenumbersTheLoggerAndItsSensors)
{
    auto logger = MakeLogger();
    CKiv_DevNode* a = logger->GetChild(0);
    CKiv_DevNode* b = logger->GetChild(1);

    std::unique_ptr<CKiv_ParmAddr> removed(logger->RemoveChildParmAddr(a, 0));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->m_nParmIdx, 4);
    EXPECT_EQ(Indexes(*logger), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Indexes(*a), (std::vector<int>{4}));
    EXPECT_EQ(Indexes(*b), (std::vector<int>{5, 6}));

    logger->InsertChildParmAddr(a, 0, 0, 4);
    EXPECT_EQ(Indexes(*a), (std::vector<int>{4, 5}));
    EXPECT_EQ(Indexes(*b), (std::vector<int>{6, 7}));
    EXPECT_EQ(Indexes(*logger), (std::vector<int>{0, 1, 2, 3}));

    std::unique_ptr<CKiv_ParmAddr> own(logger->RemoveParmAddr(1));
    EXPECT_EQ(Indexes(*logger), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Indexes(*b), (std::vector<int>{5, 6}));

    EXPECT_EQ(logger->RemoveParmAddr(9), nullptr);
    EXPECT_EQ(logger->RemoveChildParmAddr(nullptr, 0), nullptr);
    EXPECT_EQ(logger->RemoveChildParmAddr(a, 5), nullptr);
    EXPECT_EQ(Indexes(*b), (std::vector<int>{5, 6}));

    logger->InsertParmAddr(99, 0, 8);
    logger->InsertParmAddr(0, 0, 9);
    EXPECT_EQ(Indexes(*logger), (std::vector<int>{9, 0, 1, 2, 8}));
}

TEST(DevNode, RemovingASensorKeepsTheOthersOnTheirParameters)
{
    CKiv_DevNode logger(MakeDevNID(0x10, 1), CAT_PRIMARY);
    logger.AddParmAddr(0, 0);
    auto* a = new CKiv_DevNode;
    a->AddParmAddr(0, 1);
    a->AddParmAddr(0, 2);
    auto* b = new CKiv_DevNode;
    b->AddParmAddr(0, 3);
    b->AddParmAddr(0, 4);
    logger.AddChild(a);
    logger.AddChild(b);
    EXPECT_EQ(a->GetParent(), &logger);

    std::unique_ptr<CKiv_DevNode> taken(logger.RemoveChild(0));
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(Indexes(*b), (std::vector<int>{1, 2}));
    EXPECT_EQ(Indexes(logger), (std::vector<int>{0}));
    EXPECT_EQ(logger.RemoveChild(5), nullptr);
}

// A sensor moved from another logger keeps addresses into that logger's
// data source; this logger's renumbering leaves them alone, and taking a
// child out for a move renumbers nothing.
TEST(DevNode, AddressesIntoAnotherDataSourceKeepTheirIndexes)
{
    CKiv_DevNode logger(MakeDevNID(0x10, 1), CAT_PRIMARY);
    logger.AddParmAddr(0, 0);
    auto* a = new CKiv_DevNode;
    a->AddParmAddr(0, 1);
    a->AddParmAddr(0, 2);
    auto* moved = new CKiv_DevNode;
    moved->AddParmAddr(5, 1);
    moved->AddParmAddr(5, 2);
    logger.AddChild(a);
    logger.AddChild(moved);

    delete logger.RemoveChild(0);
    EXPECT_EQ(Indexes(*moved), (std::vector<int>{1, 2}));
    delete logger.RemoveParmAddr(0);
    EXPECT_EQ(Indexes(*moved), (std::vector<int>{1, 2}));
    logger.InsertChildParmAddr(moved, 0, 0, 0);
    EXPECT_EQ(Indexes(*moved), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(moved->GetParmAddr(0)->m_nDataSrcIdx, 0);

    auto* b = new CKiv_DevNode;
    b->AddParmAddr(0, 3);
    logger.AddChild(b);
    std::unique_ptr<CKiv_DevNode> detached(logger.DetachChild(0));
    EXPECT_EQ(detached.get(), moved);
    EXPECT_EQ(detached->GetParent(), nullptr);
    EXPECT_EQ(Indexes(*b), (std::vector<int>{3}));
    EXPECT_EQ(logger.DetachChild(4), nullptr);
}

TEST(DevNode, MovingChildren)
{
    struct Case {
        int nFrom;
        int nTo;
        BOOL bMoved;
        const char* order;
    };
    const Case cases[] = {{0, 2, TRUE, "BCA"}, {2, 0, TRUE, "CAB"}, {1, 1, FALSE, "ABC"},
                          {0, 3, FALSE, "ABC"}, {-1, 0, FALSE, "ABC"}};
    for (const Case& c : cases) {
        CKiv_DevNode node;
        for (const char* name : {"A", "B", "C"}) {
            auto* child = new CKiv_DevNode;
            child->SetName(name);
            node.AddChild(child);
        }
        EXPECT_EQ(node.MoveChild(c.nFrom, c.nTo), c.bMoved);
        std::string order;
        for (int i = 0; i < node.GetChildCount(); ++i)
            order += node.GetChild(i)->GetName().GetStdString();
        EXPECT_EQ(order, c.order) << c.nFrom << "->" << c.nTo;
    }
    CKiv_DevNode node;
    node.AddChild(new CKiv_DevNode);
    auto* inserted = new CKiv_DevNode;
    EXPECT_TRUE(node.InsertChild(7, inserted));
    EXPECT_EQ(node.GetChild(1), inserted);
    EXPECT_EQ(inserted->GetParent(), &node);
}

TEST(DevNode, DisablingAPrimaryDeviceReachesItsParametersAndSensors)
{
    FakeDoc doc;
    FakeDataSrc& loggerSrc = doc.Add(10, 8);
    FakeDataSrc& sensorSrc = doc.Add(11, 2);
    auto logger = MakeLogger();
    logger->GetChild(1)->SetDataSrcIdx(1);
    logger->GetChild(1)->AddParmAddr(0, 12); // no such parameter object

    EXPECT_TRUE(logger->SetEnabled(FALSE, &doc));
    EXPECT_FALSE(loggerSrc.bEnabled);
    for (const FakeParm& parm : loggerSrc.parms)
        EXPECT_FALSE(parm.bEnabled);
    EXPECT_FALSE(logger->IsEnabled());
    EXPECT_FALSE(logger->GetChild(0)->IsEnabled());
    EXPECT_FALSE(logger->GetChild(1)->GetParmAddr(1)->IsEnabled());
    EXPECT_TRUE(logger->GetChild(1)->GetParmAddr(2)->IsEnabled()) << "its parameter object is missing";
    EXPECT_TRUE(sensorSrc.bEnabled) << "a sensor's own data source follows only below maker 0x2D";

    logger->GetLibNode().m_dwNID = MakeDevNID(0x2D, 0);
    EXPECT_TRUE(logger->SetEnabled(TRUE, &doc));
    EXPECT_TRUE(loggerSrc.bEnabled);
    sensorSrc.bEnabled = TRUE;
    EXPECT_TRUE(logger->SetEnabled(FALSE, &doc));
    EXPECT_FALSE(sensorSrc.bEnabled);

    logger->SetDataSrcIdx(5);
    logger->SetEnabledFlag(TRUE);
    EXPECT_FALSE(logger->SetEnabled(FALSE, &doc));
    EXPECT_TRUE(logger->IsEnabled()) << "nothing changes without the data source";
}

TEST(DevNode, FreeAnalogInputsOfALogger)
{
    CDevLibTestShell shell;
    CKiv_DevNode logger(MakeDevNID(0x10, 1), CAT_PRIMARY);
    auto* diff = new CKiv_DevNode(MakeDevNID(0x13, 1), CAT_SECONDARY);
    diff->GetLibNode().m_CurConn.m_nConnType = DEVCONN_DE;
    auto* parm = new CKiv_DevParm(0x10000);
    parm->m_nConnType = DEVCONN_DE;
    parm->m_nDevAddr = 3;
    diff->GetLibNode().m_DefParmList.Add(parm);
    logger.AddChild(diff);
    auto* single = new CKiv_DevNode(MakeDevNID(0x13, 2), CAT_SECONDARY);
    single->GetLibNode().m_CurConn.m_nConnType = DEVCONN_ANALOG;
    auto* parm2 = new CKiv_DevParm(0x20000);
    parm2->m_nConnType = DEVCONN_SE;
    parm2->m_nDevAddr = 2;
    single->GetLibNode().m_DefParmList.Add(parm2);
    logger.AddChild(single);
    auto* serial = new CKiv_DevNode(MakeDevNID(0x13, 3), CAT_SECONDARY);
    serial->GetLibNode().m_CurConn.m_nConnType = DEVCONN_RS232;
    serial->GetLibNode().m_DefParmList.Add(new CKiv_DevParm(0x30000)); // not an analog input
    logger.AddChild(serial);

    BOOL flags[CKiv_DevNode::NumAnalogInputs];
    ASSERT_TRUE(logger.GetFreeAnalogInputs(flags, CKiv_DevNode::NumAnalogInputs, nullptr));
    for (int i = 0; i < CKiv_DevNode::NumAnalogInputs; ++i)
        EXPECT_EQ(flags[i], (i == 2 || i == 6 || i == 7) ? FALSE : TRUE) << i;

    ASSERT_TRUE(logger.GetFreeAnalogInputs(flags, CKiv_DevNode::NumAnalogInputs, &diff->GetLibNode()));
    EXPECT_TRUE(flags[6]);
    EXPECT_TRUE(flags[7]);
    EXPECT_FALSE(flags[2]);

    EXPECT_FALSE(diff->GetFreeAnalogInputs(flags, CKiv_DevNode::NumAnalogInputs, nullptr));
    EXPECT_NE(shell.diag.find("is not a primary device. (file: CKiv_DevNode.cpp; line:"), std::string::npos) << shell.diag;
}

namespace {

CKiv2_SiteObj* MakeSite(const char* name, int nDataSrcIdx)
{
    auto* site = new CKiv2_SiteObj;
    site->SetName(name);
    auto* node = new CKiv_DevNode(MakeDevNID(0x10, 1), CAT_PRIMARY);
    node->SetDataSrcIdx(nDataSrcIdx);
    site->AddDevNode(node);
    return site;
}

} // namespace

TEST(Sites, ArchiveRoundTripKeepsIds)
{
    CKiv2_SiteArray sites;
    sites.Add(MakeSite("Lake", 0));
    sites.Add(MakeSite("River", 1));
    sites.GetSiteAt(0)->SetSiteID(7);
    sites.GetSiteAt(1)->SetSiteID(3);
    sites.GetSiteAt(1)->SetEnabledFlag(FALSE);
    sites.m_nNextSiteID = 8;
    const Bytes bytes = Store([&](CArchive& ar) { sites.Serialize(ar); });

    CKiv2_SiteArray loaded;
    loaded.Add(MakeSite("stale", 5));
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded.GetSiteAt(0)->GetSiteID(), 7);
    EXPECT_EQ(loaded.GetSiteAt(1)->GetName(), "River");
    EXPECT_FALSE(loaded.GetSiteAt(1)->IsEnabled());
    EXPECT_EQ(loaded.GetSiteAt(1)->GetDev(0)->GetDataSrcIdx(), 1);
    EXPECT_EQ(loaded.m_nNextSiteID, 8);
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

TEST(Sites, OlderFilesGetSiteIdsInOrder)
{
    // Version 1: site records without ids, no next id after the sites.
    const Bytes v1 = Store([](CArchive& ar) {
        ar << 1 << 3;
        for (const char* name : {"A", "B", "C"}) {
            ar << 1 << 1 << CString(name) << CString("");
            ar << 1 << 0; // no devices
        }
    });
    CKiv2_SiteArray sites;
    Load(v1, [&](CArchive& ar) { sites.Serialize(ar); });
    ASSERT_EQ(sites.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sites.GetSiteAt(i)->GetSiteID(), i + 1);
    EXPECT_EQ(sites.m_nNextSiteID, 4);

    // Version 2 with -1 stored as the next id renumbers too.
    const Bytes v2 = Store([](CArchive& ar) {
        ar << 2 << 2;
        for (int id : {40, 41})
            ar << 2 << 1 << CString("S") << CString("") << id << 1 << 0;
        ar << -1;
    });
    Load(v2, [&](CArchive& ar) { sites.Serialize(ar); });
    EXPECT_EQ(sites.GetSiteAt(1)->GetSiteID(), 2);
    EXPECT_EQ(sites.m_nNextSiteID, 3);

    for (size_t n = 0; n < v2.size(); ++n) {
        CKiv2_SiteArray cut;
        ASSERT_TRUE(LoadThrowsArchiveException(Bytes(v2.begin(), v2.begin() + static_cast<long>(n)),
                                               [&](CArchive& ar) { cut.Serialize(ar); }));
    }
}

TEST(Sites, DataSourceOfATreeAddress)
{
    CKiv2_SiteObj site;
    auto* logger = new CKiv_DevNode(MakeDevNID(0x10, 1), CAT_PRIMARY);
    logger->SetDataSrcIdx(2);
    auto* sensor = new CKiv_DevNode(MakeDevNID(0x13, 1), CAT_SECONDARY);
    logger->AddChild(sensor);
    site.AddDevNode(logger);
    auto* importer = new CKiv_DevNode(MakeDevNID(0x2D, 0), CAT_PRIMARY);
    auto* own1 = new CKiv_DevNode;
    own1->SetDataSrcIdx(5);
    auto* own2 = new CKiv_DevNode;
    own2->SetDataSrcIdx(6);
    importer->AddChild(own1);
    importer->AddChild(own2);
    site.AddDevNode(importer);

    struct Case {
        int nDev;
        int nSensor;
        int nExpected;
    };
    for (const Case& c : {Case{0, 0, -1}, Case{0, -1, 2}, Case{0, 4, 2}, Case{1, 1, 6}, Case{1, -1, 5},
                          Case{1, 9, 5}, Case{3, -1, -1}}) {
        CKiv2_SiteTreeAddr addr;
        addr.m_nSiteIdx = 0;
        addr.m_nDevIdx = c.nDev;
        addr.m_nSensorIdx = c.nSensor;
        EXPECT_EQ(site.GetDataSrcIdxOfAddr(addr), c.nExpected) << c.nDev << "/" << c.nSensor;
    }
    CKiv2_SiteTreeAddr siteAddr;
    siteAddr.m_nSiteIdx = 0;
    EXPECT_TRUE(siteAddr.IsSiteItemAddr());
    EXPECT_EQ(site.GetDataSrcIdxOfAddr(siteAddr), 2);
    EXPECT_EQ(site.GetFirstDataSrcIdx(), 2);
    std::unique_ptr<CKiv_DevNode> first(site.RemoveDevNode(0));
    EXPECT_EQ(site.GetFirstDataSrcIdx(), 5);
    EXPECT_EQ(site.RemoveDevNode(3), nullptr);
    CKiv2_SiteObj empty;
    EXPECT_EQ(empty.GetFirstDataSrcIdx(), -1);
    EXPECT_EQ(empty.GetDataSrcIdxOfAddr(siteAddr), -1);
}

TEST(Sites, NamesMovesAndDisabling)
{
    CKiv2_SiteArray sites;
    sites.Add(MakeSite("Lake", 0));
    sites.Add(MakeSite("River", 1));
    sites.Add(MakeSite("Bay", 2));
    EXPECT_TRUE(sites.HasSiteName("LAKE"));
    EXPECT_TRUE(sites.HasSiteName("river"));
    EXPECT_FALSE(sites.HasSiteName("Lakes"));
    EXPECT_TRUE(sites.MoveSite(0, 2));
    EXPECT_EQ(sites.GetSiteAt(2)->GetName(), "Lake");
    EXPECT_FALSE(sites.MoveSite(1, 1));
    EXPECT_EQ(sites.GetSiteAt(3), nullptr);

    FakeDoc doc;
    FakeDataSrc& src = doc.Add(1, 2);
    CKiv2_SiteObj* lake = sites.GetSiteAt(2);
    lake->GetDev(0)->AddParmAddr(0, 1);
    EXPECT_TRUE(lake->SetEnabled(FALSE, &doc));
    EXPECT_FALSE(lake->IsEnabled());
    EXPECT_FALSE(src.bEnabled);
    EXPECT_FALSE(src.parms[1].bEnabled);
    EXPECT_TRUE(src.parms[0].bEnabled);
    EXPECT_FALSE(lake->GetDev(0)->GetParmAddr(0)->IsEnabled());
    EXPECT_TRUE(lake->MoveDevNode(0, 0) == FALSE);
    sites.DeleteAll();
    EXPECT_EQ(sites.GetSize(), 0);
}

namespace {

// The data-source indexes of a site's tree, "node(child child)" with each
// node's own index and its parameter addresses' data sources after a colon.
std::string DescribeIndexes(const CKiv_DevNode& node)
{
    std::string text = std::to_string(node.GetDataSrcIdx());
    for (int i = 0; i < node.GetParmAddrCount(); ++i)
        text += (i == 0 ? ":" : ",") + std::to_string(node.GetParmAddr(i)->m_nDataSrcIdx);
    if (node.GetChildCount() > 0) {
        text += "(";
        for (int i = 0; i < node.GetChildCount(); ++i)
            text += (i == 0 ? "" : " ") + DescribeIndexes(*node.GetChild(i));
        text += ")";
    }
    return text;
}

std::string DescribeSites(const CKiv2_SiteArray& sites)
{
    std::string text;
    for (int s = 0; s < sites.GetSize(); ++s) {
        text += s == 0 ? "" : " | ";
        const CKiv2_SiteObj* pSite = sites.GetSiteAt(s);
        for (int d = 0; d < pSite->GetDevCount(); ++d)
            text += (d == 0 ? "" : " ") + DescribeIndexes(*pSite->GetDev(d));
    }
    return text;
}

} // namespace

// Site 0: a logger (data source 0) whose sensor's parameters live in it;
// site 1: a container with sensors of their own (1 and 2) and a gauge (3).
TEST(Sites, RemovedDataSourcesTakeTheirNodesAlongAndLaterIndexesMoveDown)
{
    struct Case {
        const char* what;
        int nRemoved;
        const char* expected;
    };
    const Case cases[] = {
        {"the logger", 0, " | -1(0:0 1:1) 2"},
        {"a container's sensor", 1, "0:0(-1:0) | -1(1:1) 2"},
        {"the last one", 3, "0:0(-1:0) | -1(1:1 2:2)"},
        {"one no node reads", 7, "0:0(-1:0) | -1(1:1 2:2) 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKiv2_SiteArray sites;
        auto* pLake = new CKiv2_SiteObj;
        auto* pLogger = new CKiv_DevNode;
        pLogger->SetDataSrcIdx(0);
        pLogger->AddParmAddr(0, 0);
        auto* pSensor = new CKiv_DevNode;
        pSensor->AddParmAddr(0, 0);
        pLogger->AddChild(pSensor);
        pLake->AddDevNode(pLogger);
        sites.Add(pLake);
        auto* pRiver = new CKiv2_SiteObj;
        auto* pContainer = new CKiv_DevNode;
        for (int nIndex : {1, 2}) {
            auto* pProbe = new CKiv_DevNode;
            pProbe->SetDataSrcIdx(nIndex);
            pProbe->AddParmAddr(nIndex, nIndex);
            pContainer->AddChild(pProbe);
        }
        pRiver->AddDevNode(pContainer);
        auto* pGauge = new CKiv_DevNode;
        pGauge->SetDataSrcIdx(3);
        pRiver->AddDevNode(pGauge);
        sites.Add(pRiver);

        const int nRemoved = c.nRemoved;
        sites.RemapDataSrcIndexes([nRemoved](int n) { return n == nRemoved ? -1 : (n > nRemoved ? n - 1 : n); });

        EXPECT_EQ(DescribeSites(sites), c.expected);
    }
}
