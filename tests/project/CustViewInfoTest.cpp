// The custom-view record byte by byte: what it stores, every version of
// the record loading under the project's view folder, page texts that try
// to leave that folder, and damaged records refused with the record as it
// was.

#include "project/CCustViewInfo.h"

#include "RecordBytes.h"
#include "TestProject.h"

#include "tests/core/CoreTestShell.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace recordbytes;

class CustViewInfo : public ::testing::Test {
protected:
    CustViewInfo() { record.SetProjectDoc(&project); }

    int Load(const Bytes& bytes) { return archivebytes::LoadFailure(record, bytes); }

    CCoreTestShell shell;
    CTestProject project{2, 3};
    CCustViewInfo record;
};

// Three parameters, the last of which belongs to no data source of the
// project; the record keeps only the file name of its path afterwards.
TEST_F(CustViewInfo, StoresVersionThreeWithParameterReferences)
{
    CParmObj foreign;
    record.SetFilePath("/proj/lake.View/lake_3.cvw");
    record.SetName("North basin");
    record.SetAutoOpen(1);
    record.SetKind(CCustViewInfo::kFloxwebAreaMap);
    record.m_ViewProp.SetName("Temps");
    record.m_ViewProp.AddParm(&project.Parm(0, 1));
    record.m_ViewProp.AddParm(&project.Parm(1, 2));
    record.m_ViewProp.AddParm(&foreign);

    EXPECT_EQ(archivebytes::Stored(record),
              Join({Ints({3}), Str("lake_3.cvw"), Str("North basin"), Ints({1}), Str("Temps"),
                    Ints({3, 0x00000001, 0x00010002, -1}), Ints({1})}));
    EXPECT_EQ(record.GetFilePath(), CString("lake_3.cvw"));
    record.m_ViewProp.RemoveParm(&foreign);
}

struct LoadCase {
    const char* name;
    Bytes bytes;
    const char* path;
    int kind;
    std::vector<std::pair<int, int>> parms;
};

