// The chart series: growth by its step, wrapping, the typed appends and the
// values each type refuses.

#include "reports/model/CMySRGDynData.h"
#include "reports/model/CReptDataBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

TEST(MySRGDynDataTest, AFullSeriesGrowsByItsStepOrWrapsToItemZero)
{
    CMySRGDynData growing(2, 3);
    for (double v : {1.0, 2.0, 3.0})
        growing.AppendDouble(v);
    EXPECT_EQ(growing.GetCapacity(), 5);
    EXPECT_EQ(growing.GetCount(), 3);
    EXPECT_EQ(growing.GetValueAt(2, 0), 3.0);

    CMySRGDynData wrapping(2, 3);
    wrapping.SetWrap(true);
    for (double v : {1.0, 2.0, 3.0})
        wrapping.AppendDouble(v);
    EXPECT_EQ(wrapping.GetCapacity(), 2);
    EXPECT_EQ(wrapping.GetCount(), 1);
    EXPECT_EQ(wrapping.GetValueAt(0), 3.0);
    EXPECT_EQ(wrapping.GetValueAt(1), 2.0);
    EXPECT_EQ(wrapping.GetLastDataError(), CMySRGDynData::kErrNone);
}

TEST(MySRGDynDataTest, DoublesGoIntoIntegerAndByteSeriesOnlyWhenTheyFit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int type;
        double value;
        int error;    // kErrNone: stored
        double read;  // what the slot holds when stored
    };
    const Case cases[] = {
        {CMySRGDynData::kTypeInt, 2147483648.0, CMySRGDynData::kErrValue, 0},
        {CMySRGDynData::kTypeInt, -2147483648.0, CMySRGDynData::kErrNone, -2147483648.0},
        {CMySRGDynData::kTypeInt, -7.9, CMySRGDynData::kErrNone, -7.0},
        {CMySRGDynData::kTypeInt, nan, CMySRGDynData::kErrValue, 0},
        {CMySRGDynData::kTypeByte, 300.0, CMySRGDynData::kErrValue, 0},
        {CMySRGDynData::kTypeByte, 255.0, CMySRGDynData::kErrNone, 255.0},
        {CMySRGDynData::kTypeByte, 255.5, CMySRGDynData::kErrValue, 0},
        {CMySRGDynData::kTypeByte, -5.0, CMySRGDynData::kErrNone, 251.0},
        {CMySRGDynData::kTypeByte, -std::numeric_limits<double>::infinity(), CMySRGDynData::kErrValue, 0},
        {CMySRGDynData::kTypeUnset, 1.0, CMySRGDynData::kErrValue, 0},
        {CMySRGDynData::kTypeDouble0, nan, CMySRGDynData::kErrNone, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        CMySRGDynData series(4, 4);
        series.SetDataType(c.type);
        series.AppendDouble(c.value);
        EXPECT_EQ(series.GetLastDataError(), c.error);
        EXPECT_EQ(series.GetCount(), c.error == CMySRGDynData::kErrNone ? 1 : 0);
        if (c.error == CMySRGDynData::kErrNone && !std::isnan(c.read)) {
            EXPECT_EQ(series.GetValueAt(0), c.read);
        }
    }
}

TEST(MySRGDynDataTest, IntegerAndByteAppendsKeepToTheirType)
{
    CMySRGDynData bytes(4, 4);
    bytes.SetDataType(CMySRGDynData::kTypeByte);
    bytes.AppendInt(7);
    EXPECT_EQ(bytes.GetLastDataError(), CMySRGDynData::kErrType);
    EXPECT_EQ(bytes.GetCount(), 0);
    bytes.AppendByte(200);
    EXPECT_EQ(bytes.GetValueAt(0), 200.0);

    // A new series holds doubles: an integer does not go in.
    CMySRGDynData fresh(4, 4);
    fresh.AppendByte(1);
    EXPECT_EQ(fresh.GetLastDataError(), CMySRGDynData::kErrType);
    fresh.AppendDouble(1.5);
    EXPECT_EQ(fresh.GetDataType(), CMySRGDynData::kTypeDouble);

    CMySRGDynData ints(4, 4);
    ints.SetDataType(CMySRGDynData::kTypeUnset);
    ints.AppendInt(-3);
    ints.AppendDouble(5.5);
    EXPECT_EQ(ints.GetDataType(), CMySRGDynData::kTypeInt);
    EXPECT_EQ(ints.GetValueAt(1), 5.0);
}

TEST(MySRGDynDataTest, ASeriesWithoutStorageRefusesValues)
{
    CMySRGDynData empty(0, 10);
    empty.AppendDouble(1.0);
    EXPECT_EQ(empty.GetLastDataError(), CMySRGDynData::kErrNoStorage);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.GetValueAt(0), 0.0);
}

