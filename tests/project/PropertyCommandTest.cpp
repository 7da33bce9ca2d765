// The Property command through the document: the window it opens for the
// selected tree item, what an accepted edit writes back (logger
// communication settings, import settings and the data source's parameters
// that follow the import columns), and that a cancelled or failed edit
// leaves the project as it was and unsaved. The windows are scripted: each
// edits what the document gives it and ends as the test says.

#include "EngineTestSupport.h"
#include "SiteTreeAddr.h"

#include "project/CPropertySheets.h"

#include "drivers/instruments/import/CGenImportConfig.h"
#include "model/DevNIDTests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using projecttest::Addr;
using enginetest::CallLog;
using enginetest::CEngineFixture;
using enginetest::CEngineParmSrc;
using enginetest::Entries;

constexpr const char* kPropertyCommandSave = "save /projects/Lake.qpr";
constexpr DWORD kLoggerNID = 0x00100001;
constexpr DWORD kRadioLoggerNID = 0x00100005;
constexpr DWORD kFileImportNID = 0x001D0010;
constexpr DWORD kODBCImportNID = 0x001D0011;
constexpr DWORD kProfilerImportNID = 0x001D001B;
// Column NIDs: the record's date and time, and four data parameters.
constexpr DWORD kDate = 0x00010000;
constexpr DWORD kTime = 0x00020000;
constexpr DWORD kTemp = 0x00050000;
constexpr DWORD kPH = 0x00060000;
constexpr DWORD kDO = 0x00070000;
constexpr DWORD kCond = 0x00080000;

// The windows of the command, each recording that it opened and what it
// was given, then running the test's edit and ending with the test's
// result.
class CScriptedSheets : public CPropertySheets {
public:
    CScriptedSheets() { SetPropertySheets(this); }
    ~CScriptedSheets() override { SetPropertySheets(nullptr); }

    INT_PTR RunSiteDialog(CQuorixDoc&, CString& name, CString& desc) override
    {
        opened.push_back("site " + std::string(name) + "/" + std::string(desc));
        name = "Renamed";
        desc = "Described";
        return result;
    }
    INT_PTR RunLoggerSheet(CQuorixDoc&, CLoggerSheetRequest& request) override
    {
        opened.push_back("logger");
        loggerNID = request.dwDevNID;
        existing = request.bExistingDevice;
        radioPath = request.nRadioPath;
        if (editLogger)
            editLogger(request);
        return result;
    }
    INT_PTR RunImportSheet(CQuorixDoc&, CImportSheetRequest& request) override
    {
        opened.push_back("import " + std::to_string(request.nKind));
        existing = request.bExistingDevice;
        referenceNIDs.clear();
        CDWordArray nids;
        request.reference.GetParmNIDList(nids);
        for (int i = 0; i < nids.GetSize(); ++i)
            referenceNIDs.push_back(nids.GetAt(i));
        if (editImport)
            editImport(request);
        return result;
    }
    INT_PTR RunDirectPCSensorSheet(CQuorixDoc&, const CKiv_DevNode&, CKiv_DevLibNode& working,
                                   const CKiv_DevLibNode&, CCommOption& chain) override
    {
        opened.push_back("direct");
        working.m_nSampleIntv = 77;
        working.GetCurPortInfo().SetBaudRate(4800);
        chain.AddConnection(new CCommConnection(16));
        return result;
    }
    INT_PTR RunParmDialog(CQuorixDoc&, const CKiv2_SiteTreeAddr& addr) override
    {
        opened.push_back("parm " + std::to_string(addr.m_nParmIdx));
        return result;
    }
    INT_PTR RunSensorSheet(CQuorixDoc&, CSensorSheetRequest& request) override
    {
        for (int i = 0; i < request.logger.GetChildCount(); ++i) {
            if (request.logger.GetChild(i) == &request.sensor)
                opened.push_back("sensor " + std::to_string(i));
        }
        return result;
    }

    INT_PTR result = kCancel;
    std::vector<std::string> opened;
    std::function<void(CLoggerSheetRequest&)> editLogger;
    std::function<void(CImportSheetRequest&)> editImport;
    DWORD loggerNID = 0;
    int existing = 0;
    int radioPath = -9;
    std::vector<DWORD> referenceNIDs;
};

