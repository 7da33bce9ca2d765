// The NMEA 0183 sentences of the depth sounders and their link, against
// tests/sim/nmea_sim.py on a pseudo-terminal: checksums and sentence fields
// (checked against python3-nmea2 as well), detection of the broadcast
// cycle, reading one value per parameter with the derived depths, and the
// damaged and silent sounders, which end with a message and in time.

#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "platform/afx/CPtrArray.h"
#include "protocols/CCommRaymarine.h"
#include "protocols/NMEASentence.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNmeaComNumber = 64;
constexpr int kNmeaDirect = 0;

std::vector<DWORD> NmeaToVector(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

void NmeaFill(CDWordArray& array, const std::vector<DWORD>& values)
{
    array.RemoveAll();
    for (DWORD value : values)
        array.Add(value);
}

// "body*hh" with the checksum of the body.
std::string WithChecksum(const std::string& body)
{
    int nSum = 0;
    for (char ch : body)
        nSum ^= static_cast<unsigned char>(ch);
    char digits[4];
    std::snprintf(digits, sizeof(digits), "%02X", nSum);
    return body + "*" + digits;
}

// The settings the parser reads (the magnetic heading switch).
class CNmeaSettings {
public:
    CNmeaSettings() { SetSettingsServices(&m_settings); }
    ~CNmeaSettings() { SetSettingsServices(nullptr); }
    CAppProfile& Profile() { return m_settings.GetAppProfile(); }

private:
    CSettingsSet m_settings;
};

class NMEASentenceTest : public ::testing::Test {
protected:
    BOOL Parse(const std::string& sentence)
    {
        return ParseNMEASentence(info, sentence.c_str(), nids, values, bMagnetic);
    }

    CKorvaneTestShell shell;
    NMEASentenceInfo info;
    CDWordArray nids;
    NMEASentenceValues values{};
    BOOL bMagnetic = FALSE;
};

// ---- Checksums

TEST_F(NMEASentenceTest, ChecksumIsTheXorBeforeTheStarInEitherCase)
{
    const std::string good = WithChecksum("VWVHW,271.0,T,256.5,M,4.2,N,7.8,K"); // *5D
    std::string lower = good;
    lower.back() = static_cast<char>(std::tolower(lower.back()));
    const struct {
        std::string sentence;
        BOOL bOK;
    } cases[] = {
        {good, TRUE},
        {lower, TRUE},
        {"VWVHW,271.0,T,256.5,M,4.2,N,7.8,K*5E", FALSE},
        {"GPGLL,4916.45,N,12311.12,W,225444,A*31", TRUE},
        {"GPGLL,4916.45,N,12311.12,W,225444,A", FALSE}, // no star
        {"GPGLL,4916.45,N,12311.12,W,225444,A*1", FALSE}, // one digit only
        {"GPGLL,4916.45,N,12311.12,W,225444,A*", FALSE},
        {"*00", TRUE},
        {"A*4G", FALSE}, // 'A' is 0x41: a G is no digit, whatever it would add up to
        {"A*41", TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(NMEAChecksumOK(c.sentence.c_str()), c.bOK);
    }
    EXPECT_EQ(lower.substr(lower.size() - 2), "5d");
    EXPECT_EQ(nmea::HexDigitValue('f'), 15);
    EXPECT_EQ(nmea::HexDigitValue('g'), -1);
    EXPECT_EQ(nmea::HexByteValue("a5"), 0xA5);
}

// ---- Fields

TEST_F(NMEASentenceTest, SupportedSentencesGiveTheirNIDsAndValues)
{
    const struct {
        std::string body;
        BOOL bMagneticHeading;
        std::vector<DWORD> nids;
        std::vector<float> values;
    } cases[] = {
        {"SDDBT,12.5,f,3.8,M,2.1,F", FALSE, {kNMEASounderDepthNID}, {12.5F}},
        // Metres first: the feet follow in the third field.
        {"SDDBT,3.8,M,12.5,f,2.1,F", FALSE, {kNMEASounderDepthNID}, {12.5F}},
        {"GPGLL,4916.45,N,12311.12,W,225444,A", FALSE, {kNMEALatitudeNID, kNMEALongitudeNID}, {49.274167F, -123.185333F}},
        {"GPGLL,3351.30,S,15112.60,E", FALSE, {kNMEALatitudeNID, kNMEALongitudeNID}, {-33.855F, 151.21F}},
        {"VWVHW,271.0,T,256.5,M,4.2,N,7.8,K", FALSE, {kNMEAWaterSpeedNID, kNMEAHeadingNID}, {4.2F, 271.0F}},
        {"VWVHW,271.0,T,256.5,M,4.2,N,7.8,K", TRUE, {kNMEAWaterSpeedNID, kNMEAHeadingNID}, {4.2F, 256.5F}},
        // An empty field reads as 0, as the C library reads it.
        {"SDDBT,,f,,M,,F", FALSE, {kNMEASounderDepthNID}, {0.0F}},
        // A proprietary address of seven characters: its last three name it.
        {"PRAYDBT,7.5,f", FALSE, {kNMEASounderDepthNID}, {7.5F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        bMagnetic = c.bMagneticHeading;
        nids.RemoveAll();
        ASSERT_TRUE(Parse(WithChecksum(c.body))) << shell.diag;
        EXPECT_EQ(NmeaToVector(nids), c.nids);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(values[i], c.values[i], 1e-4) << i;
    }
    EXPECT_STREQ(info.szTalker, "PRAY");
    EXPECT_STREQ(info.szSentence, "DBT");
    EXPECT_EQ(info.nCode, kNMEASentenceDBT);
}

// Numbers beyond a float's range read as infinities, not as an undefined
// conversion.
TEST_F(NMEASentenceTest, HugeNumbersReadAsInfinities)
{
    ASSERT_TRUE(Parse(WithChecksum("GPGLL,1e300,N,-1e300,E")));
    EXPECT_TRUE(std::isinf(values[0]) && values[0] > 0);
    EXPECT_TRUE(std::isinf(values[1]) && values[1] < 0);
    ASSERT_TRUE(Parse(WithChecksum("SDDBT,-1e39,f")));
    EXPECT_TRUE(std::isinf(values[0]) && values[0] < 0);
}

TEST_F(NMEASentenceTest, DptIsAcceptedAndLeavesTheLastSentencesValues)
{
    ASSERT_TRUE(Parse(WithChecksum("SDDBT,12.5,f,3.8,M,2.1,F")));
    ASSERT_TRUE(Parse(WithChecksum("SDDPT,3.8,0.5")));
    EXPECT_EQ(NmeaToVector(nids), std::vector<DWORD>{kNMEASounderDepthNID});
    EXPECT_FLOAT_EQ(values[0], 12.5F);
    EXPECT_EQ(info.nCode, kNMEASentenceDPT);
}

TEST_F(NMEASentenceTest, RejectedSentencesSayWhy)
{
    const struct {
        std::string sentence;
        const char* diag;
    } cases[] = {
        {"SDDBT,12.5,f*00", "Fail checksum: 'SDDBT,12.5,f*00'"},
        {"SDDBT,12.5,f", "Fail checksum: 'SDDBT,12.5,f'"},
        {"*00", "Incomplete NMEA sentence."},
        {WithChecksum("XSDDBT,12.5,f"), "Bad NMEA sentence talker ID len."},
        {WithChecksum("DBT,12.5,f"), "Bad NMEA sentence talker ID len."},
        {WithChecksum("GPRMC,225446,A"), "Unsupported NMEA sentence: 'GPRMC,225446,A*"},
        // Fields missing, or a unit or hemisphere letter that is not the
        // expected one.
        {WithChecksum("SDDBT,3.8,M,12.5,x,2.1,F"), "SDDBT"},
        {WithChecksum("SDDBT,3.8,M"), "SDDBT"},
        {WithChecksum("GPGLL,4916.45,X,12311.12,W"), "GPGLL"},
        {WithChecksum("GPGLL,4916.45,N,12311.12"), "GPGLL"},
        {WithChecksum("VWVHW,271.0,X,256.5,M,4.2,N"), "VWVHW"},
        {WithChecksum("VWVHW,271.0,T,256.5,M,4.2,K,7.8,K"), "VWVHW"},
        {WithChecksum("VWVHW,271.0,T"), "VWVHW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        shell.diag.clear();
        EXPECT_FALSE(Parse(c.sentence));
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
    }
}

// The same sentences through python3-nmea2: its checksum verdict and its
// reading of the GLL position agree with ours.
TEST_F(NMEASentenceTest, Pynmea2AgreesOnChecksumsAndPosition)
{
    const std::vector<std::string> sentences = {
        WithChecksum("GPGLL,4916.45,N,12311.12,W,225444,A"),
        WithChecksum("GPGLL,3351.30,S,15112.60,E,010203,A"),
        WithChecksum("SDDBT,12.5,f,3.8,M,2.1,F"),
        WithChecksum("VWVHW,271.0,T,256.5,M,4.2,N,7.8,K"),
        "SDDBT,12.5,f,3.8,M,2.1,F*39",
        "VWVHW,271.0,T,256.5,M,4.2,N,7.8,K*5d",
    };
    std::string script = "import pynmea2,sys\n"
                         "for s in sys.argv[1:]:\n"
                         "    try:\n"
                         "        m = pynmea2.parse('$' + s, check=True)\n"
                         "    except pynmea2.ChecksumError:\n"
                         "        print('BAD'); continue\n"
                         "    if isinstance(m, pynmea2.GLL): print('%.6f %.6f' % (m.latitude, m.longitude))\n"
                         "    else: print('OK')\n";
    std::string command = testpython::Command() + " -c \"" + script + "\"";
    for (const std::string& s : sentences)
        command += " '" + s + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> theirs;
    char line[128];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
        theirs.emplace_back(std::string(line).substr(0, std::string(line).find('\n')));
    ASSERT_EQ(::pclose(pipe), 0);
    ASSERT_EQ(theirs.size(), sentences.size());
    for (size_t i = 0; i < sentences.size(); ++i) {
        SCOPED_TRACE(sentences[i]);
        const BOOL bOurs = NMEAChecksumOK(sentences[i].c_str());
        EXPECT_EQ(bOurs != FALSE, theirs[i] != "BAD");
        if (theirs[i] == "BAD" || theirs[i] == "OK")
            continue;
        ASSERT_TRUE(Parse(sentences[i]));
        double dLat = 0.0;
        double dLon = 0.0;
        ASSERT_EQ(std::sscanf(theirs[i].c_str(), "%lf %lf", &dLat, &dLon), 2);
        EXPECT_NEAR(values[0], dLat, 1e-5);
        EXPECT_NEAR(values[1], dLon, 1e-5);
    }
    EXPECT_EQ(theirs[0], "49.274167 -123.185333");
}

// ---- The link against the simulated sounder

class RaymarineLinkTest : public ::testing::Test {
protected:
    RaymarineLinkTest()
    {
        // Short waits, a few attempts: a silent sounder gives up soon.
        SetTiming(0, 3);
        SetTiming(5, 300);
        SetTiming(6, 300);
    }

    void Open(std::vector<std::string> args)
    {
        m_link.reset();
        m_port.reset();
        m_sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/nmea_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kNmeaComNumber, m_sim->PtyPath());
        m_link = std::make_unique<CCommRaymarine>();
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kNmeaComNumber - 1);
        ASSERT_TRUE(OpenCommLink(m_link.get(), &m_chain, info, nullptr));
    }

    // The value of one timing entry, for the link's own record and the
    // base record it is merged with (the larger wins).
    void SetTiming(int nIndex, int nValue)
    {
        for (int nDevice : {TIMING_DEV_DEFAULT, TIMING_DEV_RAYMARINE})
            m_shell.timing.GetRecord(nDevice, kNmeaDirect)->SetValue(nIndex, nValue);
    }

    BOOL Read(const std::vector<DWORD>& expected, std::vector<float>& values, double dIntake = 0.0,
              double dTransducer = 0.0)
    {
        float buffer[CCommRaymarine::kMaxValues] = {};
        CDWordArray list;
        NmeaFill(list, expected);
        const BOOL bResult = m_link->ReadValues(buffer, list, dIntake, dTransducer);
        values.assign(buffer, buffer + expected.size());
        return bResult;
    }

    CKorvaneTestShell m_shell;
    CNmeaSettings m_settings;
    CCommOption m_chain; // a direct line; outlives the links that refer to it
    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<CCommRaymarine> m_link;
};

const std::vector<DWORD> kNmeaFullCycle = {kNMEASounderDepthNID, kNMEALatitudeNID,   kNMEALongitudeNID,
                                           kNMEAWaterSpeedNID,   kNMEAHeadingNID,    kNMEAWaterDepthNID,
                                           kNMEAIntakeDepthNID};

TEST_F(RaymarineLinkTest, ReadSentenceGivesTheTextAfterTheDollar)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "DBT", "--depth-ft", "12.5"}));
    m_link->ClearRxBuffer();
    const char* sentence = m_link->ReadSentence();
    ASSERT_NE(sentence, nullptr) << m_shell.diag;
    EXPECT_STREQ(sentence, "SDDBT,12.5,f,3.8,M,2.1,F*38");
}

