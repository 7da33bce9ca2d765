#pragma once
// Support for the stand-alone sensor source tests (nano-Q, CDOM, Hoistrel,
// QualSense): scripted links that behave as the devices' links do, a
// parameter library holding the groups these devices report in, and a
// fixture with the shell, settings, alarms, storage, Modbus settings and
// acquisition status registered.

#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/drivers/base/TestAcqStatus.h"

#include "drivers/korvane/smartsensors/CKorvaneCDOMParmSrc.h"
#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "drivers/korvane/smartsensors/CQualSenseConfig.h"
#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standalonetest {

// Open and close as a link does, without a port: opens succeed unless the
// test says how many fail first.
template <class TLink>
class CScriptedLink : public TLink {
public:
    int Open() override
    {
        ++opens;
        if (failOpens > 0) {
            --failOpens;
            return 0;
        }
        open = TRUE;
        return 1;
    }
    int Close() override
    {
        ++closes;
        open = FALSE;
        return 1;
    }
    BOOL IsOpen() const override { return open; }

    int failOpens = 0;
    int opens = 0;
    int closes = 0;
    BOOL open = FALSE;
};

// A nano-Q logger: its ROM id, status page and mission. A download
// refreshes the mission facts, the clock included, as the logger's
// download does.
class CScriptedNanoQLink : public CScriptedLink<CNanoQLink> {
public:
    BOOL RdDeviceID(RomID& id) override
    {
        ++idReads;
        if (failIDReads > 0) {
            --failIDReads;
            return FALSE;
        }
        id = romID;
        return TRUE;
    }
    BOOL rdStatus(CNanoQConfig& config) override
    {
        ++statusReads;
        if (failStatusReads > 0) {
            --failStatusReads;
            return FALSE;
        }
        TakeFacts(config);
        return TRUE;
    }
    BOOL starttMission(CNanoQConfig& /*config*/) override
    {
        ++missionStarts;
        if (failMissionStarts > 0) {
            --failMissionStarts;
            return FALSE;
        }
        return TRUE;
    }
    BOOL PollLogData(float* pBuffer, int& nTemp, int& nHumidity, CNanoQConfig& config) override
    {
        ++downloads;
        if (failDownloads > 0) {
            --failDownloads;
            return FALSE;
        }
        nTemp = static_cast<int>(temperature.size()) + extraTempCount;
        nHumidity = static_cast<int>(humidity.size());
        for (size_t i = 0; i < temperature.size() && i < kMaxMissionSamples; ++i)
            pBuffer[i] = temperature[i];
        for (size_t i = 0; i < humidity.size() && temperature.size() + i < kMaxMissionSamples; ++i)
            pBuffer[temperature.size() + i] = humidity[i];
        TakeFacts(config);
        config.m_FirstTempTime = CTime(missionStart + delay);
        config.m_FirstHumidityTime = CTime(missionStart + delay);
        return TRUE;
    }

    void TakeFacts(CNanoQConfig& config) const
    {
        config.m_nLogInterval = interval;
        config.m_MissionStartTime = CTime(missionStart);
        config.m_DeviceClockTime = CTime(clock);
        config.m_nModel = model;
        config.m_nMissionSampleCount = static_cast<int>(temperature.size());
    }

    RomID romID{0x41, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    int interval = 600;
    long missionStart = 1700000000;
    // Seconds from the mission start to the first sample.
    long delay = 600;
    long clock = 1700100000;
    int model = 0;
    std::vector<float> temperature;
    std::vector<float> humidity;
    // Added to the temperature count the download reports: a damaged
    // download that claims more than it gives.
    int extraTempCount = 0;
    int failIDReads = 0;
    int failStatusReads = 0;
    int failMissionStarts = 0;
    int failDownloads = 0;
    int idReads = 0;
    int statusReads = 0;
    int missionStarts = 0;
    int downloads = 0;
};

// A CDOM sensor: the lines it answers with, one per read; nothing once
// they are used up.
class CScriptedCDOMLink : public CScriptedLink<CKorvaneCDOMLink> {
public:
    BOOL ReadValueLine(CString& line, const CKorvaneCDOMConfig& /*config*/) override
    {
        ++reads;
        if (lines.empty())
            return FALSE;
        line = lines.front().c_str();
        lines.pop_front();
        return TRUE;
    }

