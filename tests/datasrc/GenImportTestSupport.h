#pragma once
// A generic import source over the real data storage of a temporary
// project: a data source of two parameters, the import's column map built
// as the new-device wizard builds it (detect, then build the parameter
// list), a project database stand-in that records the statements it runs,
// and readers of what ended up in the data files.

#include "datasrc/CDataStorage.h"

#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CSampleDatabase.h"

#include "DataSrcTestSupport.h"
#include "StorageTestSupport.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "platform/db/CDBException.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace genimporttest {

// What a column holds.
constexpr DWORD kIgnored = 0;
constexpr DWORD kDateTime = 0x00010000;
constexpr DWORD kTime = 0x00020000;
constexpr DWORD kHourMinute = 0x00020004;
constexpr DWORD kDate = 0x00240000;
constexpr DWORD kYear = 0x00240003;
constexpr DWORD kDayOfYear = 0x02B40000;
constexpr DWORD kSeconds = 0x02B50000;
// Value columns of the test library: temperature in F and K, pressure in
// psi, and a level of the group past the three small groups. The first
// units of the first groups have the NIDs of the date and time roles.
const DWORD kTempF = MakeParmNID(0, 1);
const DWORD kTempK = MakeParmNID(0, 2);
const DWORD kPsi = MakeParmNID(1, 1);
const DWORD kLevel = MakeParmNID(3, 1);

// The sample library with a fourth group, registered for the test's
// lifetime.
class CImportParmLibrary {
public:
    CImportParmLibrary()
    {
        std::vector<TestGroup> groups = SampleGroups();
        TestGroup level{"Level", "Lvl", 0x1, 4, {}};
        level.units.push_back({"m", "m", 2, 6, 0, 1, 0, 1, 0, 100});
        level.units.push_back({"ft", "ft", 2, 7, 0, 0.3048, 0, 3.2808, 0, 300});
        groups.push_back(level);
        WriteLibrary(m_home, groups, 8);
        m_loaded = m_parmDB.Load();
    }
    bool Loaded() const { return m_loaded; }

private:
    CParmTestShell m_shell;
    CParmTempHome m_home;
    CParmDB m_parmDB;
    CParmTestServices m_services{m_parmDB};
    bool m_loaded = false;
};

// Records the statements it runs; open and enabled.
class CRecordingDatabase : public CSampleDatabase {
public:
    BOOL GetEnabled() const override { return TRUE; }
    BOOL IsOpen() const override { return TRUE; }
    BOOL IsQuotedIdentDB() const override { return FALSE; }
    CString GetDataTableIdent(CBaseDataSrc* /*pDataSrc*/, LPCTSTR /*projectTitle*/) override { return "Site_Data"; }
    CString GetTimeColumnIdent() override { return "_Time"; }
    CString GetParmColumnIdent(CBaseDataSrc* /*pDataSrc*/, int nParm) override
    {
        return ("P" + std::to_string(nParm)).c_str();
    }
    CString AddTimeValue(CTime time, std::vector<CDBParam>& /*params*/) override
    {
        return "'" + time.Format("%Y-%m-%d %H:%M:%S") + "'";
    }
    void ExecSQL(const CString& sql, const std::vector<CDBParam>& /*params*/) override
    {
        executed.push_back(sql.GetString());
    }
    void LogDBException(CDBException* /*e*/) override {}
    BOOL AppendSQLBackup(LPCTSTR /*projectPath*/, const CString& /*sql*/,
                         const std::vector<CDBParam>& /*params*/) override
    {
        return TRUE;
    }

    std::vector<std::string> executed;
};

// The program's settings, registered for the test's lifetime.
struct CRegisteredSettings {
    CRegisteredSettings() { SetSettingsServices(&settings); }
    ~CRegisteredSettings() { SetSettingsServices(nullptr); }
    CSettingsSet settings;
};