// An import source's parameter source: its settings are an import
// configuration, and it refuses the move of the given number (counted from
// 0) when told.
class CImportParmSrc : public CEngineParmSrc {
public:
    using CEngineParmSrc::CEngineParmSrc;
    void UseImportConfig() { m_pDevConfig = &config; }
    BOOL moveParm(int nTarget, int nSource) override
    {
        if (moves++ == refusedMove)
            return FALSE;
        return CEngineParmSrc::moveParm(nTarget, nSource);
    }

    CGenImportConfig config;
    int moves = 0;
    int refusedMove = -1;
};

// One site: a logger (data source 0) with a sensor logged by it and a
// sensor with a data source of its own (1); a file import source (2) with
// the columns date, time, temperature, pH and DO; a container of directly
// connected sensors (sensor on data source 3).
class PropertyCommand : public ::testing::Test, public CEngineFixture {
protected:
    PropertyCommand()
    {
        AddDevice("Logger", 1);
        AddDevice("Own sensor", 2);
        AddImportSource();
        AddDevice("Smart", 4);

        CKiv2_SiteObj& site = AddSite();
        site.SetName("Lake");
        site.SetDesc("North shore");
        logger = &AddNode(site, 0, {0, 1});
        logger->GetLibNode().m_dwNID = kLoggerNID;
        logger->GetLibNode().GetCurPortInfo().SetBaudRate(9600);
        logger->GetChild(1)->GetLibNode().GetCurConn().m_nConnType = 2; // an SDI-12 sensor
        CCommConnection& firstHop = *logger->GetCommOption().GetConnection(0);
        firstHop.SetTypeId(16);
        firstHop.SetPortNo(3);

        importer = &AddNode(site, 2);
        importer->GetLibNode().m_dwNID = kFileImportNID;
        CDWordArray nids;
        for (DWORD dwNID : {kTemp, kPH, kDO})
            nids.Add(dwNID);
        importer->GetLibNode().SetParmNIDList(nids);
        for (int i = 0; i < 3; ++i)
            importer->AddParmAddr(2, i);
        importer->GetParmAddr(2)->SetEnabled(FALSE);

        container = &AddNode(site, -1, {3});
        container->GetChild(0)->GetLibNode().m_nCategory = 3;
        doc->m_ViewPropArray.Add(new CQPRViewProp);
        doc->m_ViewPropArray.GetAt(0)->AddParm(Import().GetParmObj(1));
        log.clear();
    }

    const CQPRViewProp& Chart() const { return *doc->m_ViewPropArray.GetAt(0); }

    void AddImportSource()
    {
        auto pParmSrc = std::make_unique<CImportParmSrc>(acq, log, "Import");
        importSrc = pParmSrc.get();
        importSrc->UseImportConfig();
        auto* pDataSrc = new enginetest::CEngineDataSrc(importSrc, log);
        pDataSrc->SetName("Import");
        for (DWORD dwNID : {kTemp, kPH, kDO})
            pDataSrc->AddParmObj(dwNID, -1);
        doc->m_DataSrcArray.Add(pDataSrc);
        doc->m_StorageArray.Add(new CDataStorage);
        parmSrcs.push_back(std::move(pParmSrc));
        for (DWORD dwNID : {kDate, kTime, kTemp, kPH, kDO})
            AddColumn(importSrc->config, dwNID);
    }
    static void AddColumn(CGenImportConfig& config, DWORD dwNID)
    {
        auto* pColumn = new CImportParm;
        pColumn->m_dwNID = dwNID;
        config.m_Columns.Add(pColumn);
    }
    // The sheet's edit of the columns: the new list, which the working
    // copy's parameter list follows column by column.
    static void SetColumns(CImportSheetRequest& request, const std::vector<DWORD>& columns)
    {
        request.config.m_Columns.DeleteAll();
        CDWordArray nids;
        for (DWORD dwNID : columns) {
            AddColumn(request.config, dwNID);
            nids.Add(dwNID);
        }
        request.working.SetParmNIDList(nids);
    }

