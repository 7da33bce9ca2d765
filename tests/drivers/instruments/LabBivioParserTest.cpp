// The biomonitor's XML data files read into a register table: the three
// kinds of data element, the fish banks and monitoring modes, data
// elements whose time or fish is missing, and documents that are refused
// before any register changes.

#include "drivers/instruments/lab/CBivioParser.h"
#include "drivers/instruments/lab/LabResultFiles.h"
#include "tests/drivers/instruments/LabReaderTestSupport.h"

#include <string>

namespace {

const DWORD kBivioNID = MakeParmNID(3, 0);

std::string BivioDocument(const std::string& messages)
{
    return "<?xml version=\"1.0\"?>\r\n<XML-STFF>\r\n" + messages + "</XML-STFF>\r\n";
}

std::string BivioMessage(const std::string& body)
{
    return "<Message>\r\n" + body + "</Message>\r\n";
}

std::string WaterQuality(const std::string& time, const std::string& values)
{
    return "<WaterQualityData><Time>" + time + "</Time>" + values + "</WaterQualityData>\r\n";
}

std::string Toxicity(const std::string& time, const std::string& fish, const std::string& values)
{
    return "<ToxEvalNeuralDataIndividualToxicity><Time>" + time + "</Time><FishID>" + fish + "</FishID>" + values +
           "</ToxEvalNeuralDataIndividualToxicity>\r\n";
}

std::string PreProcessor(const std::string& time, const std::string& id, const std::string& mode,
                         const std::string& values)
{
    return "<PreProcessorData><Time>" + time + "</Time><ID>" + id + "</ID><BioMonitoringMode>" + mode +
           "</BioMonitoringMode>" + values + "</PreProcessorData>\r\n";
}

class LabBivioParserTest : public LabReaderTest {
protected:
    int Parse(const std::string& text)
    {
        shell.diag.clear();
        return ParseBivioDataFile(Write("bivio.xml", text).c_str(), regs);
    }
};

TEST_F(LabBivioParserTest, MessageFillsRegistersByTheirTagsAtEachElementsTime)
{
    SetRegisters({{kBivioNID, "", "WaterQualityData/pH"},
                  {kBivioNID, "", "WaterQualityData/Temp"},
                  {kBivioNID, "", "WaterQualityData/Oxygen"},
                  {kBivioNID, "", "ToxEvalNeuralDataIndividualToxicity/Tox.Fish03"},
                  {kBivioNID, "", "ToxEvalNeuralDataIndividualToxicity/Tox.Fish04"},
                  {kBivioNID, "", "ToxEvalNeuralDataIndividualToxicity/Tox"},
                  {kBivioNID, "", "ToxEvalNeuralDataIndividualToxicity/.Fish03"},
                  {kBivioNID, "", "PreProcessorData/Activity.Fish03"}});
    const CTime before = CTime::GetCurrentTime();
    EXPECT_EQ(Parse(BivioDocument(BivioMessage(
                  WaterQuality("20131217101530", "<pH>7.25</pH><Temp>n/a</Temp>") +
                  Toxicity("20131217101531", "Fish03", "<Tox>0.5</Tox>") +
                  PreProcessor("20131217101532", "Fish03", "EXPOSURE", "<Activity>1.5</Activity>")))),
              1);
    ExpectSample(0, 7.25, 0, CTime(2013, 12, 17, 10, 15, 30));
    ExpectSample(1, -5.0, 4, CTime(2013, 12, 17, 10, 15, 30));
    ExpectStartedNow(2, -1.0, 1, before);
    ExpectSample(3, 0.5, 0, CTime(2013, 12, 17, 10, 15, 31));
    ExpectStartedNow(4, -1.0, 1, before);
    // A toxicity tag without a fish, or without an element name, never
    // takes a value.
    ExpectStartedNow(5, -1.0, 1, before);
    ExpectStartedNow(6, -1.0, 1, before);
    ExpectSample(7, 1.5, 0, CTime(2013, 12, 17, 10, 15, 32));
    EXPECT_TRUE(shell.DiagHas("Last data timestamp: " + CTime(2013, 12, 17, 10, 15, 32).Format("%x %X").GetStdString()))
        << shell.diag;
}

TEST_F(LabBivioParserTest, MonitoringModesDecideWhichBankAFirstBankTagReads)
{
    struct Case {
        const char* firstBank;
        const char* secondBank;
        double dValue;
        DWORD dwStatus;
    };
    // Fish03 of the first bank reads 1.5, Fish11 of the second 2.5.
    const Case cases[] = {
        {"EXPOSURE", "ACCLIMATION", 1.5, 0},
        {"ACCLIMATION", "EXPOSURE", 2.5, 0},
        {"acclimation", "OFFLINE", 1.5, 0},
        {"OFFLINE", "Acclimation", 2.5, 0},
        {"OFFLINE", "OFFLINE", -6.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstBank) + "/" + c.secondBank);
        SetRegisters({{kBivioNID, "", "PreProcessorData/Activity.Fish03"}, {kBivioNID, "", "WaterQualityData/pH"}});
        EXPECT_EQ(Parse(BivioDocument(BivioMessage(
                      WaterQuality("20131217101530", "<pH>7</pH>") +
                      PreProcessor("20131217101532", "Fish03", c.firstBank, "<Activity>1.5</Activity>") +
                      PreProcessor("20131217101533", "Fish11", c.secondBank, "<Activity>2.5</Activity>")))),
                  1);
        EXPECT_DOUBLE_EQ(Value(0).GetValue(), c.dValue) << shell.diag;
        EXPECT_EQ(Value(0).GetStatus(), c.dwStatus);
        // Water quality is read whatever the mode.
        ExpectSample(1, 7.0, 0, CTime(2013, 12, 17, 10, 15, 30));
    }
}

