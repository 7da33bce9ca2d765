// A project's life in the running program, each step saved, closed and
// opened again (the last one by the program started anew): the project is made (its file named and its first site
// filled in by the project setup wizard, which the test plays), a Pelk
// logger found on COM3 (the simulator, tests/sim/pelk_sim.py) is added
// through Add Device, its readings are uploaded, a CSV file is imported
// into it and its device id changed: the data files follow the new id and
// stay readable after the project is opened again.

#include "QuorixAppFixture.h"

#include "tests/support/ProgramRunner.h"

#include "tests/datasrc/DataFileReaders.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <set>

namespace {

constexpr DWORD kNewProjectEndToEndPelkCreationType = 0x100001;
constexpr int kNewProjectEndToEndLoggerAddress = 5;
constexpr int kLoggerBusID = 4660;
constexpr int kNewProjectEndToEndReplyTimeout = 2;
constexpr int kRingSize = 1000;
// The unique id the wizard gives the new logger, and the one the user
// gives it later, as the data files' names spell them.
constexpr int kFirstUniqueID = 1;
constexpr const char* kFirstPrefix = "0001-";
constexpr int kNewUniqueID = 4700;
constexpr const char* kNewProjectEndToEndNewPrefix = "125c-";
// The integer field of the input dialog.
constexpr int kNewProjectEndToEndIdField = 1862;
constexpr const char* kNewProjectEndToEndSiteName = "Lake Varn";
constexpr const char* kLoggerName = "Varn logger";

// The logger's readings: every 15 minutes over the last six hours.
constexpr long kLogStep = 900;
constexpr long kLogCount = 24;

// The shell with the two windows that come later played by the test: the
// new project's file name and the project setup wizard.
class CWizardServices : public CShellProjectServices {
public:
    CString AskNewProjectPath() override { return newPath; }
    INT_PTR RunProjectSetupSheet(CQuorixDoc& doc) override
    {
        ++runs;
        return wizard ? wizard(doc) : IDCANCEL;
    }

