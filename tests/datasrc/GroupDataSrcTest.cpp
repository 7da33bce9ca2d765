// Sites and interrogation groups: their records byte by byte (both group
// versions, bad records refused), the default site that holds every data
// source, linking loaded members to the project's data sources, and the
// renumbering when a data source leaves the project.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CGroupDataSrcObj.h"

#include "DataSrcTestSupport.h"
#include "tests/core/CoreTestShell.h"

#include "platform/afx/CException.h"
#include "platform/afx/CPtrArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using archivebytes::Stored;
using datasrctest::ArchiveText;
using datasrctest::ExpectBadRecordsRefused;
using datasrctest::Ints;
using datasrctest::Join;
using datasrctest::LoadCause;

std::vector<BYTE> Word(std::uint16_t value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
}

std::vector<BYTE> Bytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

std::vector<int> MemberIDs(const CGroupDataSrcObj& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.GetNumMembers(); ++i)
        ids.push_back(group.GetMemberID(i));
    return ids;
}

std::vector<CBaseDataSrc*> Members(const CGroupDataSrcObj& group)
{
    std::vector<CBaseDataSrc*> members;
    for (int i = 0; i < group.GetNumMembers(); ++i)
        members.push_back(group.GetMemberDataSrc(i));
    return members;
}

// A group of the given name and member indices, without data sources.
std::unique_ptr<CGroupDataSrcObj> Group(const std::string& name, std::initializer_list<int> ids, BOOL bCommonComm = 0)
{
    auto group = std::make_unique<CGroupDataSrcObj>();
    group->SetName(name.c_str());
    for (int id : ids)
        group->AddDataSrc(id, nullptr);
    group->SetCommonComm(bCommonComm);
    return group;
}

// Version 2 of a group: version, name, the DWORD-array record of the
// member indices (a WORD count below 0xFFFF, then the values), common comm.
const std::vector<BYTE> kLakeNorth =
    Join({Ints({2}), ArchiveText("Lake North"), Word(3), Ints({3, 0, 7}), Ints({1})});
const std::vector<BYTE> kHarbour = Join({Ints({2}), ArchiveText("Harbour"), Word(1), Ints({2}), Ints({0})});

class GroupRecords : public ::testing::Test {
protected:
    CCoreTestShell shell;
};

