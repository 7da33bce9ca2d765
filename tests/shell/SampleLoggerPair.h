#pragma once
// The simulated logger pair of the sample project, as scripts/run-with-logger
// starts it: pelk_sim.py with the logger at address 5 and a second one
// behind its port 3, each with a day of readings every 15 minutes up to
// now and logging the channels of any program written to it since, on a
// pseudo-terminal; and the values each simulator made.

#include "tests/support/ProgramRunner.h"

#include "tests/sim/SimProcess.h"

#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The values a logger simulator made, by logger time: one line per record,
// "<logger seconds> <value> <value> ...", logger seconds being the
// computer's clock.
using LoggedValues = std::map<long, std::vector<double>>;

inline LoggedValues ReadLoggedValues(const std::filesystem::path& valuesFile)
{
    LoggedValues logged;
    std::istringstream lines(ReadWholeFile(valuesFile));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        long seconds = 0;
        if (!(words >> seconds))
            continue;
        std::vector<double>& values = logged[seconds];
        for (double value = 0; words >> value;)
            values.push_back(value);
    }
    return logged;
}

// A logger time as the project database holds it: the local time in the
// "DateTimeFmt" default layout.
inline std::string DatabaseTimeText(long seconds)
{
    const std::time_t time = seconds;
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Starts the pair; each simulator writes its values to inlet.txt and
// outfall.txt in simFolder. With endAgo the day of readings ends that many
// seconds before now; faults are the simulator's --fault options;
// inletFields are further device fields of the inlet logger (",name=value").
inline bool StartSampleLoggerPair(CSimProcess& loggers, const std::filesystem::path& simFolder, std::string& error,
                                  long endAgo = 0, const std::vector<std::string>& faults = {},
                                  const std::string& inletFields = "")
{
    constexpr long kStep = 900;
    constexpr long kCount = 96;
    const long now = static_cast<long>(std::time(nullptr)) - endAgo;
    const long start = now / kStep * kStep - (kCount - 1) * kStep;
    const std::string channels = "logch=12:2/7:1,logn=" + std::to_string(kCount) +
                                 ",logstart=" + std::to_string(start) + ",logstep=" + std::to_string(kStep) +
                                 ",logprogram=1";
    std::vector<std::string> args{"--device", "addr=5,id=4660,model=800,ver=1/5," + channels + ",logvalues=" +
                                                  (simFolder / "inlet.txt").string() + inletFields,
                                  "--device", "addr=7,id=4661,model=800,ver=1/5,behind=5/3," + channels +
                                                  ",logvalues=" + (simFolder / "outfall.txt").string()};
    for (const std::string& fault : faults) {
        args.push_back("--fault");
        args.push_back(fault);
    }
    return loggers.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py", args, error);
}
