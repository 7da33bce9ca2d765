// The field notes of a report: the project's note file as the program
// writes it, read into the report; the notes of the report's period written
// to the report's note file, windows checked against Python's zoneinfo,
// every file checked by xmllint; damaged note files and a work folder that
// cannot be made.

#include "ReportDocTestSupport.h"

#include "core/FieldNoteFile.h"
#include "core/FieldNoteRec.h"
#include "core/ProgramPaths.h"
#include "tests/support/SystemPython.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace reportdoctest;

// The output of a shell command, and whether it ended well.
bool RunShellLine(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    return ::pclose(pipe) == 0;
}

// Seconds since 1970 of a local time in a zone, plus an offset, as Python's
// zoneinfo computes them.
long long ZoneSeconds(const std::string& zone, int y, int mo, int d, int h, int mi, int s, int offset)
{
    const std::string script = "from datetime import datetime; from zoneinfo import ZoneInfo; print(int(datetime(" +
                               std::to_string(y) + "," + std::to_string(mo) + "," + std::to_string(d) + "," +
                               std::to_string(h) + "," + std::to_string(mi) + "," + std::to_string(s) +
                               ", tzinfo=ZoneInfo('" + zone + "')).timestamp()) + " + std::to_string(offset) + ")";
    std::string output;
    EXPECT_TRUE(RunShellLine(testpython::Command() + " -c \"" + script + "\"", output)) << output;
    return std::atoll(output.c_str());
}

bool XmlLintAccepts(const std::string& path, std::string& output)
{
    return RunShellLine("xmllint --noout '" + path + "'", output);
}

// The descriptions of the report's note file, in file order, as Python's
// XML parser reads them.
std::vector<std::string> DescsOf(const std::string& path)
{
    std::string output;
    const std::string script = "import sys, xml.etree.ElementTree as E; "
                               "[print(repr(n.findtext('Desc'))) for n in E.parse(sys.argv[1]).getroot().iter('Note')]";
    EXPECT_TRUE(RunShellLine(testpython::Command() + " -c \"" + script + "\" '" + path + "'", output)) << output;
    std::vector<std::string> descs;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        descs.push_back(output.substr(start, end - start));
    return descs;
}

class ReportFieldNotesTest : public ReportDocTest {
protected:
    std::string NotePath() const { return std::string(GetProjectNoteFolder(ProjectPath().c_str()).GetString()) + "/fieldnote.xml"; }

    // The project's note file as the project writes it.
    void WriteProjectNotes(const std::vector<std::pair<CTime, std::string>>& notes)
    {
        std::string text;
        for (const CString& line : FieldNoteHeaderLines(ProjectPath().c_str(), CTime(2026, 1, 2, 3, 4, 5)))
            text += std::string(line.GetString()) + "\n";
        for (const auto& [time, desc] : notes) {
            FieldNoteRec note;
            note.m_time = time;
            note.m_strNote = desc.c_str();
            for (const CString& line : FieldNoteElementLines(note))
                text += std::string(line.GetString()) + "\n";
        }
        WriteText(NotePath(), text);
    }

    std::string ReadNotes(CTestReportDoc& doc)
    {
        CString result;
        EXPECT_TRUE(doc.ReadFieldNotes(NotePath().c_str(), result));
        std::string lint;
        EXPECT_TRUE(XmlLintAccepts(result.GetString(), lint)) << lint << ReadText(result.GetString());
        return result.GetString();
    }
};

struct WindowCase {
    const char* zone = "";
    int nType = 0;
    int ref[3] = {0, 0, 0};
    int nOffset = 0;
    int from[6] = {0, 0, 0, 0, 0, 0};
    int to[6] = {0, 0, 0, 0, 0, 0};
};