    void Select(const CKiv2_SiteTreeAddr& addr) { doc->m_SelItemAddr = addr; }
    void RunProperty() { doc->OnCmdMsg(CQuorixDoc::kCmdProperty, CN_COMMAND, nullptr, nullptr); }
    CBaseDataSrc& Import() { return *doc->GetDataSrc(2); }
    std::vector<DWORD> ImportNIDs() { return enginetest::ParmNIDsOf(Import()); }
    std::vector<CParmObj*> ImportParms() { return enginetest::ParmsOf(Import()); }
    std::vector<DWORD> EntryNIDs(const CKiv_DevNode& node)
    {
        CDWordArray nids;
        node.GetLibNode().GetParmNIDList(nids);
        std::vector<DWORD> list;
        for (int i = 0; i < nids.GetSize(); ++i)
            list.push_back(nids.GetAt(i));
        return list;
    }
    // Each address as "index" or "index off".
    std::vector<std::string> ImporterAddrs()
    {
        std::vector<std::string> addrs;
        for (int i = 0; i < importer->GetParmAddrCount(); ++i) {
            const CKiv_ParmAddr* pAddr = importer->GetParmAddr(i);
            addrs.push_back(std::to_string(pAddr->m_nParmIdx) + (pAddr->IsEnabled() ? "" : " off"));
        }
        return addrs;
    }
    CallLog Saves() const { return Entries(log, "save "); }
    CallLog Hints() const { return Entries(log, "hint "); }

    CScriptedSheets sheets;
    CImportParmSrc* importSrc = nullptr;
    CKiv_DevNode* logger = nullptr;
    CKiv_DevNode* importer = nullptr;
    CKiv_DevNode* container = nullptr;
};

TEST_F(PropertyCommand, OpensTheWindowOfTheSelectedItemInTheSetupState)
{
    struct Case {
        CKiv2_SiteTreeAddr addr;
        DWORD dwNID;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {Addr(0), 0, {"site Lake/North shore"}},
        {Addr(0, 0), kLoggerNID, {"logger"}},
        {Addr(0, 1), kFileImportNID, {"import 0"}},
        {Addr(0, 1), 0x001D0016, {"import 0"}},
        {Addr(0, 1), kODBCImportNID, {"import 1"}},
        {Addr(0, 1), kProfilerImportNID, {"import 2"}},
        {Addr(0, 0, 1), 0, {"sensor 1"}},
        {Addr(0, 2, 0), 0, {"direct"}},
        {Addr(0, 0, 0, 1), 0, {"parm 1"}},
        {Addr(0, 0, -1, 1), 0, {}},
        {Addr(-1), 0, {}},
        {Addr(4), 0, {}},
    };
    for (const Case& c : cases) {
        sheets.opened.clear();
        if (c.dwNID != 0 && c.addr.m_nDevIdx == 1)
            importer->GetLibNode().m_dwNID = c.dwNID;
        Select(c.addr);
        RunProperty();
        EXPECT_EQ(sheets.opened, c.opened) << c.addr.m_nSiteIdx << c.addr.m_nDevIdx << c.addr.m_nSensorIdx;
        EXPECT_FALSE(doc->m_bSetup);
    }
    EXPECT_EQ(sheets.existing, 1);
    EXPECT_EQ(Entries(log, "supervisor").size(), std::size(cases));
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Hints().empty());
}

TEST_F(PropertyCommand, RefusedBySupervisorOrOfNoEditableKindItOpensNothing)
{
    project.supervisor = FALSE;
    Select(Addr(0));
    RunProperty();
    EXPECT_TRUE(sheets.opened.empty());

    project.supervisor = TRUE;
    container->GetChild(0)->GetLibNode().m_nSubType = 2;
    Select(Addr(0, 2, 0));
    RunProperty();
    importer->GetLibNode().m_dwNID = 0x00200001;
    Select(Addr(0, 1));
    RunProperty();
    EXPECT_EQ(shell.status, (std::vector<std::string>{"Unsupported edit device property."}));

    for (DWORD dwNID : {0x001D001AU, 0x001D001EU}) {
        importer->GetLibNode().m_dwNID = dwNID;
        RunProperty();
    }
    logger->GetLibNode().m_dwNID = 0x00100020;
    Select(Addr(0, 0));
    RunProperty();
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{
                               "Unsupported file import property.", "Unsupported file import property.",
                               "The selected Pelk data logger is not supported in this version of Quorix."}));
    EXPECT_TRUE(sheets.opened.empty());
    EXPECT_TRUE(Saves().empty());
}

TEST_F(PropertyCommand, AWindowTheProgramDoesNotHaveYetSaysSoAndChangesNothing)
{
    SetPropertySheets(nullptr);
    const CKiv2_SiteTreeAddr addrs[] = {Addr(0), Addr(0, 0), Addr(0, 1), Addr(0, 0, 1), Addr(0, 2, 0),
                                        Addr(0, 0, 0, 0)};
    for (const CKiv2_SiteTreeAddr& addr : addrs) {
        Select(addr);
        RunProperty();
    }
    EXPECT_EQ(shell.boxes,
              (std::vector<std::string>{
                  "The site property dialog is not available yet in this version.",
                  "The Pelk data logger communication property sheet is not available yet in this version.",
                  "The file import property sheet is not available yet in this version.",
                  "The sensor property sheet is not available yet in this version.",
                  "The smart sensor property sheet is not available yet in this version.",
                  "The parameter property dialog is not available yet in this version.",
              }));
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetName(), "Lake");
    EXPECT_TRUE(Saves().empty());
}

