// The archive records of tokens, programs and derived parameters: the
// layout written today byte for byte, the older versions that projects
// still hold, and programs from a damaged project refused without harm to
// what was loaded before.

#include "DerivedParmTestSupport.h"
#include "tests/core/ArchiveBytes.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace derivedtest;
using archivebytes::ArchiveFailure;
using archivebytes::Load;
using archivebytes::LoadFailure;
using archivebytes::PutDouble;
using archivebytes::PutInt;
using archivebytes::PutWord;
using archivebytes::Store;

void PutBytes(std::vector<BYTE>& out, const std::vector<BYTE>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

void DeriveParmRecordPutFloat(std::vector<BYTE>& out, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutInt(out, v);
}

void PutString(std::vector<BYTE>& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A version 2 token as the format lays it out.
void PutToken(std::vector<BYTE>& out, DWORD type, const std::vector<BYTE>& value)
{
    PutInt(out, 2);
    PutInt(out, type);
    PutInt(out, static_cast<std::uint32_t>(value.size()));
    PutBytes(out, value);
}

std::vector<BYTE> IntBytes(int v)
{
    std::vector<BYTE> out;
    PutInt(out, static_cast<std::uint32_t>(v));
    PutInt(out, 0);
    return out;
}

std::vector<BYTE> DoubleBytes(double d)
{
    std::vector<BYTE> out;
    PutDouble(out, d);
    return out;
}

// A derived parameter with every field set.
void FillDeriveParm(CDeriveParm& parm)
{
    parm.SetNID(0x02E30001);
    parm.GetInputIndexes().Add(0);
    parm.GetInputIndexes().Add(3);
    parm.GetInputNIDs().Add(0x00100000);
    parm.GetInputNIDs().Add(0x00020001);
    SetProgram(parm, {Int(3), Op(FTT_FN_PARMVAL), Flt(1.25), Op(FTT_OP_MUL), Op(FTT_VAR_FILE, 2)});
    parm.GetStringArgs().Add("C:/inputs/mvb.csv");
    parm.GetStringArgs().Add("coeff.xml");
    parm.GetNumericArgs().Add(0.5F);
    parm.GetNumericArgs().Add(-2.0F);
    parm.GetNumericArgs().Add(1e-3F);
    parm.SetBuildKind(8);
}

// The program of FillDeriveParm as stored: expression and list versions,
// the count and the tokens.
std::vector<BYTE> FilledProgramBytes()
{
    std::vector<BYTE> out;
    PutInt(out, 1);
    PutInt(out, 1);
    PutInt(out, 5);
    PutToken(out, FTT_CONST_INT, IntBytes(3));
    PutToken(out, FTT_FN_PARMVAL, IntBytes(0));
    PutToken(out, FTT_CONST_FLOAT, DoubleBytes(1.25));
    PutToken(out, FTT_OP_MUL, IntBytes(0));
    PutToken(out, FTT_VAR_FILE, IntBytes(2));
    return out;
}

// The fields of a derived parameter record up to the program.
std::vector<BYTE> RecordHead(int version)
{
    std::vector<BYTE> out;
    PutInt(out, static_cast<std::uint32_t>(version));
    PutInt(out, 0x02E30001);
    PutWord(out, 2);
    PutInt(out, 0);
    PutInt(out, 3);
    PutWord(out, 2);
    PutInt(out, 0x00100000);
    PutInt(out, 0x00020001);
    PutBytes(out, FilledProgramBytes());
    return out;
}

void ExpectSameTokens(const CRPNExpression& a, const CRPNExpression& b)
{
    ASSERT_EQ(a.GetTokenCount(), b.GetTokenCount());
    for (int i = 0; i < a.GetTokenCount(); ++i) {
        EXPECT_EQ(a.GetToken(i)->GetType(), b.GetToken(i)->GetType()) << i;
        EXPECT_EQ(a.GetToken(i)->GetValueBytes(), b.GetToken(i)->GetValueBytes()) << i;
    }
}

class DeriveParmRecord : public DerivedTest {};

TEST_F(DeriveParmRecord, VersionFourLayoutAndRoundTrip)
{
    CDeriveParm parm;
    FillDeriveParm(parm);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { parm.Serialize(ar); });

    std::vector<BYTE> expected = RecordHead(4);
    PutWord(expected, 2);
    PutString(expected, "C:/inputs/mvb.csv");
    PutString(expected, "coeff.xml");
    PutInt(expected, 3);
    DeriveParmRecordPutFloat(expected, 0.5F);
    DeriveParmRecordPutFloat(expected, -2.0F);
    DeriveParmRecordPutFloat(expected, 1e-3F);
    PutInt(expected, 8);
    EXPECT_EQ(bytes, expected);

    CDeriveParm loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

TEST_F(DeriveParmRecord, ArrayRoundTripKeepsOrder)
{
    CDeriveParmPtrArray parms;
    for (DWORD nid : {0x00100001U, 0x02E30000U}) {
        auto* pParm = new CDeriveParm;
        FillDeriveParm(*pParm);
        pParm->SetNID(nid);
        parms.Add(pParm);
    }
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { parms.Serialize(ar); });
    std::vector<BYTE> expected;
    PutInt(expected, 1);
    PutInt(expected, 2);
    PutBytes(expected, Store([&](CArchive& ar) { parms.GetAt(0)->Serialize(ar); }));
    PutBytes(expected, Store([&](CArchive& ar) { parms.GetAt(1)->Serialize(ar); }));
    EXPECT_EQ(bytes, expected);

    CDeriveParmPtrArray loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded.GetAt(0)->GetNID(), 0x00100001U);
    EXPECT_EQ(loaded.GetAt(1)->GetNID(), 0x02E30000U);
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

TEST_F(DeriveParmRecord, OlderVersionsLoadWithDefaults)
{
    struct OlderCase {
        int version;
        int nStrings;
        int nNumbers;
    };
    for (const OlderCase& c : {OlderCase{1, 0, 0}, OlderCase{2, 2, 0}, OlderCase{3, 2, 3}}) {
        SCOPED_TRACE(c.version);
        std::vector<BYTE> bytes = RecordHead(c.version);
        if (c.version >= 2) {
            PutWord(bytes, 2);
            PutString(bytes, "C:/inputs/mvb.csv");
            PutString(bytes, "coeff.xml");
        }
        if (c.version >= 3) {
            PutInt(bytes, 3);
            DeriveParmRecordPutFloat(bytes, 0.5F);
            DeriveParmRecordPutFloat(bytes, -2.0F);
            DeriveParmRecordPutFloat(bytes, 1e-3F);
        }
        // The record is read to its end and no further.
        PutInt(bytes, 0xDEADBEEF);

        CDeriveParm parm;
        DWORD after = 0;
        Load(bytes, [&](CArchive& ar) {
            parm.Serialize(ar);
            ar >> after;
        });
        EXPECT_EQ(after, 0xDEADBEEF);
        CDeriveParm filled;
        FillDeriveParm(filled);
        EXPECT_EQ(parm.GetNID(), filled.GetNID());
        ASSERT_EQ(parm.GetInputIndexes().GetSize(), 2);
        EXPECT_EQ(parm.GetInputIndexes().GetAt(1), 3U);
        EXPECT_EQ(parm.GetInputNIDs().GetAt(0), 0x00100000U);
        ExpectSameTokens(parm.GetProgram(), filled.GetProgram());
        EXPECT_EQ(parm.GetStringArgs().GetSize(), c.nStrings);
        EXPECT_EQ(parm.GetNumericArgs().GetSize(), c.nNumbers);
        EXPECT_EQ(parm.GetBuildKind(), CDeriveParm::kBuildByGroup);
    }
}

TEST_F(DeriveParmRecord, VersionOneTokensWiden)
{
    struct WidenCase {
        DWORD type;
        std::uint32_t raw;
        bool isInteger;
        double expected;
    };
    float f = 2.5F;
    std::uint32_t rawFloat = 0;
    std::memcpy(&rawFloat, &f, 4);
    const WidenCase cases[] = {
        {FTT_CONST_FLOAT, rawFloat, false, 2.5},
        {FTT_OP_ADD, rawFloat, false, 2.5},
        {FTT_CONST_INT, static_cast<std::uint32_t>(-17), true, -17},
        {FTT_CONST_DWORD, 0x00100003, true, 0x00100003},
        {FTT_VAR_FILE, 3, true, 3},
    };
    for (const WidenCase& c : cases) {
        SCOPED_TRACE(CRPNToken::GetTypeName(c.type));
        std::vector<BYTE> bytes;
        PutInt(bytes, 1);
        PutInt(bytes, c.type);
        PutInt(bytes, 4);
        PutInt(bytes, c.raw);
        CRPNToken token;
        Load(bytes, [&](CArchive& ar) { token.Serialize(ar); });
        EXPECT_EQ(token.GetType(), c.type);
        if (c.isInteger) {
            EXPECT_EQ(token.GetInt(), static_cast<int>(c.expected));
        } else {
            EXPECT_EQ(token.GetFloat(), c.expected);
        }
        // Stored again, it is a version 2 token of 8 bytes.
        std::vector<BYTE> again = Store([&](CArchive& ar) { token.Serialize(ar); });
        ASSERT_EQ(again.size(), 20U);
        EXPECT_EQ(again[0], 2);
        EXPECT_EQ(again[8], 8);
    }
}

TEST_F(DeriveParmRecord, TokenTypeNames)
{
    const std::pair<DWORD, const char*> names[] = {
        {0, "FTT_NONE"},          {7, "FTT_CONST_FLOAT"},     {11, "FTT_FN_UNITCONV"},
        {27, "FTT_FN_SET_MIDNIGHT_PARMVAL"}, {44, "FTT_IF_GOTO_END"}, {52, "FTT_OP_RAD2DEG_EARTH"},
        {59, "FTT_FN_USER"},      {60, "Unknown"},            {static_cast<DWORD>(-1), "Unknown"},
    };
    for (const auto& [type, name] : names)
        EXPECT_STREQ(CRPNToken::GetTypeName(type), name) << type;
}

// Damaged programs: each is refused with an archive error.
struct DamagedToken {
    const char* name;
    int version;
    DWORD type;
    int byteCount;
    int cause;
};

class DamagedProgram : public DerivedTest, public ::testing::WithParamInterface<DamagedToken> {};

TEST_P(DamagedProgram, RefusedWithoutTouchingWhatWasLoaded)
{
    const DamagedToken& c = GetParam();
    // A list of two derived parameters whose second has the damaged token
    // in its program, between good ones.
    CDeriveParm good;
    FillDeriveParm(good);
    std::vector<BYTE> bytes;
    PutInt(bytes, 1);
    PutInt(bytes, 2);
    PutBytes(bytes, Store([&](CArchive& ar) { good.Serialize(ar); }));
    PutInt(bytes, 4);
    PutInt(bytes, 0x00100001);
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    PutInt(bytes, 1);
    PutInt(bytes, 1);
    PutInt(bytes, 3);
    PutToken(bytes, FTT_CONST_FLOAT, DoubleBytes(1.0));
    PutInt(bytes, static_cast<std::uint32_t>(c.version));
    PutInt(bytes, c.type);
    PutInt(bytes, static_cast<std::uint32_t>(c.byteCount));
    for (int i = 0; i < 16; ++i)
        bytes.push_back(0);
    PutToken(bytes, FTT_OP_NEG, IntBytes(0));

    // What the array held before the load stays as it was.
    CDeriveParmPtrArray parms;
    auto* pOld = new CDeriveParm;
    pOld->SetNID(0x00990001);
    parms.Add(pOld);
    EXPECT_EQ(LoadFailure(parms, bytes), c.cause);
    ASSERT_EQ(parms.GetSize(), 1);
    EXPECT_EQ(parms.GetAt(0), pOld);
    EXPECT_EQ(pOld->GetNID(), 0x00990001U);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, DamagedProgram,
    ::testing::Values(DamagedToken{"TypeAboveTheKnownOnes", 2, 61, 8, CArchiveException::genericException},
                      DamagedToken{"HugeType", 2, 0xFFFFFFFF, 8, CArchiveException::genericException},
                      DamagedToken{"ValueLongerThanEightBytes", 2, FTT_CONST_INT, 9,
                                   CArchiveException::genericException},
                      DamagedToken{"NegativeValueCount", 2, FTT_CONST_INT, -1, CArchiveException::genericException},
                      DamagedToken{"VersionOneWithEightBytes", 1, FTT_CONST_FLOAT, 8, CArchiveException::endOfFile},
                      DamagedToken{"VersionZero", 0, FTT_CONST_INT, 8, CArchiveException::badSchema}),
    [](const ::testing::TestParamInfo<DamagedToken>& info) { return info.param.name; });

TEST_F(DeriveParmRecord, TypeSixtyLoadsAndRunsAsUnknown)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, 1);
    PutInt(bytes, 1);
    PutInt(bytes, 2);
    PutToken(bytes, FTT_CONST_FLOAT, DoubleBytes(4.0));
    PutToken(bytes, 60, IntBytes(0));
    CDeriveParm parm;
    Load(bytes, [&](CArchive& ar) { parm.GetProgram().Serialize(ar); });
    ASSERT_EQ(parm.GetProgram().GetTokenCount(), 2);
    CTimeStampData out;
    ASSERT_TRUE(Run(parm, 0, out));
    EXPECT_EQ(out.GetValue(), 4.0);
    EXPECT_TRUE(shell.DiagHas("DEFAULT ASSERT(FALSE)\n"));
}

