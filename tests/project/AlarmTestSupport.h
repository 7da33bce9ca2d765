#pragma once
// What the expression alarm tests share: a sample provider over samples
// the test lays out, which hands out those of the asked range as the
// project's provider does and records every request, and an action that
// records its runs.

#include "project/Alarm.h"
#include "project/AlarmAction.h"
#include "project/AlarmSampleProvider.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace alarmtest {

struct Request {
    int nDataSrc;
    int nParm;
    CTime start;
    CTime end;
};

class CTestSampleProvider : public AlarmSampleProvider {
public:
    int GetRecentSamples(int nDataSrc, int nParm, CTime start, CTime end, CTimeStampDataArray& samples) override
    {
        requests.push_back({nDataSrc, nParm, start, end});
        const auto found = stored.find({nDataSrc, nParm});
        if (found == stored.end())
            return -1;
        int nCount = 0;
        for (const CTimeStampData& sample : found->second) {
            if (sample.GetTime() < start || sample.GetTime() > end)
                continue;
            samples.Add(new CTimeStampData(sample));
            ++nCount;
        }
        return nCount;
    }

    // A sample of parameter (nDataSrc, nParm); samples are added oldest
    // first.
    void Add(int nDataSrc, int nParm, CTime time, double dValue, DWORD dwStatus = 0)
    {
        stored[{nDataSrc, nParm}].emplace_back(dwStatus, time, dValue);
    }

    std::map<std::pair<int, int>, std::vector<CTimeStampData>> stored;
    std::vector<Request> requests;
};

// Appends its name to the shared run list; succeeds.
class CRecordingAction : public AlarmAction {
public:
    CRecordingAction(std::vector<std::string>& runs, std::string name)
        : AlarmAction(kEmail), m_runs(runs), m_name(std::move(name))
    {
    }
    bool doAlarmAction(CQuorixDoc*) override
    {
        m_runs.push_back(m_name);
        return true;
    }
    bool LogResult(CQuorixDoc*) override { return true; }

private:
    std::vector<std::string>& m_runs;
    std::string m_name;
};

} // namespace alarmtest