// The notes of a period are those after its start up to its end: a note
// at the start is left out, one at the end is listed. The bounds are local
// times of the zone, moved by the day offset. Notes keep their times as
// local texts, so the bounds avoid the hour a zone repeats in autumn.
TEST_F(ReportFieldNotesTest, PeriodWindowsAgreeWithZoneinfo)
{
    const WindowCase cases[] = {
        {"UTC", 1, {2009, 3, 5}, 0, {2009, 3, 5, 0, 0, 0}, {2009, 3, 5, 23, 59, 59}},
        {"UTC", 1, {2009, 3, 5}, 3600, {2009, 3, 5, 0, 0, 0}, {2009, 3, 5, 23, 59, 59}},
        {"America/New_York", 1, {2026, 3, 8}, 0, {2026, 3, 8, 0, 0, 0}, {2026, 3, 8, 23, 59, 59}},
        {"America/New_York", 1, {2026, 11, 1}, 10800, {2026, 11, 1, 0, 0, 0}, {2026, 11, 1, 23, 59, 59}},
        {"Europe/Berlin", 2, {2024, 2, 10}, 0, {2024, 2, 1, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}},
        {"Europe/Berlin", 2, {2026, 3, 31}, 7200, {2026, 3, 1, 0, 0, 0}, {2026, 3, 31, 23, 59, 59}},
        {"Australia/Sydney", 3, {2025, 6, 1}, 0, {2025, 1, 1, 0, 0, 0}, {2025, 12, 31, 23, 59, 59}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " type " + std::to_string(c.nType) + " offset " + std::to_string(c.nOffset));
        CScopedTimeZone zone(c.zone);
        Profile().m_nBeginDayOffsetSec = c.nOffset;
        const long long from = ZoneSeconds(c.zone, c.from[0], c.from[1], c.from[2], c.from[3], c.from[4], c.from[5], c.nOffset);
        const long long to = ZoneSeconds(c.zone, c.to[0], c.to[1], c.to[2], c.to[3], c.to[4], c.to[5], c.nOffset);
        // Written out of time order, as a project's notes may be.
        WriteProjectNotes({{CTime(to + 1), "after the end"},
                           {CTime(from), "at the start"},
                           {CTime(to), "at the end"},
                           {CTime(from + 1), "just after the start"}});
        auto doc = NewReport();
        doc->GetReptProperty().SetTimeLimitType(c.nType);
        doc->GetReptProperty().SetRefTime(CTime(c.ref[0], c.ref[1], c.ref[2], 12, 0, 0));
        const std::string result = ReadNotes(*doc);
        EXPECT_EQ(DescsOf(result), (std::vector<std::string>{"'just after the start'", "'at the end'"}));
    }
}

// A custom range lists the notes after From up to To; a report of all data
// keeps every note of the project.
TEST_F(ReportFieldNotesTest, CustomRangesAndAllDataReports)
{
    WriteProjectNotes({{CTime(2026, 5, 3, 10, 0, 0), "third"},
                       {CTime(2026, 5, 1, 10, 0, 0), "first"},
                       {CTime(2026, 5, 2, 10, 0, 0), "second"}});
    auto doc = NewReport();
    doc->GetReptProperty().SetTimeLimitType(CReptProperty::kTimeLimitCustom);
    doc->GetReptProperty().SetFrom(CTime(2026, 5, 1, 10, 0, 0));
    doc->GetReptProperty().SetTo(CTime(2026, 5, 3, 10, 0, 0));
    EXPECT_EQ(DescsOf(ReadNotes(*doc)), (std::vector<std::string>{"'second'", "'third'"}));

    doc->GetReptProperty().SetTimeLimitType(CReptProperty::kTimeLimitAll);
    EXPECT_EQ(DescsOf(ReadNotes(*doc)), (std::vector<std::string>{"'third'", "'first'", "'second'"}));
    EXPECT_EQ(doc->GetNoteOrder(), (std::vector<int>{1, 2, 0}));
}

// Each note's time and text stay together: a note without a time that
// reads as a date is left out, a note without a text keeps an empty one.
TEST_F(ReportFieldNotesTest, TimesAndTextsStayPairedPerNote)
{
    WriteText(NotePath(), "<qpr><![CDATA[/x/Lake.qpr]]></qpr>\n<DateCreated>20260101000000</DateCreated>\n"
                          "<Note><Time><![CDATA[05/02/2026 08:00:00]]></Time><Desc><![CDATA[kept]]></Desc></Note>\n"
                          "<Note><Desc><![CDATA[no time]]></Desc></Note>\n"
                          "<Note><Time><![CDATA[not a date]]></Time><Desc><![CDATA[bad time]]></Desc></Note>\n"
                          "<Note><Time><![CDATA[13/45/2026 08:00:00]]></Time><Desc><![CDATA[bad month]]></Desc></Note>\n"
                          "<Note><Time><![CDATA[05/01/2026 09:30:00]]></Time></Note>\n"
                          "<Note><Time>05/03/2026 07:15:00</Time><Desc>plain text</Desc></Note>\n");
    auto doc = NewReport();
    doc->GetReptProperty().SetTimeLimitType(CReptProperty::kTimeLimitMonth);
    doc->GetReptProperty().SetRefTime(CTime(2026, 5, 20, 0, 0, 0));
    const std::string result = ReadNotes(*doc);
    ASSERT_EQ(doc->GetNoteTimes().size(), 3u);
    ASSERT_EQ(doc->GetNoteTexts().size(), 3u);
    EXPECT_EQ(doc->GetNoteTimes()[0], CTime(2026, 5, 2, 8, 0, 0));
    EXPECT_EQ(doc->GetNoteTexts()[0], "kept");
    EXPECT_EQ(doc->GetNoteTimes()[1], CTime(2026, 5, 1, 9, 30, 0));
    EXPECT_EQ(doc->GetNoteTexts()[1], "");
    EXPECT_EQ(doc->GetNoteTimes()[2], CTime(2026, 5, 3, 7, 15, 0));
    EXPECT_EQ(doc->GetNoteTexts()[2], "plain text");
    EXPECT_EQ(DescsOf(result), (std::vector<std::string>{"''", "'kept'", "'plain text'"}));
}