TEST_F(RaymarineLinkTest, DetectionFindsOneBroadcastCycleAndAddsTheDerivedDepths)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    CDWordArray nids;
    ASSERT_TRUE(m_link->DetectParmList(nids)) << m_shell.diag;
    EXPECT_EQ(NmeaToVector(nids), kNmeaFullCycle);
}

TEST_F(RaymarineLinkTest, DetectionWaitsForTheSounderDepthToStartTheCycle)
{
    // A GLL comes first in every cycle: it costs an attempt, and the list
    // starts with the DBT after it.
    ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "GLL,DBT,DPT,VHW"}));
    CDWordArray nids;
    ASSERT_TRUE(m_link->DetectParmList(nids)) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("First parm is not TransDepth. Retrying...")) << m_shell.diag;
    EXPECT_EQ(NmeaToVector(nids),
              (std::vector<DWORD>{kNMEASounderDepthNID, kNMEAWaterSpeedNID, kNMEAHeadingNID, kNMEALatitudeNID,
                                  kNMEALongitudeNID, kNMEAWaterDepthNID, kNMEAIntakeDepthNID}));
}

TEST_F(RaymarineLinkTest, ReadingGivesEachValueAndTheDerivedDepths)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "DBT,GLL,VHW", "--depth-ft", "10", "--lat-text", "4916.45,N",
                                  "--lon-text", "12311.12,W"}));
    std::vector<float> values;
    ASSERT_TRUE(Read(kNmeaFullCycle, values, 3.0, 2.0)) << m_shell.diag;
    const std::vector<float> expected = {10.0F, 49.274167F, -123.185333F, 4.2F, 271.0F, 12.0F, 9.0F};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-4) << i;
    EXPECT_NEAR(m_link->GetLastLatitude(), 49.274167F, 1e-4);
    EXPECT_NEAR(m_link->GetLastLongitude(), -123.185333F, 1e-4);
}