// Values appended together must leave a series as the same values appended
// one by one: growth by the step, wrapping, typed series and a series
// without storage alike, after what it held before.
TEST(MySRGDynDataTest, ValuesAppendedTogetherLeaveTheSeriesAsOneByOne)
{
    struct Case {
        const char* what;
        int initial;
        int step;
        int type;
        bool wrap;
        int before; // values appended one by one first
        int n;
    };
    const Case cases[] = {
        {"within the room", 10, 4, CMySRGDynData::kTypeDouble0, false, 0, 10},
        {"growing by several steps", 3, 4, CMySRGDynData::kTypeDouble0, false, 2, 17},
        {"growing from full", 4, 5, CMySRGDynData::kTypeDouble, false, 4, 1},
        {"wrapping", 4, 4, CMySRGDynData::kTypeDouble0, true, 3, 6},
        {"integers", 4, 4, CMySRGDynData::kTypeInt, false, 1, 9},
        {"bytes", 4, 4, CMySRGDynData::kTypeByte, false, 0, 6},
        {"no storage", 0, 4, CMySRGDynData::kTypeDouble0, false, 0, 3},
    };
    const auto value = [](int i) { return i * 97.25 - 300.0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMySRGDynData one(c.initial, c.step);
        CMySRGDynData together(c.initial, c.step);
        for (CMySRGDynData* series : {&one, &together}) {
            series->SetDataType(c.type);
            series->SetWrap(c.wrap);
            for (int i = 0; i < c.before; ++i)
                series->AppendDouble(value(1000 + i));
        }
        for (int i = 0; i < c.n; ++i)
            one.AppendDouble(value(i));
        together.AppendDoubles(c.n, value);
        EXPECT_EQ(together.GetSize(), one.GetSize());
        EXPECT_EQ(together.GetCount(), one.GetCount());
        EXPECT_EQ(together.GetCapacity(), one.GetCapacity());
        EXPECT_EQ(together.GetDataType(), one.GetDataType());
        EXPECT_EQ(together.GetLastDataError(), one.GetLastDataError());
        for (int i = 0; i < one.GetSize(); ++i)
            EXPECT_EQ(together.GetValue(i), one.GetValue(i)) << i;
        // The next value goes where it would have gone.
        one.AppendDouble(1.5);
        together.AppendDouble(1.5);
        EXPECT_EQ(together.GetCount(), one.GetCount());
        EXPECT_EQ(together.GetCapacity(), one.GetCapacity());
    }
}

// A series that shows samples in place must read, and after any change
// hold, what a series appended with the same values would: the change
// comes out the same and the samples stay as they were.
TEST(MySRGDynDataTest, ASeriesShowingSamplesActsAsOneAppendedWithThem)
{
    constexpr time_t kStart = 1767225600;
    auto block = std::make_shared<CMySRGDynData::SampleBlock>(6);
    for (int i = 0; i < 6; ++i)
        (*block)[static_cast<std::size_t>(i)] = CTimeStampData(0, CTime(kStart + 3600 * i), 0.5 * i - 1.0);
    struct Case {
        const char* what;
        void (*change)(CMySRGDynData&);
        bool showing; // still reads the samples after the change
    };
    const Case cases[] = {
        {"no change", [](CMySRGDynData&) {}, true},
        {"the same size", [](CMySRGDynData& s) { s.SetSize(4); }, true},
        {"cut", [](CMySRGDynData& s) { s.SetSize(2); }, false},
        {"padded", [](CMySRGDynData& s) { s.SetSize(7); }, false},
        {"a value replaced", [](CMySRGDynData& s) { s.SetValueAt(1, 42.0); }, false},
        {"appends past the room", [](CMySRGDynData& s) { for (double v : {8.0, 9.0}) s.AppendDouble(v); }, false},
        {"appends together", [](CMySRGDynData& s) { s.AppendDoubles(3, [](int i) { return 10.0 + i; }); }, false},
        {"an integer refused", [](CMySRGDynData& s) { s.AppendInt(3); }, false},
    };
    for (const CMySRGDynData::SampleField field :
         {CMySRGDynData::SampleField::kValue, CMySRGDynData::SampleField::kTime}) {
        CLocalClock clock;
        const auto fieldOf = [&](int i) {
            const CTimeStampData& s = (*block)[static_cast<std::size_t>(i)];
            return field == CMySRGDynData::SampleField::kValue ? s.GetValue() : ToOleDate(s.GetTime(), clock);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (field == CMySRGDynData::SampleField::kTime ? " (times)" : ""));
            CMySRGDynData shown(0, 2);
            shown.ShowSamples(block, 4, 5, field);
            CMySRGDynData appended(5, 2);
            appended.AppendDoubles(4, fieldOf);
            c.change(shown);
            c.change(appended);
            EXPECT_EQ(shown.IsShowingSamples(), c.showing);
            EXPECT_EQ(shown.GetSize(), appended.GetSize());
            EXPECT_EQ(shown.GetCount(), appended.GetCount());
            EXPECT_EQ(shown.GetCapacity(), appended.GetCapacity());
            EXPECT_EQ(shown.GetDataType(), appended.GetDataType());
            EXPECT_EQ(shown.GetLastDataError(), appended.GetLastDataError());
            for (int i = -1; i <= appended.GetSize(); ++i)
                EXPECT_EQ(shown.GetValue(i), appended.GetValue(i)) << i;
        }
        EXPECT_EQ((*block)[1].GetValue(), -0.5);
    }
}
