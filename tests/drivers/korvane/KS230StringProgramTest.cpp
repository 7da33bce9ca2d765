// Programming a KS230 string on a logger channel through the program's own
// KS230 programmer, and the string detection against a profile, on the
// simulated logger of tests/sim/prog_sim.py.

#include "KS230TestSupport.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "comm/CCommConnection.h"

#include <cstdio>

namespace {

using namespace ks230test;

class KS230StringProgram : public KS230Test {
protected:
    // Opens the source's channel to a logger without a log memory.
    void OpenLogger()
    {
        ASSERT_NO_FATAL_FAILURE(StartLogger(0));
        ASSERT_TRUE(src.openCommChannel());
    }

    // A .ks1 profile of the string, sensors in profile order, with the
    // coefficients of the sensors.
    std::string WriteProfileFile() const
    {
        const std::string path = home.Path() + "lake.ks1";
        std::FILE* pFile = std::fopen(path.c_str(), "w");
        std::fprintf(pFile, "FileVersion=1\nProgVersion=100\nNumSensor=%d\n", kSensorCount);
        for (int i : kProfileOrder) {
            std::unique_ptr<CKS230SensorCfg> pSensor(MakeSensorCfg(LoggerOrder()[static_cast<size_t>(i)]));
            std::fprintf(pFile, "Sensor=%d\t%1.6e\t%1.6e\t%1.6e\t%s\n", pSensor->m_nPosition, pSensor->m_fCoefA,
                         pSensor->m_fCoefB, pSensor->m_fCoefC, static_cast<LPCTSTR>(pSensor->FormatId()));
        }
        std::fclose(pFile);
        return path;
    }
};

// From logger firmware 6.13 the profile file is read again and the
// logger gets the string's table; before, the channel's own list is used
// and no table is written. Either way the partner holds the string in
// logger order with the profile's settings.
TEST_F(KS230StringProgram, ProfileReloadAndTableFollowTheLoggerFirmware)
{
    struct Case {
        const char* device;
        bool bTable;
    };
    const Case cases[] = {
        {"addr=1,model=612", false},
        {"addr=1,model=613,ver=8/5", true}, // the model code is the firmware
        {"addr=1,model=800,ver=8/5", true},
    };
    const std::string profilePath = WriteProfileFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        m_device = c.device;
        ASSERT_NO_FATAL_FAILURE(OpenLogger());
        src.GetKorvaneConfig()->m_dwKS230TableWritten = 7;
        C420maConfig entry;
        entry.m_nType = C420maConfig::TypeKS230;
        entry.m_nChannel = kStringPort;
        FillProfile(entry.GetStringSetup());
        // The channel's own copy has stale corrections: only the file has
        // the current ones.
        for (int i = 0; i < entry.GetStringSetup().GetSize(); ++i)
            entry.GetStringSetup().GetAt(i)->m_fCoefC = 9.0;
        entry.GetStringSetup().m_strName = profilePath.c_str();
        C420maConfig partner;

        ASSERT_TRUE(src.programKS230String(entry, partner)) << shell.diag;
        EXPECT_EQ(src.GetKorvaneConfig()->m_dwKS230TableWritten, c.bTable ? 1u : 0u);
        const CKS230SensorCfgArray& detected = partner.GetStringSetup();
        ASSERT_EQ(detected.GetSize(), kSensorCount);
        for (int k = 0; k < kSensorCount; ++k) {
            const StringSensor& s = LoggerOrder()[static_cast<size_t>(k)];
            EXPECT_EQ(detected.GetAt(k)->m_nPosition, s.position) << k;
            EXPECT_DOUBLE_EQ(detected.GetAt(k)->m_fCoefC, c.bTable ? s.c : 9.0) << k;
        }
        EXPECT_EQ(Ops(90), std::vector<std::string>{"0201"});

        const std::vector<std::string> table = Ops(150);
        if (!c.bTable) {
            EXPECT_TRUE(table.empty());
            continue;
        }
        // Prepared for five sensors, one block of 22-byte entries in the
        // profile's order (id, position), then unlocked.
        ASSERT_EQ(table.size(), 3u);
        EXPECT_EQ(table[0], "01000500");
        EXPECT_EQ(table[1].substr(0, 12), "050000000500");
        for (size_t e = 0; e < std::size(kProfileOrder); ++e) {
            const StringSensor& s = LoggerOrder()[static_cast<size_t>(kProfileOrder[e])];
            char position[3];
            std::snprintf(position, sizeof position, "%02x", s.position);
            EXPECT_EQ(table[1].substr(12 + 44 * e, 18), s.wireId + position) << e;
        }
        EXPECT_EQ(table[2], "0300");
    }
}

