// The unique ids of a project: a device's id and its parameters' numbers
// (with the data files that carry them renamed, never orphaned), the
// sensor ids of the site tree, the refusals of bad input, and the setup
// state that a running acquisition refuses.

#include "DataCommandsTestSupport.h"

#include "tests/datasrc/DataFileReaders.h"

#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using namespace datacmdtest;
namespace fs = std::filesystem;

constexpr DWORD kNIDA = 0x30000;
constexpr DWORD kNIDB = 0x30001;
constexpr DWORD kNIDC = 0x30002;
constexpr int kBusIDOffset = 1000;

class UniqueIDsTest : public ::testing::Test, public CDataCmdFixture {
protected:
    UniqueIDsTest()
    {
        std::string pattern = (fs::temp_directory_path() / "quorix-ids-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        projectPath = folder / "Lake.qpr";
        doc->SetPathName(projectPath.c_str(), FALSE);
        monthFolder = folder / "Lake.Data" / "2024" / "03";
        fs::create_directories(monthFolder);
    }
    ~UniqueIDsTest() override
    {
        DeleteDoc();
        fs::remove_all(folder);
    }

    // A device of unique id wID whose parameters carry the given numbers
    // and NIDs; on its bus it answers to another id.
    void AddDeviceWithParms(const std::string& name, WORD wID, const std::vector<std::pair<int, DWORD>>& parms)
    {
        AddImportingDevice(name, wID).SetDeviceID(static_cast<WORD>(wID + kBusIDOffset));
        CBaseDataSrc& dataSrc = *doc->GetDataSrc(doc->GetDataSrcCount() - 1);
        dataSrc.GetParmObj(0)->SetUniqueID(parms.at(0).first);
        dataSrc.GetParmObj(0)->SetDevParmNID(parms.at(0).second);
        for (std::size_t i = 1; i < parms.size(); ++i) {
            auto* pParm = new CParmObj;
            pParm->SetUniqueID(parms[i].first);
            pParm->SetDevParmNID(parms[i].second);
            dataSrc.InsertParmObj(pParm, -1);
        }
    }

    // A data file of one record under the given name parts.
    void Store(WORD wDevID, int nParmID, DWORD dwNID, double value = 1.5)
    {
        CParmObj parm;
        parm.SetUniqueID(nParmID);
        parm.SetDevParmNID(dwNID);
        CDataFile file(FileName(wDevID, nParmID, dwNID).c_str());
        ASSERT_TRUE(file.Create(*doc->GetDataSrc(0), parm));
        ASSERT_TRUE(file.AppendRecord(CTimeStampData(0, CTime(2024, 3, 2, 0, 0, 0), value)));
    }
    std::string FileName(WORD wDevID, int nParmID, DWORD dwNID) const
    {
        return std::string(CDataStorage::MakeDataFileName((monthFolder.string() + "/").c_str(), wDevID,
                                                          static_cast<DWORD>(nParmID), dwNID));
    }
    // The data files of the month, by name.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(monthFolder))
            names.insert(entry.path().filename().string());
        return names;
    }

    CUniqueIDInput Answer(int nValue, BOOL bReplaceDOPercent = FALSE)
    {
        CUniqueIDInput input;
        input.nValue = nValue;
        input.bReplaceDOPercent = bReplaceDOPercent;
        return input;
    }

    fs::path folder;
    fs::path projectPath;
    fs::path monthFolder;
};

// ---- Device ids

