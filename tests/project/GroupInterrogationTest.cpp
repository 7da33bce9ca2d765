// Interrogation groups: members one by one, members over one shared
// connection (with the real waits between them), the automatic run's due
// test and forced reading, a shared connection that cannot be opened, and
// offline projects that reload instead of reading.

#include "EngineTestSupport.h"

#include "datasrc/CBaseDataSrc.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

class GroupInterrogation : public ::testing::Test, public CEngineFixture {
protected:
    GroupInterrogation()
    {
        AddSiteOfDevices({"One", "Two"});
        log.clear();
    }
};

TEST_F(GroupInterrogation, MembersAreReadOneByOneOverTheirOwnConnections)
{
    AddGroup("North", {1, 0}, FALSE);
    doc->m_nSelGroup = 0;
    parmSrcs[0]->result = FALSE;

    EXPECT_EQ(doc->InterrogateCmd(FALSE), 1); // a member failed
    EXPECT_EQ(Reads(), (CallLog{"read Two", "read One"}));
    EXPECT_EQ(parmSrcs[1]->lastGroup, 0);
    EXPECT_EQ(parmSrcs[1]->lastManual, 1);
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 2 Two", "hint 13"}));
    EXPECT_TRUE(DataSrc(0).IsLastFailed());
    EXPECT_EQ(DataSrc(0).GetConsecutiveFailCount(), 1);
    EXPECT_EQ(Entries(log, "save").size(), 1u);
    // A group run from the run view does neither.
    EXPECT_TRUE(Entries(log, "rain").empty());
    EXPECT_TRUE(Entries(log, "web post").empty());
    EXPECT_FALSE(doc->m_bInOperation);
}

TEST_F(GroupInterrogation, ASharedConnectionIsOpenedByTheFirstMemberAndCarriesEveryMember)
{
    AddGroup("Shore", {0, 1}, TRUE);
    doc->m_nSelGroup = 0;
    parmSrcs[1]->result = FALSE;

    EXPECT_EQ(doc->InterrogateCmd(FALSE), 1);

    EXPECT_EQ(Entries(log, "open"), (CallLog{"open One to 0"}));
    EXPECT_EQ(Entries(log, "close"), (CallLog{"close One to 0"}));
    EXPECT_LT(IndexOf(log, "open One to 0"), IndexOf(log, "read One"));
    EXPECT_LT(IndexOf(log, "read Two"), IndexOf(log, "close One to 0"));
    for (const auto& parmSrc : parmSrcs)
        EXPECT_EQ(parmSrc->lastGroup, 1);
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 2", "hint 13"}));
    EXPECT_FALSE(DataSrc(0).IsLastFailed());
    EXPECT_TRUE(DataSrc(1).IsLastFailed());
    // Over a shared connection the member's own failure count stays.
    EXPECT_EQ(DataSrc(1).GetConsecutiveFailCount(), 0);
    EXPECT_TRUE(shell.DiagHas("Group='Shore group'"));
    EXPECT_TRUE(shell.DiagHas("DataSrc=0,0"));
    EXPECT_TRUE(shell.DiagHas("DataSrc=1,1"));
    ASSERT_FALSE(shell.status.empty());
    EXPECT_EQ(shell.status.back(), "Done");
    EXPECT_EQ(Entries(log, "save").size(), 1u);
    EXPECT_FALSE(doc->m_bAcquiringData);
}

