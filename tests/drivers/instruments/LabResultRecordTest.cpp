// The project record of the laboratory result-file sources, laid out by
// hand after the base's record: what both kinds write, and what a record
// of either version loads as.
#include "LabResultSourceTestSupport.h"

#include "tests/core/ArchiveBytes.h"

namespace labtest {
namespace {

using archivebytes::PutInt;

void PutText(std::vector<BYTE>& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void FillConfig(CLabResultConfig& config)
{
    config.m_nSetting = 7;
    config.m_nLogInterval = 900;
    config.SetLoggerAttached(FALSE);
    config.m_bWebPosting = 0;
    config.m_strURL = "ftp://lab.example/up";
    config.m_strReserved = "r";
    config.m_strLoginName = "lab";
    config.m_strPassword = "pw";
    config.m_bRunLocal = 1;
}

std::vector<BYTE> ConfigBytes()
{
    std::vector<BYTE> out;
    for (int n : {2, 7, 900, 0, 0})
        PutInt(out, static_cast<std::uint32_t>(n));
    for (const char* text : {"ftp://lab.example/up", "r", "lab", "pw"})
        PutText(out, text);
    PutInt(out, 1);
    return out;
}

class LabResultRecordTest : public LabResultSourceTest {};

TEST_F(LabResultRecordTest, BothKindsWriteTheBaseRecordTheListsAndTheConfiguration)
{
    CBaseParmSrc plain;
    const std::vector<BYTE> base = archivebytes::Stored(plain);
    CDeviceParmMap emptyMap;
    const std::vector<BYTE> lists = archivebytes::Stored(emptyMap);

    CInficonParmSrc inficon;
    CSentexParmSrc sentex;
    for (CLabResultParmSrc* pSource : std::initializer_list<CLabResultParmSrc*>{&inficon, &sentex}) {
        SCOPED_TRACE(pSource->GetRuntimeClass()->m_lpszClassName);
        FillConfig(pSource->GetConfig());
        std::vector<BYTE> expected = base;
        PutInt(expected, 2);
        expected.insert(expected.end(), lists.begin(), lists.end());
        const std::vector<BYTE> config = ConfigBytes();
        expected.insert(expected.end(), config.begin(), config.end());
        EXPECT_EQ(archivebytes::Stored(*pSource), expected);
    }
}

// A detected source comes back with its placeholder parameter's queue and
// its configuration; a version-1 record ends after the lists and leaves
// the configuration as a new source has it.
TEST_F(LabResultRecordTest, RecordsOfEitherVersionLoad)
{
    CSentexParmSrc stored;
    FillConfig(stored.GetConfig());
    ASSERT_NO_FATAL_FAILURE(UsePlaceholder(stored));
    CSentexParmSrc loaded;
    archivebytes::Load(archivebytes::Stored(stored), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetParmMap().m_DevNIDs.GetSize(), 1);
    EXPECT_EQ(loaded.GetParmMap().m_ParmRefs.GetSize(), 1);
    EXPECT_EQ(loaded.GetLogDataQCount(), 1);
    EXPECT_EQ(loaded.GetConfig().m_strURL, "ftp://lab.example/up");
    EXPECT_EQ(loaded.GetConfig().m_strPassword, "pw");
    EXPECT_EQ(loaded.GetConfig().m_bRunLocal, 1);
    EXPECT_EQ(archivebytes::Stored(loaded), archivebytes::Stored(stored));

    CBaseParmSrc plain;
    std::vector<BYTE> version1 = archivebytes::Stored(plain);
    PutInt(version1, 1);
    const std::vector<BYTE> lists = archivebytes::Stored(stored.GetParmMap());
    version1.insert(version1.end(), lists.begin(), lists.end());
    CInficonParmSrc old;
    archivebytes::Load(version1, [&](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.GetLogDataQCount(), 1);
    EXPECT_EQ(old.GetConfig().m_bWebPosting, 1);
    EXPECT_EQ(old.GetConfig().m_bRunLocal, 0);
    EXPECT_TRUE(old.GetConfig().m_strURL.IsEmpty());
}

} // namespace
} // namespace labtest
