#pragma once
// What the export writer tests share: a recording shell in a scratch home,
// small report tables built from (NID, samples) lists, and the checks of a
// written file by outside readers (xmllint, python3 with openpyxl, gzip).

#include "core/CTimeStampData.h"
#include "reports/output/ReportExportTable.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace exporttest {

// Noon UTC, 1 January 2010.
constexpr LONG kNoon2010 = 1262347200;

inline CTimeStampData ExportSample(LONG time, double value, DWORD status = 0)
{
    CTimeStampData sample;
    sample.SetTime(CTime(static_cast<__time64_t>(time)));
    sample.SetValue(value);
    sample.SetStatus(status);
    return sample;
}

inline CReportExportItem ExportItem(const char* shortName, DWORD nid, int decimals, std::vector<CTimeStampData> samples)
{
    CReportExportItem item;
    item.strShortName = shortName;
    item.dwNid = nid;
    item.nDecimals = decimals;
    item.samples = std::move(samples);
    return item;
}

inline std::string ReadExportFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline CommandResult Python(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{testpython::Command(), "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, 60000);
}

// xmllint --noout accepts the file.
inline bool XmlWellFormed(const std::string& path, std::string* pErrors = nullptr)
{
    const CommandResult result = RunCommand({"xmllint", "--noout", path}, 60000);
    if (pErrors != nullptr)
        *pErrors = result.m_errors;
    return result.Succeeded();
}

class ExportTest : public ::testing::Test {
protected:
    CCoreTempDir home;
    CCoreTestShell shell;
    CReportExportOptions options;
};

} // namespace exporttest
