// The actions of expression alarms on a project: setting and clearing a
// Pelk logger's digital outputs through pelk_sim.py on a pseudo-terminal,
// the refusals, a logger that does not answer, and the alarm log each run
// appends to, in the folder of the project the action runs for.

#include "EngineTestSupport.h"

#include "project/AlarmAction.h"
#include "project/AlarmLog.h"

#include "comm/CCommConnection.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "tests/core/CoreTempDir.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using enginetest::CEngineFixture;

constexpr int kLoggerID = 4660;
constexpr int kComNumber = 57;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::unique_ptr<CAlarmActionPelkDIO> DIOAction(int nType, int nChannel, int nDeviceID = kLoggerID)
{
    auto pAction = std::make_unique<CAlarmActionPelkDIO>(nType);
    pAction->SetDeviceID(nDeviceID);
    pAction->SetChannel(nChannel);
    pAction->SetState(nType == AlarmAction::kSetPelkDIO ? 1 : 0);
    return pAction;
}

std::unique_ptr<AlarmActionEmail> EmailAction(const std::string& address, const std::string& message)
{
    auto pAction = std::make_unique<AlarmActionEmail>();
    pAction->SetAddress(address);
    pAction->SetMessage(message);
    return pAction;
}

// A project in a throw-away folder with a Pelk logger (data source 0) on
// pelk_sim.py and a device of another kind (data source 1).
class AlarmActions : public ::testing::Test, public CEngineFixture {
protected:
    AlarmActions()
    {
        doc->SetPathName((folder / "Lake.qpr").c_str(), FALSE);
        logger = new CPelkDataSrc;
        logger->createParmSrc();
        logger->SetName("Lake Logger");
        logger->SetDeviceID(kLoggerID);
        logger->SetEnabled(TRUE);
        doc->m_DataSrcArray.Add(logger);
        doc->m_StorageArray.Add(new CDataStorage);
        AddDevice("Sonde", 77);
    }

    void StartLogger(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--device", "addr=1,id=4660,model=612"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py", args, error)) << error;
        comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        logger->SetPortInfo(info);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        logger->SetCommOption(chain);
        logger->SetDeviceAddress(1);
    }

    std::vector<std::string> OutputCommands() const { return sim.EventsAfter("LOGGER 145 "); }

    std::string AlarmLog() const { return ReadFile(folder / "Lake.Alarm" / "alarm.log"); }
    // The entries of the alarm log without their time stamps, each checked
    // for its stamp and line end.
    std::vector<std::string> LogEntries() const
    {
        static const std::regex entry(R"((\d\d/\d\d/\d\d \d\d:\d\d:\d\d  )([^\r]*)\r\n)");
        std::vector<std::string> entries;
        const std::string text = AlarmLog();
        std::size_t nMatched = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
            EXPECT_EQ(static_cast<std::size_t>(it->position()), nMatched) << "unstamped text in the log";
            nMatched += static_cast<std::size_t>(it->length());
            entries.push_back((*it)[2]);
        }
        EXPECT_EQ(nMatched, text.size()) << text;
        return entries;
    }

    CCoreTempDir tempDir;
    std::filesystem::path folder{tempDir.Path()};
    CPelkDataSrc* logger = nullptr;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> comPort;
};

TEST_F(AlarmActions, OutputActionsSetAndClearTheLoggersOutputs)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger());
    struct Case {
        int nType;
        int nChannel;
        const char* command;  // the arguments of command 145, in hex
        const char* entry;
    };
    const Case cases[] = {
        {AlarmAction::kSetPelkDIO, 0, "80010101", "(SUCCESS) Set DIO0 on Pelk 'Lake Logger [4660]'\n"},
        {AlarmAction::kClearPelkDIO, 0, "80010100", "(SUCCESS) Clear DIO0 on Pelk 'Lake Logger [4660]'\n"},
        {AlarmAction::kSetPelkDIO, 1, "80020202", "(SUCCESS) Set DIO1 on Pelk 'Lake Logger [4660]'\n"},
        {AlarmAction::kClearPelkDIO, 1, "80020200", "(SUCCESS) Clear DIO1 on Pelk 'Lake Logger [4660]'\n"},
    };
    std::vector<std::string> commands;
    std::vector<std::string> entries;
    for (const Case& c : cases) {
        shell.diag.clear();
        EXPECT_TRUE(DIOAction(c.nType, c.nChannel)->doAlarmAction(doc)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Sucessfully set Pelk DIO.")) << shell.diag;
        commands.push_back(c.command);
        entries.push_back(c.entry);
    }
    EXPECT_EQ(OutputCommands(), commands);
    EXPECT_EQ(LogEntries(), entries);
    EXPECT_FALSE(logger->IsCommChannelOpen());
}

