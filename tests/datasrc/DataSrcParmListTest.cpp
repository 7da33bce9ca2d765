#include "datasrc/CBaseDataSrc.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datasrctest;

const DWORD kDataSrcParmListCelsius = MakeParmNID(0, 0);    // 2 decimals, calibratable
const DWORD kFahrenheit = MakeParmNID(0, 1); // 1 decimal, calibratable
const DWORD kDataSrcParmListKPa = MakeParmNID(1, 0);        // 3 decimals
const DWORD kDataSrcParmListVolt = MakeParmNID(2, 0);       // 1 decimal
const DWORD kUnknown = MakeParmNID(40, 3);

class DataSrcParmList : public ::testing::Test {
protected:
    void AddProp(DWORD nid, int calibrate, int include)
    {
        props.Add(new CParmProp{nid, calibrate, include});
    }
    // Every object's recorded position is its place, and it is bound to the
    // parameter source's cache at that place.
    void ExpectInStep()
    {
        ASSERT_EQ(dataSrc.GetParmObjCount(), parmSrc.GetParmDataCount());
        for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
            EXPECT_EQ(dataSrc.GetParmObj(i)->GetPosition(), i);
            EXPECT_EQ(dataSrc.GetParmObj(i)->GetParmData(), parmSrc.GetParmData(i));
            EXPECT_EQ(dataSrc.GetParmObj(i)->GetDevParmNID(), parmSrc.GetParmData(i)->GetNID());
        }
    }

    CLoadedParmLibrary library;
    CTestScheduleFactory schedules;
    CTestAcquisitionServices services;
    CTestParmSrc parmSrc{services};
    CTestDataSrc dataSrc{&parmSrc};
    CParmPropPtrArray props;
};

TEST_F(DataSrcParmList, BuildsFromTheIncludedProperties)
{
    ASSERT_TRUE(library.Loaded());
    dataSrc.SetNextParmUID(10);
    AddProp(kDataSrcParmListCelsius, 0, 1);
    AddProp(kDataSrcParmListKPa, 2, 0); // left out
    AddProp(kFahrenheit, 1, 1);
    AddProp(kDataSrcParmListVolt, 2, 1);
    ASSERT_TRUE(dataSrc.SetDeviceParmList(props, 24));
    EXPECT_TRUE(dataSrc.IsInitialized());
    ExpectInStep();
    ASSERT_EQ(dataSrc.GetParmObjCount(), 3);
    struct Expect {
        DWORD nid;
        int precision;
        BOOL calibrate;
        int uid;
    };
    const std::vector<Expect> expected = {
        {kDataSrcParmListCelsius, 2, TRUE, 10},   // library default
        {kFahrenheit, 1, FALSE, 11}, // forbidden by the property
        {kDataSrcParmListVolt, 1, TRUE, 12},      // allowed by the property
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CParmObj* obj = dataSrc.GetParmObj(i);
        EXPECT_EQ(obj->GetDevParmNID(), expected[i].nid);
        EXPECT_EQ(obj->GetParmNID(), expected[i].nid);
        EXPECT_EQ(obj->GetPrecision(), expected[i].precision);
        EXPECT_EQ(obj->CanCalibrate(), expected[i].calibrate);
        EXPECT_EQ(obj->GetUniqueID(), expected[i].uid);
        EXPECT_EQ(obj->GetOwner(), &dataSrc);
        EXPECT_EQ(parmSrc.GetParmData(i)->GetRingSize(), 24);
    }
    EXPECT_EQ(dataSrc.GetNextParmUID(), 13);
}

TEST_F(DataSrcParmList, ARefusedListLeavesNothing)
{
    AddProp(kDataSrcParmListCelsius, 0, 1);
    ASSERT_TRUE(dataSrc.SetDeviceParmList(props, 8));
    props.RemoveAll();
    AddProp(kDataSrcParmListCelsius, 0, 1);
    AddProp(kUnknown, 0, 1);
    EXPECT_FALSE(dataSrc.SetDeviceParmList(props, 8));
    EXPECT_FALSE(dataSrc.IsInitialized());
    EXPECT_EQ(dataSrc.GetParmObjCount(), 0);
    EXPECT_EQ(parmSrc.GetParmDataCount(), 0);
}

TEST_F(DataSrcParmList, NIDListTakesEveryNIDWithoutUniqueIds)
{
    CDWordArray nids;
    nids.Add(kDataSrcParmListVolt);
    nids.Add(kDataSrcParmListCelsius);
    ASSERT_TRUE(dataSrc.SetDeviceParmNIDList(nids, 8));
    ExpectInStep();
    EXPECT_EQ(dataSrc.GetParmObj(0)->GetUniqueID(), 0);
    EXPECT_TRUE(dataSrc.GetParmObj(1)->CanCalibrate());
    EXPECT_FALSE(dataSrc.GetParmObj(0)->CanCalibrate());
    EXPECT_EQ(dataSrc.GetNextParmUID(), 1);
}

TEST_F(DataSrcParmList, MoveKeepsObjectsCachesAndPositionsInStep)
{
    struct Case {
        int destination;
        int source;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {3, 1, {0, 2, 1, 3, 4}},
        {5, 1, {0, 2, 3, 4, 1}},
        {0, 3, {3, 0, 1, 2, 4}},
        {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.destination));
        CTestParmSrc src(services);
        CTestDataSrc ds(&src);
        CDWordArray nids;
        for (int i = 0; i < 5; ++i)
            nids.Add(kDataSrcParmListCelsius);
        ASSERT_TRUE(ds.SetDeviceParmNIDList(nids, 4));
        std::vector<CParmObj*> before;
        for (int i = 0; i < 5; ++i) {
            ds.GetParmObj(i)->SetUniqueID(i);
            before.push_back(ds.GetParmObj(i));
        }
        EXPECT_TRUE(ds.MoveParmObj(c.destination, c.source));
        std::vector<int> order;
        for (int i = 0; i < 5; ++i) {
            order.push_back(ds.GetParmObj(i)->GetUniqueID());
            EXPECT_EQ(ds.GetParmObj(i)->GetPosition(), i);
            EXPECT_EQ(ds.GetParmObj(i)->GetParmData(), src.GetParmData(i)) << "object and cache moved together";
        }
        EXPECT_EQ(order, c.order);
    }
    EXPECT_FALSE(dataSrc.MoveParmObj(1, 0)) << "no parameters to move";
}

TEST_F(DataSrcParmList, RemoveChecksTheRecordedPosition)
{
    CDWordArray nids;
    nids.Add(kDataSrcParmListCelsius);
    nids.Add(kDataSrcParmListVolt);
    nids.Add(kDataSrcParmListKPa);
    ASSERT_TRUE(dataSrc.SetDeviceParmNIDList(nids, 4));

    CParmObj* stray = dataSrc.GetParmObj(2);
    stray->SetPosition(1);
    EXPECT_FALSE(dataSrc.RemoveParmObj(stray));
    EXPECT_EQ(dataSrc.GetParmObjCount(), 3);
    EXPECT_EQ(parmSrc.GetParmDataCount(), 3);
    stray->SetPosition(2);

    EXPECT_TRUE(dataSrc.RemoveParmObj(dataSrc.GetParmObj(1)));
    ExpectInStep();
    ASSERT_EQ(dataSrc.GetParmObjCount(), 2);
    EXPECT_EQ(dataSrc.GetParmObj(1)->GetDevParmNID(), kDataSrcParmListKPa);
}

} // namespace