    CString newPath;
    std::function<INT_PTR(CQuorixDoc&)> wizard;
    int runs = 0;
};

class NewProjectEndToEndTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        const long now = static_cast<long>(std::time(nullptr));
        logStart = now / kLogStep * kLogStep - (kLogCount - 1) * kLogStep;
        std::string error;
        ASSERT_TRUE(logger.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
                                 {"--device", "addr=5,id=4660,model=800,ver=1/5,logch=12:2/7:1,logn=" +
                                                  std::to_string(kLogCount) + ",logstart=" +
                                                  std::to_string(logStart) + ",logstep=" + std::to_string(kLogStep) +
                                                  ",logvalues=" + (simFolder.Path() / "logged.txt").string()},
                                 error))
            << error;
        com3 = std::make_unique<CScopedComPort>(3, logger.PtyPath());
    }

    void TearDown() override
    {
        if (app != nullptr)
            SetProjectServices(&GetShellProjectServices());
        QuorixAppTest::TearDown();
    }

    fs::path ProjectPath() const { return UsersFolder() / "Varn.qpr"; }
    fs::path DataFolder() const { return UsersFolder() / "Varn.Data"; }

    // Starts the program without a project; the test's windows stand in
    // for the shell's.
    void StartBare()
    {
        ASSERT_TRUE(Start({"/nodoc"}));
        SetProjectServices(&services);
    }

    // File > Close, then File > Open of the saved project.
    CQuorixDoc* Reopen()
    {
        app->CloseAllDocuments(TRUE);
        responder.ClearMessageBoxes();
        return dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    }

    // Ends the program and starts it again on the saved project.
    CQuorixDoc* Restart()
    {
        SetProjectServices(&GetShellProjectServices());
        EndApp();
        responder.ClearMessageBoxes();
        if (!Start({"/nodoc"}))
            return nullptr;
        SetProjectServices(&services);
        return dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    }

    // The wizard of a new project: one site.
    static INT_PTR AddFirstSite(CQuorixDoc& doc)
    {
        auto* site = new CKiv2_SiteObj;
        site->SetName(kNewProjectEndToEndSiteName);
        site->SetSiteID(1);
        doc.m_SiteArray.Add(site);
        doc.m_SiteArray.m_nNextSiteID = 2;
        return CQuorixDoc::kWizardFinished;
    }

    // The wizard of Add Device: the Pelk logger at address 5 on COM3 with
    // the probe and battery channels, placed on the first site.
    INT_PTR AddPelkLogger(CQuorixDoc& doc)
    {
        CCommPortInfo portInfo;
        portInfo.SetPortIndex(2);
        portInfo.SetBaudRate(9600);
        CCommOption option;
        option.AddConnection(new CCommConnection(CONN_DIRECT));
        option.SetTimeout(kNewProjectEndToEndReplyTimeout);
        C420maConfigPtrArray channels;
        CDWordArray nids;
        for (auto [type, ids] : {std::pair{12, std::vector<DWORD>{MakeParmNID(3, 0), MakeParmNID(4, 0)}},
                                 std::pair{7, std::vector<DWORD>{MakeParmNID(35, 0)}}}) {
            auto* pChannel = new C420maConfig;
            pChannel->m_nType = type;
            pChannel->m_ParmNIDs.RemoveAll();
            for (DWORD nid : ids) {
                pChannel->m_ParmNIDs.Add(nid);
                nids.Add(nid);
            }
            channels.Add(pChannel);
        }
        CCreateDevContext context;
        context.m_dwDevNID = kNewProjectEndToEndPelkCreationType;
        context.m_pPortInfo = &portInfo;
        context.m_pCommOption = &option;
        context.m_nUniqueID = kLoggerBusID;
        context.m_nDevAddr = kNewProjectEndToEndLoggerAddress;
        context.m_bCtxParmList2 = 1;
        context.m_pDevConfig = &channels;
        CBaseDataSrc* pMade = doc.CreateDataSrc(&context);
        if (pMade == nullptr)
            return IDCANCEL;
        // What the wizard's last pages leave: a name, the data files' id,
        // the chosen parameters and the device's place in the site tree.
        pMade->SetName(kLoggerName);
        pMade->SetDevUniqueID(kFirstUniqueID);
        if (pMade->GetParmObjCount() == 0)
            pMade->SetDeviceParmNIDList(nids, kRingSize);
        const int nIndex = static_cast<int>(doc.m_DataSrcArray.Add(pMade));
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(nIndex);
        doc.m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
        return CQuorixDoc::kWizardFinished;
    }

    std::set<fs::path> DataFiles(const std::string& prefix) const { return FilesStartingWith(DataFolder(), prefix); }

    std::set<long> StoredTimes(const std::string& prefix) const
    {
        std::set<long> times;
        for (const fs::path& file : DataFiles(prefix)) {
            for (const StoredRecord& rec : ReadStoredRecords(file.string()))
                times.insert(rec.time);
        }
        return times;
    }

    void ChangeDeviceID(CQuorixDoc& doc, int nID)
    {
        responder.AnswerMessageBox(IDYES);
        responder.ExpectWindow([nID](CWnd& window) {
            CUserInput::Type(window, kNewProjectEndToEndIdField, std::to_string(nID).c_str());
            CUserInput::Press(window, IDOK);
        });
        responder.AnswerMessageBox(IDYES);
        doc.OnCmdMsg(CQuorixDoc::kCmdChangeDevUniqueID, CN_COMMAND, nullptr, nullptr);
    }

    TestFolder simFolder;
    CSimProcess logger;
    std::unique_ptr<CScopedComPort> com3;
    CWizardServices services;
    long logStart = 0;
};

