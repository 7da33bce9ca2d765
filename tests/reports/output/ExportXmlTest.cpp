// The NDBC/GLOS and CAP XML outputs: automatic tags, files read back by
// xmllint and pugixml, escaping of user texts, refused tag names, one root
// per file and one file per alert, and the last-exported timestamp.
#include "reports/output/CapXmlWriter.h"
#include "reports/output/NdbcXmlWriter.h"

#include "ExportTestSupport.h"
#include "platform/afx/AtomicReplace.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {

using namespace exporttest;

constexpr DWORD NidOf(DWORD parm, DWORD unit = 0) { return (parm << 16) | unit; }

std::vector<std::string> TagsFor(const std::vector<DWORD>& nids)
{
    CReportExportTable table;
    for (DWORD nid : nids)
        table.items.push_back(ExportItem("x", nid, 1, {}));
    std::vector<std::string> tags;
    for (const CString& tag : MakeNdbcTags(table))
        tags.push_back(tag.GetString());
    return tags;
}

TEST(NdbcTagsTest, ParameterKindsGiveTheirTagsAndCountersInItemOrder)
{
    const struct {
        const char* what;
        std::vector<DWORD> nids;
        std::vector<std::string> tags;
    } cases[] = {
        {"two water temperatures", {NidOf(0x03), NidOf(0x97)}, {"wtmp1", "wtmp2"}},
        {"first oxygen group", {NidOf(0x09), NidOf(0x422), NidOf(0xB7)}, {"zox3", "zox10", "zox10"}},
        {"second oxygen group", {NidOf(0x0A), NidOf(0x429)}, {"zox4", "zox9"}},
        {"counters apart per tag", {NidOf(0x30), NidOf(0x2F), NidOf(0x34), NidOf(0xC1)},
         {"wdir1", "wspd1", "wdir2", "wspd2"}},
        {"pressure needs its unit", {NidOf(0x29, 1), NidOf(0x29, 0)}, {"baro1", ""}},
        {"tags without numbers", {NidOf(0x2B7), NidOf(0x2ED), NidOf(0x2EC)}, {"wvhgt", "dompd", "wvhgt"}},
        {"three-digit counters", {NidOf(0x261), NidOf(0x51), NidOf(0x190), NidOf(0x08)},
         {"uv001", "vv001", "uv002", "sp001"}},
        {"temperature probes", {NidOf(0xC8), NidOf(0x12B), NidOf(0x12C), NidOf(0xC7)}, {"tp001", "tp100", "", ""}},
        {"unknown kind", {NidOf(0x7777)}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TagsFor(c.nids), c.tags);
    }
    EXPECT_EQ(GetCanonicalNid(NidOf(0x9A)), NidOf(0x03));
    EXPECT_EQ(GetCanonicalNid(NidOf(0x440, 1)), NidOf(0x29, 1));
    EXPECT_EQ(GetCanonicalNid(NidOf(0x440, 0)), NidOf(0x440, 0));
}

class NdbcXmlTest : public ExportTest {
protected:
    // Two water temperatures and a probe, three rows an hour apart.
    CReportExportTable ThreeRows()
    {
        CReportExportTable table;
        table.strStationId = "45005";
        std::vector<CTimeStampData> a, b, c;
        for (int row = 0; row < 3; ++row) {
            const LONG t = kNoon2010 + row * 3600;
            a.push_back(ExportSample(t, 4.25 + row));
            b.push_back(ExportSample(t, 5.5 + row));
            c.push_back(ExportSample(t, 6.0 + row));
        }
        table.items = {ExportItem("T1", NidOf(0x03), 2, a), ExportItem("T2", NidOf(0x97), 1, b), ExportItem("P1", NidOf(0xC8), 0, c)};
        return table;
    }

    pugi::xml_document Load(const std::string& path)
    {
        std::string errors;
        EXPECT_TRUE(XmlWellFormed(path, &errors)) << errors << ReadExportFile(path);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(path.c_str()));
        return doc;
    }
};

