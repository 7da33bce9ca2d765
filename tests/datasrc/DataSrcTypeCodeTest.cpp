// The project file's type codes: which class each code makes with which
// default device type, the refusals of codes that do not fit the program's
// mode, and the code a data source is stored under.

#include "DataSrcKindTestSupport.h"

#include "datasrc/CHoistrelDataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CSontekDataSrc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace datasrckindtest;

constexpr DWORD kUntouched = 0xDEADBEEF;

constexpr const char* kRealInSimulation =
    "This file can not be opened in simulation mode.  Please select a simulated file or restart Quorix in "
    "standard operating mode.";
constexpr const char* kSimulatorInStandard =
    "This file can not be opened in standard operating mode (non-simulation).  Please select a non-simulated file "
    "or restart Quorix in simulation mode.";

// What a call of NewDataSrcOfTypeCode raised: the cause and text of its
// archive error, or cause -1.
struct Refusal {
    int cause = -1;
    std::string text;
};

Refusal CallRefused(int nCode, DWORD& dwType, BOOL bSimulation, std::unique_ptr<CBaseDataSrc>& made)
{
    Refusal refusal;
    try {
        made.reset(NewDataSrcOfTypeCode(nCode, &dwType, bSimulation));
    } catch (CArchiveException* e) {
        refusal.cause = e->m_cause;
        refusal.text = e->m_strFileName.GetString();
        e->Delete();
    }
    return refusal;
}

class DataSrcTypeCodeTest : public DataSrcKindTest {};

TEST_F(DataSrcTypeCodeTest, EachCodeMakesItsClassWithItsDefaultTypeAndIsStoredUnderIt)
{
    for (const TypeCodeRow& row : TypeCodeRows()) {
        SCOPED_TRACE(row.code);
        DWORD dwType = kUntouched;
        std::unique_ptr<CBaseDataSrc> dataSrc(NewDataSrcOfTypeCode(row.code, &dwType, row.simulator ? TRUE : FALSE));
        ASSERT_NE(dataSrc, nullptr);
        EXPECT_STREQ(dataSrc->GetRuntimeClass()->m_lpszClassName, row.className);
        EXPECT_EQ(dwType, row.defaultDevType);
        EXPECT_EQ(dataSrc->GetRingSize(), CBaseDataSrc::kDefaultRingSize);
        EXPECT_EQ(GetDataSrcTypeCode(*dataSrc), row.code);
        EXPECT_TRUE(shell.boxes.empty());
    }
}

TEST_F(DataSrcTypeCodeTest, CodeOfTheWrongModeIsToldAndEndsTheLoad)
{
    for (const TypeCodeRow& row : TypeCodeRows()) {
        SCOPED_TRACE(row.code);
        shell.boxes.clear();
        DWORD dwType = kUntouched;
        std::unique_ptr<CBaseDataSrc> made;
        const Refusal refusal = CallRefused(row.code, dwType, row.simulator ? FALSE : TRUE, made);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(refusal.cause, kBadDataSourceCause);
        EXPECT_EQ(refusal.text, row.simulator ? "NOT Simulation mode" : "Simulation mode");
        ASSERT_EQ(shell.boxes.size(), 1U);
        EXPECT_EQ(shell.boxes[0], row.simulator ? kSimulatorInStandard : kRealInSimulation);
        EXPECT_EQ(dwType, kUntouched);
    }
}

TEST_F(DataSrcTypeCodeTest, CodesThatNameNoClassMakeNothingAndSayNothing)
{
    for (int nCode : {0, 12, 16, 45, 51, -1, 1000}) {
        for (BOOL bSimulation : {FALSE, TRUE}) {
            SCOPED_TRACE(nCode);
            DWORD dwType = kUntouched;
            std::unique_ptr<CBaseDataSrc> made;
            const Refusal refusal = CallRefused(nCode, dwType, bSimulation, made);
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(refusal.cause, -1);
            EXPECT_EQ(dwType, kUntouched);
        }
    }
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(DataSrcTypeCodeTest, OldSimulatorCodeFailsInBothModesWithDifferentMessages)
{
    struct Case {
        BOOL bSimulation;
        const char* message;
        const char* cause;
    };
    for (const Case& c : {Case{FALSE, kSimulatorInStandard, "NOT Simulation mode"},
                          Case{TRUE, "Unknown data source.", "Unknown data source"}}) {
        shell.boxes.clear();
        DWORD dwType = kUntouched;
        std::unique_ptr<CBaseDataSrc> made;
        const Refusal refusal = CallRefused(14, dwType, c.bSimulation, made);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(refusal.cause, kBadDataSourceCause);
        EXPECT_EQ(refusal.text, c.cause);
        ASSERT_EQ(shell.boxes.size(), 1U);
        EXPECT_EQ(shell.boxes[0], c.message);
        EXPECT_EQ(dwType, kUntouched);
    }
}

// A kind derived from a listed class without a code of its own.
class CPelkVariantDataSrc : public CPelkDataSrc {
    DECLARE_DYNAMIC(CPelkVariantDataSrc)
};
IMPLEMENT_DYNAMIC(CPelkVariantDataSrc, CPelkDataSrc)

TEST_F(DataSrcTypeCodeTest, DerivedClassesTakeTheirNearestListedBaseAndOthersZero)
{
    struct Case {
        const char* name;
        std::unique_ptr<CBaseDataSrc> dataSrc;
        int code;
    };
    Case cases[] = {
        {"simulated sonde before the sonde", std::make_unique<CSimSondeDataSrc>(), 4},
        {"SonTek ADV before the Argonaut", std::make_unique<CSontekADVDataSrc>(), 35},
        {"SonTek SW before the Argonaut", std::make_unique<CSontekSWDataSrc>(), 41},
        {"unlisted Pelk variant", std::make_unique<CPelkVariantDataSrc>(), kPelkCode},
        {"logger family base", std::make_unique<CKorvaneDataSrc>(), 0},
        {"OTT family base", std::make_unique<COTTDataSrc>(), 0},
        {"Hoistrel winch", std::make_unique<CHoistrelDataSrc>(), 50},
        {"data-source base", std::make_unique<CBaseDataSrc>(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetDataSrcTypeCode(*c.dataSrc), c.code);
    }
}

} // namespace
