// QuantitationReport XML files read into a register table: the report's
// file date on the 12-hour clock, components found by their exact name,
// values that are not numbers, and reports refused before any register
// changes.

#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/QRParser.h"
#include "tests/drivers/instruments/LabReaderTestSupport.h"

#include <sys/stat.h>
#include <utime.h>

#include <string>

namespace {

const DWORD kQRNID = MakeParmNID(2, 1);

std::string QRBlock(const std::string& component, const std::string& values)
{
    return "  <QRData><Component>" + component + "</Component>" + values + "</QRData>\r\n";
}

std::string QRReport(const std::string& fileDate, const std::string& blocks)
{
    return "<?xml version=\"1.0\"?>\r\n<QuantitationReport>\r\n  <FileList><FileDate>" + fileDate +
           "</FileDate></FileList>\r\n" + blocks + "</QuantitationReport>\r\n";
}

class LabQRParserTest : public LabReaderTest {
protected:
    int Parse(const std::string& text)
    {
        shell.diag.clear();
        m_path = Write("report.xml", text);
        return ParseQRFile(m_path.c_str(), regs);
    }
    std::string m_path;
};

TEST_F(LabQRParserTest, FileDateReadsOnTheTwelveHourClock)
{
    struct Case {
        const char* fileDate;
        CTime time;
    };
    const Case cases[] = {
        {"5/22/2008 9:22:39 AM", CTime(2008, 5, 22, 9, 22, 39)},
        {"5/22/2008 1:05:00 PM", CTime(2008, 5, 22, 13, 5, 0)},
        {"5/22/2008 12:30:00 PM", CTime(2008, 5, 22, 12, 30, 0)},
        {"5/22/2008 12:30:00 AM", CTime(2008, 5, 22, 0, 30, 0)},
        {"5/22/2008 12:30:00 pm", CTime(2008, 5, 22, 0, 30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileDate);
        SetRegisters({{kQRNID, "", "Benzene/Amount"}});
        EXPECT_EQ(Parse(QRReport(c.fileDate, QRBlock("Benzene", "<Amount>4.5</Amount>"))), 1);
        ExpectSample(0, 4.5, 0, c.time);
    }
}

TEST_F(LabQRParserTest, UnreadableFileDateGivesTheFilesWriteTime)
{
    const CTime written(2011, 3, 4, 5, 6, 7);
    for (const char* fileDate : {"5/22/2008 13:05", "5/22/2040 1:05:00 PM", "13/22/2008 1:05:00 PM", ""}) {
        SCOPED_TRACE(fileDate);
        SetRegisters({{kQRNID, "", "Benzene/Amount"}});
        const std::string path = Write("report.xml", QRReport(fileDate, QRBlock("Benzene", "<Amount>4.5</Amount>")));
        utimbuf times{written.GetTime(), written.GetTime()};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
        EXPECT_EQ(ParseQRFile(path.c_str(), regs), 1);
        ExpectSample(0, 4.5, 0, written);
    }
    SetRegisters({{kQRNID, "", "Benzene/Amount"}});
    EXPECT_EQ(Parse("<QuantitationReport>" + QRBlock("Benzene", "<Amount>4.5</Amount>") + "</QuantitationReport>"),
              1);
    EXPECT_TRUE(shell.DiagHas("Can't find 'QuantitationReport/FileList' tag")) << shell.diag;
}

TEST_F(LabQRParserTest, RegistersTakeTheirComponentsValueOrAMarkerAtTheFileDate)
{
    SetRegisters({{kQRNID, "", "Benzene/Amount"},
                  {kQRNID, "", "Benzene/Area"},
                  {kQRNID, "", "Toluene/Amount"},
                  {kQRNID, "", "Xylene/Amount"},
                  {kQRNID, "", "Amount"},
                  {kQRNID, "", "/Amount"},
                  {kQRNID, "", "Ethylbenzene/Amount"},
                  {kQRNID, "", "Ethylbenzene/Empty"},
                  {kQRNID, "", "A"}});
    const CTime before = CTime::GetCurrentTime();
    EXPECT_EQ(Parse(QRReport("5/22/2008 9:22:39 AM",
                             QRBlock("Benzene", "<Amount>1.25</Amount><Area>ND</Area>") +
                                 QRBlock("benzene", "<Amount>9</Amount>") + QRBlock("Toluene", "<Amount> 3 </Amount>") +
                                 QRBlock("", "<Amount>8</Amount>") + "  <QRData><Amount>7</Amount></QRData>\r\n" +
                                 QRBlock("Ethylbenzene", "<Empty/>"))),
              1);
    const CTime fileDate(2008, 5, 22, 9, 22, 39);
    ExpectSample(0, 1.25, 0, fileDate);
    ExpectSample(1, -5.0, 4, fileDate);
    ExpectSample(2, 3.0, 0, fileDate);
    // Component names compare with case: no "Xylene" block.
    ExpectSample(3, -1.0, 1, fileDate);
    // No '/': a component with an empty name, which no block has (an
    // empty Component element holds no text).
    ExpectSample(4, -1.0, 1, fileDate);
    ExpectSample(5, -1.0, 1, fileDate);
    ExpectSample(6, -1.0, 1, fileDate);
    ExpectSample(7, -1.0, 1, fileDate);
    // A one-character tag keeps the start values.
    ExpectStartedNow(8, -1.0, 1, before);
}

TEST_F(LabQRParserTest, RefusedReportsLeaveTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string good = QRReport("5/22/2008 9:22:39 AM", QRBlock("Benzene", "<Amount>1</Amount>"));
    const Case cases[] = {
        {good.substr(0, good.size() - 30), "Parse error at line '"},
        {"<Report><QRData/></Report>", "Fail parsing QR XML data file '"},
        {"not xml at all", "Parse error at line '1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetRegisters({{kQRNID, "", "Benzene/Amount"}});
        EXPECT_EQ(Parse(c.text), 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Fail parsing QR XML data file '" + m_path + "'.")) << shell.diag;
        ExpectUntouched();
    }
    regs.DeleteAll();
    EXPECT_EQ(Parse(good), 0);
    EXPECT_TRUE(shell.DiagHas("Empty modbus register array")) << shell.diag;
}

}  // namespace