// Texts with the characters of XML and the end of a CDATA section come out
// as typed, in a file xmllint accepts.
TEST_F(ReportFieldNotesTest, TextsWithMarkupStayAsTyped)
{
    const std::vector<std::string> texts = {"a ]]> b", "<b>bold</b> & \"quoted\"", "]]>", "ends ]]"};
    for (long type : {CReptProperty::kTimeLimitDay, CReptProperty::kTimeLimitAll}) {
        SCOPED_TRACE("type " + std::to_string(type));
        WriteProjectNotes({{CTime(2026, 5, 2, 8, 0, 0), texts[0]},
                           {CTime(2026, 5, 2, 9, 0, 0), texts[1]},
                           {CTime(2026, 5, 2, 10, 0, 0), texts[2]},
                           {CTime(2026, 5, 2, 11, 0, 0), texts[3]}});
        auto doc = NewReport();
        doc->GetReptProperty().SetTimeLimitType(static_cast<int>(type));
        doc->GetReptProperty().SetRefTime(CTime(2026, 5, 2, 0, 0, 0));
        const std::string result = ReadNotes(*doc);
        ASSERT_EQ(doc->GetNoteTexts().size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(std::string(doc->GetNoteTexts()[i].GetString()), texts[i]);
        EXPECT_EQ(DescsOf(result), (std::vector<std::string>{"'a ]]> b'", "'<b>bold</b> & \"quoted\"'", "']]>'",
                                                             "'ends ]]'"}));
    }
}

// A note file that is missing, empty or not XML gives a report without
// notes and a note file of none.
TEST_F(ReportFieldNotesTest, DamagedNoteFilesGiveNoNotes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not XML", "<Note><Time>05/02/2026"},
        {"binary", "\x01\x02<<>>&&\xff"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove(NotePath());
        if (content != nullptr)
            WriteText(NotePath(), content);
        auto doc = NewReport();
        doc->GetReptProperty().SetTimeLimitType(CReptProperty::kTimeLimitDay);
        doc->GetReptProperty().SetRefTime(CTime(2026, 5, 2, 0, 0, 0));
        const std::string result = ReadNotes(*doc);
        EXPECT_TRUE(doc->GetNoteTimes().empty());
        EXPECT_TRUE(doc->GetNoteTexts().empty());
        EXPECT_EQ(ReadText(result), "<korvane>\n</korvane>\n");
    }
}

// A work folder that cannot be made is said once (in the log file when
// the report runs unattended), and reading the notes then fails without
// writing anywhere else.
TEST_F(ReportFieldNotesTest, AWorkFolderThatCannotBeMadeFailsTheNotes)
{
    WriteProjectNotes({{CTime(2026, 5, 2, 8, 0, 0), "note"}});
    auto doc = NewReport();
    const std::string blocker = ProjectFolder() + "blocker";
    WriteText(blocker, "a file where a folder should be");
    doc->SetProjectPath((blocker + "/Lake.qpr").c_str());
    shell.boxes.clear();
    EXPECT_FALSE(doc->PrepareReportFolders());
    EXPECT_TRUE(shell.Showed("Fail creating folder '" + blocker + "/Lake.Report/~tmp/NReport/'."));
    CString result;
    EXPECT_FALSE(doc->ReadFieldNotes(NotePath().c_str(), result));
    EXPECT_TRUE(shell.DiagHas("Fail opening file '" + blocker + "/Lake.Report/~tmp/NReport/fieldnote.xml'."));
    EXPECT_EQ(doc->GetNoteTexts().size(), 1u);

    // Unattended, nobody answers a message box: the log file has it.
    doc->SetUnattended(TRUE);
    shell.boxes.clear();
    EXPECT_FALSE(doc->PrepareReportFolders());
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(shell.LogHas("Fail creating folder '" + blocker + "/Lake.Report/~tmp/NReport/'."));
}

} // namespace