TEST_F(AlarmActions, OutputActionsTheLoggerCannotTakeAreRefusedAndLogged)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger());
    auto* pBare = new CPelkDataSrc;  // no driver: device id 0
    pBare->SetName("Bare");
    pBare->SetEnabled(TRUE);
    doc->m_DataSrcArray.Add(pBare);
    doc->m_StorageArray.Add(new CDataStorage);

    struct Case {
        int nChannel;
        int nState;
        int nDeviceID;
        BOOL bEnabled;
        BOOL bDeleted;
        const char* entry;
    };
    const Case cases[] = {
        {2, 1, kLoggerID, TRUE, FALSE, "(FAIL) Bad Pelk DIO channel: 2.\n"},
        {-1, 1, kLoggerID, TRUE, FALSE, "(FAIL) Bad Pelk DIO channel: -1.\n"},
        {0, 5, kLoggerID, TRUE, FALSE, "(FAIL) Bad Pelk DIO state: 5.\n"},
        {0, 1, 999, TRUE, FALSE, "(FAIL) Fail to find DataSrc with unique ID: 999.\n"},
        {0, 1, 0x10000 + kLoggerID, TRUE, FALSE, "(FAIL) Fail to find DataSrc with unique ID: 70196.\n"},
        {0, 1, 77, TRUE, FALSE, "(FAIL) DataSrc 'Sonde [77]' is not Pelk.\n"},
        {0, 1, kLoggerID, FALSE, FALSE, "(FAIL) DataSrc 'Lake Logger [4660]' is disable or deleted.\n"},
        {0, 1, kLoggerID, TRUE, TRUE, "(FAIL) DataSrc 'Lake Logger [4660]' is disable or deleted.\n"},
        {0, 1, 0, TRUE, FALSE, "(FAIL) NULL ParmSrc from DataSrc 'Bare [0]'.\n"},
    };
    std::vector<std::string> entries;
    for (const Case& c : cases) {
        logger->SetEnabled(c.bEnabled);
        logger->SetOptionBit(CBaseDataSrc::kOptionDeleted, c.bDeleted);
        auto pAction = DIOAction(AlarmAction::kSetPelkDIO, c.nChannel, c.nDeviceID);
        pAction->SetState(c.nState);
        shell.diag.clear();
        EXPECT_FALSE(pAction->doAlarmAction(doc)) << c.entry;
        EXPECT_TRUE(shell.DiagHas(c.entry)) << shell.diag;
        entries.push_back(c.entry);
    }
    EXPECT_EQ(LogEntries(), entries);
    EXPECT_TRUE(OutputCommands().empty());

    shell.diag.clear();
    EXPECT_FALSE(DIOAction(AlarmAction::kSetPelkDIO, 0)->doAlarmAction(nullptr));
    EXPECT_TRUE(shell.DiagHas("doAlarmAction(): NULL pDoc.")) << shell.diag;
    EXPECT_EQ(LogEntries().size(), entries.size());
}