TEST_F(LabBivioParserTest, PreProcessorElementWithoutModeOrIDTurnsTheMessagesModeOff)
{
    SetRegisters({{kBivioNID, "", "PreProcessorData/Activity.Fish03"}});
    const std::string noMode = "<PreProcessorData><Time>20131217101532</Time><ID>Fish03</ID>"
                               "<Activity>1.5</Activity></PreProcessorData>\r\n";
    EXPECT_EQ(Parse(BivioDocument(BivioMessage(noMode))), 1);
    ExpectSample(0, -6.0, 4, CTime(2013, 12, 17, 10, 15, 32));
    EXPECT_TRUE(shell.DiagHas("Invalid 'BioMonitoringMode' value in 'PreprocessorData' tag")) << shell.diag;
}

TEST_F(LabBivioParserTest, LaterMessageOverwritesAnEarlierOne)
{
    SetRegisters({{kBivioNID, "", "WaterQualityData/pH"}});
    EXPECT_EQ(Parse(BivioDocument(BivioMessage(WaterQuality("20131217101530", "<pH>7.1</pH>")) +
                                  BivioMessage(WaterQuality("20131217104530", "<pH>7.4</pH>")))),
              1);
    ExpectSample(0, 7.4, 0, CTime(2013, 12, 17, 10, 45, 30));
}

