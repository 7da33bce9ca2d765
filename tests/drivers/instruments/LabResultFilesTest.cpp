// The laboratory result readers against small report files: what each
// register holds afterwards (value, status, time), the diagnostic text of
// every refusal, and that damaged or outsized input is refused with its
// message rather than read outside a field.

#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "model/CModbusServerSettings.h"
#include "model/CParmNID.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Group indexes of the small library: Benzene is group 2 (units ppm, ppb,
// ppt), group 1 stays free for the date-time parameter.
const DWORD kLabBenzenePpb = MakeParmNID(2, 1);
const DWORD kLabOtherPpb = MakeParmNID(3, 1);
const DWORD kLabAnyUnitGroup = MakeParmNID(520, 1);
const DWORD kLabDateTime = 0x00010000;

std::vector<TestGroup> LabGroups()
{
    const std::vector<TestUnit> units = {{"ppm", "ppm"}, {"ppb", "ppb"}, {"ppt", "ppt"}};
    return {{"Water", "W", 0x1, 0, units},   {"Date", "D", 0x1, 0, units},   {"Benzene", "B", 0x1, 0, units},
            {"Other", "O", 0x1, 0, units},   {"Toluene", "T", 0x1, 0, units}, {"Xylene", "X", 0x1, 0, units}};
}

struct LabReg {
    DWORD dwNID;
    const char* name;
};

using LabReader = std::function<int(LPCTSTR, CModbusRegArray&)>;

class LabResultFilesTest : public ::testing::Test {
protected:
    LabResultFilesTest()
    {
        shell.logDiagnosticData = TRUE;
        WriteLibrary(home, LabGroups(), 4);
        EXPECT_TRUE(parmDB.Load());
    }

    void SetRegisters(const std::vector<LabReg>& list)
    {
        regs.DeleteAll();
        for (const LabReg& entry : list) {
            auto* pReg = new CModbusReg(entry.dwNID);
            pReg->m_strCustName = entry.name;
            pReg->m_Value = CTimeStampData(2, CTime(1000), -3.0);
            regs.Add(pReg);
        }
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = home.Path() + name;
        CParmTempHome::WriteFile(path, text);
        return path;
    }

    int Read(const LabReader& reader, const std::string& text)
    {
        shell.diag.clear();
        return reader(Write("report.txt", text).c_str(), regs);
    }

    const CTimeStampData& Value(int i) const { return regs.GetAt(i)->m_Value; }

    // Every register still holds the scan's marker: nothing was started.
    void ExpectUntouched() const
    {
        for (int i = 0; i < regs.GetSize(); ++i) {
            EXPECT_EQ(Value(i).GetValue(), -3.0) << i;
            EXPECT_EQ(Value(i).GetStatus(), 2u) << i;
        }
    }

    void ExpectSample(int i, double dValue, DWORD dwStatus, CTime time) const
    {
        EXPECT_DOUBLE_EQ(Value(i).GetValue(), dValue) << "register " << i << "\n" << shell.diag;
        EXPECT_EQ(Value(i).GetStatus(), dwStatus) << "register " << i << "\n" << shell.diag;
        EXPECT_EQ(Value(i).GetTime().GetTime(), time.GetTime()) << "register " << i;
    }

    CParmTestShell shell;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CModbusRegArray regs;
};

const LabReader kReadRQL = [](LPCTSTR path, CModbusRegArray& r) { return ReadRQLSumFile(path, r); };
const LabReader kReadAgilent = [](LPCTSTR path, CModbusRegArray& r) { return ReadAgilentCSVFile(path, r); };
const LabReader kReadChromeleon = [](LPCTSTR path, CModbusRegArray& r) { return ReadChromeleonTSVFile(path, r); };

std::string RQLFile(const std::string& kind, const std::string& body,
                    const std::string& dateLine = "Date: 12/17/13   Time: 10:15:30")
{
    return "Dorevor summary\r\nOperator: lab\r\n" + dateLine + "\r\nMethod: VOC\r\nData Info:\r\n" + kind + "\r\n" + body;
}

// ---- Dorevor run summaries ----