TEST_F(PropertyCommand, AnAcceptedSiteOrParameterEditRefreshesTheViewsAndSaves)
{
    sheets.result = CPropertySheets::kOK;
    Select(Addr(0));
    RunProperty();
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetName(), "Renamed");
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDesc(), "Described");

    doc->m_dwFlags = 0x7;
    Select(Addr(0, 0, 0, 0));
    RunProperty();
    EXPECT_EQ(doc->m_dwFlags, 0x5u);
    EXPECT_EQ(Hints(), (CallLog{"hint 4", "hint 4"}));
    EXPECT_EQ(Saves(), (CallLog{kPropertyCommandSave, kPropertyCommandSave}));
    EXPECT_EQ(Entries(log, "rebuild tree").size(), 2u);
}

TEST_F(PropertyCommand, TheRadioPathChoiceFollowsTheFirstHopOnlyForTheRadioLogger)
{
    struct Case {
        DWORD dwNID;
        int nHopType;
        int nRadioPath;
    };
    const Case cases[] = {
        {kRadioLoggerNID, 16, 0}, {kRadioLoggerNID, 24, 1}, {kRadioLoggerNID, 26, 2},
        {kRadioLoggerNID, 10, -1}, {kLoggerNID, 16, -1},   {0x0010000E, 24, -1},
    };
    Select(Addr(0, 0));
    for (const Case& c : cases) {
        logger->GetLibNode().m_dwNID = c.dwNID;
        logger->GetCommOption().GetConnection(0)->SetTypeId(c.nHopType);
        RunProperty();
        EXPECT_EQ(sheets.loggerNID, c.dwNID);
        EXPECT_EQ(sheets.radioPath, c.nRadioPath) << std::hex << c.dwNID << std::dec << " " << c.nHopType;
    }
}

TEST_F(PropertyCommand, AFinishedLoggerEditReachesTheLoggerAndTheSensorsWithDataSourcesOfTheirOwn)
{
    logger->GetChild(1)->SetDataSrcIdx(1);
    DataSrc(0).Interrogate().enabled = TRUE;
    DataSrc(0).Interrogate().offset = 420;
    DataSrc(1).Interrogate().enabled = FALSE;
    sheets.result = CPropertySheets::kFinish;
    sheets.editLogger = [](CLoggerSheetRequest& request) {
        request.portInfo.SetBaudRate(19200);
        request.chain.GetConnection(0)->SetPortNo(7);
    };
    Select(Addr(0, 0));
    RunProperty();

    const CKiv_DevLibNode& entry = logger->GetLibNode();
    EXPECT_EQ(entry.GetCurPortInfo().GetBaudRate(), 19200);
    EXPECT_EQ(entry.GetDevAddr(), 7);
    EXPECT_EQ(logger->GetCommOption().GetConnection(0)->GetPortNo(), 7);
    EXPECT_EQ(DataSrc(0).GetPortInfo()->GetBaudRate(), 19200);
    EXPECT_EQ(DataSrc(0).GetCommOption()->GetConnection(0)->GetPortNo(), 7);
    EXPECT_EQ(parmSrcs[0]->GetDevAddr(), 7u);
    EXPECT_EQ(DataSrc(1).GetPortInfo()->GetBaudRate(), 19200);
    EXPECT_EQ(parmSrcs[1]->GetDevAddr(), 7u);
    EXPECT_TRUE(DataSrc(1).Interrogate().enabled);
    EXPECT_EQ(DataSrc(1).Interrogate().offset, 420);
    EXPECT_EQ(Hints(), CallLog{"hint 4"});
    EXPECT_EQ(Saves(), CallLog{kPropertyCommandSave});
}

