#pragma once
// Support for the tests of the Pelk channel decoders: a parameter library
// with every NID group the decoders' rules name, a data-source view whose
// translations, data-flag rules and logging window a test sets, a storage
// stand-in that also makes raw wave folders, a builder of raw upload files
// written byte by byte from the record layouts, and a fixture holding a
// Pelk source whose channels a test adds one by one, then processes a raw
// file through the source's own upload processing.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "tests/drivers/base/SampleLogTestSupport.h"

#include "comm/CLoggerLogLayout.h"
#include "comm/LoggedValueScaling.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pelkdecodertest {

// Groups 0 to kGroupCount - 1, three units each: the same quantity, except
// for the groups below whose units differ.
constexpr int kGroupCount = 51;
constexpr int kTemperatureGroup = 3; // C, F, K
constexpr int kDepthGroup = 15;      // m, ft, cm
constexpr int kRainGroup = 46;       // in, mm, in (the unit the logger counts in)

inline std::vector<TestGroup> DecoderGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g < kGroupCount; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x1, 0, {}};
        for (int u = 0; u < 3; ++u)
            group.units.push_back({"U" + std::to_string(u), "U" + std::to_string(u), 2, g * 3 + u, 0, 1, 0, 1, 0, 0});
        groups.push_back(group);
    }
    auto& temperature = groups[kTemperatureGroup].units;
    temperature[1] = {"F", "F", 1, kTemperatureGroup * 3 + 1, -32.0 * 5 / 9, 5.0 / 9, 32, 1.8, 0, 0};
    temperature[2] = {"K", "K", 2, kTemperatureGroup * 3 + 2, -273.15, 1, 273.15, 1, 0, 0};
    auto& depth = groups[kDepthGroup].units;
    depth[1] = {"ft", "ft", 2, kDepthGroup * 3 + 1, 0, 0.3048, 0, 1 / 0.3048, 0, 0};
    depth[2] = {"cm", "cm", 2, kDepthGroup * 3 + 2, 0, 0.01, 0, 100, 0, 0};
    auto& rain = groups[kRainGroup].units;
    rain[1] = {"mm", "mm", 2, kRainGroup * 3 + 1, 0, 1 / 25.4, 0, 25.4, 0, 0};
    return groups;
}

// The view of the data source the decoded samples are logged for.
class CDecoderTestView : public samplelogtest::CTestLogView {
public:
    struct Translation {
        double a = 0.0;
        double b = 1.0;
    };

    double TranslateParmValue(CBaseDataSrc* /*pDataSrc*/, int nParm, double x) const override
    {
        const auto found = translations.find(nParm);
        return found == translations.end() ? x : found->second.a + found->second.b * x;
    }
    // Suspect when the value the rule sees is above the parameter's limit.
    void ApplyParmDataFlags(CBaseDataSrc* /*pDataSrc*/, int nParm, CTimeStampData& sample) const override
    {
        const auto found = suspectAbove.find(nParm);
        if (found != suspectAbove.end() && sample.GetValue() > found->second)
            sample.SetStatus(sample.GetStatus() | CTimeStampData::kSuspect);
    }
    BOOL IsOutsideLoggingWindow(CBaseDataSrc* /*pDataSrc*/, const CTime& /*time*/) const override
    {
        return outsideWindow;
    }

    std::map<int, Translation> translations;
    std::map<int, double> suspectAbove;
    BOOL outsideWindow = FALSE;
};

// Keeps what is stored, and makes each parameter's raw wave folder under
// the given root.
class CDecoderTestStorage : public parmsrctest::CTestSampleStorage {
public:
    BOOL MakeParmRawWaveFolder(LPCTSTR /*projectPath*/, CBaseDataSrc* /*pDataSrc*/, CTime time, int nParmIndex,
                               CString& folder) override
    {
        folder.Format("%sWave/%s/%d.raw", waveRoot.c_str(), time.Format("%Y-%m").GetString(), nParmIndex);
        if (refuseWaveFolder)
            return FALSE;
        std::error_code error;
        std::filesystem::create_directories(folder.GetString(), error);
        return error ? FALSE : TRUE;
    }

    std::string waveRoot;
    BOOL refuseWaveFolder = FALSE;
};

// Bytes of a raw upload file, little-endian.
class CRawRecords {
public:
    // Starts a record logged at the time.
    CRawRecords& Record(long nTime)
    {
        m_nBodyStart = m_bytes.size() + 4;
        return U32(static_cast<DWORD>(nTime));
    }
    CRawRecords& U8(BYTE value)
    {
        m_bytes.push_back(static_cast<char>(value));
        return *this;
    }
    CRawRecords& U16(WORD value) { return U8(static_cast<BYTE>(value)).U8(static_cast<BYTE>(value >> 8)); }
    CRawRecords& U32(DWORD value) { return U16(static_cast<WORD>(value)).U16(static_cast<WORD>(value >> 16)); }
    CRawRecords& Float(float value)
    {
        DWORD raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        return U32(raw);
    }
    CRawRecords& Bytes(const std::vector<BYTE>& bytes)
    {
        for (BYTE b : bytes)
            U8(b);
        return *this;
    }
    // Bytes of the record being built after its time.
    int BodyLength() const { return static_cast<int>(m_bytes.size() - m_nBodyStart); }
    const std::string& Text() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_nBodyStart = 0;
};

