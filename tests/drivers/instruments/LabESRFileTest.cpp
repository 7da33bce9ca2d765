// ESR exports read into a register table: the sample time from the first
// two lines, cells found by element row and column heading, cells that are
// not numbers, and files refused before any register changes.

#include "drivers/instruments/lab/CESRFile.h"
#include "drivers/instruments/lab/LabResultFiles.h"
#include "tests/drivers/instruments/LabReaderTestSupport.h"

#include <string>

namespace {

const DWORD kESRNID = MakeParmNID(2, 1);

std::string ESRFile(const std::string& timeLine, const std::string& table)
{
    return "Sample\tDate\tTime\r\n" + timeLine + "\r\nElement\tConc\tUnit\tRSD\r\n" + table;
}

const std::string kESRTable = "Pbx 217\t9.5\tppb\t1.0\r\n"
                              "Pb\t0.125\tppb\t2.5\r\n"
                              "Cd\t<0.01\tppb\tN/A\r\n"
                              "Zn\t\tppb\r\n";

class LabESRFileTest : public LabReaderTest {
protected:
    int Parse(const std::string& text)
    {
        shell.diag.clear();
        m_path = Write("sample.ESD", text);
        return ParseESRFile(m_path.c_str(), regs);
    }
    std::string m_path;
};

TEST_F(LabESRFileTest, SampleTimeReadsOnTheTwelveHourClock)
{
    struct Case {
        std::string headings;
        std::string values;
        CTime time;
    };
    const Case cases[] = {
        {"Sample\tDate\tTime", "S1\t6/30/2011\t1:15:00 PM", CTime(2011, 6, 30, 13, 15, 0)},
        {"Sample\tDate\tTime", "S1\t6/30/2011\t12:05:00 PM", CTime(2011, 6, 30, 12, 5, 0)},
        {"Sample\tDate\tTime", "S1\t6/30/2011\t12:05:00 am", CTime(2011, 6, 30, 0, 5, 0)},
        // The letters of "Date" and "Time" may lie apart within a heading,
        // and the time may come first.
        {"Acq. Time\tRun\tData File Date", "10:01:02 AM\tR2\t1/2/2012", CTime(2012, 1, 2, 10, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        SetRegisters({{kESRNID, "", "Pb/Conc"}});
        EXPECT_EQ(Parse(c.headings + "\r\n" + c.values + "\r\nElement\tConc\r\nPb\t2\r\n"), 1);
        ExpectSample(0, 2.0, 0, c.time);
    }
}

TEST_F(LabESRFileTest, CellsAreFoundByWholeElementFieldAndHeading)
{
    SetRegisters({{kESRNID, "", "Pb/Conc"},
                  {kESRNID, "", "Pb/RSD"},
                  {kESRNID, "", "Conc"},
                  {kESRNID, "", "Cd/Conc"},
                  {kESRNID, "", "Cd/RSD"},
                  {kESRNID, "", "Pb/Mass"},
                  {kESRNID, "", "Hg/Conc"},
                  {kESRNID, "", "Zn/Conc"},
                  {kESRNID, "", "Zn/RSD"},
                  {kESRNID, "", "Pb/conc"},
                  {kESRNID, "", "P"}});
    const CTime before = CTime::GetCurrentTime();
    EXPECT_EQ(Parse(ESRFile("S1\t6/30/2011\t1:15:00 PM", kESRTable)), 1);
    const CTime sampleTime(2011, 6, 30, 13, 15, 0);
    // "Pb" is a whole cell of its own row only, not the start of "Pbx".
    ExpectSample(0, 0.125, 0, sampleTime);
    ExpectSample(1, 2.5, 0, sampleTime);
    // Without an element the first row is taken.
    ExpectSample(2, 9.5, 0, sampleTime);
    // A cell that is not wholly a number is an error, not a good 0.
    ExpectSample(3, -5.0, 4, sampleTime);
    ExpectSample(4, -5.0, 4, sampleTime);
    // A heading, row or cell that is not there: no value.
    ExpectSample(5, -1.0, 1, sampleTime);
    ExpectSample(6, -1.0, 1, sampleTime);
    ExpectSample(7, -5.0, 4, sampleTime);
    ExpectSample(8, -1.0, 1, sampleTime);
    ExpectSample(9, -1.0, 1, sampleTime);
    ExpectStartedNow(10, -1.0, 1, before);
    EXPECT_TRUE(shell.DiagHas("Problem in file '" + m_path + "' finding element 'Hg' \n")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Last data timestamp: ")) << shell.diag;
}

TEST_F(LabESRFileTest, ValueInTheLastColumnAndOverLongLinesRead)
{
    SetRegisters({{kESRNID, "", "Pb/RSD"}, {kESRNID, "", "Cu/Conc"}});
    const std::string longName(5000, 'x');
    EXPECT_EQ(Parse(ESRFile("S1\t6/30/2011\t1:15:00 PM",
                            "Pb\t0.1\tppb\t2.5\n" + longName + "\t1\tppb\t" + std::string(3000, '9') + "\r\nCu\t7\r\n")),
              1);
    ExpectSample(0, 2.5, 0, CTime(2011, 6, 30, 13, 15, 0));
    ExpectSample(1, 7.0, 0, CTime(2011, 6, 30, 13, 15, 0));
}

TEST_F(LabESRFileTest, RefusedFilesLeaveTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Error reading time information in ESR inputfile '"},
        {"Sample\tDate\tTime\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t6/30/2011\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t6-30-2011\t1:15:00 PM\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t6/30/2011\t1:15:00\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\n\t6/30/2011\t1:15:00 PM\r\nElement\tConc\r\n", "Error reading misc. data from file '"},
        {"Sample\tDay\tTime\r\nS1\t6/30/2011\t1:15:00 PM\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t6/30/2040\t1:15:00 PM\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t13/30/2011\t1:15:00 PM\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t6/30/2011\t99:15:00 PM\r\nElement\tConc\r\n", "Error reading sample time from file '"},
        {"Sample\tDate\tTime\r\nS1\t6/30/2011\t1:15:00 PM\r\n", "Error reading header information in ESR inputfile '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetRegisters({{kESRNID, "", "Pb/Conc"}});
        EXPECT_EQ(Parse(c.text), 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Fail parsing ESR data file '" + m_path + "'.")) << shell.diag;
        ExpectUntouched();
    }
    shell.diag.clear();
    EXPECT_EQ(ParseESRFile((home.Path() + "missing.ESD").c_str(), regs), 0);
    EXPECT_TRUE(shell.DiagHas("Unable to open ESR input file '")) << shell.diag;
    ExpectUntouched();

    regs.DeleteAll();
    EXPECT_EQ(Parse(ESRFile("S1\t6/30/2011\t1:15:00 PM", kESRTable)), 0);
    EXPECT_TRUE(shell.DiagHas("Empty modbus register array")) << shell.diag;
}

}  // namespace