TEST_F(DeriveParmRecord, UnknownRecordVersionsAreRefused)
{
    struct VersionCase {
        const char* what;
        std::function<void(CArchive&)> load;
        int version;
    };
    CDeriveParm parm;
    CDeriveParmPtrArray parms;
    CRPNExpression program;
    const VersionCase cases[] = {
        {"derived parameter 5", [&](CArchive& ar) { parm.Serialize(ar); }, 5},
        {"derived parameter 0", [&](CArchive& ar) { parm.Serialize(ar); }, 0},
        {"array 2", [&](CArchive& ar) { parms.Serialize(ar); }, 2},
        {"program 2", [&](CArchive& ar) { program.Serialize(ar); }, 2},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes;
        PutInt(bytes, static_cast<std::uint32_t>(c.version));
        for (int i = 0; i < 8; ++i)
            PutInt(bytes, 0);
        EXPECT_EQ(ArchiveFailure([&] { Load(bytes, c.load); }), CArchiveException::badSchema);
    }
}

TEST_F(DeriveParmRecord, RecordCutShortLeavesTheParameterAsItWas)
{
    CDeriveParm filled;
    FillDeriveParm(filled);
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { filled.Serialize(ar); });
    bytes.resize(bytes.size() - 3);

    CDeriveParm parm;
    parm.SetNID(0x00420001);
    SetProgram(parm, {Flt(1.0)});
    EXPECT_EQ(LoadFailure(parm, bytes),
              CArchiveException::endOfFile);
    EXPECT_EQ(parm.GetNID(), 0x00420001U);
    EXPECT_EQ(parm.GetProgram().GetTokenCount(), 1);
    EXPECT_EQ(parm.GetStringArgs().GetSize(), 0);
}

TEST_F(DeriveParmRecord, ProgramCursor)
{
    CRPNExpression program;
    program.AddToken(Int(1));
    program.AddToken(Int(2));
    EXPECT_EQ(program.GetNextToken()->GetInt(), 1);
    EXPECT_EQ(program.GetNextToken()->GetInt(), 2);
    EXPECT_EQ(program.GetNextToken(), nullptr);
    EXPECT_EQ(program.GetNextToken(), nullptr);
    program.Reset();
    EXPECT_EQ(program.GetNextToken()->GetInt(), 1);
    EXPECT_EQ(program.GetToken(-1), nullptr);
    EXPECT_EQ(program.GetToken(2), nullptr);
}

} // namespace