TEST_F(PropertyCommand, ACancelledLoggerEditKeepsEverything)
{
    sheets.editLogger = [](CLoggerSheetRequest& request) {
        request.portInfo.SetBaudRate(19200);
        request.chain.GetConnection(0)->SetPortNo(7);
    };
    Select(Addr(0, 0));
    RunProperty();
    EXPECT_EQ(sheets.opened, std::vector<std::string>{"logger"});
    EXPECT_EQ(logger->GetLibNode().GetCurPortInfo().GetBaudRate(), 9600);
    EXPECT_EQ(logger->GetCommOption().GetConnection(0)->GetPortNo(), 3);
    EXPECT_EQ(parmSrcs[0]->GetDevAddr(), 1u);
    EXPECT_TRUE(Saves().empty());
}

TEST_F(PropertyCommand, AnImportEditOfTheTimeFormatKeepsEveryParameter)
{
    const std::vector<CParmObj*> before = ImportParms();
    sheets.result = CPropertySheets::kFinish;
    sheets.editImport = [](CImportSheetRequest& request) { request.config.m_nTimeLayout = 3; };
    Select(Addr(0, 1));
    RunProperty();
    EXPECT_EQ(importSrc->config.m_nTimeLayout, 3);
    EXPECT_EQ(importSrc->config.m_Columns.GetSize(), 5);
    EXPECT_EQ(ImportParms(), before);
    EXPECT_EQ(ImporterAddrs(), (std::vector<std::string>{"0", "1", "2 off"}));
    EXPECT_EQ(Saves(), CallLog{kPropertyCommandSave});

    // Finished without a change: nothing to save.
    sheets.editImport = nullptr;
    log.clear();
    RunProperty();
    EXPECT_TRUE(Saves().empty());
}

// Every import sheet edits the working copy of the entry: a cancelled
// sheet leaves the entry as it was, whichever kind it is.
TEST_F(PropertyCommand, ACancelledImportSheetOfAnyKindLeavesTheEntryAsItWas)
{
    sheets.editImport = [](CImportSheetRequest& request) {
        request.working.m_nSampleIntv = 5;
        SetColumns(request, {kDate, kTemp});
    };
    Select(Addr(0, 1));
    for (DWORD dwNID : {kFileImportNID, kODBCImportNID, kProfilerImportNID}) {
        importer->GetLibNode().m_dwNID = dwNID;
        RunProperty();
        EXPECT_EQ(importer->GetLibNode().m_nSampleIntv, 1800);
        EXPECT_EQ(EntryNIDs(*importer), (std::vector<DWORD>{kTemp, kPH, kDO}));
        EXPECT_EQ(sheets.referenceNIDs, (std::vector<DWORD>{kTemp, kPH, kDO}));
    }
    EXPECT_EQ(sheets.opened, (std::vector<std::string>{"import 0", "import 1", "import 2"}));
    EXPECT_EQ(ImportNIDs(), (std::vector<DWORD>{kTemp, kPH, kDO}));
    EXPECT_EQ(importSrc->config.m_Columns.GetSize(), 5);
    EXPECT_TRUE(Saves().empty());

    // Finished, the ODBC sheet's own settings in the entry are kept.
    importer->GetLibNode().m_dwNID = kODBCImportNID;
    sheets.result = CPropertySheets::kFinish;
    sheets.editImport = [](CImportSheetRequest& request) {
        request.working.m_nSampleIntv = 5;
        request.config.m_strODBCConnection = "DSN=lake";
    };
    RunProperty();
    EXPECT_EQ(importer->GetLibNode().m_nSampleIntv, 5);
    EXPECT_EQ(importSrc->config.m_strODBCConnection, "DSN=lake");
}

TEST_F(PropertyCommand, DroppingAColumnRemovesItsParameterFromTheDataSourceAndTheCharts)
{
    CParmObj* pTemp = Import().GetParmObj(0);
    CParmObj* pDO = Import().GetParmObj(2);
    sheets.result = CPropertySheets::kFinish;
    sheets.editImport = [](CImportSheetRequest& request) { SetColumns(request, {kDate, kTime, kTemp, kDO}); };
    Select(Addr(0, 1));
    RunProperty();
    EXPECT_EQ(ImportParms(), (std::vector<CParmObj*>{pTemp, pDO}));
    EXPECT_EQ(Chart().GetParmCount(), 0);
    EXPECT_EQ(ImporterAddrs(), (std::vector<std::string>{"0", "1 off"}));
    EXPECT_EQ(EntryNIDs(*importer), (std::vector<DWORD>{kTemp, kDO}));
    EXPECT_EQ(importSrc->config.m_Columns.GetSize(), 4);
    EXPECT_EQ(importSrc->config.m_Columns.GetAt(0)->m_nValueIndex, -4);
    EXPECT_EQ(importSrc->config.m_Columns.GetAt(1)->m_nValueIndex, -3);
    EXPECT_EQ(importSrc->config.m_Columns.GetAt(3)->m_nValueIndex, 1);
    EXPECT_EQ(Saves(), CallLog{kPropertyCommandSave});
}