TEST_F(UniqueIDsTest, ANewDeviceIdRenamesEveryParametersFilesAndIsSaved)
{
    AddDeviceWithParms("Pier", 3, {{1, kNIDA}, {2, kNIDB}});
    AddDeviceWithParms("Outfall", 4, {{1, kNIDA}});
    Store(3, 1, kNIDA);
    Store(3, 2, kNIDB);
    Store(4, 1, kNIDA);
    CDataStorage& storage = *doc->GetStorage(0);
    ASSERT_TRUE(storage.Open(projectPath.c_str(), *doc->GetDataSrc(0), CTime(2024, 3, 5, 0, 0, 0), TRUE));
    prompts.idAnswer = Answer(9);
    shell.answers = {IDYES, IDYES};

    doc->OnChangeDevUniqueID();
    // The open storage goes on with the files of the new names.
    ASSERT_EQ(storage.GetFileCount(), 2);
    EXPECT_EQ(fs::path(static_cast<LPCTSTR>(storage.GetFile(1)->GetPathName())).filename().string().substr(0, 5),
              "0009-");
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevUniqueID(), 9);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDeviceID(), 3 + kBusIDOffset) << "the device still answers to its own id";
    EXPECT_EQ(Files(), (std::set<std::string>{"0009-00000001-00030000-00.qdt", "0009-00000002-00030001-00.qdt",
                                              "0004-00000001-00030000-00.qdt"}));
    EXPECT_EQ(StoredTimes(FileName(9, 2, kNIDB)).size(), 1u) << "the readings moved with the file";
    EXPECT_EQ(Entries(log, "ask id"), (CallLog{"ask id 'New unique ID for device 'Pier'' 3"}));
    EXPECT_EQ(Entries(log, "save "), (CallLog{"save " + projectPath.string()}));
    EXPECT_EQ(Entries(log, "hint "), (CallLog{"hint 4"}));
    EXPECT_EQ(Entries(log, "refresh"), (CallLog{"refresh site tree"}));
    EXPECT_EQ(shell.boxes.back(), "Done");
    EXPECT_EQ(shell.boxes.at(1), "Are you sure you want to change the device 'Pier' unique ID from '3' to '9'?");
    EXPECT_EQ(boxes.state.lines.at(0), "0:Rename QDT Data File");
    EXPECT_FALSE(doc->m_bSetup);
}

// Text never reaches the document (the dialog checks the integer's
// syntax); every number it may pass that is not a free 16-bit id is
// refused before anything is renamed or saved.
TEST_F(UniqueIDsTest, BadDeviceIdsAreRefusedAndChangeNothing)
{
    AddDeviceWithParms("Pier", 3, {{1, kNIDA}});
    AddDeviceWithParms("Outfall", 4, {{1, kNIDB}});
    Store(3, 1, kNIDA);
    struct Case {
        int nValue;
        const char* refusal;
    };
    const Case cases[] = {
        {-1, "Negative unique ID is not allow."},
        {70000, "Unique ID greater than 65535 is not allowed."},
        {65536, "Unique ID greater than 65535 is not allowed."},
        {3, "ID '3' has already been assigned to device 'Pier'."},
        {4, "ID '4' has already been assigned to device 'Outfall'."},
    };
    const std::set<std::string> filesBefore = Files();
    for (const Case& c : cases) {
        shell.boxes.clear();
        prompts.idAnswer = Answer(c.nValue);
        shell.answers = {IDYES, IDYES};
        doc->OnChangeDevUniqueID();
        EXPECT_EQ(shell.boxes.at(1), c.refusal) << c.nValue;
        EXPECT_EQ(shell.boxes.size(), 2u) << c.nValue;
        EXPECT_EQ(doc->GetDataSrc(0)->GetDevUniqueID(), 3) << c.nValue;
        EXPECT_EQ(Files(), filesBefore) << c.nValue;
        EXPECT_FALSE(doc->m_bSetup) << c.nValue;
    }
    prompts.idAnswer.reset();
    shell.answers = {IDYES};
    doc->OnChangeDevUniqueID();
    EXPECT_TRUE(Entries(log, "save ").empty());
    EXPECT_TRUE(Entries(log, "hint ").empty());
}

// With DO % ticked, the optical DO % sensor takes the readings its device
// stored under the older DO % NID; a parameter still of the older NID is
// renamed as any other.
TEST_F(UniqueIDsTest, ATickedReplacementAlsoMovesTheOldNIDsFiles)
{
    constexpr DWORD kODOPercent = 0x2690000;
    constexpr DWORD kDOPercent = 0x90000;
    AddDeviceWithParms("Sonde", 3, {{1, kODOPercent}, {2, kDOPercent}});
    Store(3, 1, kDOPercent);
    Store(3, 2, kDOPercent);
    prompts.idAnswer = Answer(5, TRUE);
    shell.answers = {IDYES, IDYES};

    doc->OnChangeDevUniqueID();
    EXPECT_EQ(Files(), (std::set<std::string>{"0005-00000001-02690000-00.qdt", "0005-00000002-00090000-00.qdt"}));
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObj(0)->GetDevParmNID(), kODOPercent);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObj(1)->GetDevParmNID(), kDOPercent);
}