TEST_F(RaymarineLinkTest, CycleWithoutAPositionRepeatsTheLastOne)
{
    // No GLL was ever seen: the pair reads 0, 0.
    ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "DBT,VHW", "--depth-ft", "10"}));
    std::vector<float> values;
    ASSERT_TRUE(Read(kNmeaFullCycle, values, 3.0, 2.0)) << m_shell.diag;
    EXPECT_EQ(values[1], 0.0F);
    EXPECT_EQ(values[2], 0.0F);
    EXPECT_NEAR(values[3], 4.2F, 1e-4);
    EXPECT_NEAR(values[6], 9.0F, 1e-4);
}

TEST_F(RaymarineLinkTest, DamagedSentencesCostAttemptsAndEndTheReadWithAMessage)
{
    const struct {
        const char* fault;
        const char* diag;
    } cases[] = {
        {"bad-checksum", "Fail checksum: 'SDDBT,"},
        {"no-checksum", "Fail checksum: 'SDDBT,"},
        // The line time-out cuts each half sentence: it fails its checksum.
        {"split", "Fail checksum: '"},
        // The line buffer's limit ends the endless line.
        {"overlong", "Com buffer overflow."},
    };
    // The quiet inside a split sentence is no silence of the sounder.
    SetTiming(6, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_NO_FATAL_FAILURE(
            Open({"--cycle", "DBT", "--fault", c.fault, "--cycle-gap-ms", "20", "--split-ms", "500"}));
        m_shell.diag.clear();
        const auto start = std::chrono::steady_clock::now();
        std::vector<float> values;
        EXPECT_FALSE(Read({kNMEASounderDepthNID, kNMEAWaterDepthNID, kNMEAIntakeDepthNID}, values));
        EXPECT_TRUE(m_shell.DiagHas(c.diag)) << m_shell.diag;
        CDWordArray nids;
        EXPECT_FALSE(m_link->DetectParmList(nids));
        EXPECT_EQ(nids.GetSize(), 0);
        // Three attempts of at most a few line time-outs each, not more.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    }
}

TEST_F(RaymarineLinkTest, DamagedSentencesWithinTheAttemptsAreSkipped)
{
    // Each cycle is a damaged DBT and a sound one, then a long quiet in
    // which the read starts: it meets the damaged one first.
    SetTiming(6, 3000);
    const struct {
        const char* fault;
        const char* diag;
    } cases[] = {
        {"bad-checksum", "Fail checksum: 'SDDBT,8.0,f"},
        // A read that starts in the quiet inside the split sentence skips
        // its rest without a word.
        {"split", nullptr},
        {"overlong", "Com buffer overflow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "DBT,DBT", "--depth-ft", "8", "--fault", c.fault,
                                      "--fault-position", "0", "--cycle-gap-ms", "1200"}));
        m_shell.diag.clear();
        std::vector<float> values;
        ASSERT_TRUE(Read({kNMEASounderDepthNID, kNMEAWaterDepthNID, kNMEAIntakeDepthNID}, values, 1.0, 0.5))
            << m_shell.diag;
        EXPECT_FLOAT_EQ(values[0], 8.0F);
        EXPECT_FLOAT_EQ(values[1], 8.5F);
        EXPECT_FLOAT_EQ(values[2], 7.5F);
        if (c.diag != nullptr) {
            EXPECT_TRUE(m_shell.DiagHas(c.diag)) << m_shell.diag;
        }
    }
}

