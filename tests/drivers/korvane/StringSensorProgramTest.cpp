// The temperature strings of a sensor list prepared on the simulated
// logger of tests/sim/prog_sim.py: a Z-Node string read node by node into a
// KS230 profile file, then handed on as a KS230 string, which a recording
// KS230 programmer stands in for.

#include "LoggerProgramTestSupport.h"

#include "drivers/korvane/loggers/LoggerProgramHooks.h"
#include "drivers/korvane/loggers/ZNodeProfileWriter.h"

#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kZNodePort = 2;
constexpr WORD kDeviceID = 77;

// Three nodes, in the order the logger lists their records: serial number,
// sensor id as sent (first byte first), coefficients.
constexpr const char* kNodes = "1001/2801020304050601/0.5/-0.25/1024;"
                               "1002/28a1a2a3a4a5a6a2/1.5/0/-3;"
                               "1003/28b1b2b3b4b5b6a3/2/0.125/7";
// The string reads the sensors in another order: the third node's, the
// first's, the second's.
constexpr const char* kDetected = "28b1b2b3b4b5b6a3,2801020304050601,28a1a2a3a4a5a6a2";

// What the KS230 programmer was handed.
struct KS230Call {
    C420maConfig* pEntry;
    C420maConfig* pPartner;
    std::string profile; // the entry's string-setup file name
    std::string text;    // that file's content at the time
};

class CRecordingKS230Programmer : public CKS230StringProgrammer {
public:
    BOOL ProgramKS230String(CKorvaneParmSrc& /*source*/, C420maConfig& entry, C420maConfig& partner) override
    {
        const std::string profile = static_cast<LPCTSTR>(entry.m_StringSetup.m_strName);
        calls.push_back({&entry, &partner, profile, profile.empty() ? "" : CParmTempHome::ReadFile(profile)});
        return result;
    }
    std::vector<KS230Call> calls;
    BOOL result = TRUE;
};

C420maConfig* StringSensorProgramChannel(int type, int channel)
{
    auto* pEntry = new C420maConfig;
    pEntry->m_nType = type;
    pEntry->m_nChannel = channel;
    return pEntry;
}

// A Z-Node channel whose node list is the user's order of the nodes.
C420maConfig* ZNodeChannel(std::initializer_list<DWORD> nodeList)
{
    C420maConfig* pEntry = StringSensorProgramChannel(C420maConfig::TypeZNode, kZNodePort);
    for (DWORD serial : nodeList)
        pEntry->m_NodeList.Add(serial);
    return pEntry;
}

class StringSensorProgramTest : public loggerprogtest::LoggerProgramTest {
protected:
    StringSensorProgramTest()
    {
        SetKS230StringProgrammer(&m_ks230);
        m_src.SetDeviceID(kDeviceID);
    }
    ~StringSensorProgramTest() override { SetKS230StringProgrammer(nullptr); }

    void OpenString(const char* detected = kDetected)
    {
        Open({"--znodes", kNodes, "--ks230-ids", detected});
    }

    std::string ProfilePath() const { return m_home.Path() + "~tmp/~ZNode77.ks1"; }
    bool ProfileExists() const { return std::filesystem::exists(ProfilePath()); }

    CParmTempHome m_home;
    CRecordingKS230Programmer m_ks230;
};

