// The parameter list of a generic import source: the value columns of the
// configuration are what the device offers, and the chosen NIDs are paired
// with them in order by parameter group.

#include "GenImportTestSupport.h"

#include "drivers/base/sampledb/CParmData.h"

namespace {

using namespace genimporttest;

class GenImportParmList : public GenImportTest {};

TEST_F(GenImportParmList, DetectingListsTheValueColumnsInOrder)
{
    CGenImportConfig config;
    for (DWORD nid : {kDateTime, kTempF, kIgnored, kPsi, kHourMinute, kLevel}) {
        auto* pParm = new CImportParm;
        pParm->m_dwNID = nid;
        config.m_Columns.Add(pParm);
    }
    CCreateDevContext context;
    context.m_pDevConfig = &config;
    CDWordArray nids;
    ASSERT_TRUE(parmSrc.detectDeviceParmList(nids, &context));
    ASSERT_EQ(nids.GetSize(), 3);
    EXPECT_EQ(nids.GetAt(0), kTempF);
    EXPECT_EQ(nids.GetAt(1), kPsi);
    EXPECT_EQ(nids.GetAt(2), kLevel);
    ASSERT_EQ(context.m_ParmProps.GetSize(), 3);
    EXPECT_EQ(context.m_ParmProps.GetAt(2)->m_dwNID, kLevel);
    EXPECT_TRUE(parmSrc.GetConfig().IsConfigValid());
    EXPECT_EQ(parmSrc.GetConfig().m_Columns.GetAt(3)->m_nValueIndex, 1);
    EXPECT_EQ(parmSrc.GetLogDataQCount(), 3);

    CCreateDevContext none;
    EXPECT_FALSE(parmSrc.detectDeviceParmList(nids, &none));
}

// Device columns [C, kPa, V] against requests: which parameters the source
// gets, or why it gets none.
TEST_F(GenImportParmList, ChosenNIDsPairByGroupInOrder)
{
    const DWORD kUnknown = MakeParmNID(40, 0);
    const struct {
        const char* name;
        std::vector<DWORD> device;
        std::vector<DWORD> chosen;
        BOOL result;
        std::vector<DWORD> parms;
        const char* diag;
    } cases[] = {
        {"all", {kTempF, kPsi, kLevel}, {kTempF, kPsi, kLevel}, TRUE, {kTempF, kPsi, kLevel}, ""},
        {"first and last", {kTempF, kPsi, kLevel}, {kTempF, kLevel}, TRUE, {kTempF, kLevel}, ""},
        {"another unit of the group", {kTempK, kPsi}, {kTempF}, TRUE, {kTempF}, ""},
        {"out of order", {kTempF, kPsi, kLevel}, {kLevel, kTempF}, FALSE, {},
         "buildDeviceParmList() - input NID array incorrectly ordered."},
        {"not offered", {kTempF, kPsi, kLevel}, {kUnknown, kTempF}, FALSE, {},
         "buildDeviceParmList() - ID not found in device."},
        {"nothing chosen", {kTempF, kPsi}, {}, TRUE, {}, "buildDeviceParmList() - Empty parameter list."},
        {"more chosen than offered", {kTempF}, {kTempF, kPsi}, FALSE, {},
         "buildDeviceParmList() - Empty parameter list."},
        {"unknown to the library", {kTempF, kUnknown}, {kTempF, kUnknown}, FALSE, {},
         "buildParmList() - Bad parameter ID: 2621440."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Column> columns{{kDateTime}};
        for (DWORD nid : c.device)
            columns.push_back({nid});
        CGenImportConfig config;
        for (const Column& column : columns) {
            auto* pParm = new CImportParm;
            pParm->m_dwNID = column.nid;
            config.m_Columns.Add(pParm);
        }
        CCreateDevContext context;
        context.m_pDevConfig = &config;
        CDWordArray offered;
        ASSERT_TRUE(parmSrc.detectDeviceParmList(offered, &context));
        CDWordArray chosen;
        for (DWORD nid : c.chosen)
            chosen.Add(nid);
        shell.diag.clear();
        EXPECT_EQ(parmSrc.buildDeviceParmList(chosen, 4), c.result);
        std::vector<DWORD> parms;
        for (int i = 0; i < parmSrc.GetParmDataCount(); ++i)
            parms.push_back(parmSrc.GetParmData(i)->GetNID());
        EXPECT_EQ(parms, c.parms);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
    }
}

// A source made from a NID list alone, never detected: the list is what it
// offers, one parameter per NID.
TEST_F(GenImportParmList, NeverDetectedSourceOffersTheRequest)
{
    CDWordArray chosen;
    chosen.Add(kTempF);
    chosen.Add(kPsi);
    ASSERT_TRUE(parmSrc.buildDeviceParmList(chosen, 4));
    ASSERT_EQ(parmSrc.GetParmDataCount(), 2);
    EXPECT_EQ(parmSrc.GetParmData(1)->GetNID(), kPsi);
    EXPECT_EQ(parmSrc.GetParmMap().m_DevNIDs.GetSize(), 2);
}

// A parameter added to a built source goes at its position in every list,
// or at the end; a NID the library does not know is refused.
TEST_F(GenImportParmList, AddingAParameterInsertsItEverywhere)
{
    Configure({kDateTime, kTempF, kPsi});
    ASSERT_TRUE(parmSrc.addParmToExistingDataSrc(kLevel, 1));
    ASSERT_EQ(parmSrc.GetParmDataCount(), 3);
    EXPECT_EQ(parmSrc.GetParmData(1)->GetNID(), kLevel);
    EXPECT_EQ(parmSrc.GetParmData(1)->GetRingSize(), 4);
    EXPECT_EQ(parmSrc.GetParmMap().m_DevNIDs.GetAt(1), kLevel);
    EXPECT_EQ(parmSrc.GetLogDataQCount(), 3);
    CDWordArray nids;
    parmSrc.getParmNIDList(nids);
    EXPECT_EQ(nids.GetSize(), 3);

    ASSERT_TRUE(parmSrc.addParmToExistingDataSrc(kTempF, 99));
    EXPECT_EQ(parmSrc.GetParmData(3)->GetNID(), kTempF);
    EXPECT_FALSE(parmSrc.addParmToExistingDataSrc(MakeParmNID(40, 0), 0));
    EXPECT_EQ(parmSrc.GetParmDataCount(), 4);

    CGenImportParmSrc empty;
    ASSERT_TRUE(empty.addParmToExistingDataSrc(kLevel, -1));
    EXPECT_EQ(empty.GetParmData(0)->GetRingSize(), 100);
}

} // namespace
