// The evaluation of derived parameters: the tokens that read the logger's
// values and the input file, the audit file of failed runs, the per-record
// step over a source's derived parameters, and the blending calculation
// with its e-mail and the renaming of its input.

#include "DerivedParmTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include "drivers/korvane/derived/CDerivedAuditFile.h"
#include "drivers/korvane/derived/CDerivedParmEval.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace derivedtest;
namespace fs = std::filesystem;

// 2023-11-14 22:13:20 UTC.
constexpr long kRecordTime = 1700000000;
const char* const kRecordText = "2023-11-14 22:13:20";
const char* const kHeader =
    "\"Date Time\",\"MVB Flow (gpm)\",\"Water Order Flow (cfs)\",\"Water Order Duration (hour)\"";

class DerivedEval : public DerivedTest {
protected:
    DerivedEval()
    {
        Profile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
        host.Resize(4);
    }

    std::string ProjectPath() const { return ProgramPath("site.qpr"); }
    std::string AuditPath() const { return ProgramPath("site.Note/filevaraudit.csv"); }

    // Runs the program as parameter nOwn with the project's audit file.
    BOOL RunAudited(CDeriveParm& parm, int nOwn, CTimeStampData& out, CString* pInputLine = nullptr,
                    CString* pTrace = nullptr)
    {
        CDerivedAuditFile audit;
        EXPECT_TRUE(audit.Open(ProjectPath().c_str()));
        CDerivedProgramRun run(host, parm, nOwn, CTime(kRecordTime), &audit, nullptr);
        const BOOL bResult = run.Run(out);
        if (pInputLine != nullptr)
            *pInputLine = run.GetInputLine();
        if (pTrace != nullptr)
            *pTrace = run.GetTrace();
        audit.Close();
        return bResult;
    }

    std::string AuditText() const { return CParmTempHome::ReadFile(AuditPath()); }

    std::string WriteInput(const std::string& name, const std::string& text)
    {
        const std::string path = ProgramPath(name);
        CParmTempHome::WriteFile(path, text);
        return path;
    }

    CScopedTimeZone utc{"UTC"};
};

// ---- Values of the logger's parameters

TEST_F(DerivedEval, OwnIndexReadsItsOwnLatestValue)
{
    host.SetCurrent(2, kRecordTime - 60, 7.5);
    CDeriveParm parm;
    SetProgram(parm, {Int(2), Op(FTT_FN_PARMVAL)});
    CTimeStampData out;
    CString input;
    CString trace;
    ASSERT_TRUE(RunAudited(parm, 2, out, &input, &trace));
    EXPECT_EQ(out.GetValue(), 7.5);
    EXPECT_EQ(out.GetStatus(), 0U);
    EXPECT_STREQ(trace, "Parm2=7.500000; ");
}

TEST_F(DerivedEval, IndexAboveOwnIsTracedInTheAuditLine)
{
    const std::string input = WriteInput("in.csv", "5.0,6\n");
    host.SetCurrent(2, kRecordTime, 1.0);
    CDeriveParm parm;
    parm.GetStringArgs().Add(input.c_str());
    SetProgram(parm, {Op(FTT_VAR_FILE, 1), Int(2), Op(FTT_FN_PARMVAL), Op(FTT_OP_ADD)});
    CTimeStampData out;
    EXPECT_FALSE(RunAudited(parm, 1, out));
    EXPECT_EQ(out.GetStatus(), CTimeStampData::kNotValid);
    // The first line of a new audit file is its header; lines end in LF.
    EXPECT_EQ(AuditText(), std::string(kHeader) + "\n" + kRecordText
                               + ",0.000000,5.0,6 - Bad expression-index out of bound '2';\n");

    // The next failure appends without a second header.
    SetProgram(parm, {Op(FTT_VAR_FILE, 1), Int(-1), Op(FTT_FN_PARMVAL)});
    EXPECT_FALSE(RunAudited(parm, 1, out));
    EXPECT_EQ(AuditText(), std::string(kHeader) + "\n" + kRecordText
                               + ",0.000000,5.0,6 - Bad expression-index out of bound '2';\n" + kRecordText
                               + ",0.000000,5.0,6 - Bad expression-index out of bound '-1';\n");
}