// Version 1 held a full path; versions before 3 hold no kind. References of
// -1 and references to a data source or parameter the project does not
// have add nothing but are consumed.
TEST_F(CustViewInfo, LoadsEveryVersionUnderTheViewFolder)
{
    const LoadCase cases[] = {
        {"version 1", Join({Ints({1}), Str("C:\\Old\\site.cvw"), Str("Old"), Ints({0}), Str("Old view"),
                            Ints({2, 0x00010000, -1})}),
         "/proj/lake.View/site.cvw", 0, {{1, 0}}},
        {"version 2", Join({Ints({2}), Str("site.cvw"), Str("Two"), Ints({1}), Str("View two"),
                            Ints({3, 0x00000002, 0x00050000, 0x00000009})}),
         "/proj/lake.View/site.cvw", 0, {{0, 2}}},
        {"version 3", Join({Ints({3}), Str("lake_floxwebsite_0.cvw"), Str("Site map"), Ints({1}), Str("Map"),
                            Ints({2, 0x00010001, 0x00000000, 2})}),
         "/proj/lake.View/lake_floxwebsite_0.cvw", 2, {{1, 1}, {0, 0}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCustViewInfo loaded;
        loaded.SetKind(7);
        loaded.SetProjectDoc(&project);
        ASSERT_EQ(archivebytes::LoadFailure(loaded, c.bytes), -1);
        EXPECT_EQ(loaded.GetFilePath(), CString(c.path));
        EXPECT_EQ(loaded.GetKind(), c.kind);
        ASSERT_EQ(loaded.m_ViewProp.GetParmCount(), static_cast<int>(c.parms.size()));
        for (std::size_t i = 0; i < c.parms.size(); ++i) {
            CParmObj* pParm = &project.Parm(c.parms[i].first, c.parms[i].second);
            EXPECT_EQ(loaded.m_ViewProp.GetParm(static_cast<int>(i)), pParm);
            EXPECT_EQ(pParm->GetViewFlags(), CParmObj::ViewInChart);
        }
        EXPECT_TRUE(shell.DiagHas(std::string("View is opened from :") + c.path));
    }
}

TEST_F(CustViewInfo, LoadsNameFlagsAndDisplayName)
{
    ASSERT_EQ(Load(Join({Ints({3}), Str("a.cvw"), Str("Lake"), Ints({1}), Str("Display"), Ints({0}), Ints({0})})),
              -1);
    EXPECT_EQ(record.GetName(), CString("Lake"));
    EXPECT_EQ(record.GetAutoOpen(), 1);
    EXPECT_EQ(record.m_ViewProp.GetName(), CString("Display"));
    EXPECT_EQ(record.GetProjectDoc(), &project);
}

// A page text is a file name in the project's view folder: folders in it,
// of any version, are dropped, and a text naming no file leaves the record
// without a path.
TEST_F(CustViewInfo, PageTextsCannotLeaveTheViewFolder)
{
    const struct {
        int version;
        const char* stored;
        const char* path;
    } cases[] = {
        {3, "../../home/user/.bashrc", "/proj/lake.View/.bashrc"},
        {2, "..\\..\\Windows\\win.ini", "/proj/lake.View/win.ini"},
        {3, "/etc/passwd", "/proj/lake.View/passwd"},
        {3, "..", ""},
        {2, ".", ""},
        {1, "C:\\Old\\", ""},
        {3, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Bytes bytes = Join({Ints({c.version}), Str(c.stored), Str("n"), Ints({0}), Str("d"), Ints({0})});
        if (c.version >= 3)
            bytes = Join({bytes, Ints({0})});
        ASSERT_EQ(Load(bytes), -1);
        EXPECT_EQ(record.GetFilePath(), CString(c.path));
    }
}

TEST_F(CustViewInfo, StoredRecordLoadsBackUnchanged)
{
    record.SetFilePath("/elsewhere/lake_0.cvw");
    record.SetName("Round trip");
    record.SetKind(CCustViewInfo::kFloxwebSiteMap);
    record.m_ViewProp.SetName("Shown");
    record.m_ViewProp.AddParm(&project.Parm(1, 0));
    record.m_ViewProp.AddParm(&project.Parm(0, 2));
    const Bytes stored = archivebytes::Stored(record);

    CCustViewInfo loaded;
    loaded.SetProjectDoc(&project);
    ASSERT_EQ(archivebytes::LoadFailure(loaded, stored), -1);
    EXPECT_EQ(loaded.GetFilePath(), CString("/proj/lake.View/lake_0.cvw"));
    EXPECT_EQ(archivebytes::Stored(loaded), stored);
}

// Each shorter cut, the unknown versions and a negative count are refused;
// the record, its parameters and their marks stay as they were.
TEST_F(CustViewInfo, DamagedRecordsAreRefusedAndChangeNothing)
{
    record.SetFilePath("/proj/lake.View/keep.cvw");
    record.SetName("Keep");
    record.SetKind(CCustViewInfo::kFloxwebAreaMap);
    record.m_ViewProp.AddParm(&project.Parm(0, 0));
    const Bytes good = Join({Ints({3}), Str("new.cvw"), Str("New"), Ints({1}), Str("D"),
                             Ints({2, 0x00010001, 0x00000002}), Ints({2})});

    auto expectUnchanged = [&] {
        EXPECT_EQ(record.GetFilePath(), CString("/proj/lake.View/keep.cvw"));
        EXPECT_EQ(record.GetName(), CString("Keep"));
        EXPECT_EQ(record.GetKind(), CCustViewInfo::kFloxwebAreaMap);
        ASSERT_EQ(record.m_ViewProp.GetParmCount(), 1);
        EXPECT_EQ(record.m_ViewProp.GetParm(0), &project.Parm(0, 0));
        EXPECT_EQ(project.Parm(0, 0).GetViewFlags(), CParmObj::ViewInChart);
        EXPECT_EQ(project.Parm(1, 1).GetViewFlags(), 0);
    };
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        EXPECT_EQ(Load(Cut(good, length)), CArchiveException::endOfFile);
        expectUnchanged();
    }
    for (int version : {0, 4, -1, 1000}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Bytes changed = good;
        const Bytes versionBytes = Ints({version});
        std::copy(versionBytes.begin(), versionBytes.end(), changed.begin());
        EXPECT_EQ(Load(changed), CArchiveException::badSchema);
        expectUnchanged();
    }
    // A negative count, and a count far beyond what the stream holds.
    EXPECT_EQ(Load(Join({Ints({3}), Str("n.cvw"), Str("N"), Ints({0}), Str("D"), Ints({-2, 0, 0})})),
              CArchiveException::badIndex);
    expectUnchanged();
    EXPECT_EQ(Load(Join({Ints({3}), Str("n.cvw"), Str("N"), Ints({0}), Str("D"), Ints({0x7FFFFFFF, 0, 0})})),
              CArchiveException::endOfFile);
    expectUnchanged();
}

TEST_F(CustViewInfo, ARecordWithoutItsProjectNeitherStoresNorLoads)
{
    CCustViewInfo orphan;
    orphan.SetFilePath("/proj/lake.View/orphan.cvw");
    EXPECT_EQ(archivebytes::ArchiveFailure([&] { archivebytes::Stored(orphan); }),
              CArchiveException::genericException);
    EXPECT_EQ(orphan.GetFilePath(), CString("/proj/lake.View/orphan.cvw"));
    EXPECT_EQ(archivebytes::LoadFailure(orphan, Join({Ints({3}), Str("a.cvw"), Str("A"), Ints({0}), Str("D"),
                                                      Ints({0, 0})})),
              CArchiveException::genericException);
    EXPECT_EQ(orphan.GetFilePath(), CString("/proj/lake.View/orphan.cvw"));
}

TEST_F(CustViewInfo, CopyTakesEveryFieldAndOpenFollowsTheFrame)
{
    auto* pFrame = reinterpret_cast<CFrameWnd*>(0x2000);
    record.SetFrame(pFrame);
    record.SetFilePath("p.cvw");
    record.SetName("Source");
    record.SetAutoOpen(1);
    record.SetKind(CCustViewInfo::kFloxwebSiteMap);
    record.m_ViewProp.SetName("D");
    record.m_ViewProp.AddParm(&project.Parm(1, 1));
    EXPECT_TRUE(record.IsOpen());

    CCustViewInfo copy;
    copy.CopyFrom(record);
    EXPECT_EQ(copy.GetFrame(), pFrame);
    EXPECT_EQ(copy.GetFilePath(), CString("p.cvw"));
    EXPECT_EQ(copy.GetName(), CString("Source"));
    EXPECT_EQ(copy.GetAutoOpen(), 1);
    EXPECT_EQ(copy.GetKind(), CCustViewInfo::kFloxwebSiteMap);
    EXPECT_EQ(copy.GetProjectDoc(), &project);
    EXPECT_EQ(copy.m_ViewProp.GetName(), CString("D"));
    ASSERT_EQ(copy.m_ViewProp.GetParmCount(), 1);
    EXPECT_EQ(copy.m_ViewProp.GetParm(0), &project.Parm(1, 1));

    record.SetFrame(nullptr);
    EXPECT_FALSE(record.IsOpen());
}

// The project's list deletes its records, and so clears the marks of the
// parameters they showed.
TEST_F(CustViewInfo, DeletingTheListClearsTheMarksOfItsPages)
{
    CCustViewInfoArray pages;
    for (int d = 0; d < 2; ++d) {
        auto* pPage = new CCustViewInfo;
        pPage->m_ViewProp.AddParm(&project.Parm(d, 0));
        pages.Add(pPage);
    }
    pages.DeleteAll();
    EXPECT_EQ(pages.GetSize(), 0);
    EXPECT_EQ(project.Parm(0, 0).GetViewFlags(), 0);
    EXPECT_EQ(project.Parm(1, 0).GetViewFlags(), 0);
}

} // namespace