    std::deque<std::string> lines;
    int reads = 0;
};

// A Hoistrel winch: the bytes an upload writes into the raw file, or the
// application status code its failure leaves.
class CScriptedHoistrelLink : public CScriptedLink<CHoistrelLink> {
public:
    BOOL UploadLogData(LPCTSTR rawPath, CTime from, DWORD /*dwDevAddr*/, int /*nArg*/, int nParmCount) override
    {
        ++uploads;
        fromTimes.push_back(static_cast<long>(from.GetTime()));
        parmCounts.push_back(nParmCount);
        if (failUploads > 0) {
            --failUploads;
            SetAppAcqStatusCode(failCode);
            return FALSE;
        }
        std::ofstream out(rawPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        return TRUE;
    }

    std::vector<BYTE> raw;
    int failUploads = 0;
    int failCode = 0;
    int uploads = 0;
    std::vector<long> fromTimes;
    std::vector<int> parmCounts;
};

// A QualSense sensor: its ID and configuration records, its EE memory of
// 4-byte pages (calibration records read from where they are written), its
// ADC counts.
class CScriptedQualSenseLink : public CScriptedLink<CQualSenseLink> {
public:
    static constexpr int kPages = 1024;

    CScriptedQualSenseLink() : ee(kPages * kEEPageSize, 0xFF) {}

    BOOL RdDeviceID(DWORD /*dwDevAddr*/, CQualSenseDeviceID& id) override
    {
        id = deviceID;
        return TRUE;
    }
    BOOL ReadSensorRecord(int nSubCommand, int nRecord, BYTE* pRecord, int nLength) override
    {
        ++recordReads;
        if (nSubCommand == kReadIDRecord && nLength == CQualSenseConfig::kIDRecordSize && !idRecord.empty()) {
            std::copy(idRecord.begin(), idRecord.end(), pRecord);
            return TRUE;
        }
        if (nSubCommand == kReadConfigRecord && nLength == CQualSenseConfig::kConfigRecordSize) {
            std::copy(configRecord.begin(), configRecord.end(), pRecord);
            return TRUE;
        }
        if (nSubCommand == kReadCalRecord && nLength == CQualSenseConfig::kCalRecordSize) {
            const int nPage = nRecord == 0 ? 30 : nRecord == 1 ? 43 : 514 + 13 * (nRecord - 2);
            std::copy_n(ee.begin() + nPage * kEEPageSize, nLength, pRecord);
            return TRUE;
        }
        return FALSE;
    }
    BOOL ReadMultiADCChanel(const std::vector<int>& channels, std::vector<DWORD>& counts) override
    {
        adcChannels = channels;
        if (!adcAnswers)
            return FALSE;
        counts = adc;
        return TRUE;
    }
    // Page reads: the history file's; failEEReads of them fail first.
    BOOL ReadMultiEEPage(int nFirstPage, BYTE* pBytes, int nPages) override
    {
        if (failEEReads > 0) {
            --failEEReads;
            return FALSE;
        }
        std::copy_n(ee.begin() + nFirstPage * kEEPageSize, nPages * kEEPageSize, pBytes);
        return TRUE;
    }
    BOOL WriteMultiEEPage(int nFirstPage, const BYTE* pBytes, int nPages) override
    {
        writes.push_back(nFirstPage);
        if (failWritesAt.count(nFirstPage) != 0 && failWritesAt[nFirstPage] > 0) {
            --failWritesAt[nFirstPage];
            return FALSE;
        }
        std::copy_n(pBytes, nPages * kEEPageSize, ee.begin() + nFirstPage * kEEPageSize);
        return TRUE;
    }

