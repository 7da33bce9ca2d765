// The CDOM sensor's source against a scripted sensor link: detection without
// the sensor, the channels a project puts in use, and poll-and-log of one
// line of readings, with the lines and the storage failures it refuses.

#include "StandaloneTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace standalonetest;

constexpr long kSampleTime = 1700000000;

DWORD CDOMSourceChannel(int k)
{
    return k == 0 ? MakeParmNID(500, 0) : MakeParmNID(1097 + k, 0);
}

// Readings 1.5, 2.5, ... for the eleven channels, then the line end.
std::string Line(int nValues, const std::string& end = "\r\n")
{
    std::string line;
    for (int i = 0; i < nValues; ++i)
        line += (i ? "," : "") + std::to_string(i + 1) + ".5";
    return line + end;
}

class CDOMSourceTest : public StandaloneTest {
protected:
    CDOMSourceTest()
    {
        CDWordArray nids;
        EXPECT_TRUE(src.detectDeviceParmList(nids, &created));
    }

    // Channels 0 and 3 in use.
    void UseChannelsZeroAndThree()
    {
        CDWordArray project;
        project.Add(CDOMSourceChannel(0));
        project.Add(CDOMSourceChannel(3));
        ASSERT_TRUE(src.buildDeviceParmList(project, 8));
    }

    CRegisteredLink<CScriptedCDOMLink, CKorvaneCDOMLink> registered{&SetKorvaneCDOMLinkMaker};
    CKorvaneCDOMParmSrc src;
    CScriptedCDOMLink& link = *registered.link;
    CCreateDevContext created;
};

TEST_F(CDOMSourceTest, DetectionGivesTheElevenChannelsWithoutAskingTheSensor)
{
    ASSERT_EQ(src.GetDevNIDList().GetSize(), 11);
    EXPECT_EQ(src.GetDevNIDList()[0], 0x01F40000u);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(src.GetDevNIDList()[k], static_cast<DWORD>((1097 + k) << 16)) << k;
    EXPECT_EQ(created.m_ParmProps.GetSize(), 11);
    EXPECT_TRUE(src.GetCDOMConfig().IsConfigValid());
    EXPECT_EQ(src.GetLogDataQCount(), 11);
    EXPECT_EQ(link.opens, 0);
    EXPECT_EQ(link.reads, 0);
}

TEST_F(CDOMSourceTest, WithoutALinkDetectionRefuses)
{
    SetKorvaneCDOMLinkMaker(nullptr);
    CKorvaneCDOMParmSrc unlinked;
    CDWordArray nids;
    EXPECT_FALSE(unlinked.detectDeviceParmList(nids, &created));
    EXPECT_TRUE(shell.Showed("CKorvaneCDOMParmSrc::detectDeviceParmList() - NULL PORT."));
}

TEST_F(CDOMSourceTest, ProjectNIDsPutTheirChannelsInUseInChannelOrder)
{
    struct Case {
        std::vector<DWORD> project;
        BOOL result;
        int parms;
        std::vector<WORD> units;
        const char* box;
    };
    const std::vector<WORD> zeroAndThree{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {{CDOMSourceChannel(0), CDOMSourceChannel(3)}, TRUE, 2, zeroAndThree, nullptr},
        {{CDOMSourceChannel(3), CDOMSourceChannel(0)}, FALSE, 0, {}, "buildDeviceParmList() - input NID array incorrectly ordered."},
        {{CDOMSourceChannel(10), CDOMSourceChannel(1)}, FALSE, 0, {}, "buildDeviceParmList() - ID not found in device."},
        {{MakeParmNID(7, 0)}, FALSE, 0, {}, "buildDeviceParmList() - input NID array incorrectly ordered."},
        {{}, TRUE, 0, {}, "buildDeviceParmList() - Empty parameter list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.project));
        shell.boxes.clear();
        CDWordArray project;
        for (DWORD nid : c.project)
            project.Add(nid);
        EXPECT_EQ(src.buildDeviceParmList(project, 8), c.result);
        EXPECT_EQ(src.GetParmDataCount(), c.parms);
        if (!c.units.empty()) {
            CWordArray units;
            src.getParmUnitList(units);
            EXPECT_EQ(std::vector<WORD>(units.GetData(), units.GetData() + units.GetSize()), c.units);
        }
        if (c.box != nullptr) {
            EXPECT_TRUE(shell.Showed(c.box)) << testing::PrintToString(shell.boxes);
        }
    }
}

TEST_F(CDOMSourceTest, PollLogsTheChannelsInUseAsOneSet)
{
    UseChannelsZeroAndThree();
    link.lines = {Line(11)};
    CInterogateDevContext context;
        LogInto(context, kSampleTime);
    ASSERT_TRUE(src.PollNLogDevData(&context));

    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 1.5);
    EXPECT_EQ(storage.stored[1].parmIndex, 1);
    EXPECT_DOUBLE_EQ(storage.stored[1].value, 4.5);
    EXPECT_EQ(storage.stored[1].time, kSampleTime);
    EXPECT_DOUBLE_EQ(src.GetParmData(1)->GetLastRec().GetValue(), 4.5);
    EXPECT_FALSE(link.open);
}