TEST_F(UniqueIDsTest, DeviceIdCommandsNeedASelectedDeviceAConsentAndAnIdleProject)
{
    doc->m_nCurDevIndex = 0;
    doc->OnChangeDevUniqueID();
    doc->OnChangeParmUniqueIDs();
    doc->OnShowParmUniqueIDs();
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Please select a device to change.",
                                                     "Please select a device to change.", "Please select a device."}));

    AddDeviceWithParms("Pier", 3, {{1, kNIDA}});
    prompts.idAnswer = Answer(9);
    shell.answers = {IDNO};
    doc->OnChangeDevUniqueID();
    doc->m_bAcquiringData = TRUE;
    shell.answers = {IDYES};
    doc->OnChangeDevUniqueID();
    EXPECT_TRUE(Entries(log, "ask id").empty());
    EXPECT_EQ(shell.status.back(), "System Busy.");
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevUniqueID(), 3);
}

// ---- Parameter numbers

// Every parameter's files follow it from its old number, and the files
// written before numbers were given (number 0) go with the first
// parameter of their NID: nothing is left under a number no parameter has.
TEST_F(UniqueIDsTest, RenumberedParametersTakeTheirFilesFromTheirOldNumbers)
{
    AddDeviceWithParms("Pier", 3, {{1, kNIDA}, {2, kNIDB}, {9, kNIDC}});
    Store(3, 1, kNIDA);
    Store(3, 0, kNIDA);
    Store(3, 2, kNIDB);
    Store(3, 9, kNIDC);
    prompts.idAnswer = Answer(5);
    shell.answers = {IDYES, IDYES};

    doc->OnChangeParmUniqueIDs();
    const CBaseDataSrc& pier = *doc->GetDataSrc(0);
    EXPECT_EQ(pier.GetParmObj(0)->GetUniqueID(), 5);
    EXPECT_EQ(pier.GetParmObj(1)->GetUniqueID(), 6);
    EXPECT_EQ(pier.GetParmObj(2)->GetUniqueID(), 7);
    EXPECT_EQ(Files(), (std::set<std::string>{"0003-00000005-00030000-00.qdt", "0003-00000006-00030001-00.qdt",
                                              "0003-00000007-00030002-00.qdt",
                                              // number 0's file would have replaced number 1's: it stays
                                              "0003-00000000-00030000-00.qdt"}));
    EXPECT_EQ(shell.boxes.at(1), "Are you sure you want to change parameter ID begin from '5' ?");
    EXPECT_EQ(Entries(log, "save ").size(), 1u);
}

// Two parameters of one NID moved up by one: the second one's files leave
// number 2 before the first one's arrive there.
TEST_F(UniqueIDsTest, NumbersMovedUpFreeEachNameBeforeItIsTaken)
{
    AddDeviceWithParms("Pier", 3, {{1, kNIDA}, {2, kNIDA}});
    Store(3, 1, kNIDA, 10.0);
    Store(3, 2, kNIDA, 20.0);
    prompts.idAnswer = Answer(2);
    shell.answers = {IDYES, IDYES};

    doc->OnChangeParmUniqueIDs();
    EXPECT_EQ(Files(), (std::set<std::string>{"0003-00000002-00030000-00.qdt", "0003-00000003-00030000-00.qdt"}));
    const std::vector<StoredRecord> first = ReadStoredRecords(FileName(3, 2, kNIDA));
    const std::vector<StoredRecord> second = ReadStoredRecords(FileName(3, 3, kNIDA));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].value, 10.0);
    EXPECT_EQ(second[0].value, 20.0);
    EXPECT_EQ(shell.boxes.size(), 3u) << "no rename failed";
}

TEST_F(UniqueIDsTest, NegativeOrOverflowingFirstNumbersAreRefused)
{
    AddDeviceWithParms("Pier", 3, {{1, kNIDA}, {2, kNIDB}});
    Store(3, 1, kNIDA);
    for (int nFirst : {-1, 2147483647}) {
        prompts.idAnswer = Answer(nFirst);
        shell.boxes.clear();
        shell.answers = {IDYES, IDYES};
        doc->OnChangeParmUniqueIDs();
        EXPECT_EQ(shell.boxes.size(), 2u) << nFirst;
        EXPECT_EQ(doc->GetDataSrc(0)->GetParmObj(0)->GetUniqueID(), 1) << nFirst;
        EXPECT_EQ(doc->GetDataSrc(0)->GetParmObj(1)->GetUniqueID(), 2) << nFirst;
    }
    EXPECT_EQ(shell.boxes.at(1), "Unique ID greater than 2147483646 is not allowed.");
    EXPECT_TRUE(fs::exists(FileName(3, 1, kNIDA)));
    EXPECT_TRUE(Entries(log, "save ").empty());
}