TEST_F(NdbcXmlTest, SeveralRowsMakeOneDocumentInBothFormats)
{
    for (int format : {kOutputFormatNdbcXml, kOutputFormatGlosXml}) {
        SCOPED_TRACE(format);
        CReportExportTable table = ThreeRows();
        const std::string path = home / ("rows" + std::to_string(format) + ".xml");
        ASSERT_EQ(WriteNdbcXml(path.c_str(), format, table, options, FALSE), 1);
        EXPECT_NE(ReadExportFile(path).find("encoding=\"ISO-8859-1\""), std::string::npos);
        const pugi::xml_document doc = Load(path);
        const pugi::xml_node root = doc.document_element();
        EXPECT_STREQ(root.name(), "messages");
        int count = 0;
        for (pugi::xml_node message : root.children("message")) {
            EXPECT_STREQ(message.child_value("station"), "45005");
            ++count;
        }
        EXPECT_EQ(count, 3);
        const pugi::xml_node first = root.child("message");
        EXPECT_STREQ(first.child_value("date"), "01/01/2010 12:00:00");
        const pugi::xml_node met = first.child("met");
        EXPECT_STREQ(met.child_value("wtmp1"), "4.25");
        EXPECT_STREQ(met.child_value("wtmp2"), "5.5");
        EXPECT_STREQ(met.child_value("tp001"), "6");
        // The probe's value is written again as wtmp1.
        std::vector<std::string> wtmp1;
        for (pugi::xml_node node : met.children("wtmp1"))
            wtmp1.push_back(node.child_value());
        EXPECT_EQ(wtmp1, (std::vector<std::string>{"4.25", "6"}));
        EXPECT_EQ(table.lastDataTime, kNoon2010 + 2 * 3600);
    }
}

TEST_F(NdbcXmlTest, OneRowHasTheMessageAsItsRoot)
{
    CReportExportTable table = ThreeRows();
    table.nFirstRow = 2;
    const std::string path = home / "one.xml";
    ASSERT_EQ(WriteNdbcXml(path.c_str(), kOutputFormatGlosXml, table, options, FALSE), 1);
    EXPECT_STREQ(Load(path).document_element().name(), "message");
}

TEST_F(NdbcXmlTest, UserTextsAreEscapedAndBadTagNamesLeftOutAndLogged)
{
    CReportExportTable table = ThreeRows();
    table.nFirstRow = 2;
    table.strStationId = "A&B <1>";
    table.globalTagNames = {"owner", "bad<tag", "1st", "ns:tag"};
    table.globalTagValues = {"Lake \"North\" & <South>", "x", "y", "z"};
    table.items[0].strNdbcTag = "wt<mp";
    table.items[1].strNdbcDepthTag = "depth";
    table.items[1].strNdbcDepthValue = "1<2";
    const std::string path = home / "escape.xml";
    ASSERT_EQ(WriteNdbcXml(path.c_str(), kOutputFormatNdbcXml, table, options, FALSE), 1);
    const pugi::xml_document doc = Load(path);
    const pugi::xml_node message = doc.child("message");
    EXPECT_STREQ(message.child_value("station"), "A&B <1>");
    const pugi::xml_node met = message.child("met");
    EXPECT_STREQ(met.child_value("owner"), "Lake \"North\" & <South>");
    EXPECT_STREQ(met.child_value("depth"), "1<2");
    std::set<std::string> names;
    for (pugi::xml_node node : met.children())
        names.insert(node.name());
    // The refused tag still counts for the automatic ones: "wtmp2" follows.
    EXPECT_EQ(names, (std::set<std::string>{"owner", "depth", "wtmp2", "tp001", "wtmp1"}));
    for (const char* refused : {"'bad<tag'", "'1st'", "'ns:tag'", "'wt<mp'"})
        EXPECT_TRUE(shell.DiagHas(refused)) << refused << "\n" << shell.diag;
    EXPECT_TRUE(shell.boxes.empty());
}

// User texts with what XML 1.0 cannot hold: each such character is written
// as U+FFFD (and so as "?" in the ISO-8859-1 file), the files pass xmllint
// and the changed text is logged; a clean text is written as it stands.
struct XmlUnsafeTextCase {
    const char* what;
    std::string text;
    std::string safe;  // UTF-8
};

std::vector<XmlUnsafeTextCase> XmlUnsafeTexts()
{
    const std::string fffd = "\xEF\xBF\xBD";
    return {
        {"clean", "Lake \xC2\xB5S & <North>", "Lake \xC2\xB5S & <North>"},
        {"control characters", "a\x01" "b\x1B[0m\x7F\tc", "a" + fffd + "b" + fffd + "[0m\x7F\tc"},
        {"code page 1252", "Caf\xE9 \x96 x", "Caf" + fffd + " " + fffd + " x"},
        {"lone surrogates", "x\xED\xA0\xBDy\xED\xB8\x80", "x" + fffd + fffd + fffd + "y" + fffd + fffd + fffd},
        {"cut sequence at the end", "end\xF0\x9F\x8C", "end" + fffd + fffd + fffd},
        {"not characters", "\xEF\xBF\xBE\xEF\xBF\xBF", fffd + fffd},
    };
}

