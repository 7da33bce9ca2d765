// Damaged report settings records: cut short anywhere, or with list counts
// no writer produces. Each raises the archive's exception and leaves the
// record as it was.

#include "tests/reports/model/ReptRecordTestSupport.h"

#include "reports/model/CGraphProperty.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptParmSetting.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"

#include "datasrc/CScheduler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace repttest;

namespace {

// Loading the bytes into a new record raises CArchiveException, and the
// record then stores exactly what it stored before.
template <class T>
void ExpectRefused(const std::vector<BYTE>& bytes)
{
    T record;
    const std::vector<BYTE> before = StoreRecord(record);
    EXPECT_TRUE(LoadRaisesArchiveException(record, bytes));
    EXPECT_EQ(before, StoreRecord(record));
}

// Every proper prefix of a whole record is refused.
template <class T>
void ExpectEveryCutRefused(const std::vector<BYTE>& whole)
{
    for (size_t nSize = 0; nSize < whole.size(); ++nSize) {
        SCOPED_TRACE(::testing::Message() << nSize << " of " << whole.size() << " bytes");
        ExpectRefused<T>(std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(nSize)));
    }
}

template <class T>
std::vector<BYTE> Stored(const std::function<void(T&)>& edit)
{
    T record;
    edit(record);
    return StoreRecord(record);
}

constexpr int64_t kCount2e31 = 0x80000000LL;
constexpr int64_t kCountMax = 0x7FFFFFFFLL;

} // namespace

using ReptRecordBadInput = ReptRecordTest;

TEST_F(ReptRecordBadInput, EveryRecordCutShortAnywhereIsRefused)
{
    ExpectEveryCutRefused<CReptStatOpt>(Stored<CReptStatOpt>([](CReptStatOpt& r) { r.SetFlag(2, 0); }));
    ExpectEveryCutRefused<CReptProperty>(Stored<CReptProperty>([](CReptProperty& r) {
        r.SetTimeLimitMode(CReptProperty::kModeFixed);
        r.SetFilterType(CReptProperty::kFilterBetween);
        r.SetUpperBound(4.5);
        r.SetDescending(TRUE);
        r.SetContinueFromLast(TRUE);
        r.SetLastReportTime(1234);
    }));
    ExpectEveryCutRefused<CReptParmSetting>(Stored<CReptParmSetting>([](CReptParmSetting& r) {
        r.SetParmAddr(0x00010002);
        r.SetLowerBound(-3.0);
        r.GetStatOpt().SetFlag(5, 1);
    }));
    ExpectEveryCutRefused<CPDFReptProp>(Stored<CPDFReptProp>([](CPDFReptProp& r) {
        r.SetMargin(CPDFReptProp::kMarginBottom, 900);
        r.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, FALSE);
    }));
    ExpectEveryCutRefused<CReptSchedule>(Stored<CReptSchedule>([](CReptSchedule& r) {
        r.SetDestination(CReptSchedule::kDestEmail);
        r.SetEmailAddress("ops@example.org");
        r.GetSchedule().GetDailySch().SetTime(0, 3600);
        r.GetPDFProp().SetScale(90);
        r.SetSubject("Report");
    }));
    ExpectEveryCutRefused<CGraphProperty>(Stored<CGraphProperty>([](CGraphProperty& r) {
        r.SetMarkerTime(7, CTime(5000));
        r.SetMarkerText(7, "last");
        r.SetDisjointGraph(TRUE);
    }));
    ExpectEveryCutRefused<CSummaryProperty>(Stored<CSummaryProperty>([](CSummaryProperty& r) {
        r.SetText(CSummaryProperty::kDeviceProfile, "profile");
    }));
    ExpectEveryCutRefused<CReptHeadFoot>(Stored<CReptHeadFoot>([](CReptHeadFoot& r) { r.SetText(9, 2, "end"); }));
    ExpectEveryCutRefused<CReptFlagOutput>(Stored<CReptFlagOutput>([](CReptFlagOutput& r) {
        r.SetFlagColumnMode(CReptFlagOutput::kOutputDecimal);
        r.SetText(7, "BAD");
    }));
}

TEST_F(ReptRecordBadInput, AnOldScheduleCutShortAnywhereIsRefused)
{
    CScheduler timer;
    Bytes old = Bytes().Int(1).Int(CReptSchedule::kOldRepeatWeekly).Int(3).Int(1000000000).Raw(StoreRecord(timer));
    old.Int(CReptSchedule::kDestPrinter).Str("a@b").Str("ftp://h").Str("u").Str("p");
    ExpectEveryCutRefused<CReptSchedule>(old.Get());
}

TEST_F(ReptRecordBadInput, CountsNoWriterProducesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(const std::vector<BYTE>&)> expectRefused;
        Bytes bytes;
    };
    // A huge count is followed by a few entries only: the load must stop at
    // the end of the bytes, not read on or allocate by the count.
    const Case cases[] = {
        {"statistics count 2^31", ExpectRefused<CReptStatOpt>, Bytes().Int(1).Int(kCount2e31).Int(0).Int(0)},
        {"statistics count 2^31-1", ExpectRefused<CReptStatOpt>,
         Bytes().Int(1).Int(kCountMax).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0)},
        {"statistics count -1", ExpectRefused<CReptStatOpt>, Bytes().Int(1).Int(-1)},
        {"setting's statistics count 2^31", ExpectRefused<CReptParmSetting>,
         Bytes().Int(1).Int(0).Int(0).Int(0).Int(0).Int(0).Double(0).Double(0).Int(1).Int(kCount2e31)},
        {"marker count 2^31", ExpectRefused<CGraphProperty>, Bytes().Int(4).Int(1).Int(0).Int(kCount2e31).Int(0)},
        {"marker count 2^31-1", ExpectRefused<CGraphProperty>,
         Bytes().Int(4).Int(1).Int(0).Int(kCountMax).Int(10).Str("x").Int(20).Str("y")},
        {"grid rows 2^31", ExpectRefused<CReptHeadFoot>, Bytes().Int(1).Int(kCount2e31).Int(3).Str("a")},
        {"grid columns 2^31", ExpectRefused<CReptHeadFoot>, Bytes().Int(1).Int(10).Int(kCount2e31).Str("a")},
        {"grid 2^31-1 by 2^31-1", ExpectRefused<CReptHeadFoot>,
         Bytes().Int(1).Int(kCountMax).Int(kCountMax).Str("a").Str("b")},
        {"flag kinds 2^31", ExpectRefused<CReptFlagOutput>, Bytes().Int(1).Int(1).Int(kCount2e31).Int(1).Str("t")},
        {"flag kinds 2^31-1", ExpectRefused<CReptFlagOutput>,
         Bytes().Int(1).Int(1).Int(kCountMax).Int(1).Str("t").Int(2).Str("u")},
        // A text whose stored length (0xFFFFFFFF) runs past the record.
        {"summary text of 4 GB", ExpectRefused<CSummaryProperty>,
         Bytes().Int(3).Str("author").Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.expectRefused(c.bytes.Get());
    }
}

TEST_F(ReptRecordBadInput, AGridOfManyRowsAndNoColumnsHoldsNoCells)
{
    CReptHeadFoot grid;
    grid.SetText(0, 0, "kept");
    ASSERT_EQ(kSentinel, LoadAndReadNext(grid, Bytes().Int(1).Int(kCountMax).Int(0).Int(kSentinel)));
    EXPECT_EQ(CString("kept"), grid.GetText(0, 0));
}
