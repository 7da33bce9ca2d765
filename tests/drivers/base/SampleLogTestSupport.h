#pragma once
// Support for the sample logging path tests: a view of a made-up data source
// (name, unique id, per-parameter texts, decimals and enabled flag), a
// project database stand-in that records what it runs and keeps, readers
// that check written files with the system's own tools (Python's csv module,
// xmllint), and a fixture with a project in a temporary folder.

#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CSampleDatabase.h"

#include "ParmSrcTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include "model/CCreateDevContext.h"
#include "platform/db/CDBException.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace samplelogtest {

struct TestParm {
    std::string name;
    std::string unit;
    BOOL enabled = TRUE;
    int precision = 2;
};

// Registered for its lifetime.
class CTestLogView : public CDataSrcLogView {
public:
    CTestLogView() { SetDataSrcLogView(this); }
    ~CTestLogView() override { SetDataSrcLogView(nullptr); }
    CTestLogView(const CTestLogView&) = delete;
    CTestLogView& operator=(const CTestLogView&) = delete;

    CString GetName(CBaseDataSrc* /*pDataSrc*/) const override { return name.c_str(); }
    int GetUniqueID(CBaseDataSrc* /*pDataSrc*/) const override { return uniqueID; }
    BOOL IsParmEnabled(CBaseDataSrc* /*pDataSrc*/, int nParm) const override { return parms.at(nParm).enabled; }
    int GetParmPrecision(CBaseDataSrc* /*pDataSrc*/, int nParm) const override { return parms.at(nParm).precision; }
    CString GetParmLongName(CBaseDataSrc* /*pDataSrc*/, int nParm) const override
    {
        return parms.at(nParm).name.c_str();
    }
    CString GetParmLongUnit(CBaseDataSrc* /*pDataSrc*/, int nParm) const override
    {
        return parms.at(nParm).unit.c_str();
    }
    CString GetParmNameUnit(CBaseDataSrc* /*pDataSrc*/, int nParm) const override
    {
        return (parms.at(nParm).name + " (" + parms.at(nParm).unit + ")").c_str();
    }

    std::string name = "Lake";
    int uniqueID = 7;
    std::vector<TestParm> parms;
};

struct TestStatement {
    std::string sql;
    std::vector<CDBParam> params;
};

// The statement with its printed numbers written in at their markers, as
// the database would read it, and the other bound values (times) left as
// markers and kept in params.
inline TestStatement NumbersWrittenIn(const CString& sql, const std::vector<CDBParam>& params)
{
    TestStatement statement;
    std::size_t nParam = 0;
    for (const char ch : std::string(sql.GetString())) {
        if (ch == '?' && nParam < params.size()) {
            const CDBParam& param = params[nParam++];
            if (param.GetKind() == CDBParam::Kind::NumberText) {
                statement.sql += param.GetText().GetString();
                continue;
            }
            statement.params.push_back(param);
        }
        statement.sql += ch;
    }
    return statement;
}

// Names its table "<project title>_Data", its columns "P<index>", its time
// column "_Time", each in double quotes when identifiers are quoted; its date
// literal is "{ts '<local time>'}". Refuses statements when told to, and
// can fail to keep one in the backup file.
class CTestSampleDatabase : public CSampleDatabase {
public:
    BOOL GetEnabled() const override { return enabled; }
    BOOL IsOpen() const override { return open; }
    BOOL IsQuotedIdentDB() const override { return quoted; }
    CString GetDataTableIdent(CBaseDataSrc* /*pDataSrc*/, LPCTSTR projectTitle) override
    {
        return Ident(std::string(projectTitle) + "_Data");
    }
    CString GetTimeColumnIdent() override { return Ident("_Time"); }
    CString GetParmColumnIdent(CBaseDataSrc* /*pDataSrc*/, int nParm) override
    {
        return Ident("P" + std::to_string(nParm));
    }
    CString AddTimeValue(CTime time, std::vector<CDBParam>& /*params*/) override
    {
        return "{ts '" + time.Format("%Y-%m-%d %H:%M:%S") + "'}";
    }
    void ExecSQL(const CString& sql, const std::vector<CDBParam>& params) override
    {
        if (refuse) {
            auto* e = new CDBException(-1);
            e->m_strError = "table is locked";
            throw e;
        }
        executed.push_back(NumbersWrittenIn(sql, params));
    }
    void LogDBException(CDBException* e) override { logged.push_back(e->m_strError.GetString()); }
    BOOL AppendSQLBackup(LPCTSTR projectPath, const CString& sql, const std::vector<CDBParam>& params) override
    {
        backupProject = projectPath;
        if (backupFails)
            return FALSE;
        backup.push_back(NumbersWrittenIn(sql, params));
        return TRUE;
    }