TEST_F(GroupRecords, GroupStoresVersionTwoAndLoadsBothVersions)
{
    const std::string longName(300, 'n');
    const struct {
        const char* what;
        std::unique_ptr<CGroupDataSrcObj> group;
        std::vector<BYTE> record;
    } cases[] = {
        {"new", std::make_unique<CGroupDataSrcObj>(), Join({Ints({2}), {0x00}, Word(0), Ints({0})})},
        {"three members, common comm", Group("Lake North", {3, 0, 7}, TRUE), kLakeNorth},
        {"long name",
         Group(longName, {65535}),
         Join({Ints({2}), {0xFF}, Word(300), Bytes(longName), Word(1), Ints({65535}), Ints({0})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.group->SetAltName("not stored");
        EXPECT_EQ(Stored(*c.group), c.record);

        CGroupDataSrcObj loaded;
        ASSERT_EQ(LoadCause(c.record, loaded), -1);
        EXPECT_EQ(Stored(loaded), c.record);
        EXPECT_EQ(loaded.GetName(), c.group->GetName());
        EXPECT_EQ(MemberIDs(loaded), MemberIDs(*c.group));
        EXPECT_EQ(loaded.GetCommonComm(), c.group->GetCommonComm());
        EXPECT_EQ(loaded.GetAltName(), "");
        // Members point nowhere until they are linked.
        EXPECT_EQ(Members(loaded), std::vector<CBaseDataSrc*>(static_cast<std::size_t>(loaded.GetNumMembers())));
    }

    // Version 1 ends after the indices: common comm becomes 0.
    auto group = Group("Lake North", {1}, TRUE);
    ASSERT_EQ(LoadCause(Join({Ints({1}), ArchiveText("Old Site"), Word(2), Ints({4, 5})}), *group), -1);
    EXPECT_EQ(Stored(*group), Join({Ints({2}), ArchiveText("Old Site"), Word(2), Ints({4, 5}), Ints({0})}));
}

TEST_F(GroupRecords, GroupKeepsItselfOnABadRecord)
{
    auto group = Group("Harbour", {1, 2}, TRUE);
    ExpectBadRecordsRefused(*group, kLakeNorth, {0, 3, -1});

    const std::vector<BYTE> before = Stored(*group);
    const std::vector<BYTE> head = Join({Ints({2}), ArchiveText("Lake")});
    // Member counts far beyond the record: the long count form with two
    // billion indices, and one beyond what an array can hold.
    EXPECT_EQ(LoadCause(Join({head, Word(0xFFFF), Ints({0x7FFFFFFF, 5})}), *group), CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(Join({head, Word(0xFFFF), Ints({-1, 5})}), *group), CArchiveException::badIndex);
    EXPECT_EQ(Stored(*group), before);
}

TEST_F(GroupRecords, ArrayStoresItsVersionCountAndEachGroup)
{
    CGroupDataSrcArray groups;
    EXPECT_EQ(Stored(groups), Ints({1, 0}));
    groups.Add(Group("Lake North", {3, 0, 7}, TRUE).release());
    groups.Add(Group("Harbour", {2}).release());
    EXPECT_EQ(Stored(groups), Join({Ints({1, 2}), kLakeNorth, kHarbour}));

    // Loading replaces the groups held before.
    for (const std::vector<BYTE>& record : {Ints({1, 0}), Join({Ints({1, 2}), kLakeNorth, kHarbour})}) {
        CGroupDataSrcArray loaded;
        loaded.Add(Group("Before", {0}).release());
        ASSERT_EQ(LoadCause(record, loaded), -1);
        EXPECT_EQ(Stored(loaded), record);
    }
}

TEST_F(GroupRecords, ArrayKeepsItselfOnABadRecord)
{
    CGroupDataSrcArray groups;
    groups.Add(Group("Harbour", {2}).release());
    const std::vector<BYTE> good = Join({Ints({1, 2}), kLakeNorth, kHarbour});
    ExpectBadRecordsRefused(groups, good, {0, 2, -1});
    // The second group's version.
    ExpectBadRecordsRefused(groups, good, {0, 3}, 8 + kLakeNorth.size());

    const std::vector<BYTE> before = Stored(groups);
    EXPECT_EQ(LoadCause(Ints({1, -1}), groups), CArchiveException::genericException);
    EXPECT_EQ(LoadCause(Join({Ints({1, 0x7FFFFFFF}), kHarbour}), groups), CArchiveException::endOfFile);
    EXPECT_EQ(Stored(groups), before);
}

// ---- Linking, the default site and removing a data source

class GroupLinking : public ::testing::Test {
protected:
    GroupLinking()
    {
        for (int i = 0; i < 4; ++i) {
            owned.push_back(std::make_unique<CBaseDataSrc>());
            dataSrcs.push_back(owned.back().get());
            documentList.Add(owned.back().get());
        }
    }

    CBaseDataSrc* Src(int i) const { return dataSrcs[static_cast<std::size_t>(i)]; }

    CCoreTestShell shell;
    std::vector<std::unique_ptr<CBaseDataSrc>> owned;
    std::vector<CBaseDataSrc*> dataSrcs;
    // The document's list is a pointer array.
    CPtrArray documentList;
};

TEST_F(GroupLinking, DefaultSiteHoldsEveryDataSource)
{
    CGroupDataSrcArray sites;
    sites.Add(Group("Harbour", {2}, TRUE).release());
    sites.Add(Group("Lake North", {0}).release());
    sites.ResetToDefault(documentList);

    ASSERT_EQ(sites.GetSize(), 1);
    const CGroupDataSrcObj& site = *sites.GetAt(0);
    EXPECT_TRUE(site.IsDefaultSite());
    EXPECT_EQ(MemberIDs(site), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Members(site), dataSrcs);
    EXPECT_EQ(Stored(sites), Join({Ints({1, 1, 2}), ArchiveText("Default Site"), Word(4), Ints({0, 1, 2, 3, 0})}));

    sites.ResetToDefault(std::vector<CBaseDataSrc*>{});
    ASSERT_EQ(sites.GetSize(), 1);
    EXPECT_EQ(sites.GetAt(0)->GetNumMembers(), 0);
    EXPECT_TRUE(sites.GetAt(0)->IsDefaultSite());
}

TEST_F(GroupLinking, DefaultSiteIsNamedInAnyLetterCase)
{
    const struct {
        const char* name;
        bool isDefault;
    } cases[] = {
        {"Default Site", true}, {"DEFAULT SITE", true}, {"default site", true}, {"dEfAuLt SiTe", true},
        {"Default  Site", false}, {"Default Site ", false}, {"Default", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGroupDataSrcObj group;
        group.SetName(c.name);
        EXPECT_EQ(group.IsDefaultSite() != FALSE, c.isDefault);
    }
}

// A new device goes to the default site: the one found in any letter case,
// or one made for it, never a second one.
TEST_F(GroupLinking, DefaultSiteIsFoundOrMadeOnce)
{
    CGroupDataSrcArray sites;
    EXPECT_EQ(sites.FindDefaultSite(), nullptr);
    CGroupDataSrcObj* pMade = sites.GetDefaultSite();
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(sites.GetSize(), 1);
    EXPECT_EQ(pMade->GetName(), CString("Default Site"));
    EXPECT_EQ(pMade->GetNumMembers(), 0);
    EXPECT_EQ(sites.AddDefaultSite(), nullptr);
    EXPECT_EQ(sites.GetDefaultSite(), pMade);
    EXPECT_EQ(sites.GetSize(), 1);

    CGroupDataSrcArray named;
    named.Add(Group("Harbour", {1}).release());
    named.Add(Group("DEFAULT SITE", {0}).release());
    named.Add(Group("Default Site", {2}).release());
    EXPECT_EQ(named.FindDefaultSite(), named.GetAt(1));
    named.GetDefaultSite()->AddDataSrc(3, Src(3));
    EXPECT_EQ(named.GetSize(), 3);
    EXPECT_EQ(MemberIDs(*named.GetAt(1)), (std::vector<int>{0, 3}));
}

TEST_F(GroupLinking, LoadedMembersLinkToTheDataSourcesAtTheirIndices)
{
    CGroupDataSrcArray groups;
    ASSERT_EQ(LoadCause(Join({Ints({1, 2}), Join({Ints({2}), ArchiveText("Lake North"), Word(2), Ints({2, 0, 1})}),
                              Join({Ints({2}), ArchiveText("Harbour"), Word(2), Ints({3, 9, 0})})}),
                        groups),
              -1);
    groups.ResolvePointers(documentList);

    EXPECT_EQ(Members(*groups.GetAt(0)), (std::vector<CBaseDataSrc*>{Src(2), Src(0)}));
    // An index past the project's data sources links to none, and says so.
    EXPECT_EQ(Members(*groups.GetAt(1)), (std::vector<CBaseDataSrc*>{Src(3), nullptr}));
    EXPECT_TRUE(shell.DiagHas("Group 'Harbour': member 1 names data source 9")) << shell.diag;
    EXPECT_EQ(groups.GetAt(1)->GetMemberID(2), -1);
    EXPECT_EQ(groups.GetAt(1)->GetMemberDataSrc(-1), nullptr);
}

// The indices above a removed data source move down with the document's
// list, so that linking again against the shortened list finds the same
// data sources.
TEST_F(GroupLinking, RemoveDeviceRenumbersTheLaterIndices)
{
    CGroupDataSrcArray groups;
    groups.Add(Group("Lake North", {0, 2}).release());
    groups.Add(Group("Harbour", {3}).release());
    groups.ResolvePointers(dataSrcs);

    // A data source in no group: nothing leaves, the later indices move.
    EXPECT_FALSE(groups.RemoveDevice(1, Src(1)));
    EXPECT_EQ(MemberIDs(*groups.GetAt(0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(MemberIDs(*groups.GetAt(1)), (std::vector<int>{2}));
    documentList.RemoveAt(1);
    groups.ResolvePointers(documentList);
    EXPECT_EQ(Members(*groups.GetAt(0)), (std::vector<CBaseDataSrc*>{Src(0), Src(2)}));
    EXPECT_EQ(Members(*groups.GetAt(1)), (std::vector<CBaseDataSrc*>{Src(3)}));

    EXPECT_TRUE(groups.RemoveDevice(0, Src(0)));
    EXPECT_EQ(MemberIDs(*groups.GetAt(0)), (std::vector<int>{0}));
    EXPECT_EQ(MemberIDs(*groups.GetAt(1)), (std::vector<int>{1}));
    documentList.RemoveAt(0);
    groups.ResolvePointers(documentList);
    EXPECT_EQ(Members(*groups.GetAt(0)), (std::vector<CBaseDataSrc*>{Src(2)}));
    EXPECT_EQ(Members(*groups.GetAt(1)), (std::vector<CBaseDataSrc*>{Src(3)}));
    EXPECT_FALSE(shell.DiagHas("unmatched ptr")) << shell.diag;
}

TEST_F(GroupLinking, RemoveDeviceWithAnotherPointerRemovesTheMemberAndSaysSo)
{
    CGroupDataSrcArray groups;
    groups.Add(Group("Lake North", {0, 2}).release());
    groups.ResolvePointers(dataSrcs);

    EXPECT_TRUE(groups.RemoveDevice(2, Src(3)));
    EXPECT_EQ(MemberIDs(*groups.GetAt(0)), (std::vector<int>{0}));
    EXPECT_TRUE(shell.DiagHas("RemoveDataSrc from group: unmatched ptr.")) << shell.diag;
}

// A file may name one data source in two groups, or twice in one group;
// every such member leaves, so that none is left pointing at the deleted
// data source.
TEST_F(GroupLinking, RemoveDeviceLeavesNoMemberOfTheRemovedDataSource)
{
    CGroupDataSrcArray groups;
    groups.Add(Group("Lake North", {1, 0, 1}).release());
    groups.Add(Group("Harbour", {3, 1}).release());
    groups.ResolvePointers(dataSrcs);

    EXPECT_TRUE(groups.RemoveDevice(1, Src(1)));
    for (int g = 0; g < groups.GetSize(); ++g) {
        for (CBaseDataSrc* member : Members(*groups.GetAt(g)))
            EXPECT_NE(member, Src(1));
    }
    EXPECT_EQ(MemberIDs(*groups.GetAt(0)), (std::vector<int>{0}));
    EXPECT_EQ(MemberIDs(*groups.GetAt(1)), (std::vector<int>{2}));
}

TEST_F(GroupLinking, CopyFromCopiesEveryGroupDeeply)
{
    CGroupDataSrcArray groups;
    groups.Add(Group("Lake North", {0, 2}, TRUE).release());
    groups.Add(Group("Harbour", {3}).release());
    groups.GetAt(0)->SetAltName("north shore loggers");
    groups.ResolvePointers(dataSrcs);

    CGroupDataSrcArray copy;
    copy.Add(Group("Before", {1}).release());
    copy.CopyFrom(groups);
    EXPECT_EQ(Stored(copy), Stored(groups));
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy.GetAt(0), groups.GetAt(0));
    EXPECT_EQ(copy.GetAt(0)->GetAltName(), "north shore loggers");
    EXPECT_EQ(Members(*copy.GetAt(0)), (std::vector<CBaseDataSrc*>{Src(0), Src(2)}));

    copy.GetAt(0)->SetName("Changed");
    copy.GetAt(0)->RemoveAt(0);
    EXPECT_EQ(groups.GetAt(0)->GetName(), "Lake North");
    EXPECT_EQ(groups.GetAt(0)->GetNumMembers(), 2);

    copy.CopyFrom(copy);
    EXPECT_EQ(copy.GetSize(), 2);
}


// A file can name a data source the project does not have, or one data
// source in two groups or twice in one; such members go, the first holder
// of each data source keeps it, and every removal is described.
TEST(GroupRepair, MembersOutOfRangeOrRepeatedAreRemovedAndDescribed)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<int>>> groups;
        std::vector<std::vector<int>> kept;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"all sound", {{"North", {0, 2}}, {"Harbour", {1}}}, {{0, 2}, {1}}, {}},
        {"past the list", {{"North", {0, 4}}, {"Harbour", {9, 1}}}, {{0}, {1}},
         {"'North': member 2 names data source 4, which the project does not have.",
          "'Harbour': member 1 names data source 9, which the project does not have."}},
        {"a huge stored index", {{"North", {-1, 3}}}, {{3}},
         {"'North': member 1 names data source 4294967295, which the project does not have."}},
        {"twice in one group", {{"North", {2, 0, 2, 2}}}, {{2, 0}},
         {"'North': data source 2 is already in 'North'.", "'North': data source 2 is already in 'North'."}},
        {"in two groups", {{"North", {1}}, {"Harbour", {3, 1}}}, {{1}, {3}},
         {"'Harbour': data source 1 is already in 'North'."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGroupDataSrcArray groups;
        for (const auto& [name, ids] : c.groups) {
            auto group = Group(name, {});
            for (int id : ids)
                group->AddDataSrc(id, nullptr);
            groups.Add(group.release());
        }
        const std::vector<CString> removed = groups.RemoveInvalidMembers(4);
        std::vector<std::string> texts;
        for (const CString& line : removed)
            texts.emplace_back(line.GetString());
        EXPECT_EQ(texts, c.removed);
        ASSERT_EQ(groups.GetSize(), static_cast<int>(c.kept.size()));
        for (int g = 0; g < groups.GetSize(); ++g) {
            EXPECT_EQ(MemberIDs(*groups.GetAt(g)), c.kept[static_cast<size_t>(g)]);
        }
    }
}

} // namespace