TEST_F(RaymarineLinkTest, SilentSounderGivesUpAfterOneRetry)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--fault", "silence"}));
    CDWordArray nids;
    EXPECT_FALSE(m_link->DetectParmList(nids));
    EXPECT_TRUE(m_shell.DiagHas("Fail recv NMEA sentence.  Retrying...")) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Fail recv NMEA sentence.  Giveup!"));
    std::vector<float> values;
    EXPECT_FALSE(Read(kNmeaFullCycle, values));
}

TEST_F(RaymarineLinkTest, StreamThatNeverCompletesACycleEndsTheConversation)
{
    // Only DPTs: accepted, yet never a value; and a list longer than the
    // room for values is refused before anything is read.
    ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "DPT", "--cycle-gap-ms", "5"}));
    CDWordArray nids;
    EXPECT_FALSE(m_link->DetectParmList(nids));
    std::vector<float> values;
    EXPECT_FALSE(Read({kNMEALatitudeNID, kNMEALongitudeNID, kNMEAWaterSpeedNID}, values));
    float buffer[CCommRaymarine::kMaxValues] = {};
    CDWordArray tooLong;
    NmeaFill(tooLong, std::vector<DWORD>(33, kNMEAWaterSpeedNID));
    EXPECT_FALSE(m_link->ReadValues(buffer, tooLong, 0.0, 0.0));
}

TEST_F(RaymarineLinkTest, TimingComesFromTheSounderRecord)
{
    SetTiming(6, 321);
    m_shell.timing.GetRecord(TIMING_DEV_RAYMARINE, kNmeaDirect)->SetValue(5, 654);
    ASSERT_NO_FATAL_FAILURE(Open({"--cycle", "DBT"}));
    EXPECT_EQ(m_link->GetTimingValue(6), 321);
    EXPECT_EQ(m_link->GetTimingValue(5), 654);
}

} // namespace
