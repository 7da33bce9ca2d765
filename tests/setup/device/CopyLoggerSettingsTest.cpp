// What copying one logger's settings to another does, operation by
// operation: data flags go between parameters the two devices report under
// the same NID (to every such parameter), a parameter without a match keeps
// its own, and the schedules are copied whole.

#include "datasrc/CInterrogateSch.h"
#include "datasrc/CParmFlgArray.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CPelkDataSrc.h"
#include "setup/device/CKiv2_CopyDataSrcSettingDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CopyDlg = CKiv2_CopyDataSrcSettingDlg;

CParmObj& AddCopyTestParm(CBaseDataSrc& dataSrc, DWORD dwNID, double dRuleValue = 0.0)
{
    auto* pParm = new CParmObj;
    pParm->SetDevParmNID(dwNID);
    if (dRuleValue != 0.0) {
        auto* pRule = new CParmFlg;
        pRule->m_dValA = dRuleValue;
        pParm->GetParmFlgArray().Add(pRule);
    }
    dataSrc.InsertParmObj(pParm, -1);
    return *pParm;
}

std::vector<double> RuleValues(CParmObj& parm)
{
    std::vector<double> values;
    for (int i = 0; i < parm.GetParmFlgArray().GetSize(); ++i)
        values.push_back(parm.GetParmFlgArray().GetAt(i)->m_dValA);
    return values;
}

TEST(CopyLoggerSettings, DataFlagsGoToEveryParameterOfTheSameNidOnly)
{
    struct Case {
        const char* what = "";
        std::vector<DWORD> targetNIDs;
        bool copied = false;
        std::vector<std::vector<double>> rulesAfter;
    };
    const Case cases[] = {
        {"same NIDs", {0x10000, 0x20000}, true, {{1.5}, {2.5}}},
        {"other NIDs", {0x30000, 0x40000}, false, {{9.0}, {9.0}}},
        {"two of one NID", {0x10000, 0x10000}, true, {{1.5}, {1.5}}},
        {"one unmatched", {0x20000, 0x50000}, true, {{2.5}, {9.0}}},
        {"no parameters", {}, false, {}},
    };
    for (const Case& c : cases) {
        CPelkDataSrc source;
        AddCopyTestParm(source, 0x10000, 1.5);
        AddCopyTestParm(source, 0x20000, 2.5);
        CPelkDataSrc target;
        for (DWORD nid : c.targetNIDs)
            AddCopyTestParm(target, nid, 9.0);
        EXPECT_EQ(CopyDlg::CopyDataFlags(source, target), c.copied ? TRUE : FALSE) << c.what;
        ASSERT_EQ(target.GetParmObjCount(), static_cast<int>(c.rulesAfter.size())) << c.what;
        for (int i = 0; i < target.GetParmObjCount(); ++i) {
            EXPECT_EQ(RuleValues(*target.GetParmObj(i)), c.rulesAfter[static_cast<size_t>(i)]) << c.what << " " << i;
        }
        // The source keeps its own rules.
        EXPECT_EQ(RuleValues(*source.GetParmObj(0)), std::vector<double>{1.5}) << c.what;
    }
}

TEST(CopyLoggerSettings, SchedulesAreCopiedWholeAndAlwaysCount)
{
    CPelkDataSrc source;
    CPelkDataSrc target;
    auto* pFrom = dynamic_cast<CInterrogateSch*>(source.GetInterrogateSch());
    auto* pTo = dynamic_cast<CInterrogateSch*>(target.GetInterrogateSch());
    if (pFrom == nullptr || pTo == nullptr) {
        GTEST_SKIP() << "the data sources were made without interrogation schedules";
    }
    pFrom->SetInterval(1800, 60);
    EXPECT_TRUE(CopyDlg::CopyInterrogationSchedule(source, target));
    EXPECT_EQ(pTo->GetDailySch().GetInterval(), 1800);
    EXPECT_TRUE(CopyDlg::CopySyncRTCSchedule(source, target));
}

} // namespace