std::string LatinForm(std::string text)
{
    for (std::size_t at; (at = text.find("\xEF\xBF\xBD")) != std::string::npos;)
        text.replace(at, 3, "?");
    return text;
}

TEST_F(NdbcXmlTest, TextsXmlCannotHoldAreReplacedAndLogged)
{
    for (const XmlUnsafeTextCase& c : XmlUnsafeTexts()) {
        SCOPED_TRACE(c.what);
        shell.diag.clear();
        CReportExportTable table = ThreeRows();
        table.nFirstRow = 2;
        table.strStationId = c.text.c_str();
        table.globalTagNames = {"owner"};
        table.globalTagValues = {c.text.c_str()};
        const std::string path = home / "unsafe.xml";
        ASSERT_EQ(WriteNdbcXml(path.c_str(), kOutputFormatNdbcXml, table, options, FALSE), 1);
        const pugi::xml_document doc = Load(path);
        EXPECT_EQ(std::string(doc.child("message").child_value("station")), LatinForm(c.safe));
        EXPECT_EQ(std::string(doc.child("message").child("met").child_value("owner")), LatinForm(c.safe));
        const bool changed = c.text != c.safe;
        EXPECT_EQ(shell.DiagHas("XML output: the text '"), changed) << shell.diag;
        EXPECT_TRUE(shell.boxes.empty());
    }
}