TEST_F(LabBivioParserTest, DataElementWithBadTimeOrFishChangesNoRegister)
{
    struct Case {
        std::string element;
        const char* message;
    };
    const Case cases[] = {
        {"<WaterQualityData><pH>7</pH></WaterQualityData>", "Can't find 'WaterQualityData/Time' tag"},
        {"<WaterQualityData><Time/><pH>7</pH></WaterQualityData>",
         "Invalid 'Time' value in 'WaterQualityData' tag"},
        {WaterQuality("2013-12-17", "<pH>7</pH>"), "Fail parsing 'WaterQualityData/Time' tag"},
        {WaterQuality("20131317101530", "<pH>7</pH>"), "Fail parsing 'WaterQualityData/Time' tag"},
        {WaterQuality("20401217101530", "<pH>7</pH>"), "Fail parsing 'WaterQualityData/Time' tag"},
        {WaterQuality("2013121710", "<pH>7</pH>"), "Fail parsing 'WaterQualityData/Time' tag"},
        {"<ToxEvalNeuralDataIndividualToxicity><Time>20131217101531</Time><pH>7</pH>"
         "</ToxEvalNeuralDataIndividualToxicity>",
         "Can't find 'ToxEvalNeuralDataIndividualToxicity/FishID' tag"},
        {Toxicity("20131217101531", "", "<pH>7</pH>"),
         "Invalid 'FishID' value in 'ToxEvalNeuralDataIndividualToxicity' tag"},
        {Toxicity("x", "Fish03", "<pH>7</pH>"), "Fail parsing 'ToxEvalNeuralDataIndividualToxicity/Time' tag"},
        {PreProcessor("", "Fish03", "EXPOSURE", "<pH>7</pH>"), "Invalid 'Time' value in 'PreprocessorData' tag"},
        {PreProcessor("20131217101532", "", "EXPOSURE", "<pH>7</pH>"), "Invalid 'ID' value in 'PreprocessorData' tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        SetRegisters({{kBivioNID, "", "WaterQualityData/pH"},
                      {kBivioNID, "", "ToxEvalNeuralDataIndividualToxicity/pH.Fish03"},
                      {kBivioNID, "", "PreProcessorData/pH.Fish03"},
                      {kBivioNID, "", "WaterQualityData/Temp"}});
        const CTime before = CTime::GetCurrentTime();
        // A good element beside the bad one is still read.
        EXPECT_EQ(Parse(BivioDocument(BivioMessage(c.element + WaterQuality("20131217101530", "<Temp>12</Temp>")))), 1);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        for (int i = 0; i < 3; ++i)
            ExpectStartedNow(i, -1.0, 1, before);
        ExpectSample(3, 12.0, 0, CTime(2013, 12, 17, 10, 15, 30));
    }
}

TEST_F(LabBivioParserTest, RefusedDocumentsLeaveTheRegisters)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string good = BivioDocument(BivioMessage(WaterQuality("20131217101530", "<pH>7</pH>")));
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "Parse error at line '"},
        {"<XML-STFF>\r\n<Message>\r\n<pH>7</Message>\r\n</XML-STFF>\r\n", "Parse error at line '3' column '"},
        {"<Other><Message/></Other>", "Faily parsing Bivio XML data file '"},
        {"", "Parse error at line '1' column '1'."},
        {std::string(100000, '<'), "Parse error at line '1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        SetRegisters({{kBivioNID, "", "WaterQualityData/pH"}});
        EXPECT_EQ(Parse(c.text), 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Faily parsing Bivio XML data file '")) << shell.diag;
        ExpectUntouched();
    }

    regs.DeleteAll();
    EXPECT_EQ(Parse(good), 0);
    EXPECT_TRUE(shell.DiagHas("Empty modbus register array")) << shell.diag;

    SetRegisters({{kBivioNID, "", "WaterQualityData/pH"}});
    shell.diag.clear();
    EXPECT_EQ(ParseBivioDataFile((home.Path() + "missing.xml").c_str(), regs), 0);
    ExpectUntouched();
}

TEST_F(LabBivioParserTest, SecondBankNamesOfTheFirstBanksFish)
{
    struct Case {
        const char* tagFish;
        const char* id;
    };
    // The last two characters give the number; "h3" is none, so 0.
    const Case cases[] = {{"Fish01", "Fish09"}, {"Fish08", "Fish16"}, {"Fish3", "Fish8"}, {"Fishx", "Fish8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagFish);
        SetRegisters({{kBivioNID, "", (std::string("PreProcessorData/Activity.") + c.tagFish).c_str()}});
        EXPECT_EQ(Parse(BivioDocument(BivioMessage(
                      PreProcessor("20131217101532", "Fish10", "EXPOSURE", "<Activity>9</Activity>") +
                      PreProcessor("20131217101533", c.id, "ACCLIMATION", "<Activity>2.5</Activity>")))),
                  1);
        ExpectSample(0, 2.5, 0, CTime(2013, 12, 17, 10, 15, 33));
    }
}

}  // namespace
