// A report item as a report file holds it: its layout (version, address,
// sample unit, precision, statistics mode, resolution, interval, then the
// statistics options, the property and the polynomial in their own forms),
// the read back, and items cut short. The data buffer stores its version
// alone.

#include "tests/reports/model/ReptRecordTestSupport.h"

#include "core/CPolynomial.h"
#include "reports/model/CReptParm.h"

using namespace repttest;

class ReptItemArchiveTest : public ReptRecordTest {};

namespace {

// The item's own fields written after the layout, then its three embedded
// records as they store themselves.
Bytes ItemBytes(CReptStatOpt& opt, CReptProperty& property)
{
    CPolynomial polynomial;
    return Bytes()
        .Int(1)
        .Int(0x00030002)
        .Int(0x00120004)
        .Int(4)
        .Int(CReptParm::kStatCondensed)
        .Int(CReptParm::kResUserDefined)
        .Int(1800)
        .Raw(StoreRecord(opt))
        .Raw(StoreRecord(property))
        .Raw(StoreRecord(polynomial));
}

} // namespace

TEST_F(ReptItemArchiveTest, AnItemIsStoredInItsLayoutAndReadBack)
{
    CReptStatOpt opt;
    for (int k = 0; k < CReptStatOpt::kNumStat; ++k)
        opt.SetFlag(k, k % 2);
    CReptProperty property;
    property.SetTimeLimitType(CReptProperty::kTimeLimitCustom);
    property.SetTimeLimitMode(CReptProperty::kModeFixed);
    property.SetFrom(CTime(1760000000));
    property.SetTo(CTime(1760086400));
    property.SetFilterType(CReptProperty::kFilterAbove);
    property.SetLowerBound(2.5);

    CReptParm item;
    item.SetParmAddr(0x00030002);
    item.SetSampleUnitId(0x00120004);
    item.SetPrecision(4);
    item.SetStatMode(CReptParm::kStatCondensed);
    item.SetResolution(CReptParm::kResUserDefined);
    item.SetInterval(1800);
    item.GetStatOpt() = opt;
    item.GetProperty() = property;
    EXPECT_EQ(StoreRecord(item), ItemBytes(opt, property).Get());

    CReptParm loaded;
    ASSERT_EQ(LoadAndReadNext(loaded, ItemBytes(opt, property).Int(kSentinel)), kSentinel);
    EXPECT_EQ(loaded.GetParmAddr(), 0x00030002u);
    EXPECT_EQ(loaded.GetSourceIndex(), 3);
    EXPECT_EQ(loaded.GetParmIndex(), 2);
    EXPECT_EQ(loaded.GetSampleUnitId(), 0x00120004u);
    EXPECT_EQ(loaded.GetPrecision(), 4);
    EXPECT_EQ(loaded.GetStatMode(), CReptParm::kStatCondensed);
    EXPECT_EQ(loaded.GetResolution(), CReptParm::kResUserDefined);
    EXPECT_EQ(loaded.GetInterval(), 1800);
    EXPECT_TRUE(loaded.GetStatOpt() == opt);
    EXPECT_EQ(loaded.GetProperty().GetFrom(), property.GetFrom());
    EXPECT_EQ(loaded.GetProperty().GetLowerBound(), 2.5);
}

TEST_F(ReptItemArchiveTest, AnItemCutShortRaisesTheArchiveError)
{
    CReptStatOpt opt;
    CReptProperty property;
    const std::vector<BYTE> whole = ItemBytes(opt, property).Get();
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{27}, std::size_t{30}, whole.size() - 1}) {
        SCOPED_TRACE(length);
        CReptParm item;
        EXPECT_TRUE(LoadRaisesArchiveException(item, std::vector<BYTE>(whole.begin(), whole.begin() + length)));
    }
}

TEST_F(ReptItemArchiveTest, ANewItemShowsTheAverageAndFollowsDataAlign)
{
    const struct {
        int dataAlign;
        int mode;
        int resolution;
    } cases[] = {{0, CReptParm::kStatStandard, CReptParm::kResNone}, {1, CReptParm::kStatCondensed, CReptParm::kResDefault}};
    for (const auto& c : cases) {
        Profile().m_nDataAlign = c.dataAlign;
        CReptParm item;
        EXPECT_EQ(item.GetStatMode(), c.mode);
        EXPECT_EQ(item.GetResolution(), c.resolution);
        EXPECT_EQ(item.GetPrecision(), -1);
        EXPECT_EQ(item.GetCachedRow(), -1);
        for (int k = 0; k < CReptStatOpt::kNumStat; ++k)
            EXPECT_EQ(item.GetStatOpt().GetFlag(k), k == CReptStatOpt::kStatAvg ? 1 : 0) << k;
    }
    CReptDataBuf buffer;
    EXPECT_EQ(StoreRecord(buffer), Bytes().Int(1).Get());
}