// A string that does not match its profile is refused with a message that
// says how.
TEST_F(KS230StringProgram, StringThatDoesNotMatchTheProfileIsRefused)
{
    struct Case {
        std::string ids;
        std::vector<std::string> more;
        std::string message;
    };
    const std::string ids = LoggerIds();
    const Case cases[] = {
        {ids, {"--fault", "nak@90"}, "Fail detecting KS230 string."},
        {"", {}, "No KS230 sensor detected."},
        {ids.substr(0, ids.rfind(',')), {},
         "Number of sensors in the KS230 profile does not match the number of sensors detected."},
        {"6061626364656667" + ids.substr(ids.find(',')), {},
         "Sensor ID '1716151413121110' from the profile is not in the list of IDs detected from the KS230 string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        shell.boxes.clear();
        m_ids = c.ids;
        m_more = c.more;
        ASSERT_NO_FATAL_FAILURE(OpenLogger());
        CKS230SensorCfgArray profile;
        FillProfile(profile);
        CKS230SensorCfgArray detected;
        EXPECT_FALSE(CKS230ParmSrc::detectString(*src.GetOrraComm(), detected, profile, kStringPort, 1));
        EXPECT_EQ(shell.boxes, std::vector<std::string>{c.message});
    }

    // A profile that names one sensor twice (and another not at all) leaves
    // a detected sensor without its position.
    m_ids = ids;
    m_more.clear();
    shell.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(OpenLogger());
    CKS230SensorCfgArray profile;
    FillProfile(profile);
    profile.GetAt(1)->m_Id = profile.GetAt(0)->m_Id;
    CKS230SensorCfgArray detected;
    EXPECT_FALSE(CKS230ParmSrc::detectString(*src.GetOrraComm(), detected, profile, kStringPort, 1));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Bad sensor position."});
}

// A logger programmed through its generic programming reads the string's
// profile file of its channel, a text .ks1, and programs the string.
TEST_F(KS230StringProgram, LoggerChannelReadsTheTextProfileFile)
{
    m_device = "addr=1,model=7400";
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    CPelkParmSrc pelk;
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    info.SetBaudRate(9600);
    pelk.CopyPortInfo(info);
    pelk.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    CKorvaneConfig& config = *pelk.GetKorvaneConfig();
    config.m_wModel = 7400;
    config.m_wFirmware = 800;
    ASSERT_TRUE(pelk.openCommChannel());

    C420maConfigPtrArray channels;
    auto* pChannel = new C420maConfig;
    pChannel->m_nType = C420maConfig::TypeKS230;
    pChannel->m_nChannel = kStringPort;
    pChannel->m_ParmNIDs.RemoveAll();
    for (int k = 0; k < kSensorCount; ++k)
        pChannel->m_ParmNIDs.Add(CKS230ParmSrc::kFirstSensorNID + 0x10000 * static_cast<DWORD>(k));
    pChannel->GetStringSetup().m_strName = WriteProfileFile().c_str();
    channels.Add(pChannel);
    CCreateDevContext create;
    create.m_pDevConfig = &channels;
    CDWordArray nids;
    EXPECT_TRUE(pelk.listDeviceParms(nids, &create)) << shell.diag;
    pelk.closeCommChannel();
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    EXPECT_EQ(nids.GetSize(), kSensorCount);
    const CKS230SensorCfgArray& detected = config.Get420maConfigs().GetAt(0)->GetStringSetup();
    ASSERT_EQ(detected.GetSize(), kSensorCount);
    EXPECT_EQ(detected.GetAt(0)->m_nPosition, LoggerOrder()[0].position);
    EXPECT_EQ(Ops(150).size(), 3u);
}

} // namespace
