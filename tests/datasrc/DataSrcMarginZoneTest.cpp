// The first sample of a SonTek meter or a QualSense sensor after its sample
// interval is set waits the kind's margin past the grid's next slot. The
// due times, with the clock pinned, against Python's zoneinfo reading of a
// kind 6 schedule with that margin, in zones with and without changes of
// the clocks.

#include "DataSrcKindTestSupport.h"
#include "ScheduleReference.h"

#include "datasrc/CQualSenseDataSrc.h"
#include "datasrc/CSontekDataSrc.h"

#include "drivers/instruments/hydro/CSontekParmSrc.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace datasrckindtest;
using schedref::Answer;
using schedref::Case;

struct MarginCase {
    const char* label;
    std::function<std::unique_ptr<CBaseDataSrc>()> make;
    int nInterval;
    int nMargin; // what Python adds to the grid's next slot
    Case reference;
};

std::unique_ptr<CBaseDataSrc> Sontek(int nAveraging)
{
    auto dataSrc = std::make_unique<CSontekDataSrc>();
    dataSrc->createParmSrc();
    static_cast<CSontekConfig*>(dataSrc->GetDevConfig())->m_nAvgInterval = nAveraging;
    return dataSrc;
}

template <class T>
std::unique_ptr<CBaseDataSrc> Made()
{
    auto dataSrc = std::make_unique<T>();
    dataSrc->createParmSrc();
    return dataSrc;
}

MarginCase Row(const char* label, std::function<std::unique_ptr<CBaseDataSrc>()> make, int nInterval, int nMargin,
               const char* zone, const char* now)
{
    const std::string args = "6 " + std::to_string(nInterval) + " " + std::to_string(nMargin);
    return {label, std::move(make), nInterval, nMargin, {zone, now, "sched", args}};
}

std::string Show(long long t)
{
    const CTime time(t);
    return std::to_string(t) + " (local " + time.Format("%Y-%m-%d %H:%M:%S").GetString() + ")";
}

class DataSrcMarginZoneTest : public DataSrcKindTest {};

TEST_F(DataSrcMarginZoneTest, FirstSampleAfterTheIntervalIsSetAgreesWithZoneinfo)
{
    const auto sontek = [] { return Sontek(CSontekConfig::kDefaultAvgInterval); };
    const auto sontekShort = [] { return Sontek(300); };
    const std::vector<MarginCase> cases = {
        // 10:15 + 600 s + 60 s, 10:10 + 0 s + 60 s, 10:30 + 600 s + 60 s.
        Row("SonTek 900 s", sontek, 900, 660, "UTC", "2024-01-15T10:07:00"),
        Row("QualSense 600 s", Made<CQualSenseDataSrc>, 600, 60, "UTC", "2024-01-15T10:07:00"),
        Row("SonTek 1800 s", sontek, 1800, 660, "UTC", "2024-01-15T10:07:00"),
        Row("SonTek 900 s", sontek, 900, 660, "America/New_York", "2024-01-15T10:07:00"),
        Row("QualSense 600 s", Made<CQualSenseDataSrc>, 600, 60, "Europe/Berlin", "2024-06-10T10:07:00"),
        Row("SonTek 1800 s", sontek, 1800, 660, "Australia/Lord_Howe", "2024-01-15T10:07:00"),
        // The days the clocks change: the grid is counted on the local
        // clock from midnight.
        Row("SonTek 900 s", sontek, 900, 660, "America/New_York", "2024-03-10T10:07:00"),
        Row("SonTek 1800 s", sontek, 1800, 660, "Europe/Berlin", "2024-10-27T10:07:00"),
        Row("QualSense 600 s", Made<CQualSenseDataSrc>, 600, 60, "Australia/Lord_Howe", "2024-04-07T10:07:00"),
        Row("SonTek ADV 900 s", Made<CSontekADVDataSrc>, 900, 660, "America/New_York", "2024-11-03T10:07:00"),
        // Over the jump itself, and a shorter averaging interval.
        Row("SonTek 900 s", sontek, 900, 660, "Europe/Berlin", "2024-03-31T01:55:00"),
        Row("SonTek SW 3600 s", Made<CSontekSWDataSrc>, 3600, 660, "America/New_York", "2024-03-10T01:30:00"),
        Row("SonTek 300 s averaging", sontekShort, 900, 360, "UTC", "2024-01-15T10:07:00"),
    };
    std::vector<Case> references;
    for (const MarginCase& c : cases)
        references.push_back(c.reference);

    std::string error;
    std::vector<Answer> answers;
    if (const auto python = schedref::FindPython())
        answers = schedref::Ask(*python, references, error);
    else
        error = "python3 is not installed";
    ASSERT_EQ(error, "");
    ASSERT_EQ(answers.size(), cases.size());

    {
        // The reference itself agrees with the worked examples.
        CScopedTimeZone utc("UTC");
        ASSERT_TRUE(answers[0].result && answers[1].result && answers[2].result);
        EXPECT_EQ(Show(*answers[0].result), Show(CTime(2024, 1, 15, 10, 26, 0).GetTime()));
        EXPECT_EQ(Show(*answers[1].result), Show(CTime(2024, 1, 15, 10, 11, 0).GetTime()));
        EXPECT_EQ(Show(*answers[2].result), Show(CTime(2024, 1, 15, 10, 41, 0).GetTime()));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MarginCase& c = cases[i];
        CScopedTimeZone zone(c.reference.zone);
        SCOPED_TRACE(std::string(c.label) + " in " + c.reference.zone + " at " + c.reference.now);
        ASSERT_TRUE(answers[i].result.has_value());
        services.now = CTime(answers[i].now);
        std::unique_ptr<CBaseDataSrc> dataSrc = c.make();
        dataSrc->setSampleInterval(c.nInterval);
        EXPECT_EQ(Show(dataSrc->GetSampleSchedule()->GetNextTime().GetTime()), Show(*answers[i].result));
    }
}

} // namespace
