// What the report and archive code collect of one parameter: its data
// files that hold a record, year and month folders in time order, the
// folders that are no year or month left out; and the record buffer that
// holds what is read from them.

#include "datasrc/CDataStorage.h"
#include "datasrc/CReptDataBuf.h"
#include "datasrc/DataFileList.h"

#include "StorageTestSupport.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeadersSize = 264; // two 128-byte headers after an 8-byte lead
constexpr size_t kRecordSize = 16;

void WriteBytes(const std::string& path, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, '\x5a');
}

TEST(DataFileListTest, FilesWithARecordInYearAndMonthOrder)
{
    CCoreTestShell shell;
    CTestProject project;
    CTestDataSrc src(2);
    const std::string name = "0a1b-00000001-00030000-00.qdt";
    const std::string other = "0a1b-00000002-00030001-00.qdt";
    const struct {
        std::string folder;
        size_t size;
        bool bListed;
    } files[] = {
        {"2024/02/", kHeadersSize + kRecordSize, true},
        {"2023/12/", kHeadersSize + 5 * kRecordSize, true},
        {"2024/01/", kHeadersSize, false},              // headers only
        {"1969/12/", kHeadersSize + kRecordSize, false}, // before any logger
        {"202x/01/", kHeadersSize + kRecordSize, false},
        {"2024/13/", kHeadersSize + kRecordSize, false},
        {"2024/3/", kHeadersSize + kRecordSize, false},
    };
    std::vector<CString> expected;
    for (const auto& f : files)
        WriteBytes(project.Folder() + "Site.Data/" + f.folder + name, f.size);
    WriteBytes(project.MonthFolder(2024, 3) + other, kHeadersSize + kRecordSize);
    expected.push_back((project.MonthFolder(2023, 12) + name).c_str());
    expected.push_back((project.MonthFolder(2024, 2) + name).c_str());

    std::vector<CString> list;
    ASSERT_TRUE(ListDataFiles(src, src.Parm(0), project.Path().c_str(), list));
    EXPECT_EQ(list, expected);

    // The variant files of the fixmaws switch follow their month's file.
    const std::string variant = "0a1b-00000000-00030000-00.qdt2";
    WriteBytes(project.MonthFolder(2023, 12) + variant, kHeadersSize + kRecordSize);
    CDataStorage::SetFixMaws(TRUE);
    const BOOL bListed = ListDataFiles(src, src.Parm(0), project.Path().c_str(), list);
    CDataStorage::SetFixMaws(FALSE);
    ASSERT_TRUE(bListed);
    expected.insert(expected.begin() + 1, (project.MonthFolder(2023, 12) + variant).c_str());
    EXPECT_EQ(list, expected);

    std::filesystem::remove_all(project.Folder() + "Site.Data/2023");
    std::filesystem::remove_all(project.Folder() + "Site.Data/2024/02");
    EXPECT_FALSE(ListDataFiles(src, src.Parm(0), project.Path().c_str(), list));
    EXPECT_TRUE(list.empty());
}

TEST(DataFileListTest, TheRecordBufferGrowsWithNotValidRecordsAndRefusesBadIndexes)
{
    CReptDataBuf buffer;
    const CTimeStampData sample(0, CTime(1700000000), 12.5);
    EXPECT_TRUE(buffer.SetAt(2, sample));
    EXPECT_EQ(buffer.GetCount(), 3);
    const struct {
        int index;
        bool bValid;
    } reads[] = {{0, false}, {1, false}, {2, true}, {3, false}, {-1, false}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.index);
        const CTimeStampData got = buffer.GetAt(r.index);
        EXPECT_EQ(got.IsInvalid() == 0, r.bValid);
        if (r.bValid) {
            EXPECT_EQ(got.GetValue(), 12.5);
        }
    }
    EXPECT_FALSE(buffer.SetAt(-1, sample));
    EXPECT_FALSE(buffer.SetAt(CReptDataBuf::kMaxRecords, sample));
    EXPECT_EQ(buffer.GetCount(), 3);
}

} // namespace
