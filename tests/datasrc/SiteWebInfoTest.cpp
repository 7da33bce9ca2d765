// The web data service's site records and the project's array of them:
// their records byte by byte (the array writes each slot as an archive
// object with its class tag), bad records refused, and the array's
// operations that the project document uses.

#include "datasrc/CFloxwebInfo.h"
#include "datasrc/CGroupFloxwebInfoArray.h"

#include "DataSrcTestSupport.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CPtrArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using archivebytes::Store;
using archivebytes::Stored;
using datasrctest::ArchiveText;
using datasrctest::ExpectBadRecordsRefused;
using datasrctest::ExpectVersionIgnored;
using datasrctest::Ints;
using datasrctest::Join;
using datasrctest::LoadCause;

std::vector<BYTE> SiteWebInfoWord(std::uint16_t value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
}

// The archive's tag of a class it has not written before: 0xFFFF, the
// schema, the name's length and the name.
std::vector<BYTE> NewClassTag(const std::string& name, std::uint16_t schema)
{
    return Join({SiteWebInfoWord(0xFFFF), SiteWebInfoWord(schema), SiteWebInfoWord(static_cast<std::uint16_t>(name.size())),
                 std::vector<BYTE>(name.begin(), name.end())});
}

std::unique_ptr<CFloxwebInfo> Info(const std::string& title, const std::string& picture, const std::string& text)
{
    auto info = std::make_unique<CFloxwebInfo>();
    info->SetTitle(title.c_str());
    info->SetPicture(picture.c_str());
    info->SetInfoText(text.c_str());
    return info;
}

const std::vector<BYTE> kPierRecord =
    Join({Ints({1}), ArchiveText("North pier"), ArchiveText("pier.jpg"), ArchiveText("Two sondes.\r\nOne logger.")});
const std::vector<BYTE> kEmptyRecord = Join({Ints({1}), ArchiveText(""), ArchiveText(""), ArchiveText("")});

// Slots: the pier's record (the class is new: its tag, then the record),
// a null slot, an empty record (the class is known: 0x8000 | its index 1).
const std::vector<BYTE> kThreeSlots =
    Join({Ints({1, 3}), NewClassTag("CFloxwebInfo", 1), kPierRecord, SiteWebInfoWord(0), SiteWebInfoWord(0x8001), kEmptyRecord});

void FillThreeSlots(CGroupFloxwebInfoArray& sites)
{
    sites.Add(Info("North pier", "pier.jpg", "Two sondes.\r\nOne logger.").release());
    sites.Add(nullptr);
    sites.Add(new CFloxwebInfo);
}