TEST_F(AlarmActions, ALoggerThatDoesNotAnswerFailsTheAction)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger({"--fault", "silence@145"}));
    EXPECT_FALSE(DIOAction(AlarmAction::kClearPelkDIO, 0)->doAlarmAction(doc));
    EXPECT_TRUE(shell.DiagHas("Fail to set Pelk DIO.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("(FAIL) Clear DIO0 on Pelk 'Lake Logger [4660]'")) << shell.diag;
    EXPECT_EQ(LogEntries(), std::vector<std::string>{"(FAIL) Clear DIO0 on Pelk 'Lake Logger [4660]'\n"});
    EXPECT_FALSE(logger->IsCommChannelOpen());
}

TEST_F(AlarmActions, EveryProjectsEntriesGoToItsOwnAlarmFolder)
{
    CCoreTempDir otherDir;
    const std::filesystem::path otherFolder(otherDir.Path());
    auto other = std::make_unique<CQuorixDoc>();
    other->SetPathName((otherFolder / "River.qpr").c_str(), FALSE);

    EXPECT_FALSE(EmailAction("", "Level high")->doAlarmAction(other.get()));
    EXPECT_FALSE(EmailAction("ops@example.org", "")->doAlarmAction(doc));
    EXPECT_EQ(LogEntries(), std::vector<std::string>{"(FAIL) Email alarm to: ops@example.org\nMsg: \n"});
    EXPECT_EQ(ReadFile(otherFolder / "River.Alarm" / "alarm.log").substr(19),
              "(FAIL) Email alarm to: \nMsg: Level high\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(otherFolder / "Lake.Alarm"));
}

TEST_F(AlarmActions, AnAlarmLogThatCannotBeWrittenFailsTheActionAndSaysWhy)
{
    std::filesystem::create_directories(folder / "Blocked.Alarm" / "alarm.log");
    std::ofstream(folder / "File.Alarm") << "not a folder";
    struct Case {
        std::string project;
        std::string diag;
    };
    const std::vector<Case> cases = {
        {(folder / "missing" / "Lake.qpr").string(),
         "Fail to create alarm folder '" + (folder / "missing" / "Lake.Alarm").string() + "'..."},
        {(folder / "File.qpr").string(), "Fail to create alarm folder '" + (folder / "File.Alarm").string() + "'..."},
        {(folder / "Blocked.qpr").string(),
         "Fail to create or open alarm log file '" + (folder / "Blocked.Alarm").string() + "'..."},
    };
    for (const Case& c : cases) {
        doc->SetPathName(c.project.c_str(), FALSE);
        shell.diag.clear();
        EXPECT_FALSE(EmailAction("ops@example.org", "")->doAlarmAction(doc)) << c.project;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("(FAIL) Email alarm to: ops@example.org")) << shell.diag;
    }
}

TEST(AlarmLogFolder, TheFolderIsTheProjectPathWithoutItsExtension)
{
    struct Case {
        const char* project;
        const char* folder;
    };
    const Case cases[] = {
        {"/data/Lake.qpr", "/data/Lake.Alarm"},
        {"/data/Lake", "/data/Lake.Alarm"},
        {"/data/Lake.v2.qpr", "/data/Lake.v2.Alarm"},
        {"/data/site.d/Lake", "/data/site.d/Lake.Alarm"},
        {"/data/.qpr", "/data/.qpr.Alarm"},
        {"Lake.qpr", "Lake.Alarm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(GetAlarmFolder(c.project)), c.folder) << c.project;
}

TEST(AlarmActionCopies, ClonesKeepClassTypeAndSettings)
{
    auto pEmail = EmailAction("ops@example.org", "Level high");
    auto pEmailCopy = CloneAlarmAction(pEmail.get());
    auto* pEmailClone = dynamic_cast<AlarmActionEmail*>(pEmailCopy.get());
    ASSERT_NE(pEmailClone, nullptr);
    EXPECT_EQ(pEmailClone->GetType(), AlarmAction::kEmail);
    EXPECT_EQ(pEmailClone->GetAddress(), "ops@example.org");
    EXPECT_EQ(pEmailClone->GetMessage(), "Level high");

    auto pDIO = DIOAction(AlarmAction::kClearPelkDIO, 1, 321);
    auto pDIOCopy = CloneAlarmAction(pDIO.get());
    auto* pDIOClone = dynamic_cast<CAlarmActionPelkDIO*>(pDIOCopy.get());
    ASSERT_NE(pDIOClone, nullptr);
    EXPECT_EQ(pDIOClone->GetType(), AlarmAction::kClearPelkDIO);
    EXPECT_EQ(pDIOClone->GetDeviceID(), 321);
    EXPECT_EQ(pDIOClone->GetChannel(), 1);
    EXPECT_EQ(pDIOClone->GetState(), 0);

    EXPECT_EQ(CloneAlarmAction(nullptr), nullptr);
    pDIO->SetType(4);
    EXPECT_EQ(CloneAlarmAction(pDIO.get()), nullptr);

    struct Name {
        int nType;
        const char* name;
    };
    const Name names[] = {{0, "None"}, {1, "Email Message"}, {2, "Set Pelk DIO 0"}, {3, "Clear Pelk DIO 0"},
                          {4, "Unknown"}, {5, "Unknown"}, {-1, "Unknown"}};
    for (const Name& n : names)
        EXPECT_STREQ(GetActionTypeName(n.nType), n.name);
}

} // namespace