// Registers the settings for its lifetime, before the members that ask
// for them are made.
class CRegisteredSettings {
public:
    explicit CRegisteredSettings(CSettingsSet& settings) { SetSettingsServices(&settings); }
    ~CRegisteredSettings() { SetSettingsServices(nullptr); }
    CRegisteredSettings(const CRegisteredSettings&) = delete;
    CRegisteredSettings& operator=(const CRegisteredSettings&) = delete;
};

struct Stored {
    DWORD status;
    long time;
    double value;
};

// A Pelk source with channels the test adds, a project "Lake.qpr" in the
// temporary program folder, and the interrogation context, with the shell
// the test needs. Times are UTC, so a record's time is its logger time.
template <class TShell>
class PelkSourceFixture : public ::testing::Test {
protected:
    // 2024-05-02 13:00:00 UTC, a whole hour.
    static constexpr long kRecordTime = 1714654800;

    PelkSourceFixture()
    {
        shell.logDiagnosticData = TRUE;
        GetAppProfile().LoadProfile();
        WriteLibrary(home, DecoderGroups(), kGroupCount * 3);
        libraryLoaded = parmDB.Load();
        project = home.Path() + "Lake.qpr";
        storage.waveRoot = home.Path();
        context.m_pDataStorage = &storage;
        context.m_pszProject = project.c_str();
        Config().m_wFirmware = 800;
        Config().m_wHardwareRev = 4;
    }

    CKorvaneConfig& Config() { return *src.GetKorvaneConfig(); }

    // A channel of the type logging the NIDs; its first flat index is the
    // number of NIDs added before.
    C420maConfig& AddChannel(int nType, const std::vector<DWORD>& nids, DWORD dwKind = 0)
    {
        auto* pChannel = new C420maConfig;
        pChannel->m_nType = nType;
        pChannel->m_dwSDI12Kind = dwKind;
        pChannel->GetParmIDs().RemoveAll();
        for (DWORD nid : nids) {
            pChannel->GetParmIDs().Add(nid);
            src.GetDevNIDList().Add(nid);
        }
        Config().Get420maConfigs().Add(pChannel);
        return *pChannel;
    }

    // Builds the parameter references and caches (every parameter in use,
    // stored in the unit it is logged in) and the view's parameters.
    void FinishChannels()
    {
        const CDWordArray& nids = src.GetDevNIDList();
        ASSERT_TRUE(libraryLoaded);
        ASSERT_TRUE(src.buildDeviceParmList(nids, 4));
        ASSERT_EQ(src.createLogQueues(nids.GetSize(), 8), nids.GetSize());
        view.parms.assign(static_cast<std::size_t>(nids.GetSize()), {"P", "U", TRUE, 2});
    }

    // The project stores parameter nParm in another unit of its group.
    void StoreInUnit(int nParm, int nItem)
    {
        CKVParm& ref = *src.GetParmRefs().GetAt(nParm);
        ref.SetNID(static_cast<int>(MakeParmNID(GetNIDGroupIndex(static_cast<DWORD>(ref.GetID())), nItem)));
    }
    void NotInUse(int nParm) { src.GetParmRefs().GetAt(nParm)->SetUnitID(0); }

    // The body length of a record of the configuration.
    int LayoutBodyLength() const
    {
        CLoggerLogLayout layout;
        src.BuildLogLayout(layout);
        return LoggerDataSize(layout);
    }

    // Writes the records as the raw upload file and processes it; the
    // result of the processing.
    BOOL Process(const CRawRecords& records)
    {
        const std::string path = home.Path() + "upload.raw";
        CParmTempHome::WriteFile(path, records.Text());
        return src.processUploadFile(&context, path.c_str());
    }

    // What was stored for parameter nParm, in order.
    std::vector<Stored> StoredOf(int nParm) const
    {
        std::vector<Stored> result;
        for (const parmsrctest::StoredSample& s : storage.stored) {
            if (s.parmIndex == nParm)
                result.push_back({s.status & ~CTimeStampData::kNew, s.time, s.value});
        }
        return result;
    }
    // The one sample stored for parameter nParm.
    Stored OnlyOf(int nParm) const
    {
        const std::vector<Stored> stored = StoredOf(nParm);
        EXPECT_EQ(stored.size(), 1u) << "parameter " << nParm;
        return stored.empty() ? Stored{0xFFFFFFFF, 0, 0.0} : stored.front();
    }

    CScopedTimeZone utc{"UTC"};
    TShell shell;
    CTestParmAlarmFactory alarms;
    CSettingsSet settings;
    CRegisteredSettings registered{settings};
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    bool libraryLoaded = false;
    CDecoderTestView view;
    CDecoderTestStorage storage;
    CPelkParmSrc src;
    std::string project;
    CInterogateDevContext context;
};

using PelkDecoderTest = PelkSourceFixture<CParmTestShell>;

} // namespace pelkdecodertest