TEST_F(PropertyCommand, AddingAndReorderingColumnsPlacesTheParametersInColumnOrder)
{
    const std::vector<CParmObj*> before = ImportParms();
    sheets.result = CPropertySheets::kFinish;
    sheets.editImport = [](CImportSheetRequest& request) {
        SetColumns(request, {kDate, kDO, kCond, kTime, kTemp, kPH});
    };
    Select(Addr(0, 1));
    RunProperty();
    EXPECT_EQ(ImportNIDs(), (std::vector<DWORD>{kDO, kCond, kTemp, kPH}));
    const std::vector<CParmObj*> after = ImportParms();
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[2], before[0]);
    EXPECT_EQ(after[3], before[1]);
    EXPECT_EQ(ImporterAddrs(), (std::vector<std::string>{"0 off", "1", "2", "3"}));
    EXPECT_EQ(EntryNIDs(*importer), (std::vector<DWORD>{kDO, kCond, kTemp, kPH}));
    EXPECT_EQ(Chart().GetParmCount(), 1);
    EXPECT_EQ(Saves(), CallLog{kPropertyCommandSave});
}

// A parameter source that refuses a new parameter or a move part way
// through leaves the data source, the entry, the settings and the file as
// they were.
TEST_F(PropertyCommand, ARefusedStepOfTheRebuildLeavesTheProjectAsItWas)
{
    struct Case {
        const char* what;
        BOOL bAcceptAdd;
        int nRefusedMove;
        std::vector<DWORD> columns;
    };
    const Case cases[] = {
        {"new column refused", FALSE, -1, {kDate, kTemp, kCond, kPH}},
        {"second move refused", TRUE, 1, {kDO, kPH, kCond, kTemp}},
        {"first move refused", TRUE, 0, {kPH, kTemp}},
        {"only date and time", TRUE, -1, {kDate, kTime}},
    };
    const std::vector<CParmObj*> before = ImportParms();
    const int nNextUID = Import().GetNextParmUID();
    sheets.result = CPropertySheets::kFinish;
    Select(Addr(0, 1));
    for (const Case& c : cases) {
        importSrc->acceptAdd = c.bAcceptAdd;
        importSrc->moves = 0;
        importSrc->refusedMove = c.nRefusedMove;
        const std::vector<DWORD> columns = c.columns;
        sheets.editImport = [columns](CImportSheetRequest& request) { SetColumns(request, columns); };
        RunProperty();
        EXPECT_EQ(ImportParms(), before) << c.what;
        EXPECT_EQ(importSrc->GetParmDataCount(), 3) << c.what;
        EXPECT_EQ(ImporterAddrs(), (std::vector<std::string>{"0", "1", "2 off"})) << c.what;
        EXPECT_EQ(EntryNIDs(*importer), (std::vector<DWORD>{kTemp, kPH, kDO})) << c.what;
        EXPECT_EQ(importSrc->config.m_Columns.GetSize(), 5) << c.what;
        EXPECT_EQ(Chart().GetParmCount(), 1) << c.what;
        EXPECT_EQ(Import().GetNextParmUID(), nNextUID) << c.what;
    }
    EXPECT_TRUE(shell.Showed("Empty parameter list."));
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Hints().empty());
}

TEST_F(PropertyCommand, ADirectlyConnectedSensorsEditNeverSavesByItself)
{
    CKiv_DevNode& sensor = *container->GetChild(0);
    const int nHops = sensor.GetCommOption().GetConnectionCount();
    Select(Addr(0, 2, 0));
    RunProperty();
    EXPECT_EQ(sensor.GetLibNode().m_nSampleIntv, 1800);
    EXPECT_EQ(sensor.GetCommOption().GetConnectionCount(), nHops);

    sheets.result = CPropertySheets::kFinish;
    RunProperty();
    EXPECT_EQ(sensor.GetLibNode().m_nSampleIntv, 77);
    EXPECT_EQ(sensor.GetCommOption().GetConnectionCount(), nHops + 1);
    EXPECT_EQ(DataSrc(3).GetPortInfo()->GetBaudRate(), 4800);
    EXPECT_EQ(DataSrc(3).GetCommOption()->GetConnectionCount(), nHops + 1);
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Hints().empty());
}

} // namespace