    std::vector<BYTE> Page(int nFirstPage, int nPages) const
    {
        return {ee.begin() + nFirstPage * kEEPageSize, ee.begin() + (nFirstPage + nPages) * kEEPageSize};
    }
    void PutPages(int nFirstPage, const std::vector<BYTE>& bytes)
    {
        std::copy(bytes.begin(), bytes.end(), ee.begin() + nFirstPage * kEEPageSize);
    }

    CQualSenseDeviceID deviceID{102, 105, 9000, 2, 7};
    std::vector<BYTE> idRecord;
    std::vector<BYTE> configRecord = std::vector<BYTE>(CQualSenseConfig::kConfigRecordSize, 0);
    std::vector<BYTE> ee;
    std::vector<DWORD> adc;
    BOOL adcAnswers = TRUE;
    std::vector<int> adcChannels;
    int failEEReads = 0;
    std::map<int, int> failWritesAt;
    std::vector<int> writes;
    int recordReads = 0;
};

// The link every new source of the kind gets while the object lives; the
// test reaches it through the pointer.
template <class TLink, class TBase>
class CRegisteredLink {
public:
    using Maker = std::unique_ptr<TBase> (*)();
    using Setter = void (*)(Maker);

    explicit CRegisteredLink(Setter setter) : m_setter(setter)
    {
        s_pNext = this;
        m_setter(&Make);
    }
    ~CRegisteredLink() { m_setter(nullptr); }

    // The link made for the last source constructed.
    TLink* link = nullptr;

private:
    static std::unique_ptr<TBase> Make()
    {
        auto made = std::make_unique<TLink>();
        s_pNext->link = made.get();
        return made;
    }

    Setter m_setter;
    static inline CRegisteredLink* s_pNext = nullptr;
};

// The library's groups by number, each with one unit, and temperature (3)
// in C and F.
inline std::vector<TestGroup> StandaloneGroups()
{
    constexpr int kGroups = 1108;
    std::vector<TestGroup> groups;
    for (int g = 0; g < kGroups; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x0, 0, {}};
        group.units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, 0, 100});
        groups.push_back(group);
    }
    TestGroup& temperature = groups[3];
    temperature.attrib = 0x1;
    temperature.units.clear();
    temperature.units.push_back({"C", "C", 2, 0, 0, 1, 0, 1, -40, 60});
    temperature.units.push_back({"F", "F", 1, 1, -32.0 * 5 / 9, 5.0 / 9, 32, 1.8, -40, 140});
    return groups;
}

constexpr DWORD kStandaloneTempC = 0x30000;
constexpr DWORD kStandaloneTempF = 0x30001;
constexpr DWORD kHumidity = 0x280000;

// Shell (diagnostic output and debug switch on), settings, alarms, a
// library of the devices' groups, the acquisition status and a storage.
class StandaloneTest : public ::testing::Test {
protected:
    StandaloneTest()
    {
        shell.logDiagnosticData = TRUE;
        SetSettingsServices(&settings);
        WriteLibrary(home, StandaloneGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
    }
    ~StandaloneTest() override { SetSettingsServices(nullptr); }

    // Makes the context log into the storage at the time.
    void LogInto(CInterogateDevContext& context, long nTime)
    {
        context.m_nFlags = CInterogateDevContext::kLogRequested;
        context.m_SampleTime = CTime(nTime);
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/standalone.qpr";
    }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    CParmTestShell shell;
    CTestParmAlarmFactory alarms;
    CSettingsSet settings;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CTestAcqStatus acqStatus;
    // Sources made after it carry the Modbus settings their record holds.
    parmsrctest::CRegisteredModbusOutput modbusOutput;
    parmsrctest::CTestSampleStorage storage;
};

} // namespace standalonetest
