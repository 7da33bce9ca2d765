#pragma once
// Samples stored in a project's monthly data files the way logging stores
// them, for the tests that build a project in memory and read its data back.

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace datasrctest {

// A sample at time (seconds since 1970), status 0 unless given.
inline CTimeStampData Sample(long long time, double value, DWORD status = 0)
{
    CTimeStampData sample;
    sample.SetTime(CTime(static_cast<__time64_t>(time)));
    sample.SetStatus(status);
    sample.SetValue(value);
    return sample;
}

// Stores samples of parameter parm of the data source, as logging does, in
// the data files of the project at projectPath.
inline void StoreLogged(const std::string& projectPath, CBaseDataSrc& dataSrc, int parm,
                        const std::vector<CTimeStampData>& samples)
{
    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(projectPath.c_str(), dataSrc, samples.front().GetTime(), 1))
        << storage.GetLastError().GetString();
    ASSERT_TRUE(storage.AppendRecs(projectPath.c_str(), dataSrc, samples.data(), static_cast<int>(samples.size()),
                                   parm))
        << storage.GetLastError().GetString();
    storage.CloseAll();
}

} // namespace datasrctest