// A client copy asks the server for each member: no connection is opened
// here, not even the one a group would share, and no member's driver runs.
TEST_F(GroupInterrogation, AClientOpensNoSharedConnectionAndAsksTheServerForEachMember)
{
    AddGroup("Shore", {0, 1}, TRUE);
    doc->m_nSelGroup = 0;
    for (auto& pParmSrc : parmSrcs)
        pParmSrc->addParmToExistingDataSrc(0x00010001, -1);
    doc->m_nOperatingMode = CQuorixDoc::kModeClient;
    doc->MarkServedDevices();
    shell.diag.clear();

    // The client has lost its server: every request fails.
    EXPECT_EQ(doc->InterrogateCmd(FALSE), 1);
    EXPECT_TRUE(Entries(log, "open").empty());
    EXPECT_TRUE(Reads().empty());
    std::size_t nAsked = 0;
    for (std::size_t at = shell.diag.find("Socket has been closed."); at != std::string::npos;
         at = shell.diag.find("Socket has been closed.", at + 1))
        ++nAsked;
    EXPECT_EQ(nAsked, 2u) << shell.diag;
    EXPECT_TRUE(DataSrc(0).IsLastFailed());
    EXPECT_TRUE(DataSrc(1).IsLastFailed());
}

TEST_F(GroupInterrogation, AnAutomaticRunFollowsTheFirstMembersScheduleAndMayForceTheRest)
{
    CGroupDataSrcObj& group = AddGroup("Shore", {0, 1}, TRUE);
    DataSrc(0).Interrogate().due = FALSE;
    BOOL bNothingAttempted = FALSE;
    EXPECT_FALSE(doc->InterrogateGroup(&group, FALSE, bNothingAttempted));
    EXPECT_TRUE(bNothingAttempted);
    EXPECT_TRUE(log.empty()); // not even opened

    // With the first member due, forcing reads the member that is not.
    DataSrc(0).Interrogate().due = TRUE;
    DataSrc(1).Interrogate().due = FALSE;
    appSettings.Settings().GetAppProfile().m_bDataSrcGroupForceInterrogate = TRUE;
    EXPECT_FALSE(doc->InterrogateGroup(&group, FALSE, bNothingAttempted));
    EXPECT_EQ(Reads(), (CallLog{"read One", "read Two"}));
    EXPECT_EQ(parmSrcs[1]->lastManual, 1);
    EXPECT_FALSE(bNothingAttempted);
}

TEST_F(GroupInterrogation, AGroupWhoseConnectionCannotOpenIsNotReadAndWaitsForItsNextTime)
{
    CGroupDataSrcObj& group = AddGroup("Shore", {0, 1}, TRUE);
    parmSrcs[0]->canOpen = FALSE;
    const int nUpdates = DataSrc(0).Interrogate().updates;
    BOOL bNothingAttempted = TRUE;
    EXPECT_FALSE(doc->InterrogateGroup(&group, TRUE, bNothingAttempted));
    EXPECT_TRUE(Reads().empty());
    EXPECT_TRUE(shell.DiagHas("Fail OpenSingleConnection(0)."));
    EXPECT_EQ(DataSrc(0).Interrogate().updates, nUpdates + 1);

    CGroupDataSrcObj empty;
    EXPECT_FALSE(doc->InterrogateGroup(&empty, TRUE, bNothingAttempted));
    EXPECT_TRUE(shell.DiagHas("Empty group!"));
}

TEST_F(GroupInterrogation, AnOfflineProjectReloadsItselfInsteadOfReadingTheGroup)
{
    appSettings.Settings().GetAppProfile().m_bRunQPROffline = TRUE;
    CGroupDataSrcObj& group = AddGroup("North", {0, 1}, FALSE);

    // Automatic and the first member not due: nothing happens.
    DataSrc(0).Interrogate().due = FALSE;
    BOOL bNothingAttempted = TRUE;
    EXPECT_FALSE(doc->RunGroupInterrogation(&group, FALSE, bNothingAttempted));
    EXPECT_TRUE(log.empty());

    doc->m_nSelGroup = 0;
    EXPECT_EQ(doc->InterrogateCmd(FALSE), 0);
    EXPECT_TRUE(Reads().empty());
    EXPECT_EQ(log, (CallLog{std::string("reopen ") + kProjectPath}));
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
    // The reloaded project keeps its windows.
    EXPECT_NE(doc->GetProgressDlg(), nullptr);
    EXPECT_FALSE(doc->m_bInOperation);
}

} // namespace