TEST_F(DerivedEval, BadCurrentValueBecomesTheResult)
{
    const std::string input = WriteInput("in.csv", "1.5\n");
    host.SetCurrent(0, kRecordTime - 60, -9999999.0, CTimeStampData::kNoData);
    CDeriveParm parm;
    parm.GetStringArgs().Add(input.c_str());
    SetProgram(parm, {Op(FTT_VAR_FILE, 1), Int(0), Op(FTT_FN_PARMVAL), Op(FTT_OP_ADD)});
    CTimeStampData out;
    CString trace;
    EXPECT_FALSE(RunAudited(parm, 1, out, nullptr, &trace));
    EXPECT_EQ(out.GetStatus(), CTimeStampData::kNoData);
    EXPECT_EQ(out.GetValue(), -9999999.0);
    EXPECT_EQ(out.GetTime().GetTime(), kRecordTime - 60);
    EXPECT_STREQ(trace, "Bad value '-9999999.000000' for Parm0; ");
    EXPECT_EQ(AuditText(), std::string(kHeader) + "\n" + kRecordText
                               + ",-9999999.000000,1.5 - Bad value '-9999999.000000' for Parm0; \n");
}

TEST_F(DerivedEval, TimeFieldsOfCurrentPreviousAndMidnightValues)
{
    host.SetCurrent(0, kRecordTime, 3.0);
    CParmData& data = *host.GetDerivedInput(0);
    data.SetPrevRec(CTimeStampData(0, CTime(1690000000), 2.0));       // 2023-07-22
    data.SetMidnightRec(CTimeStampData(0, CTime(1672531200), 1.0));   // 2023-01-01
    struct FieldCase {
        DWORD type;
        int expected;
    };
    const FieldCase cases[] = {
        {FTT_FN_PARMTIMET, static_cast<int>(kRecordTime)}, {FTT_FN_PARMDAY, 14},       {FTT_FN_PARMMONTH, 11},
        {FTT_FN_PARMYEAR, 2023},                            {FTT_FN_PREV_PARMTIMET, 1690000000},
        {FTT_FN_PREV_PARMDAY, 22},                          {FTT_FN_PREV_PARMMONTH, 7}, {FTT_FN_PREV_PARMYEAR, 2023},
        {FTT_FN_MIDNIGHT_PARMTIMET, 1672531200},            {FTT_FN_MIDNIGHT_PARMDAY, 1},
        {FTT_FN_MIDNIGHT_PARMMONTH, 1},                     {FTT_FN_MIDNIGHT_PARMYEAR, 2023},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(CRPNToken::GetTypeName(c.type));
        CDeriveParm parm;
        SetProgram(parm, {Int(0), Op(c.type)});
        CDerivedProgramRun run(host, parm, 0, CTime(kRecordTime), nullptr, nullptr);
        CTimeStampData out;
        EXPECT_FALSE(run.Run(out));  // an int is no derived value
        ASSERT_EQ(run.GetMachine().GetCount(), 1);
        EXPECT_TRUE(run.GetMachine().Top()->IsInt());
        EXPECT_EQ(run.GetMachine().Top()->GetInt(), c.expected);
    }
    for (const auto& [type, expected] : {std::pair{FTT_FN_PREV_PARMVAL, 2.0}, std::pair{FTT_FN_MIDNIGHT_PARMVAL, 1.0}}) {
        CDeriveParm parm;
        SetProgram(parm, {Int(0), Op(type)});
        CTimeStampData out;
        ASSERT_TRUE(Run(parm, 0, out));
        EXPECT_EQ(out.GetValue(), expected);
    }
}

TEST_F(DerivedEval, AveragesOfRecentPreviousAndMidnightValues)
{
    host.SetCurrent(0, kRecordTime - 60, 1.004);
    host.SetCurrent(0, kRecordTime, 1.0);
    CParmData& data = *host.GetDerivedInput(0);
    data.SetPrevAverage(CTimeStampData(0, CTime(kRecordTime), 2.25));
    data.SetMidnightAverage(CTimeStampData(0, CTime(kRecordTime), 3.5));
    for (const auto& [type, expected] : {std::pair{FTT_FN_AVGPARMVAL, 1.0}, std::pair{FTT_FN_PREV_AVGPARMVAL, 2.25},
                                         std::pair{FTT_FN_MIDNIGHT_AVGPARMVAL, 3.5}}) {
        CDeriveParm parm;
        SetProgram(parm, {Int(0), Op(type)});
        CTimeStampData out;
        ASSERT_TRUE(Run(parm, 0, out)) << type;
        EXPECT_DOUBLE_EQ(out.GetValue(), expected) << type;
    }
}

