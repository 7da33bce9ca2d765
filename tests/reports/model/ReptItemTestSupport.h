#pragma once
// What the report item and column tests share: the settings registered, a
// project folder with one small real data source, writers of its monthly
// data files (whole, empty, cut or with damaged headers), and a runner for
// the reference tools (Python, datamash) the tests compare against.

#include "tests/datasrc/StorageTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/MonthDataFiles.h"
#include "reports/model/CReptParm.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kHour = 3600;
inline constexpr int kDay = 86400;

// Its helpers are public so that tables of cases can call them.
class ReptItemTest : public ::testing::Test {
public:
    ReptItemTest() { SetSettingsServices(&settings); }
    ~ReptItemTest() override
    {
        CDataStorage::SetFixMaws(FALSE);
        SetSettingsServices(nullptr);
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }
    LPCTSTR ProjectPath() const { return m_projectPath.c_str(); }

    // The parameter's own data file of a month, as the storage names it.
    std::string MonthFile(int year, int month, bool variant = false) const
    {
        CDataStorage::SetFixMaws(TRUE);
        const std::vector<CString> names =
            MonthDataFileNames(ProjectPath(), source, source.Parm(0), CTime(year, month, 1, 12, 0, 0));
        CDataStorage::SetFixMaws(m_bFixMaws);
        return std::string(names[variant ? 1 : 0].GetString());
    }

    // A data file with both headers and the records, written through the
    // storage's own file class.
    std::string WriteMonth(int year, int month, const std::vector<CTimeStampData>& records, bool variant = false)
    {
        const std::string path = MonthFile(year, month, variant);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::remove(path);
        EXPECT_TRUE(CDataFile(path.c_str()).Create(source, source.Parm(0)));
        if (records.empty())
            return path;
        CDataFile file(path.c_str());
        EXPECT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        EXPECT_TRUE(file.WriteRecs(records.data(), static_cast<int>(records.size())));
        file.Close();
        return path;
    }

    // The same file with its file header spoilt (one byte of the header
    // changed, so its sum no longer checks), through the layer.
    std::string WriteMonthWithBadHeader(int year, int month, const std::vector<CTimeStampData>& records)
    {
        const std::string path = WriteMonth(year, month, records);
        std::string plain = ReadPlainStream(path);
        plain[10] = static_cast<char>(plain[10] ^ 0x5a);
        RewritePlain(path, plain);
        return path;
    }

    // Rewrites a data file's plain stream (after the magic words).
    static void RewritePlain(const std::string& path, const std::string& plain)
    {
        CCryptoBaseFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite));
        file.Write(plain.data(), static_cast<UINT>(plain.size()));
        file.Close();
    }

    // A standard or condensed item of parameter 0 with the time limit given.
    std::unique_ptr<CReptParm> MakeItem(int type, int mode, CTime ref, CTime from = CTime(), CTime to = CTime())
    {
        auto item = std::make_unique<CReptParm>();
        item->SetParm(&source.Parm(0));
        item->SetSampleUnitId(source.Parm(0).GetDevParmNID());
        CReptProperty& property = item->GetProperty();
        property.SetTimeLimitType(type);
        property.SetTimeLimitMode(mode);
        property.SetRefTime(ref);
        property.SetFrom(from);
        property.SetTo(to);
        return item;
    }

    // Builds the list, sizes the buffer and loads, as the report does.
    static void LoadStandard(CReptParm& item, LPCTSTR projectPath)
    {
        item.SetStatMode(CReptParm::kStatStandard);
        item.BuildFileList(projectPath);
        ASSERT_TRUE(item.Allocate());
        ASSERT_TRUE(item.LoadData(1));
    }

    static void LoadCondensed(CReptParm& item, LPCTSTR projectPath, int resolution, int interval)
    {
        item.SetStatMode(CReptParm::kStatCondensed);
        item.SetResolution(resolution);
        item.BuildFileList(projectPath);
        const int rows = item.CountPeriods(interval);
        const CTime start = item.GetPeriodStart(interval);
        ASSERT_TRUE(item.AllocatePeriods(start, interval, rows));
        ASSERT_TRUE(item.LoadData(1));
    }

    static std::vector<CTimeStampData> Records(const CReptParm& item)
    {
        std::vector<CTimeStampData> records;
        for (int i = 0; i < item.GetDataBuf().GetCount(); ++i) {
            CTimeStampData sample;
            item.GetDataBuf().GetRecord(i, sample);
            records.push_back(sample);
        }
        return records;
    }

    std::string LogText() const { return ReadWholeFile(m_logPath); }

    void StartLog()
    {
        shell.logFile.SetFileName(m_logPath.c_str());
        shell.logFile.SetEnabled(TRUE);
    }

    CCoreTestShell shell;
    CSettingsSet settings;
    CTestProject project;
    CStorageTestDataSrc source;

private:
    std::string m_projectPath = project.Path();
    std::string m_logPath = project.Folder() + "quorix.log";
    BOOL m_bFixMaws = FALSE;
};

// Runs a shell command with input on its standard input and returns its
// standard output; an empty result with the reason in error on failure.
inline std::string RunReferenceTool(const std::string& command, const std::string& input, std::string& error)
{
    char pattern[] = "/tmp/quorix-rept-input-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) {
        error = "mkstemp failed";
        return {};
    }
    ::close(fd);
    std::ofstream(pattern) << input;
    FILE* pipe = ::popen(("(" + command + ") < " + pattern + " 2>&1").c_str(), "r");
    std::string output;
    if (pipe != nullptr) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        if (::pclose(pipe) != 0) {
            error = command + " failed: " + output;
            output.clear();
        }
    } else {
        error = "popen failed";
    }
    std::remove(pattern);
    return output;
}

// A Python script run by the system's interpreter, reading input.
inline std::string RunPython(const std::string& script, const std::string& input, std::string& error)
{
    char pattern[] = "/tmp/quorix-rept-script-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) {
        error = "mkstemp failed";
        return {};
    }
    ::close(fd);
    std::ofstream(pattern) << script;
    std::string output = RunReferenceTool(testpython::Command() + " " + pattern, input, error);
    std::remove(pattern);
    return output;
}
