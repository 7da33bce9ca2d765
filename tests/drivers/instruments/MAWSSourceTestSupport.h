#pragma once
// The MAWS weather station's source: a parameter library whose values pass
// unchanged, short link timings, MAWS log files written for the parsers, and
// the station of tests/sim/maws_sim.py on a COM port that the source opens
// itself.

#include "PolledSourceTestSupport.h"

#include "core/CMAWSFile.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mawstest {

constexpr int kMAWSCom = 67;
constexpr int kMAWSEventMs = 10000;

using polledtest::NID;

// Every group with one unit whose values pass unchanged and unclamped.
inline std::vector<TestGroup> MAWSGroups()
{
    std::vector<TestGroup> groups = standalonetest::StandaloneGroups();
    for (TestGroup& group : groups) {
        group.units.resize(1);
        group.units[0] = {"u", "u", 2, 0, 0, 1, 0, 1, -1e9, 1e9};
    }
    return groups;
}

class CMAWSNIDList : public CDWordArray {
public:
    explicit CMAWSNIDList(const std::vector<DWORD>& nids)
    {
        for (DWORD nid : nids)
            Add(nid);
    }
};

// One record of a log file: its time and a value per parameter (no value:
// the station's no-data mark).
struct LogRecord {
    CTime time;
    std::vector<double> values;
    std::vector<bool> valid = {};
};

class MAWSSourceTest : public standalonetest::StandaloneTest {
protected:
    MAWSSourceTest()
    {
        WriteLibrary(home, MAWSGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(home.Path() + "~tmp");
        // The system's temporary folder, where setup scripts go, is the
        // test's own.
        if (const char* old = std::getenv("TMPDIR"))
            oldTmpDir = old;
        std::filesystem::create_directories(home.Path() + "systmp");
        ::setenv("TMPDIR", (home.Path() + "systmp").c_str(), 1);
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timing.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 50);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 1000);
                pRecord->SetValue(5, 2000);
            }
        }
    }

    ~MAWSSourceTest() override
    {
        if (oldTmpDir.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmpDir.c_str(), 1);
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    // Gives the source the station's list and builds its parameters from
    // all of it, each with a sample queue.
    static void UseAll(CMAWSParmSrc& source, const std::vector<DWORD>& nids, int nQueueCapacity = 1441)
    {
        source.GetParmMap().SetDeviceNIDs(CMAWSNIDList(nids));
        ASSERT_TRUE(source.buildDeviceParmList(CMAWSNIDList(nids), 16));
        source.createLogQueues(source.GetParmDataCount(), nQueueCapacity);
    }

    // A MAWS log file of nParms parameters holding the records.
    std::string WriteLog(const std::string& name, int nParms, const std::vector<LogRecord>& records)
    {
        const std::string path = home.Path() + "~tmp/" + name;
        CMAWSFile file;
        file.SetFileName(path.c_str());
        EXPECT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
        CStringArray texts;
        for (int i = 0; i < nParms; ++i) {
            texts.Add(CString(("P" + std::to_string(i)).c_str()));
            texts.Add("parameter");
        }
        EXPECT_EQ(file.WriteHeader(texts), nParms);
        for (const LogRecord& record : records) {
            CMAWSRecord out;
            out.time = record.time;
            out.nCount = static_cast<int>(record.values.size());
            for (size_t i = 0; i < record.values.size(); ++i) {
                out.values[i] = static_cast<float>(record.values[i]);
                out.valid[i] = i < record.valid.size() ? record.valid[i] : true;
            }
            EXPECT_TRUE(file.WriteRecord(out));
        }
        file.Close();
        return path;
    }

    // Starts a station with the arguments and points the source's port at
    // it.
    void StartStation(CMAWSParmSrc& source, const std::vector<std::string>& args)
    {
        com.reset();
        station = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(station->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/maws_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kMAWSCom, station->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kMAWSCom - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    int Events(const std::string& text) const { return station->CountEvents(text); }

    // The values stored for parameter nParm, in order.
    std::vector<double> StoredValues(int nParm) const
    {
        std::vector<double> values;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                values.push_back(sample.value);
        }
        return values;
    }

    // The samples left in parameter nParm's queue, oldest first.
    static std::vector<CTimeStampData> Queued(CMAWSParmSrc& source, int nParm)
    {
        std::vector<CTimeStampData> samples;
        CTimeStampData sample;
        while (source.GetLogDataQ(nParm)->Pop(sample))
            samples.push_back(sample);
        return samples;
    }

    polledtest::CPolledTimingSettings timing;
    std::string oldTmpDir;
    std::unique_ptr<CSimProcess> station;
    std::unique_ptr<CScopedComPort> com;
};

} // namespace mawstest