TEST_F(NewProjectEndToEndTest, MadeFilledImportedAndRenumberedProjectReadsBackAfterEachStep)
{
    StartBare();

    // A new project: named, its site filled in by the wizard, saved.
    services.newPath = ProjectPath().c_str();
    services.wizard = AddFirstSite;
    auto* doc = dynamic_cast<CQuorixDoc*>(app->GetProjectTemplate()->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_EQ(services.runs, 1);
    ASSERT_TRUE(fs::exists(ProjectPath()));
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 1);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetName(), kNewProjectEndToEndSiteName);
    EXPECT_EQ(doc->GetDataSrcCount(), 0);

    // Add Device: the wizard finds the logger on COM3; the project saves
    // itself.
    services.wizard = [this](CQuorixDoc& d) { return AddPelkLogger(d); };
    doc->OnCmdMsg(CQuorixDoc::kCmdAddDevice, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 1) << DiagText();
    EXPECT_FALSE(logger.Events().empty()) << "the logger was asked who it is";
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pLogger = doc->GetDataSrc(0);
    EXPECT_TRUE(pLogger->IsKindOf(RUNTIME_CLASS(CPelkDataSrc)));
    EXPECT_EQ(pLogger->GetName(), kLoggerName);
    EXPECT_EQ(pLogger->GetDeviceID(), kLoggerBusID);
    EXPECT_EQ(pLogger->GetDevUniqueID(), kFirstUniqueID);
    ASSERT_EQ(pLogger->GetParmObjCount(), 3);
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetDataSrcIdx(), 0);

    // Its readings come over the pseudo-terminal into the data files.
    ASSERT_EQ(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    const long lastLogged = logStart + (kLogCount - 1) * kLogStep;
    ASSERT_TRUE(StoredTimes(kFirstPrefix).count(lastLogged)) << DiagText();

    // Two readings of each parameter after the logger's last one,
    // imported from a CSV file.
    const long first = lastLogged + kLogStep;
    const long last = first + kLogStep;
    const fs::path csv = home.Path() / "varn.csv";
    std::ofstream(csv) << "m/d/y h:m:s,Temp,Cond,Batt\r\n"
                       << LocalTimeText(first) << ",11.5,0.25,12.5\r\n"
                       << LocalTimeText(last) << ",11.75,0.5,12.25\r\n";
    responder.ExpectCommonDialog([&csv](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(csv.c_str())});
        return static_cast<int>(IDOK);
    });
    responder.AnswerMessageBox(IDYES);
    doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd, CN_COMMAND, nullptr, nullptr);
    ASSERT_FALSE(Messages().empty());
    ASSERT_TRUE(Contains(Messages().back(), "Successfully imported data file.")) << DiagText();
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_TRUE(StoredTimes(kFirstPrefix).count(last)) << "the imported readings after a new start";

    // The device id changes: every file is renamed, none keeps the old id.
    const std::size_t fileCount = DataFiles(kFirstPrefix).size();
    ChangeDeviceID(*doc, kNewUniqueID);
    EXPECT_EQ(Messages().back(), "Done");
    EXPECT_TRUE(DataFiles(kFirstPrefix).empty()) << "a file kept the old id";
    EXPECT_EQ(DataFiles(kNewProjectEndToEndNewPrefix).size(), fileCount);

    // Saved and read back by the program started again: the project knows
    // the new id, its storage finds the logged and the imported readings
    // under it, and the logger still answers.
    doc = Restart();
    ASSERT_NE(doc, nullptr) << DiagText();
    pLogger = doc->GetDataSrc(0);
    ASSERT_NE(pLogger, nullptr);
    EXPECT_EQ(pLogger->GetDevUniqueID(), kNewUniqueID);
    EXPECT_EQ(pLogger->GetDeviceID(), kLoggerBusID) << "the logger answers to its own id still";
    CDataStorage* storage = doc->GetStorage(0);
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(storage->LoadLastTimes(ProjectPath().c_str(), *pLogger));
    const double imported[] = {11.75, 0.5, 12.25};
    for (int i = 0; i < pLogger->GetParmObjCount(); ++i) {
        EXPECT_EQ(storage->GetLastTime(i), last) << i;
        const CTimeStampData rec = storage->FindParmLastLogData(ProjectPath().c_str(), *pLogger, i);
        EXPECT_NEAR(rec.GetValue(), imported[i], 1e-4) << i;
    }
    const std::set<long> times = StoredTimes(kNewProjectEndToEndNewPrefix);
    EXPECT_TRUE(times.count(lastLogged)) << "the logger's last reading";
    EXPECT_TRUE(times.count(first));
    const std::size_t heard = logger.Events().size();
    EXPECT_NE(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultRefused) << DiagText();
    EXPECT_GT(logger.Events().size(), heard) << "the logger was asked again";
}

} // namespace