TEST_F(DerivedEval, PreviousValueNotGoodFailsWithoutAuditLine)
{
    const std::string input = WriteInput("in.csv", "1.5\n");
    host.SetCurrent(0, kRecordTime, 3.0);
    host.GetDerivedInput(0)->SetPrevRec(CTimeStampData(CTimeStampData::kNotValid, CTime(0), 0.0));
    CDeriveParm parm;
    parm.GetStringArgs().Add(input.c_str());
    for (DWORD type : {FTT_FN_PREV_PARMVAL, FTT_FN_PREV_AVGPARMVAL}) {
        SetProgram(parm, {Op(FTT_VAR_FILE, 1), Int(0), Op(type)});
        CTimeStampData out;
        CString trace;
        EXPECT_FALSE(RunAudited(parm, 0, out, nullptr, &trace));
        EXPECT_EQ(out.GetStatus(), CTimeStampData::kNotValid);
        EXPECT_TRUE(trace.IsEmpty());
    }
    EXPECT_EQ(AuditText(), "");
}

TEST_F(DerivedEval, SetMidnightValuesForTheNextRun)
{
    host.SetCurrent(1, kRecordTime, 3.0);
    CParmData& data = *host.GetDerivedInput(1);
    data.SetMidnightRec(CTimeStampData(0, CTime(kRecordTime - 3600), 1.0));
    CDeriveParm parm;
    SetProgram(parm, {Flt(4.5), Int(1), Op(FTT_FN_SET_MIDNIGHT_PARMVAL), Flt(6.25), Int(1),
                      Op(FTT_FN_SET_MIDNIGHT_AVGPARMVAL), Int(1), Op(FTT_FN_MIDNIGHT_PARMVAL)});
    CTimeStampData out;
    ASSERT_TRUE(Run(parm, 2, out));
    EXPECT_EQ(out.GetValue(), 4.5);
    EXPECT_EQ(data.GetMidnightRec().GetValue(), 4.5);
    EXPECT_EQ(data.GetMidnightRec().GetTime().GetTime(), kRecordTime - 3600);
    EXPECT_EQ(data.GetMidnightAverage().GetValue(), 6.25);

    // Wrong kinds or an index past its own end the run.
    for (auto program : {std::vector<CRPNToken>{Int(4), Int(1), Op(FTT_FN_SET_MIDNIGHT_PARMVAL)},
                         std::vector<CRPNToken>{Flt(4.0), Flt(1.0), Op(FTT_FN_SET_MIDNIGHT_PARMVAL)},
                         std::vector<CRPNToken>{Flt(4.0), Int(3), Op(FTT_FN_SET_MIDNIGHT_PARMVAL)},
                         std::vector<CRPNToken>{Int(1), Op(FTT_FN_SET_MIDNIGHT_PARMVAL)}}) {
        parm.GetProgram().ClearTokens();
        for (const CRPNToken& token : program)
            parm.GetProgram().AddToken(token);
        parm.GetProgram().AddToken(Flt(0.0));
        EXPECT_FALSE(Run(parm, 2, out));
    }
    EXPECT_EQ(data.GetMidnightRec().GetValue(), 4.5);
}

TEST_F(DerivedEval, IfGotoEndNeedsAnIntCondition)
{
    CDeriveParm parm;
    for (auto program : {std::vector<CRPNToken>{Flt(1.0), Op(FTT_IF_GOTO_END)},
                         std::vector<CRPNToken>{Op(FTT_IF_GOTO_END), Flt(1.0)}}) {
        parm.GetProgram().ClearTokens();
        for (const CRPNToken& token : program)
            parm.GetProgram().AddToken(token);
        CTimeStampData out;
        EXPECT_FALSE(Run(parm, 0, out));
    }
}

// ---- The input file