// ---- Sensor ids

class SensorIDsTest : public UniqueIDsTest {
protected:
    // One site: the logger (device 0) with three sensors of its own and a
    // probe (device 1) hanging under it; ids as given.
    void MakeTree(const std::vector<int>& ids)
    {
        AddDeviceWithParms("Logger", 3, {{1, kNIDA}});
        AddDeviceWithParms("Probe", 4, {{1, kNIDB}});
        CKiv2_SiteObj& site = AddSite();
        site.SetName("Lake");
        CKiv_DevNode& node = AddNode(site, 0, {0, 0, 0, 1});
        node.SetName("Logger");
        const char* names[] = {"Level", "Temp", "Cond", "Probe"};
        for (int c = 0; c < node.GetChildCount(); ++c)
            node.GetChild(c)->SetName(names[c]);
        SetIds(ids);
    }
    void SetIds(const std::vector<int>& ids)
    {
        CKiv_DevNode* pNode = doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
        for (int c = 0; c < pNode->GetChildCount(); ++c)
            pNode->GetChild(c)->m_nSensorUID = ids.at(static_cast<std::size_t>(c));
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        const CKiv_DevNode* pNode = doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
        for (int c = 0; c < pNode->GetChildCount(); ++c)
            ids.push_back(pNode->GetChild(c)->m_nSensorUID);
        return ids;
    }
    void SelectSensor(int nSensor)
    {
        doc->m_SelItemAddr = CKiv2_SiteTreeAddr{0, 0, nSensor, -1, 1};
    }
};

TEST_F(SensorIDsTest, ReducingAllIdsIsRefusedEverywhereWhenOneWouldTurnNegative)
{
    struct Case {
        std::vector<int> before;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{4, 0, 7, 2}, {4, 0, 7, 2}},
        {{4, 1, 7, 2}, {3, 0, 6, 1}},
    };
    MakeTree({0, 0, 0, 0});
    for (const Case& c : cases) {
        SetIds(c.before);
        shell.boxes.clear();
        shell.diag.clear();
        shell.answers = {IDYES, IDYES};
        doc->OnReduceAllSensorIDs();
        EXPECT_EQ(Ids(), c.after);
        EXPECT_FALSE(doc->m_bSetup);
    }
    EXPECT_TRUE(shell.DiagHas("==== COMMIT: Adj ALL sensor UID in project by -1 ===="));
    EXPECT_TRUE(shell.DiagHas("      Sens 'Temp' --> COMMIT: Change UID from 1 to 0"));
    EXPECT_EQ(doc->AdjustAllSensorIDs(-1, TRUE), 0) << "Temp is at 0 now";
    EXPECT_TRUE(shell.Showed("      Sensor 'Temp' current UID = 0, adjustment amount of -1 will cause the new UID "
                             "to be negative.\n\n      The change will NOT be COMMITED."));
    EXPECT_EQ(doc->AdjustAllSensorIDs(32767, TRUE), 0);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 0, 6, 1}));
}

TEST_F(SensorIDsTest, TypedSensorIdsAreCheckedBeforeAnythingChanges)
{
    MakeTree({4, 12, 7, 2});
    struct Case {
        const char* typed;
        const char* said;
        int nAfter;
    };
    const Case cases[] = {
        {"   ", "Empty input.", 12},
        {"abc", "Bad input.", 12},
        {"12abc", "Bad input.", 12},
        {"-1", "Bad input.", 12},
        {"70000", "Bad input.", 12},
        {"99999999999999999999", "Bad input.", 12},
        {" 12 ", "Sensor IDs are the same.  Skip setting.", 12},
        {" 13", "Sucessfully change 'Lake.Logger.Temp' sensor ID from 12 to 13", 13},
    };
    for (const Case& c : cases) {
        SelectSensor(1);
        prompts.textAnswer = c.typed;
        shell.boxes.clear();
        shell.answers = {IDYES};
        doc->OnChangeSensorUniqueID();
        EXPECT_EQ(shell.boxes.back(), c.said) << c.typed;
        EXPECT_EQ(Ids().at(1), c.nAfter) << c.typed;
        EXPECT_FALSE(doc->m_bSetup);
    }
    EXPECT_EQ(Entries(log, "save ").size(), 1u);
    EXPECT_EQ(Entries(log, "ask text").back(), "ask text 'Enter new unique ID for 'Lake.Logger.Temp'' 12");
}