struct Column {
    DWORD nid;
    int filterFlags = 0;
    double limit = 0.0; // the limit of the one filter set
};

// ImportedValues (time, value) pairs.
using ImportedValues = std::vector<std::pair<long, double>>;

class GenImportTest : public ::testing::Test {
protected:
    GenImportTest()
    {
        GetAppProfile().LoadProfile();
        GetAppProfile().m_bDataReplicationEnable = FALSE;
    }

    // The configuration of the columns, detected and built into the
    // source's parameter list (every value column chosen).
    void Configure(const std::vector<Column>& columns, int nFileFormat = 1, int nDateLayout = 0,
                   int nTimeLayout = 0, int nHourFormat = 1)
    {
        CGenImportConfig config;
        config.m_nFileFormat = nFileFormat;
        config.m_nDateLayout = nDateLayout;
        config.m_nTimeLayout = nTimeLayout;
        config.m_nHourFormat = nHourFormat;
        for (const Column& c : columns) {
            auto* pParm = new CImportParm;
            pParm->m_dwNID = c.nid;
            pParm->m_nFilterFlags = c.filterFlags;
            pParm->m_dEqual = pParm->m_dNotEqual = pParm->m_dLowerLimit = pParm->m_dUpperLimit = c.limit;
            config.m_Columns.Add(pParm);
        }
        CCreateDevContext context;
        context.m_pDevConfig = &config;
        CDWordArray nids;
        ASSERT_TRUE(parmSrc.detectDeviceParmList(nids, &context));
        ASSERT_TRUE(parmSrc.buildDeviceParmList(nids, 4));
    }
    void Configure(const std::vector<DWORD>& nids, int nFileFormat = 1, int nDateLayout = 0)
    {
        std::vector<Column> columns;
        for (DWORD nid : nids)
            columns.push_back({nid});
        Configure(columns, nFileFormat, nDateLayout);
    }

    std::string WriteImportFile(const std::string& bytes, const std::string& name = "import.csv")
    {
        const std::string path = project.Folder() + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        return path;
    }

    void MakeContext(CImportDevContext& context, const std::string& path)
    {
        context.m_pDataStorage = &storage;
        context.m_strProjectPath = project.Path().c_str();
        context.m_pDataSrc = &src;
        context.m_pProjectDB = &database;
        context.m_nFileType = CImportDevContext::kFileTypeCSV;
        context.m_strFilePath = path.c_str();
    }

    BOOL Import(const std::string& bytes)
    {
        const std::string path = WriteImportFile(bytes);
        shell.diag.clear();
        CImportDevContext context;
        MakeContext(context, path);
        return parmSrc.importDevData(&context);
    }

    // Everything stored for the parameter in the month's data file, times
    // as seconds since 1970.
    ImportedValues Records(int nParm, int year, int month) const
    {
        ImportedValues stored;
        const std::string file(
            CDataStorage::MakeStorageFileName(project.MonthFolder(year, month).c_str(), src, src.Parm(nParm)));
        for (const StoredRecord& rec : ReadStoredRecords(file))
            stored.emplace_back(static_cast<long>(rec.time), rec.value);
        return stored;
    }

    CImportParmLibrary library;
    CRegisteredSettings registered;
    CScopedTimeZone utc{"UTC"};
    CCoreTestShell shell;
    CTestProject project;
    // As many parameters as the widest column map of the tests.
    CStorageTestDataSrc src{17};
    CGenImportParmSrc parmSrc;
    CDataStorage storage;
    CRecordingDatabase database;
};

// The local time as seconds since 1970.
inline long Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return static_cast<long>(CTime(year, month, day, hour, minute, second).GetTime());
}

// Python's answer to a one-line expression (datetime imported).
inline std::string PythonEval(const std::string& expression)
{
    const std::string command =
        testpython::Command() + " -c \"import datetime, calendar; print(" + expression + ")\"";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    ::pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

} // namespace genimporttest