struct FileCase {
    const char* name;
    const char* content;  // null: no file
    int count;            // fields the token reads
    const char* inputLine;
    bool shown;           // the text also goes to the diagnostic output
};

class DerivedFileInput : public DerivedEval, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DerivedFileInput, FailsWithItsReason)
{
    const FileCase& c = GetParam();
    const std::string path = ProgramPath("input.csv");
    if (c.content != nullptr)
        CParmTempHome::WriteFile(path, c.content);
    CDeriveParm parm;
    parm.GetStringArgs().Add(path.c_str());
    SetProgram(parm, {Op(FTT_VAR_FILE, c.count)});
    CTimeStampData out;
    CString input;
    EXPECT_FALSE(RunAudited(parm, 0, out, &input));
    std::string expected = c.inputLine;
    const std::string::size_type at = expected.find("PATH");
    if (at != std::string::npos)
        expected.replace(at, 4, path);
    EXPECT_EQ(std::string(input), expected);
    EXPECT_EQ(shell.DiagHas(expected), c.shown) << shell.diag;
    EXPECT_EQ(AuditText(), std::string(kHeader) + "\n" + kRecordText + ",0.000000," + expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, DerivedFileInput,
    ::testing::Values(FileCase{"Missing", nullptr, 1, "\"Error: File not exist.\",\"PATH\"", true},
                      FileCase{"NoLine", "\n\n", 1, "\"Error: Bad file format-no data.\",\"\"", true},
                      FileCase{"Truncated", "1,2\n", 3, "\"Error: Bad file format-truncated line.\",\"1,2\"", false},
                      FileCase{"MissingData", "1,,3\n", 3, "\"Error: Bad file format-missing data.\",\"1,,3\"", false},
                      FileCase{"NotANumber", "1,2x,3\n", 3, "\"Error: Bad file format-not a number.\",\"1,2x,3\"",
                               false}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(DerivedEval, FileNumbersArePushedAsFloats)
{
    const std::string path = WriteInput("in.csv", "  2.5, 4 ,1e1,extra\nsecond\n");
    CDeriveParm parm;
    parm.GetStringArgs().Add(path.c_str());
    SetProgram(parm, {Op(FTT_VAR_FILE, 3), Op(FTT_OP_ADD), Op(FTT_OP_MUL)});
    CTimeStampData out;
    CString input;
    ASSERT_TRUE(RunAudited(parm, 0, out, &input));
    EXPECT_EQ(out.GetValue(), 35.0);
    EXPECT_STREQ(input, "2.5, 4 ,1e1,extra");
    EXPECT_TRUE(shell.DiagHas("dVal=2.500000")) << shell.diag;

    // Without a string argument nothing is read and nothing is said.
    CDeriveParm bare;
    SetProgram(bare, {Op(FTT_VAR_FILE, 1)});
    shell.diag.clear();
    EXPECT_FALSE(RunAudited(bare, 0, out, &input));
    EXPECT_TRUE(input.IsEmpty());
    EXPECT_EQ(shell.diag.find("Error"), std::string::npos);
}

TEST_F(DerivedEval, AuditFileWithoutProjectGoesToUsers)
{
    EXPECT_STREQ(CDerivedAuditFile::GetAuditPath(""), (home.Path() + "Users/filevaraudit.csv").c_str());
    EXPECT_STREQ(CDerivedAuditFile::GetAuditPath("/data/site.qpr"), "/data/site.Note/filevaraudit.csv");
    CDerivedAuditFile audit;
    ASSERT_TRUE(audit.Open(""));
    EXPECT_TRUE(fs::exists(home.Path() + "Users/filevaraudit.csv"));

    // A folder that cannot be made is reported.
    CParmTempHome::WriteFile(ProgramPath("blocked"), "a file, not a folder");
    CDerivedAuditFile blocked;
    EXPECT_FALSE(blocked.Open(ProgramPath("blocked/site.qpr").c_str()));
    EXPECT_FALSE(blocked.IsOpen());
}

// ---- The per-record step

TEST_F(DerivedEval, RecordStepStoresEachDerivedParameterInPlace)
{
    // Two measured parameters (0, 1) and four derived ones (2 to 5).
    host.Resize(6);
    host.SetCurrent(0, kRecordTime, 10.0);
    host.SetCurrent(1, kRecordTime, 4.0);
    host.inUse[3] = FALSE;
    host.lastStored[4] = kRecordTime;
    CDeriveParmPtrArray parms;
    for (int i = 0; i < 4; ++i)
        parms.Add(new CDeriveParm);
    SetProgram(*parms.GetAt(0), {Int(0), Op(FTT_FN_PARMVAL), Int(1), Op(FTT_FN_PARMVAL), Op(FTT_OP_DIV)});
    SetProgram(*parms.GetAt(1), {Flt(1.0)});
    SetProgram(*parms.GetAt(2), {Flt(2.0)});
    SetProgram(*parms.GetAt(3), {Int(2), Op(FTT_FN_PARMVAL), Int(3)});

    CDerivedParmEval eval(host);
    CDerivedRecordState state;
    state.recordTime = CTime(kRecordTime);
    state.nRecordNo = 7;
    state.strProjectPath = ProjectPath().c_str();
    state.nFirstDerivedIndex = 2;
    EXPECT_FALSE(eval.evaluateDerivedParms(parms, state));

    ASSERT_EQ(host.stored.size(), 2U);
    EXPECT_EQ(host.stored[0].index, 2);
    EXPECT_EQ(host.stored[0].value, 2.5);
    EXPECT_EQ(host.stored[0].status, 0U);
    EXPECT_EQ(host.stored[0].time, kRecordTime);
    // The last program fails: its not-valid sample is stored all the same.
    EXPECT_EQ(host.stored[1].index, 5);
    EXPECT_EQ(host.stored[1].status, CTimeStampData::kNotValid);
    EXPECT_EQ(host.stored[1].value, 0.0);
    EXPECT_EQ(state.nDuplicateCount, 1);
    EXPECT_TRUE(shell.DiagHas(std::string("Skip duplicate rec 7 at ") + kRecordText + " [1]\r\n")) << shell.diag;
    EXPECT_TRUE(fs::exists(AuditPath()));
}

TEST_F(DerivedEval, DuplicatesReportedOnTheFirstAndEveryHundredth)
{
    host.Resize(1);
    host.lastStored[0] = kRecordTime;
    CDeriveParmPtrArray parms;
    parms.Add(new CDeriveParm);
    CDerivedParmEval eval(host);
    CDerivedRecordState state;
    state.recordTime = CTime(kRecordTime);
    for (int i = 0; i < 201; ++i)
        eval.evaluateDerivedParms(parms, state);
    EXPECT_EQ(state.nDuplicateCount, 201);
    EXPECT_TRUE(shell.DiagHas("[1]\r\n"));
    EXPECT_TRUE(shell.DiagHas("[101]\r\n"));
    EXPECT_TRUE(shell.DiagHas("[201]\r\n"));
    EXPECT_FALSE(shell.DiagHas("[2]\r\n"));
    EXPECT_TRUE(host.stored.empty());
}

// ---- The blending calculation

class BlendingCalc : public DerivedEval {
protected:
    BlendingCalc()
    {
        host.Resize(3);
        Profile().m_strMVBEmailAddr = "ops@example.org";
        Profile().m_strMVBEmailSubj = "MVB Blending Calculation";
        parms.Add(new CDeriveParm);
        parm().SetNID(CDerivedParmEval::kBlendingNIDGroup << 16);
        SetProgram(parm(), {Op(FTT_VAR_FILE, 2), Op(FTT_OP_MUL)});
    }

    CDeriveParm& parm() { return *parms.GetAt(0); }

    BOOL RunRecord()
    {
        CDerivedParmEval eval(host);
        CDerivedRecordState state;
        state.recordTime = CTime(kRecordTime);
        state.strProjectPath = ProjectPath().c_str();
        state.nFirstDerivedIndex = 2;
        return eval.evaluateDerivedParms(parms, state);
    }

    // The files of the program folder whose names start with the prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(home.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        return names;
    }

    CDeriveParmPtrArray parms;
};

TEST_F(BlendingCalc, EachLineRunsThenTheResultIsMailedAndTheInputRenamed)
{
    const std::string input = WriteInput("mvb.csv", "2,3\n4,5\n6,7\n");
    parm().GetStringArgs().Add(input.c_str());
    EXPECT_TRUE(RunRecord());

    // The first line's result is the stored value.
    ASSERT_EQ(host.stored.size(), 1U);
    EXPECT_EQ(host.stored[0].value, 6.0);
    EXPECT_EQ(host.stored[0].status, 0U);
    // Three lines ran; the fourth run found no more input.
    const std::string endLine = std::string(kRecordText) + ",0.000000,\"No more input.\",\"\"";
    ASSERT_EQ(host.mails.size(), 1U);
    EXPECT_EQ(host.mails[0].address, "ops@example.org");
    EXPECT_EQ(host.mails[0].subject, "MVB Blending Calculation");
    EXPECT_EQ(host.mails[0].body, std::string(kHeader) + "\r\n" + endLine + "\r\n");
    EXPECT_EQ(AuditText(), std::string(kHeader) + "\n" + endLine + "\n");

    EXPECT_FALSE(fs::exists(input));
    const std::vector<std::string> renamed = FilesStartingWith("mvb.csv_");
    ASSERT_EQ(renamed.size(), 1U);
    EXPECT_EQ(renamed[0].size(), std::string("mvb.csv_111423_221320").size());
    EXPECT_TRUE(shell.DiagHas("Emailing blending calculation result...")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Successfully email blending calculation result to 'ops@example.org'"));
    EXPECT_TRUE(shell.DiagHas("Sucessfully renamed file '" + input + "' to '" + home.Path() + renamed[0] + "'"));
}

TEST_F(BlendingCalc, FailedLineEndsTheRunAndIsMailed)
{
    const std::string input = WriteInput("mvb.csv", "2,3\n8,x\n6,7\n");
    parm().GetStringArgs().Add(input.c_str());
    RunRecord();
    const std::string badLine = std::string(kRecordText) + ",0.000000,\"Error: Bad file format-not a number.\",\"8,x\"";
    ASSERT_EQ(host.mails.size(), 1U);
    EXPECT_EQ(host.mails[0].body, std::string(kHeader) + "\r\n" + badLine + "\r\n");
}

TEST_F(BlendingCalc, FailedMailLeavesTheInputForTheNextRecord)
{
    const std::string input = WriteInput("mvb.csv", "2,3\n");
    parm().GetStringArgs().Add(input.c_str());
    host.sendResult = FALSE;
    RunRecord();
    EXPECT_EQ(host.mails.size(), 1U);
    EXPECT_TRUE(fs::exists(input));
    EXPECT_TRUE(shell.DiagHas("Fail email blending calculation result to 'ops@example.org'")) << shell.diag;
}

TEST_F(BlendingCalc, EmptyAddressSkipsTheMail)
{
    const std::string input = WriteInput("mvb.csv", "2,3\n");
    parm().GetStringArgs().Add(input.c_str());
    Profile().m_strMVBEmailAddr = "";
    RunRecord();
    EXPECT_TRUE(host.mails.empty());
    EXPECT_TRUE(fs::exists(input));
    EXPECT_TRUE(shell.DiagHas("Empty MVB email address.  Skip emailing blending calculation result.\r\n"));
}

TEST_F(BlendingCalc, MissingInputSkipsTheLoopAndTheMail)
{
    parm().GetStringArgs().Add(ProgramPath("absent.csv").c_str());
    EXPECT_FALSE(RunRecord());
    EXPECT_TRUE(host.mails.empty());
    ASSERT_EQ(host.stored.size(), 1U);
    EXPECT_EQ(host.stored[0].status, CTimeStampData::kNotValid);
    EXPECT_EQ(AuditText(), std::string(kHeader) + "\n" + kRecordText + ",0.000000,\"Error: File not exist.\",\""
                               + ProgramPath("absent.csv") + "\"\n");
}

TEST_F(BlendingCalc, RenameFailureIsReported)
{
    const std::string input = WriteInput("mvb.csv", "2,3\n");
    parm().GetStringArgs().Add(input.c_str());
    // The input goes away while the mail is sent.
    host.onSend = [&] { fs::remove(input); };
    RunRecord();
    ASSERT_EQ(host.mails.size(), 1U);
    EXPECT_TRUE(shell.DiagHas("Fail renaming file '" + input + "' to '" + input + "_")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("(code 2)\r\n")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("Sucessfully renamed"));
}

} // namespace