TEST_F(SensorIDsTest, ASensorOfAnotherDeviceIsNotOffered)
{
    MakeTree({4, 12, 7, 2});
    SelectSensor(3);
    prompts.textAnswer = "20";
    doc->OnChangeSensorUniqueID();
    EXPECT_TRUE(Entries(log, "ask text").empty());
    EXPECT_EQ(Ids().at(3), 2);

    doc->m_SelItemAddr = CKiv2_SiteTreeAddr{0, 0, -1, -1, 1};
    doc->OnChangeSensorUniqueID();
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Please select sensor to change."}));
}

TEST_F(SensorIDsTest, TheListingNamesEverySensorAndItsParameters)
{
    MakeTree({4, 12, 7, 2});
    CKiv_DevNode& temp = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetChild(1);
    temp.AddParmAddr(0, 0);
    temp.AddParmAddr(0, 5); // no such parameter
    doc->OnShowSensorParmUniqueIDs();
    EXPECT_TRUE(shell.DiagHas("=============== FloxwebLIVE IDs ==============="));
    EXPECT_TRUE(shell.DiagHas("Site 'Lake':"));
    EXPECT_TRUE(shell.DiagHas("   Dev 'Logger':"));
    EXPECT_TRUE(shell.DiagHas("      Sens 'Temp' --> SenID = 12:"));
    EXPECT_TRUE(shell.DiagHas("         ID = 1 --> "));
    EXPECT_TRUE(shell.DiagHas("      Sens 'Level' --> SenID = 4:"));
    EXPECT_TRUE(shell.DiagHas("         NO PARM"));
    EXPECT_TRUE(shell.DiagHas("   Dev 'Probe':")) << "the child of another device is listed on its own";
    EXPECT_TRUE(shell.DiagHas("      NO SENSOR"));
}

// After loading, a sensor of the device's own data source without an id
// gets its position plus SensorUIDStartFrom; the probe's node, of another
// data source, is left to its own device. The next id lies above all.
TEST_F(SensorIDsTest, SensorsWithoutIdsGetTheirPositionFromTheConfiguredStart)
{
    appSettings.Settings().GetAppProfile().m_nSensorUIDStartFrom = 10;
    MakeTree({-1, 4, -1, -1});
    doc->GetDataSrc(0)->SetNextSensorID(-1);
    doc->GetDataSrc(1)->SetNextSensorID(-1);
    const int nNextParmUID = doc->GetDataSrc(0)->GetNextParmUID();
    doc->AssignMissingSensorIDs();
    EXPECT_EQ(Ids(), (std::vector<int>{10, 4, 12, -1}));
    EXPECT_EQ(doc->GetDataSrc(0)->GetNextSensorID(), 14);
    EXPECT_EQ(doc->GetDataSrc(1)->GetNextSensorID(), -1) << "the probe's node has no sensors";
    EXPECT_EQ(doc->GetDataSrc(0)->GetNextParmUID(), nNextParmUID) << "the parameters' counter is their own";
}

// ---- The setup state during an acquisition

TEST_F(UniqueIDsTest, SetupIsRefusedWhileAnAcquisitionRuns)
{
    for (BOOL CQuorixDoc::*pFlag : {&CQuorixDoc::m_bAcquiringData, &CQuorixDoc::m_bAutoAcquiringData}) {
        shell.status.clear();
        (doc->*pFlag) = TRUE;
        EXPECT_FALSE(doc->BeginSetup());
        EXPECT_FALSE(doc->m_bSetup);
        EXPECT_EQ(shell.status, (std::vector<std::string>{"System Busy."}));
        (doc->*pFlag) = FALSE;
    }
    EXPECT_TRUE(doc->BeginSetup());
    doc->EndSetup();
}

} // namespace