TEST_F(CDOMSourceTest, NoReadingValueIsLoggedWithTheNoDataBit)
{
    UseChannelsZeroAndThree();
    link.lines = {"-9999999,2,3,4,5,6,7,8,9,10,11\n"};
    CInterogateDevContext context;
        LogInto(context, kSampleTime);
    ASSERT_TRUE(src.PollNLogDevData(&context));
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, -9999999.0);
    EXPECT_NE(storage.stored[0].status & CTimeStampData::kNoData, 0u);
    EXPECT_EQ(storage.stored[1].status & CTimeStampData::kNoData, 0u);
}

TEST_F(CDOMSourceTest, LinesThatAreNotElevenNumbersAreRefusedAndStoreNothing)
{
    UseChannelsZeroAndThree();
    const std::string lines[] = {
        Line(10),                          // one short
        Line(12),                          // one too many
        Line(11, ""),                      // never ended
        "1,2,3,abc,5,6,7,8,9,10,11\r\n",   // text
        "1,2,3,nan,5,6,7,8,9,10,11\r\n",   // not a number
        "1,2,3,inf,5,6,7,8,9,10,11\r\n",   // not finite
        "1,2,3,1e39,5,6,7,8,9,10,11\r\n",  // past a float
        "1,2,3,,5,6,7,8,9,10,11\r\n",      // empty field
        "1,2,3,4x,5,6,7,8,9,10,11\r\n",    // trailing text
        "\r\n",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        shell.diag.clear();
        link.lines = {line};
        CInterogateDevContext context;
        LogInto(context, kSampleTime);
        EXPECT_FALSE(src.PollNLogDevData(&context));
        EXPECT_TRUE(shell.DiagHas("::pollNLogDevData() -  Error parsing data."));
        EXPECT_TRUE(storage.stored.empty());
        EXPECT_FALSE(link.open);
    }
}

TEST_F(CDOMSourceTest, SetThatCannotBeStoredFailsThePollWithItsCause)
{
    UseChannelsZeroAndThree();
    struct Case {
        BOOL refuseOpen;
        int refuseAppendAt;
        int lastError;
    };
    for (const Case& c : {Case{TRUE, -1, PARMSRC_STORAGE_OPEN}, Case{FALSE, 1, PARMSRC_STORAGE_APPEND}}) {
        SCOPED_TRACE(c.lastError);
        storage = parmsrctest::CTestSampleStorage();
        storage.refuseOpen = c.refuseOpen;
        storage.refuseAppendAt = c.refuseAppendAt;
        link.lines = {Line(11)};
        CInterogateDevContext context;
        LogInto(context, kSampleTime);
        EXPECT_FALSE(src.PollNLogDevData(&context));
        EXPECT_EQ(src.GetLastError(), c.lastError);
    }
}

TEST_F(CDOMSourceTest, ChannelThatWillNotOpenIsTriedTwice)
{
    UseChannelsZeroAndThree();
    link.failOpens = 2;
    CInterogateDevContext context;
        LogInto(context, kSampleTime);
    EXPECT_FALSE(src.PollNLogDevData(&context));
    EXPECT_EQ(link.opens, 2);
    EXPECT_EQ(link.reads, 0);
    EXPECT_TRUE(shell.DiagHas("::pollNLogDevData() - Fail to open communication channel."));
}

} // namespace
