// Tracefinder quantitation reports read into a register table: the sample
// time written in the "raw" sample id, the compound lines after "Target
// Compounds", and reports refused before any register changes.

#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "tests/drivers/instruments/LabReaderTestSupport.h"

#include <string>

namespace {

const DWORD kTraceBenzene = MakeParmNID(2, 1);
const DWORD kTraceDateTime = 0x00010000;

std::string TraceReport(const std::string& sampleID, const std::string& compounds)
{
    return "Quantitation Report\r\nBatch,Operator,Sample ID,Method\r\n"
           "B1,lab,\"" +
           sampleID + "\",VOC\r\n\r\nTarget Compounds\r\n" + compounds;
}

// A compound line: the name first, the concentration in field 13.
std::string TraceLine(const std::string& name, const std::string& conc)
{
    return name + ",2,3,4,5,6,7,8,9,10,11,12," + conc + ",14\r\n";
}

class LabTracefinderFileTest : public LabReaderTest {
protected:
    int Read(const std::string& text)
    {
        shell.diag.clear();
        return ReadTracefinderCSVFile(Write("report.csv", text).c_str(), regs);
    }
};

TEST_F(LabTracefinderFileTest, SampleIDsInTheirFormsAreAcceptedOrRefused)
{
    struct Case {
        const char* sampleID;
        bool bRead;
        const char* message;
    };
    const Case cases[] = {
        {"raw_121713_101530", true, "Found matching compound name 'Benzene'."},
        {"raw_12172013_1015", true, ""},
        {"RAW 12-17-2013 10:15:30", true, ""},
        {"Sample raw 12/17/13 10:15 am", true, ""},
        {"RAW 12-17-13 12:05 am", true, ""},
        {"RAW 12-17-13 1:05 pm", true, ""},
        {"RAW 12-17-13 13:05 pm", false, "Bad hour: 13"},
        {"raw_121713_1415_sample", false, "Bad hour: 14"},
        {"blank_121713_101530", false, "Sample ID is not RAW."},
        {"raw_", false, "Fail to locate date in Sample ID."},
        {"raw 12 17 2040 10 15", false, "Bad year: 2040"},
        {"raw 13 17 13 10 15", false, "Bad month: 13"},
        {"raw 12 32 13 10 15", false, "Bad date: 32"},
        {"raw 12 17 13 10 60", false, "Bad minute: 60"},
        {"raw 12 17 13 10 15 60", false, "Bad second: 60"},
        {"raw 12 17 13 10", false, "Fail extracting date/time from 'Sample ID'."},
        {"raw_99999999999_101530", false, "Bad month: "},
        {"raw_121713_99999999999", false, "Bad hour: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampleID);
        SetRegisters({{kTraceBenzene, "Benzene", ""}});
        EXPECT_EQ(Read(TraceReport(c.sampleID, TraceLine("Benzene", "4.5"))), c.bRead ? 1 : 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        if (c.bRead) {
            EXPECT_DOUBLE_EQ(Value(0).GetValue(), 4.5);
        } else {
            EXPECT_TRUE(shell.DiagHas("Fail Parsing 'File Date' tokens.")) << shell.diag;
            ExpectUntouched();
        }
    }
}

TEST_F(LabTracefinderFileTest, CompoundLinesFillTheirRegistersAtTheReadingTime)
{
    SetRegisters({{kTraceDateTime, "", ""},
                  {kTraceBenzene, "Benzene", ""},
                  {kTraceBenzene, "Toluene", ""},
                  {kTraceBenzene, "Xylene", ""},
                  {kTraceBenzene, "Ethyl", ""},
                  {kTraceBenzene, "Ethyl Benzene", ""},
                  {kTraceBenzene, "Styrene", ""},
                  {kTraceBenzene, "Hexane", ""}});
    const CTime before = CTime::GetCurrentTime();
    const double dCodeBefore = MakeTimeCode();
    EXPECT_EQ(Read(TraceReport("raw_121713_101530", TraceLine("Benzene", "4.5") + TraceLine("Toluene", "N/F") +
                                                         TraceLine("Xylene", "N/A") + TraceLine("Ethyl Benzene", "2") +
                                                         TraceLine("\"Ethyl Benzene\"", "3") +
                                                         TraceLine("Styrene", "ND") + "Hexane,2,3\r\n")),
              1);
    EXPECT_GE(Value(0).GetValue(), dCodeBefore);
    EXPECT_EQ(Value(0).GetStatus(), 0u);
    ExpectStartedNow(1, 4.5, 0, before);
    // No concentration: the register stays as started.
    ExpectStartedNow(2, -1.0, 1, before);
    ExpectStartedNow(3, -1.0, 1, before);
    // An unquoted name ends at its blank; a quoted one is whole.
    ExpectStartedNow(4, 2.0, 0, before);
    ExpectStartedNow(5, 3.0, 0, before);
    ExpectStartedNow(6, -5.0, 4, before);
    ExpectStartedNow(7, -5.0, 4, before);
    EXPECT_TRUE(shell.DiagHas("Fail extracting 'Conc' token.")) << shell.diag;
}

TEST_F(LabTracefinderFileTest, ReportsWithoutSampleIDOrResultsLeaveTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"Quantitation Report\r\nTarget Compounds\r\n", "'Sample ID' not found."},
        {"Sample ID\r\n", "Fail extracting 'Sample ID'."},
        {"Sample ID\r\nB1,lab\r\n", "Fail extracting 'Sample ID'."},
        {"Sample ID\r\nB1,lab,raw_121713_101530\r\nno results\r\n", "''Target Compounds' section was not found"},
        {"", "'Sample ID' not found."},
        {std::string(100000, 'x') + "\r\n", "'Sample ID' not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        SetRegisters({{kTraceBenzene, "Benzene", ""}});
        EXPECT_EQ(Read(c.text), 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        ExpectUntouched();
    }
    shell.diag.clear();
    EXPECT_EQ(ReadTracefinderCSVFile((home.Path() + "missing.csv").c_str(), regs), 0);
    EXPECT_TRUE(shell.DiagHas("TraceFinder quantitation report csv file '")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("' does not exist.")) << shell.diag;
}

}  // namespace