TEST(SiteWebInfoRecords, RecordIsItsVersionAndThreeTexts)
{
    const struct {
        const char* what;
        std::unique_ptr<CFloxwebInfo> info;
        std::vector<BYTE> record;
    } cases[] = {
        {"new", std::make_unique<CFloxwebInfo>(), kEmptyRecord},
        {"filled", Info("North pier", "pier.jpg", "Two sondes.\r\nOne logger."), kPierRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.info->SetChanged(TRUE);
        EXPECT_EQ(Stored(*c.info), c.record);

        CFloxwebInfo loaded;
        loaded.SetChanged(TRUE);
        ASSERT_EQ(LoadCause(c.record, loaded), -1);
        EXPECT_EQ(Stored(loaded), c.record);
        EXPECT_FALSE(loaded.IsChanged());
    }

    auto info = Info("Harbour", "", "");
    ExpectBadRecordsRefused(*info, kPierRecord, {});
    ExpectVersionIgnored(*info, kPierRecord, {0, 2, -1});
}

TEST(SiteWebInfoRecords, ArrayWritesEachSlotAsAnArchiveObject)
{
    CGroupFloxwebInfoArray sites;
    EXPECT_EQ(Stored(sites), Ints({1, 0}));
    FillThreeSlots(sites);
    EXPECT_EQ(Stored(sites), kThreeSlots);

    // Loading replaces the slots held before.
    for (const std::vector<BYTE>& record : {Ints({1, 0}), kThreeSlots}) {
        CGroupFloxwebInfoArray loaded;
        loaded.Add(Info("Before", "", "").release());
        ASSERT_EQ(LoadCause(record, loaded), -1);
        EXPECT_EQ(Stored(loaded), record);
    }
    CGroupFloxwebInfoArray loaded;
    ASSERT_EQ(LoadCause(kThreeSlots, loaded), -1);
    ASSERT_EQ(loaded.GetSize(), 3);
    EXPECT_EQ(loaded.GetAt(0)->GetInfoText(), "Two sondes.\r\nOne logger.");
    EXPECT_EQ(loaded.GetAt(1), nullptr);
}

TEST(SiteWebInfoRecords, ArrayKeepsItselfOnABadRecord)
{
    CGroupFloxwebInfoArray sites;
    sites.Add(Info("Harbour", "", "").release());
    ExpectBadRecordsRefused(sites, kThreeSlots, {0, 2, -1});
    // The first record's own version, after the count and the class tag.
    ExpectVersionIgnored(sites, kThreeSlots, {0, 2}, 8 + NewClassTag("CFloxwebInfo", 1).size());

    const std::vector<BYTE> before = Stored(sites);
    const struct {
        const char* what;
        std::vector<BYTE> record;
        int cause;
    } cases[] = {
        {"negative count", Ints({1, -1}), CArchiveException::genericException},
        {"count beyond the record", Join({Ints({1, 0x7FFFFFFF}), SiteWebInfoWord(0), SiteWebInfoWord(0)}), CArchiveException::endOfFile},
        {"another class in a slot",
         Store([](CArchive& ar) {
             CDWordArray values;
             ar << 1 << 1;
             ar.WriteObject(&values);
         }),
         CArchiveException::badClass},
        // The second slot names the object of the first (object index 2):
        // the array would own it twice.
        {"one record in two slots", Join({Ints({1, 2}), NewClassTag("CFloxwebInfo", 1), kPierRecord, SiteWebInfoWord(2)}),
         CArchiveException::badIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadCause(c.record, sites), c.cause);
        EXPECT_EQ(Stored(sites), before);
    }
}

TEST(SiteWebInfoArray, SetSizeEmptyLeavesOnlyNullSlots)
{
    CGroupFloxwebInfoArray sites;
    FillThreeSlots(sites);
    sites.SetSizeEmpty(4);
    ASSERT_EQ(sites.GetSize(), 4);
    for (int i = 0; i < sites.GetSize(); ++i)
        EXPECT_EQ(sites.GetAt(i), nullptr);
    EXPECT_EQ(Stored(sites), Join({Ints({1, 4}), SiteWebInfoWord(0), SiteWebInfoWord(0), SiteWebInfoWord(0), SiteWebInfoWord(0)}));

    sites.SetSizeEmpty(0);
    EXPECT_EQ(sites.GetSize(), 0);
}

TEST(SiteWebInfoArray, DeleteAtRemovesOneSlot)
{
    CGroupFloxwebInfoArray sites;
    FillThreeSlots(sites);
    EXPECT_TRUE(sites.DeleteAt(0));
    EXPECT_TRUE(sites.DeleteAt(0)); // the null slot
    ASSERT_EQ(sites.GetSize(), 1);
    EXPECT_EQ(sites.GetAt(0)->GetTitle(), "");
    EXPECT_FALSE(sites.DeleteAt(1));
    EXPECT_FALSE(sites.DeleteAt(-1));
    EXPECT_EQ(sites.GetSize(), 1);
}

TEST(SiteWebInfoArray, CopyFromCopiesEveryRecordAndKeepsNullSlots)
{
    CGroupFloxwebInfoArray sites;
    FillThreeSlots(sites);
    sites.GetAt(0)->SetChanged(TRUE);
    CGroupFloxwebInfoArray copy;
    copy.Add(Info("Before", "", "").release());
    copy.CopyFrom(sites);

    EXPECT_EQ(Stored(copy), kThreeSlots);
    EXPECT_NE(copy.GetAt(0), sites.GetAt(0));
    EXPECT_EQ(copy.GetAt(1), nullptr);
    EXPECT_TRUE(copy.GetAt(0)->IsChanged());
    copy.GetAt(0)->SetTitle("Changed");
    EXPECT_EQ(sites.GetAt(0)->GetTitle(), "North pier");
}

} // namespace