    BOOL enabled = TRUE;
    BOOL open = TRUE;
    BOOL quoted = FALSE;
    BOOL refuse = FALSE;
    BOOL backupFails = FALSE;
    std::vector<TestStatement> executed;
    std::vector<TestStatement> backup;
    std::vector<std::string> logged;
    std::string backupProject;

private:
    CString Ident(const std::string& name) const { return (quoted ? "\"" + name + "\"" : name).c_str(); }
};

// The standard output of a command, and its exit status.
inline std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[512];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    status = ::pclose(pipe);
    return output;
}

// The rows of a CSV file as Python's csv module reads them.
inline std::vector<std::vector<std::string>> ReadCsvWithPython(const std::string& path)
{
    // Fields are separated by 0x1F and rows end in 0x1E, neither of which
    // the files hold.
    const std::string script = "import csv,sys\n"
                               "with open(sys.argv[1], newline='') as f:\n"
                               "    for row in csv.reader(f):\n"
                               "        sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n";
    int status = 0;
    const std::string output = RunCommand(testpython::Command() + " -c \"" + script + "\" '" + path + "'", status);
    EXPECT_EQ(status, 0) << "python3 could not read " << path;
    std::vector<std::vector<std::string>> rows;
    size_t rowStart = 0;
    for (size_t rowEnd; (rowEnd = output.find('\x1e', rowStart)) != std::string::npos; rowStart = rowEnd + 1) {
        std::vector<std::string> row;
        const std::string line = output.substr(rowStart, rowEnd - rowStart);
        size_t fieldStart = 0;
        if (!line.empty()) {
            for (size_t sep; (sep = line.find('\x1f', fieldStart)) != std::string::npos; fieldStart = sep + 1)
                row.push_back(line.substr(fieldStart, sep - fieldStart));
            row.push_back(line.substr(fieldStart));
        }
        rows.push_back(row);
    }
    return rows;
}

// Whether xmllint finds the file a well-formed XML document.
inline bool IsWellFormedXml(const std::string& path)
{
    int status = 0;
    RunCommand("xmllint --noout '" + path + "' 2>&1", status);
    return status == 0;
}

// A project "Lake.qpr" in the temporary program folder, settings loaded
// with their defaults, the test view registered with two parameters
// (Temp in C with 2 decimals, Batt in V with 1), and an interrogation
// context with the storage and the database stand-ins. Times are UTC.
class SampleLogTest : public parmsrctest::ParmSrcTest {
protected:
    SampleLogTest()
    {
        GetAppProfile().LoadProfile();
        view.parms = {{"Temp", "C", TRUE, 2}, {"Batt", "V", TRUE, 1}};
        MakeParms(src, {parmsrctest::kCelsius, parmsrctest::kVolt});
        project = home.Path() + "Lake.qpr";
        context.m_pDataStorage = &storage;
        context.m_pszProject = project.c_str();
        context.m_pDatabase = &database;
    }

    // A set of the values, all good, at the set time.
    void MakeSet(const std::vector<double>& values)
    {
        samples.DeleteAll();
        for (double value : values)
            samples.Add(new CTimeStampData(0, CTime(kSetTime), value));
    }
    CTimeStampData& Sample(int i) { return *samples.GetAt(i); }

    std::string CsvFolder() const { return home.Path() + "Lake.CSVData/"; }
    std::string XmlFolder() const { return home.Path() + "Lake.XMLData/"; }
    std::string AlertPath() const { return home.Path() + "Lake.Alert/alert.csv"; }
    static std::string Read(const std::string& path) { return CParmTempHome::ReadFile(path); }

    // 2024-05-02 13:04:05 UTC.
    static constexpr time_t kSetTime = 1714655045;

    CScopedTimeZone utc{"UTC"};
    CTestLogView view;
    CTestSampleDatabase database;
    parmsrctest::CTestSampleStorage storage;
    CBaseParmSrc src;
    std::string project;
    CInterogateDevContext context;
    CTimeStampDataArray samples;
};

} // namespace samplelogtest
