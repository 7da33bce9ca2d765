#pragma once
// A small real data source and its parameters for the data-file and storage
// tests, a temporary project folder, and the data-file readers.

#include "tests/datasrc/DataFileReaders.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/MonthDataFiles.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CScheduler.h"
#include "drivers/base/sampledb/CParmData.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A parameter of the storage tests: a real parameter object with a good
// last acquisition, bound to live values of its own whose newest sample is
// what the storage logs.
class CTestParm : public CParmObj {
public:
    static constexpr int kRingSize = 4;

    CTestParm(DWORD uniqueID, DWORD nid) : m_liveValues(kRingSize)
    {
        SetUniqueID(static_cast<int>(uniqueID));
        SetDevParmNID(nid);
        SetParmNID(nid);
        SetStatus(1);
        SetParmData(&m_liveValues);
    }

    // The sample becomes the newest of the live values, its status as given.
    void SetLatest(const CTimeStampData& sample) { m_liveValues.AppendSample(sample, TRUE); }
    void SetGood(BOOL good) { SetStatus(good ? 1 : 0); }

private:
    CParmData m_liveValues;
};

// A real data source set up for the storage tests: count parameters with
// unique ids 1, 2, ... and NIDs 0x30000, 0x30001, ..., a 900-second sample
// interval, device type 0x0014:0x0003 and the given device unique id.
class CStorageTestDataSrc : public CBaseDataSrc {
public:
    static constexpr int kSampleInterval = 900;

    explicit CStorageTestDataSrc(int count = 1, WORD devID = 0x0a1b)
    {
        SetDevType(0x00140003);
        SetDevUniqueID(devID);
        SetName("Lake Varn pier station");
        m_pSampleSch = std::make_unique<CScheduler>();
        m_pSampleSch->SetSchedule(CDataSrcSchedule::kKindFixedInterval, kSampleInterval);
        for (int i = 0; i < count; ++i)
            InsertParmObj(new CTestParm(static_cast<DWORD>(i + 1), 0x30000u + static_cast<DWORD>(i)), -1);
    }

    CTestParm& Parm(int i) const { return static_cast<CTestParm&>(*GetParmObj(i)); }
};

// A fresh folder holding the project path "<folder>/Site.qpr"; removed
// afterwards.
class CTestProject {
public:
    CTestProject()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-storage-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        m_folder = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ~CTestProject()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    CTestProject(const CTestProject&) = delete;
    CTestProject& operator=(const CTestProject&) = delete;

    const std::string& Folder() const { return m_folder; }
    std::string Path() const { return m_folder + "Site.qpr"; }
    // "<folder>/Site.Data/YYYY/MM/"
    std::string MonthFolder(int year, int month) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%04d/%02d/", year, month);
        return m_folder + "Site.Data/" + text;
    }

private:
    std::string m_folder;
};

// Samples for tests: status 0 unless given.
inline CTimeStampData Sample(time_t time, double value, DWORD status = 0)
{
    return CTimeStampData(status, CTime(static_cast<__time64_t>(time)), value);
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the records into the parameter's data file of the month of the
// first record, in the project's data folder, through the storage's own
// file class.
inline void WriteParmMonthFile(const std::string& projectPath, CStorageTestDataSrc& source, int nParm,
                               const std::vector<CTimeStampData>& records)
{
    ASSERT_FALSE(records.empty());
    const std::vector<CString> names =
        MonthDataFileNames(projectPath.c_str(), source, source.Parm(nParm), records.front().GetTime());
    const std::string path = names[0].GetString();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(CDataFile(path.c_str()).Create(source, source.Parm(nParm)));
    CDataFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
    ASSERT_TRUE(file.WriteRecs(records.data(), static_cast<int>(records.size())));
    file.Close();
}