TEST_F(StringSensorProgramTest, ZNodeStringBecomesAProfileInTheUsersNodeOrder)
{
    OpenString();
    // The user's order: 1002, 1003, 1001.
    std::unique_ptr<C420maConfig> pEntry(ZNodeChannel({1002, 1003, 1001}));
    C420maConfig partner;
    ASSERT_TRUE(m_src.programZNodeString(*pEntry, partner));

    // The profile lists the sensors in the order the string reads them,
    // each with its node's place in the user's order; exponents have three
    // digits, as in every profile the program writes.
    const std::string expected = "FileVersion=1\n"
                                 "ProgVersion=100\n"
                                 "NumSensor=3\n"
                                 "Sensor=1\t2.000000e+000\t1.250000e-001\t7.000000e+000\tA3B6B5B4B3B2B128\n"
                                 "Sensor=2\t5.000000e-001\t-2.500000e-001\t1.024000e+003\t0106050403020128\n"
                                 "Sensor=0\t1.500000e+000\t0.000000e+000\t-3.000000e+000\tA2A6A5A4A3A2A128\n";
    EXPECT_EQ(CParmTempHome::ReadFile(ProfilePath()), expected);
    ASSERT_EQ(m_ks230.calls.size(), 1u);
    EXPECT_EQ(m_ks230.calls[0].pEntry, pEntry.get());
    EXPECT_EQ(m_ks230.calls[0].pPartner, &partner);
    EXPECT_EQ(m_ks230.calls[0].profile, ProfilePath());
    EXPECT_EQ(m_ks230.calls[0].text, expected);

    // The string on the entry's port, its ids read without touching the
    // logger's EEPROM.
    EXPECT_EQ(Ops(164).front(), "000200");
    EXPECT_EQ(Ops(90), std::vector<std::string>{"0200"});
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(StringSensorProgramTest, KS230ProgrammersAnswerIsTheResult)
{
    OpenString();
    m_ks230.result = FALSE;
    std::unique_ptr<C420maConfig> pEntry(ZNodeChannel({1001, 1002, 1003}));
    C420maConfig partner;
    EXPECT_FALSE(m_src.programZNodeString(*pEntry, partner));
    EXPECT_EQ(m_ks230.calls.size(), 1u);
}

// A string that does not match what the channel knows of it stops before
// the KS230 programming; only a node the user never listed is explained.
TEST_F(StringSensorProgramTest, StringThatDoesNotMatchStops)
{
    struct Case {
        const char* what;
        const char* detected;
        std::vector<std::string> simArgs;
        std::vector<DWORD> nodeList;
        std::vector<std::string> boxes;
        bool profile; // a profile file is left, written part way
    };
    const std::string swapped =
        "Quorix has found an unidentified Z-Node ID from the string.  It is possible that one or more Z-Node has "
        "been swapped out.  Please redetect Z-Node string if this is the case.";
    const Case cases[] = {
        {"fewer sensor ids than nodes", "2801020304050601,28a1a2a3a4a5a6a2", {}, {1001, 1002, 1003},
         {"Mismatch number of ZNodeSN and ZNode Temp ID."}, false},
        {"a node the user never listed", kDetected, {}, {1001, 1003}, {swapped}, true},
        {"a sensor without a node", "28b1b2b3b4b5b6a3,2801020304050601,28ffffffffffffff", {}, {1001, 1002, 1003},
         {}, true},
        {"node records refused", kDetected, {"--fault", "nak@164"}, {1001, 1002, 1003}, {}, false},
        {"sensor detection refused", kDetected, {"--fault", "nak@90"}, {1001, 1002, 1003}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ProfilePath());
        m_ks230.calls.clear();
        std::vector<std::string> args{"--znodes", kNodes, "--ks230-ids", c.detected};
        args.insert(args.end(), c.simArgs.begin(), c.simArgs.end());
        Reopen(args);
        std::unique_ptr<C420maConfig> pEntry(ZNodeChannel({}));
        for (DWORD serial : c.nodeList)
            pEntry->m_NodeList.Add(serial);
        C420maConfig partner;
        EXPECT_FALSE(m_src.programZNodeString(*pEntry, partner));
        EXPECT_EQ(m_shell.boxes, c.boxes);
        EXPECT_TRUE(m_ks230.calls.empty());
        EXPECT_EQ(ProfileExists(), c.profile);
        EXPECT_TRUE(pEntry->m_StringSetup.m_strName.IsEmpty());
    }
}

TEST_F(StringSensorProgramTest, ProfileThatCannotBeWrittenIsReported)
{
    OpenString();
    // A folder where the profile should be.
    std::filesystem::create_directories(ProfilePath());
    std::unique_ptr<C420maConfig> pEntry(ZNodeChannel({1001, 1002, 1003}));
    C420maConfig partner;
    EXPECT_FALSE(m_src.programZNodeString(*pEntry, partner));
    EXPECT_TRUE(m_shell.DiagHas("CKorvaneParmSrc::programZNodeString() - Fail writing '" + ProfilePath() + "'."))
        << m_shell.diag;
    EXPECT_TRUE(m_ks230.calls.empty());
}

// Each string channel goes with the configuration's channel at its place;
// other channels are left alone and the first failure ends the list.
TEST_F(StringSensorProgramTest, StringChannelsOfAListWithTheirPartners)
{
    OpenString();
    m_src.AddEntry({0x00100001});
    m_src.AddEntry({0xC80000}, C420maConfig::TypeZNode);
    m_src.AddEntry({0xC80000}, C420maConfig::TypeKS230);
    C420maConfigPtrArray list;
    list.Add(StringSensorProgramChannel(C420maConfig::Type420ma, 3));
    list.Add(ZNodeChannel({1001, 1002, 1003}));
    list.Add(StringSensorProgramChannel(C420maConfig::TypeKS230, 4));
    ASSERT_TRUE(m_src.programStringSensors(list));
    ASSERT_EQ(m_ks230.calls.size(), 2u);
    EXPECT_EQ(m_ks230.calls[0].pEntry, list.GetAt(1));
    EXPECT_EQ(m_ks230.calls[0].pPartner, m_src.config.m_Channels.GetAt(1));
    EXPECT_EQ(m_ks230.calls[0].profile, ProfilePath());
    EXPECT_EQ(m_ks230.calls[1].pEntry, list.GetAt(2));
    EXPECT_EQ(m_ks230.calls[1].pPartner, m_src.config.m_Channels.GetAt(2));

    m_ks230.calls.clear();
    m_ks230.result = FALSE;
    EXPECT_FALSE(m_src.programStringSensors(list));
    EXPECT_EQ(m_ks230.calls.size(), 1u);
}

// A string channel past the configuration's channels has no partner to
// receive the detected string: refused before anything is sent.
TEST_F(StringSensorProgramTest, StringChannelWithoutPartnerIsRefused)
{
    OpenString();
    m_src.AddEntry({0x00100001});
    C420maConfigPtrArray list;
    list.Add(StringSensorProgramChannel(C420maConfig::Type420ma, 3));
    list.Add(ZNodeChannel({1001, 1002, 1003}));
    EXPECT_FALSE(m_src.programStringSensors(list));
    EXPECT_TRUE(m_shell.DiagHas("CKorvaneParmSrc::programStringSensors() - No device channel 1 for the string."))
        << m_shell.diag;
    EXPECT_EQ(Count(164), 0u);
    EXPECT_TRUE(m_ks230.calls.empty());
}

TEST_F(StringSensorProgramTest, WithoutKS230ProgrammerTheUserIsTold)
{
    SetKS230StringProgrammer(nullptr);
    OpenString();
    std::unique_ptr<C420maConfig> pEntry(ZNodeChannel({1001, 1002, 1003}));
    C420maConfig partner;
    EXPECT_FALSE(m_src.programZNodeString(*pEntry, partner));
    EXPECT_EQ(m_shell.boxes, std::vector<std::string>{"This version cannot program KS230 temperature strings."});
    // The profile is made all the same: it is the KS230 programming that
    // is missing.
    EXPECT_TRUE(ProfileExists());
}

} // namespace