TEST_F(NdbcXmlTest, FlaggedValuesAndEarlyTimes)
{
    // A flagged first item cannot give the row its date (the next item
    // does), and nothing is written before the date.
    const struct {
        const char* what;
        BOOL includeFlagged = FALSE;
        DWORD status = 0;
        LONG time = kNoon2010;
        const char* first = nullptr;  // nullptr: no element
        const char* later = nullptr;
        const char* date = nullptr;
    } cases[] = {
        {"good", FALSE, 0, kNoon2010, "4.2", "4.2", "01/01/2010 12:00:00"},
        {"flagged, left out", FALSE, CTimeStampData::kNoData, kNoon2010, nullptr, nullptr, "01/01/2010 13:00:00"},
        {"flagged, written", TRUE, CTimeStampData::kNoData, kNoon2010, nullptr, "-Invalid-", "01/01/2010 13:00:00"},
        {"first flag in order", TRUE, CTimeStampData::kBad | CTimeStampData::kNoComm, kNoon2010, "-Bad-", "-Bad-",
         "01/01/2010 12:00:00"},
        {"other flags keep the date", FALSE, CTimeStampData::kSuspect, kNoon2010, nullptr, nullptr,
         "01/01/2010 12:00:00"},
        {"early time is invalid", TRUE, 0, 1000, nullptr, "-Invalid-", "01/01/2010 13:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CReportExportTable table;
        table.items = {ExportItem("T", NidOf(0x03), 1, {ExportSample(c.time, 4.2, c.status)}),
                       ExportItem("A", NidOf(0x26), 1, {ExportSample(kNoon2010 + 3600, 1.0)}),
                       ExportItem("T2", NidOf(0x97), 1, {ExportSample(c.time, 4.2, c.status)})};
        options.bIncludeFlaggedValueTag = c.includeFlagged;
        const std::string path = home / "flags.xml";
        ASSERT_EQ(WriteNdbcXml(path.c_str(), kOutputFormatNdbcXml, table, options, FALSE), 1);
        const pugi::xml_document doc = Load(path);
        const pugi::xml_node message = doc.child("message");
        EXPECT_STREQ(message.child_value("date"), c.date);
        const pugi::xml_node met = message.child("met");
        const std::pair<const char*, const char*> expected[] = {{"wtmp1", c.first}, {"wtmp2", c.later}};
        for (const auto& [tag, text] : expected) {
            if (text == nullptr) {
                EXPECT_FALSE(met.child(tag)) << tag;
            } else {
                EXPECT_STREQ(met.child_value(tag), text) << tag;
            }
        }
        EXPECT_STREQ(met.child_value("atmp1"), "1.0");
    }
}

TEST_F(NdbcXmlTest, ContinuingLeavesOutRowsAlreadyExported)
{
    CReportExportTable table = ThreeRows();
    table.bContinueFromLast = TRUE;
    table.lastDataTime = kNoon2010 + 3600;
    const std::string path = home / "cont.xml";
    ASSERT_EQ(WriteNdbcXml(path.c_str(), kOutputFormatNdbcXml, table, options, FALSE), 1);
    const pugi::xml_document doc = Load(path);
    std::vector<std::string> dates;
    int messages = 0;
    for (pugi::xml_node message : doc.document_element().children("message")) {
        ++messages;
        if (message.child("date"))
            dates.push_back(message.child_value("date"));
    }
    // Every row keeps its message; only the newest has data.
    EXPECT_EQ(messages, 3);
    EXPECT_EQ(dates, (std::vector<std::string>{"01/01/2010 14:00:00"}));
    EXPECT_EQ(table.lastDataTime, kNoon2010 + 2 * 3600);
}

TEST_F(NdbcXmlTest, AFileThatCannotBeMadeIsSaidAndKeepsTheTimestamp)
{
    for (BOOL interactive : {TRUE, FALSE}) {
        SCOPED_TRACE(interactive);
        shell.boxes.clear();
        shell.diag.clear();
        CReportExportTable table = ThreeRows();
        table.lastDataTime = 77;
        const std::string path = home / "missing/folder/x.xml";
        EXPECT_EQ(WriteNdbcXml(path.c_str(), kOutputFormatNdbcXml, table, options, interactive), 0);
        const std::string text = "Unable to create file '" + path + "'.";
        EXPECT_EQ(shell.Showed(text), interactive == TRUE);
        EXPECT_EQ(shell.DiagHas(text), interactive == FALSE);
        EXPECT_EQ(table.lastDataTime, 77);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

class CapXmlTest : public NdbcXmlTest {};

TEST_F(CapXmlTest, EveryRowIsAnAlertFileOfItsOwn)
{
    CReportExportTable table = ThreeRows();
    table.strCapSender = "Lake <Ops> & Co";
    table.strProjectUuid = "PRJ";
    table.dCapLatitude = 42.5;
    table.dCapLongitude = -81.25;
    table.items[0].strCapSensorName = "Water temp";
    table.items[0].strCapSensorUnit = "C";
    table.items[0].wDeviceId = 0x12;
    table.items[1].strLongName = "Temp 2";
    table.items[1].strLongUnit = "F";
    table.items[1].strCapLevel = "Red";
    table.items[0].strDeviceName = "Buoy";
    table.items[0].strSensorNodeName = "Sonde";
    table.items[2].samples[1].SetStatus(CTimeStampData::kSuspect);
    std::vector<CString> files;
    const std::string path = home / "cap.xml";
    ASSERT_EQ(WriteCapXml(path.c_str(), table, options, FALSE, files), 1);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(std::string(files[0].GetString()), path);
    EXPECT_EQ(std::string(files[1].GetString()), home / "cap_2.xml");
    EXPECT_EQ(std::string(files[2].GetString()), home / "cap_3.xml");
    std::set<std::string> identifiers;
    for (size_t row = 0; row < files.size(); ++row) {
        SCOPED_TRACE(row);
        const pugi::xml_document doc = Load(files[row].GetString());
        const pugi::xml_node alert = doc.document_element();
        EXPECT_STREQ(alert.name(), "alert");
        EXPECT_STREQ(alert.attribute("xmlns").value(), kCapNamespace);
        EXPECT_STREQ(alert.attribute("xmlns:xsi").value(), "http://www.w3.org/2001/XMLSchema-instance");
        EXPECT_STREQ(alert.child_value("sender"), "Lake <Ops> & Co");
        EXPECT_STREQ(alert.child_value("source"), "Buoy,Sonde,0,");
        const std::string identifier = alert.child_value("identifier");
        EXPECT_TRUE(std::regex_match(identifier, std::regex("PRJ_0x0012_0x[0-9a-f]{16}_" + std::to_string(row))))
            << identifier;
        identifiers.insert(identifier);
        const std::string hour = std::to_string(12 + row);
        EXPECT_EQ(std::string(alert.child_value("sent")), "2010-01-01T" + hour + ":00:00+00:00");
        const std::string headline = alert.child("info").child_value("headline");
        EXPECT_NE(headline.find("Water temp;" + std::to_string(4 + row) + ".25;C;Green;"), std::string::npos)
            << headline;
        EXPECT_NE(headline.find("Temp 2;" + std::to_string(5 + row) + ".5;F;Red;"), std::string::npos);
        EXPECT_EQ(headline.find("unkonwn;") != std::string::npos, row != 1) << headline;
        EXPECT_STREQ(alert.child("info").child("area").child_value("circle"), "42.5000000,-81.2500000 0");
    }
    EXPECT_EQ(identifiers.size(), 3u);
    EXPECT_EQ(table.lastDataTime, kNoon2010 + 2 * 3600);
}

// Alert files are named by the run's time or their place in it: what a
// run killed while writing one left goes at the next run, and an alert
// still being written, other kinds of file and the alerts stay.
TEST_F(CapXmlTest, ARunClearsWhatKilledRunsLeftOfEarlierAlertFiles)
{
    const std::vector<std::string> gone = {".out_312.cap.~Ab12Cd", ".45005_20091231.cap.~Xy34Zw"};
    const std::vector<std::string> kept = {"out_312.cap", ".out.xml.~Ab12Cd", ".notes.txt.~Ab12Cd"};
    for (const std::string& name : gone)
        std::ofstream(home / name, std::ios::binary) << std::string(700 * 1024, 'k');
    for (const std::string& name : kept)
        std::ofstream(home / name, std::ios::binary) << "kept";
    CAtomicReplace running(home / "other_2.cap");
    ASSERT_TRUE(running.Begin());

    CReportExportTable table = ThreeRows();
    std::vector<CString> files;
    ASSERT_EQ(WriteCapXml((home / "out.cap").c_str(), table, options, FALSE, files), 1);
    ASSERT_EQ(files.size(), 3u);

    for (const std::string& name : gone)
        EXPECT_FALSE(std::filesystem::exists(home / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(home / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(running.TemporaryPath()));
}

TEST_F(CapXmlTest, TextsXmlCannotHoldAreReplacedAndLogged)
{
    for (const XmlUnsafeTextCase& c : XmlUnsafeTexts()) {
        SCOPED_TRACE(c.what);
        shell.diag.clear();
        CReportExportTable table = ThreeRows();
        table.nFirstRow = 2;
        table.strCapSender = c.text.c_str();
        table.strCapInstrumentType = c.text.c_str();
        table.items[0].strCapSensorName = c.text.c_str();
        std::vector<CString> files;
        ASSERT_EQ(WriteCapXml((home / "unsafe.xml").c_str(), table, options, FALSE, files), 1);
        ASSERT_EQ(files.size(), 1u);
        const pugi::xml_document doc = Load(files[0].GetString());
        const pugi::xml_node alert = doc.child("alert");
        EXPECT_EQ(std::string(alert.child_value("sender")), c.safe);
        EXPECT_EQ(std::string(alert.child_value("source")), c.safe + ",,0,");
        const std::string headline = alert.child("info").child_value("headline");
        EXPECT_NE(headline.find(c.safe + ";6.25;"), std::string::npos) << headline;
        EXPECT_EQ(shell.DiagHas("XML output: the text '"), c.text != c.safe) << shell.diag;
    }
}

TEST_F(CapXmlTest, TheReportIdentifierAndTheSourceTextsWin)
{
    CReportExportTable table = ThreeRows();
    table.strCapIdentifier = "ALERT-1";
    table.strCapInstrumentType = "Sonde X";
    table.strCapStreamId = "S1";
    table.strCapProjectId = "9";
    table.strCapUserDefined = "u";
    table.items[0].strDeviceName = "Buoy";
    std::vector<CString> files;
    ASSERT_EQ(WriteCapXml((home / "id.xml").c_str(), table, options, FALSE, files), 1);
    ASSERT_EQ(files.size(), 3u);
    for (const CString& file : files) {
        const pugi::xml_document doc = Load(file.GetString());
        EXPECT_STREQ(doc.child("alert").child_value("identifier"), "ALERT-1");
        EXPECT_STREQ(doc.child("alert").child_value("source"), "Sonde X,S1,9,u");
    }
}

TEST_F(CapXmlTest, RowsWithoutUsableTimeGiveNoAlertAndAFailureKeepsTheTimestamp)
{
    CReportExportTable table;
    table.items = {ExportItem("T", NidOf(0x03), 1, {ExportSample(1000, 1.0), ExportSample(kNoon2010, 2.0, CTimeStampData::kNoData)})};
    std::vector<CString> files;
    ASSERT_EQ(WriteCapXml((home / "none.xml").c_str(), table, options, FALSE, files), 1);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(std::filesystem::exists(home / "none.xml"));

    CReportExportTable rows = ThreeRows();
    rows.lastDataTime = 5;
    const std::string path = home / "no/such/cap.xml";
    EXPECT_EQ(WriteCapXml(path.c_str(), rows, options, TRUE, files), 0);
    EXPECT_TRUE(shell.Showed("Unable to create file '" + path + "'."));
    EXPECT_EQ(rows.lastDataTime, 5);
}

} // namespace