TEST_F(LabResultFilesTest, RunSummaryFillsMatchedRegistersAtTheRunTime)
{
    SetRegisters({{kLabDateTime, ""}, {kLabBenzenePpb, ""}, {kLabOtherPpb, "Ethyl Benzene"}, {kLabOtherPpb, "Toluene"},
                  {kLabOtherPpb, "Toluene"}});
    const double dBefore = MakeTimeCode();
    const int nRead = Read(kReadRQL, RQLFile("Sample run 4",
                                             "#1\tBENZENE\tarea\r\nRT=\t4:05\tFit=\t0.998\t12.5 ppb\r\n"
                                             "; comment line between pairs\r\n\r\n"
                                             "#2\tETHYL-BENZENE\r\nRT=\t250\t3.25 ppb\r\n"
                                             "#3\tXylene\r\nRT=\t1:00\t7 ppb\r\n"
                                             "#4\ttoluene\r\nRT=\t2:00\t1.5 ppb\r\n"));
    const double dAfter = MakeTimeCode();
    EXPECT_EQ(nRead, 1);
    const CTime runTime(2013, 12, 17, 10, 15, 30);
    EXPECT_TRUE(Value(0).GetValue() == dBefore || Value(0).GetValue() == dAfter) << Value(0).GetValue();
    EXPECT_EQ(Value(0).GetStatus(), 0u);
    ExpectSample(1, 12.5, 0, runTime);
    ExpectSample(2, 3.25, 0, runTime);
    ExpectSample(3, 1.5, 0, runTime);
    // The second register of the same name is never reached.
    ExpectSample(4, -1.0, 1, runTime);
    EXPECT_TRUE(shell.DiagHas("Found matching compound name 'BENZENE'.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("No matching compound name 'Xylene'.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Fit= token not found.  Skip parsing Fit.")) << shell.diag;
}

TEST_F(LabResultFilesTest, SummaryOfACalibrationCheckOrBlankDisablesTheRegisters)
{
    for (const char* kind : {"CCV-Std-1", "cal level 2", "blank2", "BLK"}) {
        SCOPED_TRACE(kind);
        SetRegisters({{kLabDateTime, ""}, {kLabBenzenePpb, ""}});
        EXPECT_EQ(Read(kReadRQL, RQLFile(kind, "#1\tBenzene\r\nRT=\t4:05\t12.5 ppb\r\n")), 1);
        EXPECT_EQ(Value(0).GetStatus(), 0u);
        ExpectSample(1, -7.0, 0x20, CTime(2013, 12, 17, 10, 15, 30));
        EXPECT_TRUE(shell.DiagHas("RQLSumFile is not a RUN file.")) << shell.diag;
    }
}

TEST_F(LabResultFilesTest, SummaryWithoutUsableDateOrSectionLeavesTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"Data Info:\r\nrun\r\n", "Missing 'Date:' lablel."},
        {RQLFile("run", "", "Date: 12/17/2013 Time: 10:15:30"), "Bad year: 2013"},
        {RQLFile("run", "", "Date: 13/17/13 Time: 10:15:30"), "Bad month: 13"},
        {RQLFile("run", "", "Date: 12/32/13 Time: 10:15:30"), "Bad date: 32"},
        {RQLFile("run", "", "Date: 12/17/13 Time: 24:15:30"), "Bad hour: 24"},
        {RQLFile("run", "", "Date: 12/17/13 Time: 10:60:30"), "Bad minute: 60"},
        {RQLFile("run", "", "Date: 12/17/13 Time: 10:15:60"), "Bad second: 60"},
        {RQLFile("run", "", "Date: 12/17/13 10:15:30"), "Missing 'Time:' lablel."},
        {RQLFile("run", "", "Date: 12-17-13 Time: 10:15:30"), "Fail extracting date tokens."},
        {RQLFile("run", "", "Date: 12/17/13 Time: 10.15"), "Fail extracting time tokens."},
        {RQLFile("run", "", "Date: 99999999999999999999/17/13 Time: 10:15:30"), "Bad month: 2147483647"},
        {RQLFile("run", "", "Date: -99999999999999999999/17/13 Time: 10:15:30"), "Bad month: -2147483647"},
        {"Date: 12/17/13 Time: 10:15:30\r\nno section\r\n", "'Data Info:' section not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetRegisters({{kLabBenzenePpb, ""}});
        EXPECT_EQ(Read(kReadRQL, c.text), 0);
        ExpectUntouched();
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
}

TEST_F(LabResultFilesTest, SummaryValueLinesThatDoNotReadMarkTheRegister)
{
    struct Case {
        DWORD dwNID;
        std::string valueLine;
        double dValue;
        DWORD dwStatus;
        const char* message;
    };
    const Case cases[] = {
        {kLabBenzenePpb, "RT=\t4:05\t12.5 mg/m3", 12.5, 0, "Fail parsing unit."},
        {kLabBenzenePpb, "RT=\tx\t12.5 ppb", 12.5, 0, "Fail parsing RT value."},
        {kLabBenzenePpb, "RT=\t4:05\t12.5 ppm", 12.5, 0, "Mismatched unit."},
        {kLabBenzenePpb, "RT=\t4:05\t<0.5 ppb", -5.0, 4, "Fail parsing value."},
        {kLabBenzenePpb, "RT=\t4:05\t1e39 ppb", -5.0, 4, "Fail parsing value."},
        {kLabBenzenePpb, "RT=\t4:05\tnan ppb", -5.0, 4, "Fail parsing value."},
        {kLabBenzenePpb, "RT=\t4:05\tFit=\tgood\t1 ppb", -5.0, 4, "Fail parsing Fit value."},
        {kLabBenzenePpb, "RT=\t4:05\tFit=", -5.0, 4, "Fail extracting Fit value token."},
        {kLabBenzenePpb, "RT=\t4:05\tFit=\t0.9", -5.0, 4, "Fail extracting value token."},
        {kLabBenzenePpb, "RT=\t4:05", -5.0, 4, "Fail extracting Fit= token."},
        {kLabBenzenePpb, "RT=", -5.0, 4, "Fail extracting RT value token."},
        {kLabBenzenePpb, "RT= 4:05 12 ppb", -5.0, 4, "Fail parsing RT= token."},
        {kLabBenzenePpb, "", -5.0, 4, ""},
    };
    const CTime runTime(2013, 12, 17, 10, 15, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueLine);
        SetRegisters({{c.dwNID, "Benzene"}});
        EXPECT_EQ(Read(kReadRQL, RQLFile("run", "#1\tBenzene\r\n" + c.valueLine)), 1);
        ExpectSample(0, c.dValue, c.dwStatus, runTime);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
    // Groups 500 to 531 and 550 to 599 take any of the three units.
    SetRegisters({{kLabAnyUnitGroup, "Benzene"}});
    EXPECT_EQ(Read(kReadRQL, RQLFile("run", "#1\tBenzene\r\nRT=\t4:05\t2 ppt\r\n")), 1);
    ExpectSample(0, 2.0, 0, runTime);
    EXPECT_FALSE(shell.DiagHas("Mismatched unit.")) << shell.diag;
}

TEST_F(LabResultFilesTest, SummaryCompoundLinesThatDoNotReadArePassedOver)
{
    // A field longer than a token is cut; a line longer than the line
    // buffer comes back in pieces, so its value line is the rest of it.
    const std::string longField(1500, 'B');
    const std::string hugeField(5000, 'B');
    struct Case {
        std::string compoundLine;
        const char* message;
        double dValue;
        DWORD dwStatus;
    };
    const Case cases[] = {
        {"3\tBenzene", "Fail parsing run #.", -1.0, 1},
        {"#x\tBenzene", "Fail parsing run #.", -1.0, 1},
        {"#3", "Fail extracting compound name token.", -1.0, 1},
        {"#3\t" + longField, "No matching compound name 'BBBB", -1.0, 1},
        {"#99999999999999999999999\tBenzene\t" + longField, "Found matching compound name 'Benzene'.", 9.0, 0},
        {"#1\tBenzene\t" + hugeField, "Fail parsing RT= token.", -5.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compoundLine.substr(0, 40));
        SetRegisters({{kLabBenzenePpb, ""}});
        EXPECT_EQ(Read(kReadRQL, RQLFile("run", c.compoundLine + "\r\nRT=\t4:05\t9 ppb\r\n")), 1);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag.substr(0, 400);
        ExpectSample(0, c.dValue, c.dwStatus, CTime(2013, 12, 17, 10, 15, 30));
    }
}

// ---- Agilent CSV reports ----

TEST_F(LabResultFilesTest, HeaderInfoReportReadsNumberedSectionsInOrder)
{
    SetRegisters({{kLabBenzenePpb, ""}, {kLabOtherPpb, "Ethylbenzene"}, {kLabOtherPpb, "Toluene"},
                  {kLabOtherPpb, "Xylene"}, {kLabOtherPpb, "Quoted, name"}});
    const std::string text = "[HEADER INFO],x\r\nFile,Operator\r\nA, B ,C,6/30/11 13:15,E\r\n"
                             "[COMPOUND 1]\r\n1,x,benzene,12.5\r\n"
                             "[COMPOUND 2]\r\n2,x,Ethyl Benzene,3\r\n"
                             "[COMPOUND 3]\r\n3,x,Toluene,ND\r\n"
                             "[COMPOUND 4]\r\n4,x,\"Quoted, name\",\"8.5\"\r\n"
                             "[COMPOUND 6]\r\n6,x,Xylene,1\r\n";
    EXPECT_EQ(Read(kReadAgilent, text), 1);
    const CTime reportTime(2011, 6, 30, 13, 15, 0);
    ExpectSample(0, 12.5, 0, reportTime);
    ExpectSample(1, 3.0, 0, reportTime);
    ExpectSample(2, -5.0, 4, reportTime);
    // Section 5 is missing, so section 6 is never reached.
    ExpectSample(3, -1.0, 1, reportTime);
    ExpectSample(4, 8.5, 0, reportTime);
}

TEST_F(LabResultFilesTest, SampleReportReadsThePeakTable)
{
    SetRegisters({{kLabBenzenePpb, ""}, {kLabOtherPpb, "Toluene"}, {kLabOtherPpb, "Xylene"}});
    const std::string text = "Sample Report\r\nSample,S1\r\nAcquisition Date:,6/30/2011 13:15\r\nPeaks:\r\n"
                             "1,2.1,Benzene,a,b,c,7.5\r\n2,3.2,Toluene,a,b,c\r\n3,4.0,Unknown,a,b,c,1\r\n";
    EXPECT_EQ(Read(kReadAgilent, text), 1);
    const CTime reportTime(2011, 6, 30, 13, 15, 0);
    ExpectSample(0, 7.5, 0, reportTime);
    ExpectSample(1, -5.0, 4, reportTime);
    ExpectSample(2, -1.0, 1, reportTime);
    EXPECT_TRUE(shell.DiagHas("Fail extracting 'value' token.")) << shell.diag;
}

TEST_F(LabResultFilesTest, AgilentReportsWithoutTimeOrSectionLeaveTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Fail reading first line in file."},
        {"Report of the day\r\n", "Unrecognize first line: 'Report of the day'"},
        {"[HEADER INFO]\r\nx\r\n", "Fail reading timestamp line."},
        {"[HEADER INFO]\r\nx\r\na,b,c\r\n", "Fail extracting timestamp token"},
        {"[HEADER INFO]\r\nx\r\na,b,c,6/30/1969 13:15\r\n", "Bad year: 1969"},
        {"[HEADER INFO]\r\nx\r\na,b,c,6/30/2039 13:15\r\n", "Bad year: 2039"},
        {"[HEADER INFO]\r\nx\r\na,b,c,6/30/11\r\n", "Fail parsing timestamp token '6/30/11'."},
        {"[HEADER INFO]\r\nx\r\na,b,c,6/30/11 13:65\r\n", "Bad minute: 65"},
        {"Sample Report\r\nPeaks:\r\n", "'Acquisition Date:' not found."},
        {"Sample Report\r\nAcquisition Date:,6/30/11 13:15\r\n1,2,Benzene,4,5,6,7\r\n",
         "''Peaks: ' section was not found"},
        {"Sample Report\r\nAcquisition Date:,99999999999/30/11 13:15\r\nPeaks:\r\n", "Bad month: 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetRegisters({{kLabBenzenePpb, ""}});
        EXPECT_EQ(Read(kReadAgilent, c.text), 0);
        ExpectUntouched();
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
}

// ---- Chromeleon quantitation reports ----

std::string ChromeleonFile(const std::string& injectionName, const std::string& rows)
{
    return "Quantitation report\r\nSample\tS1\tInjection Name:\t" + injectionName +
           "\r\nOperator\tlab\r\nSample Results\r\nNo.\tRet\tType\tPeak Name\tArea\tHeight\tAmount\r\n"
           "\t\t\t\t\t\tppb\r\nheadings end\r\n" +
           rows;
}

TEST_F(LabResultFilesTest, ChromeleonReportFillsRowsUpToTheFirstEmptyLine)
{
    SetRegisters({{kLabDateTime, ""}, {kLabBenzenePpb, ""}, {kLabOtherPpb, "Toluene"}, {kLabOtherPpb, "Xylene"},
                  {kLabOtherPpb, "Ethane"}});
    const std::string rows = "1\t2.1\tBB\tBenzene\t10\t20\t12.5\r\n"
                             "2\t3.2\tBB\tToluene\t10\t20\tn.a.\r\n"
                             "3\t4.0\tBB\tXylene\t10\t20\tND\r\n"
                             "4\t4.5\tBB\tshort\r\n"
                             "\r\n"
                             "5\t5.0\tBB\tEthane\t10\t20\t9\r\n";
    EXPECT_EQ(Read(kReadChromeleon, ChromeleonFile("Raw 12/17/13 10:15 pm", rows)), 1);
    const CTime injectionTime(2013, 12, 17, 22, 15, 0);
    EXPECT_EQ(Value(0).GetStatus(), 0u);
    ExpectSample(1, 12.5, 0, injectionTime);
    ExpectSample(2, -1.0, 1, injectionTime);
    ExpectSample(3, -5.0, 4, injectionTime);
    ExpectSample(4, -1.0, 1, injectionTime);
}

TEST_F(LabResultFilesTest, ChromeleonInjectionNameGivesTheSampleTime)
{
    struct Case {
        const char* name;
        CTime time;  // 0: the reading fails
        const char* message;
    };
    const Case cases[] = {
        {"raw 121713 1015", CTime(2013, 12, 17, 10, 15, 0), ""},
        {"RAW 12/17/13 1015", CTime(2013, 12, 17, 10, 15, 0), ""},
        {"Raw 12/17/13 10:15", CTime(2013, 12, 17, 10, 15, 0), ""},
        {"raw 12/17/13 12:05 am", CTime(2013, 12, 17, 0, 5, 0), ""},
        {"raw 12/17/13 12:05 pm", CTime(2013, 12, 17, 12, 5, 0), ""},
        {"raw 12/17/13 13:05 pm", CTime(0), "Bad hour: 13"},
        {"raw 12/17/40 10:15", CTime(0), "Bad year: 2040"},
        {"raw 13/17/13 10:15", CTime(0), "Bad month: 13"},
        {"Sample raw 121713 1015", CTime(0), "Fail extracting sample collection date from 'Injection Name:' token."},
        {"raw 1217131015", CTime(2013, 12, 17, 10, 15, 0), ""},  // blanks are optional, as in scanf
        {"raw 12/17 10:15", CTime(0), "Fail extracting sample collection date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRegisters({{kLabBenzenePpb, ""}});
        const int nRead = Read(kReadChromeleon, ChromeleonFile(c.name, "1\t2\t3\tBenzene\t5\t6\t1.5\r\n"));
        if (c.time.GetTime() == 0) {
            EXPECT_EQ(nRead, 0);
            ExpectUntouched();
            EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
            EXPECT_TRUE(shell.DiagHas("Fail Parsing 'File Date' tokens.")) << shell.diag;
        } else {
            EXPECT_EQ(nRead, 1);
            ExpectSample(0, 1.5, 0, c.time);
        }
    }
}

TEST_F(LabResultFilesTest, ChromeleonReportsWithoutResultsTableLeaveTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"Sample Results\r\n", "'Injection Name:' not found."},
        // Blanks and tabs in front of a line are passed over, so empty
        // leading fields do not count.
        {"\t\tInjection Name:\traw 121713 1015\r\n", "Fail extracting 'raw mmddyy hhmm' token"},
        {"a\tb\tInjection Name:\traw 121713 1015\r\nno table\r\n", "'Sample Results' not found."},
        {"a\tb\tInjection Name:\traw 121713 1015\r\nSample Results\r\n", "Bad format in 'Sample Results' section-1"},
        {"a\tb\tInjection Name:\traw 121713 1015\r\nSample Results\r\nh1\r\nh2\r\n",
         "Bad format in 'Sample Results' section-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetRegisters({{kLabBenzenePpb, ""}});
        EXPECT_EQ(Read(kReadChromeleon, c.text), 0);
        ExpectUntouched();
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
}

// ---- all three ----

TEST_F(LabResultFilesTest, MissingAndUnopenableFilesAreToldApart)
{
    struct Case {
        LabReader reader;
        const char* missing;
        const char* unopened;
    };
    const Case cases[] = {
        {kReadRQL, "Dorevor .rql_sum file '%s' does not exist.", "Fail to open Dorevor .rql_sum file '%s'."},
        {kReadAgilent, "Agilent csv report file '%s' does not exist.", "Fail to open Agilent CSV report file '%s'."},
        {kReadChromeleon, "Chromeleon quantitation report file '%s' does not exist.",
         "Fail to open Chromeleon quantitation report file '%s'."},
    };
    const std::string missing = home.Path() + "none.txt";
    const std::string folder = home.Path() + "a-folder";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        SetRegisters({{kLabBenzenePpb, ""}});
        shell.diag.clear();
        EXPECT_EQ(c.reader(missing.c_str(), regs), 0);
        CString expected;
        expected.Format(c.missing, missing.c_str());
        EXPECT_TRUE(shell.DiagHas(expected.GetStdString())) << shell.diag;
        shell.diag.clear();
        EXPECT_EQ(c.reader(folder.c_str(), regs), 0);
        expected.Format(c.unopened, folder.c_str());
        EXPECT_TRUE(shell.DiagHas(expected.GetStdString())) << shell.diag;
        ExpectUntouched();
    }
}

TEST_F(LabResultFilesTest, CompoundNamesMatchTheirBlankDashAndUnderscoreForms)
{
    struct Case {
        const char* regName;
        const char* reportName;
        bool bMatches;
    };
    const Case cases[] = {
        {"", "BENZENE", true},  // the library's group name
        {"", " benzene ", true},
        {"Ethyl Benzene", "Ethyl_Benzene", true},
        {"Ethyl Benzene", "ETHYL-BENZENE", true},
        {"Ethyl Benzene", "ethyl benzene", true},
        {"Ethyl Benzene", "EthylBenzene", false},
        {"Ethyl_Benzene", "ethyl benzene", true},
        {"Ethyl-Benzene", "Ethyl Benzene", true},
        {"Ethyl-Benzene", "Ethyl_Benzene", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.regName) + " / " + c.reportName);
        SetRegisters({{kLabOtherPpb, "Unrelated"}, {kLabBenzenePpb, c.regName}});
        EXPECT_EQ(MatchCompoundName(regs, c.reportName), c.bMatches ? 1 : -1);
    }
    // A register without a name (not in the library either) matches no
    // empty report field.
    SetRegisters({{MakeParmNID(400, 0), ""}});
    EXPECT_EQ(MatchCompoundName(regs, ""), -1);
}

TEST(LabResultTimeCode, TimeCodeIsYearMonthDayHourDotMinute)
{
    const double dCode = MakeTimeCode();
    const CTime now = CTime::GetCurrentTime();
    const double dExpected = (now.GetYear() % 100) * 1e6 + now.GetMonth() * 1e4 + now.GetDay() * 1e2 + now.GetHour() +
                             now.GetMinute() / 100.0;
    // The minute may turn between the two readings.
    EXPECT_NEAR(dCode, dExpected, 0.011 + 1.0);
}

}  // namespace
