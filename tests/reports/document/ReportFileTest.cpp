// The report file: report parts of every layout the program reads, laid
// out by hand; the program's own files reopened and saved byte for byte;
// damaged files, items the project no longer has and a moved project.

#include "ReportDocTestSupport.h"

#include "core/ProgramPaths.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptParm.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"
#include "settings/CFontProp.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace reportdoctest;
using projecttest::ReadBytes;
using projecttest::WriteBytes;
using recordbytes::Ints;
using recordbytes::Join;
using recordbytes::Str;

Bytes Double(double value)
{
    Bytes bytes;
    archivebytes::PutDouble(bytes, value);
    return bytes;
}

template <class T>
Bytes Record()
{
    T object;
    return projecttest::RecordOf(object);
}

// The report part of a layout version as that version wrote it, with the
// items given (their count, then their records).
Bytes ReportPart(int nVersion, const std::string& projectPath, int nItems = 0, const Bytes& items = {})
{
    Bytes out = Ints({nVersion});
    auto add = [&out](const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); };
    if (nVersion >= 9)
        add(Ints({5, 1, 3, 4, 0, 7}));
    add(Ints({0, 2, 600}));
    add(Join({Str(projectPath), Str("Lake"), Str("one"), Str("two"), Str("Stored title")}));
    add(Record<CReptProperty>());
    add(Record<CReptSchedule>());
    add(Record<CReptStatOpt>());
    if (nVersion >= 2)
        add(Record<CGraphProperty>());
    add(Ints({nItems}));
    add(items);
    add(Record<CReptHeadFoot>());
    add(Record<CReptHeadFoot>());
    add(Ints({0}));
    add(Record<CFontProp>());
    if (nVersion >= 2)
        add(Record<CSummaryProperty>());
    if (nVersion >= 4)
        add(Ints({7, 70}));
    if (nVersion >= 5)
        add(Ints({8, 80}));
    if (nVersion >= 6)
        add(Str("ST42"));
    if (nVersion >= 7)
        add(Bytes{0, 0});  // item order: an empty array's word count
    if (nVersion >= 8)
        add(Bytes{0, 0, 0, 0});  // the two tag lists, empty
    if (nVersion >= 10)
        add(Join({Str("%d.%m.%y"), Str("%H.%M"), Str("%d/%m/%Y"), Str("%H:%M:%S")}));
    if (nVersion >= 11)
        add(Record<CReptFlagOutput>());
    if (nVersion >= 12) {
        add(Double(44.5));
        add(Double(-81.25));
        add(Join({Str("S3"), Str("ID"), Str("S2"), Str("S1"), Str("Sender"), Str("S4")}));
    }
    return out;
}

class ReportFileTest : public ReportDocTest {
protected:
    void WriteReport(const Bytes& reportPart)
    {
        std::filesystem::create_directories(std::filesystem::path(ReportPath()).parent_path());
        Bytes file = ProjectPart();
        file.insert(file.end(), reportPart.begin(), reportPart.end());
        WriteBytes(ReportPath(), file);
    }

    // The message boxes shown so far, by the shell and the framework.
    std::string Boxes() const
    {
        std::string text;
        for (const std::string& box : shell.boxes)
            text += box + "\n";
        for (const CString& box : responder.MessageTexts())
            text += std::string(box.GetString()) + "\n";
        return text;
    }
};

struct VersionCase {
    int nVersion = 0;
    std::array<int, 3> created{};
    std::array<int, 3> saved{};
    int nOptionItem = -1;
    int nTreeItem = -1;
    const char* station = "";
    const char* graphDateFmt = "";
};

// Older layouts open with the defaults of what they lack; the next save
// writes the whole layout with the running version, and keeps the
// created-with version unless it was never set.
TEST_F(ReportFileTest, OlderLayoutsOpenWithTheDefaultsOfWhatTheyLack)
{
    Profile().m_strHTMLGraphDateFmt = "%m/%d/%y";
    const VersionCase cases[] = {
        {1, {0, 0, 1}, {0, 0, 1}, -1, -1, "00000", "%m/%d/%y"},
        {2, {0, 0, 1}, {0, 0, 1}, -1, -1, "00000", "%m/%d/%y"},
        {6, {0, 0, 1}, {0, 0, 1}, 7, 8, "ST42", "%m/%d/%y"},
        {9, {4, 0, 7}, {5, 1, 3}, 7, 8, "ST42", "%m/%d/%y"},
        {11, {4, 0, 7}, {5, 1, 3}, 7, 8, "ST42", "%d.%m.%y"},
        {12, {4, 0, 7}, {5, 1, 3}, 7, 8, "ST42", "%d.%m.%y"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.nVersion));
        WriteReport(ReportPart(c.nVersion, ProjectPath()));
        CTestReportDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ReportPath().c_str())) << Boxes();
        std::array<int, 3> created{};
        std::array<int, 3> saved{};
        doc.GetCreatedVersion(created[0], created[1], created[2]);
        doc.GetSavedVersion(saved[0], saved[1], saved[2]);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(doc.GetLastOptionItem(), c.nOptionItem);
        EXPECT_EQ(doc.GetLastTreeItem(), c.nTreeItem);
        EXPECT_EQ(doc.GetNDBCStation(), c.station);
        EXPECT_EQ(doc.GetGraphDateFmt(), c.graphDateFmt);
        EXPECT_EQ(doc.GetCAPSender(), c.nVersion >= 12 ? "Sender" : "Korvane Quorix");
        EXPECT_EQ(doc.GetCAPSourceText(), c.nVersion >= 12 ? "S1,S2,S3,S4" : ",,0,");
        EXPECT_EQ(doc.GetResolution(), 2);
        EXPECT_EQ(doc.GetCustomInterval(), 600);
        EXPECT_EQ(doc.GetProjectPath(), ProjectPath().c_str());
        EXPECT_TRUE(shell.DiagHas("Report created with Quorix V" + std::to_string(c.created[0])));

        const std::string copy = ProjectFolder() + "Lake.Report/Copy.qrp";
        ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
        CTestReportDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(copy.c_str()));
        reopened.GetCreatedVersion(created[0], created[1], created[2]);
        reopened.GetSavedVersion(saved[0], saved[1], saved[2]);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(saved, (std::array<int, 3>{6, 2, 17}));
        EXPECT_EQ(reopened.GetNDBCStation(), c.station);
        shell.diag.clear();
    }
}

// A report file of this program's layout opens and saves again to the
// same bytes, whatever it holds.
TEST_F(ReportFileTest, SavedReportReopensByteForByte)
{
    auto doc = NewReport();
    doc->SetNDBCStation("ST7");
    doc->SetCAPLatitude(12.5);
    doc->SetCAPSource(2, "gauge");
    doc->GetNDBCTagNames().Add("depth");
    doc->GetNDBCTagValues().Add("3");
    doc->GetItemOrder().Add(0x00010002);
    doc->GetFooter().SetText(3, 1, "Checked by the lab");
    std::filesystem::create_directories(std::filesystem::path(ReportPath()).parent_path());
    ASSERT_TRUE(doc->OnSaveDocument(ReportPath().c_str()));
    // The file as a report opened from a file writes it.
    {
        CTestReportDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(ReportPath().c_str())) << Boxes();
        ASSERT_TRUE(opened.OnSaveDocument(ReportPath().c_str()));
    }
    const Bytes first = ReadBytes(ReportPath());

    CTestReportDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ReportPath().c_str())) << Boxes();
    const std::string again = ProjectFolder() + "Lake.Report/Again.qrp";
    ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(ReadBytes(again), first);
    EXPECT_EQ(reopened.GetCAPSource(2), "gauge");
    EXPECT_EQ(reopened.GetNDBCTagNames().GetSize(), 1);
    EXPECT_EQ(reopened.GetFooter().GetText(3, 1), "Checked by the lab");
    EXPECT_EQ(reopened.GetFooter().GetText(0, 1), "Powered by Korvane Quorix Software");
}

// A damaged file is refused with the framework's message: cut anywhere in
// its report part, a version this program does not know, a negative count.
TEST_F(ReportFileTest, DamagedReportFilesAreRefused)
{
    const Bytes good = ReportPart(12, ProjectPath());
    std::vector<std::pair<std::string, Bytes>> damaged;
    for (std::size_t length : {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{40}, good.size() / 2,
                               good.size() - 1}) {
        damaged.emplace_back("cut at " + std::to_string(length), recordbytes::Cut(good, length));
    }
    Bytes newer = good;
    newer[0] = 13;
    damaged.emplace_back("version 13", newer);
    Bytes zero = good;
    zero[0] = 0;
    damaged.emplace_back("version 0", zero);
    damaged.emplace_back("negative item count", Join({Ints({12, 5, 1, 3, 4, 0, 7, 0, 2, 600}), Str(ProjectPath()),
                                                      Str("Lake"), Str(""), Str(""), Str(""), Record<CReptProperty>(),
                                                      Record<CReptSchedule>(), Record<CReptStatOpt>(),
                                                      Record<CGraphProperty>(), Ints({-3})}));
    for (const auto& [name, part] : damaged) {
        SCOPED_TRACE(name);
        WriteReport(part);
        responder.ClearMessageBoxes();
        CTestReportDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(ReportPath().c_str()));
        EXPECT_FALSE(doc.IsReady());
        EXPECT_EQ(doc.GetItemCount(), 0);
    }
}

// An item whose parameter the project copy no longer has fails the open
// with the reconstruction message.
TEST_F(ReportFileTest, ItemsBeyondTheProjectFailTheOpen)
{
    CReptParm item;
    item.SetParmAddr(0x00020001);
    item.SetSampleUnitId(0x00120004);
    WriteReport(ReportPart(12, ProjectPath(), 1, projecttest::RecordOf(item)));
    CTestReportDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(ReportPath().c_str()));
    EXPECT_TRUE(shell.Showed("Error reconstructing report.  Report file '" + ReportPath() + "' might be corrupted."))
        << Boxes();
    EXPECT_FALSE(doc.IsReady());
}

struct MovedCase {
    const char* name = "";
    bool bInUsers = false;
    int nDialog = 0;  // 0 no dialog expected, 1 cancelled, 2 answered
    bool bOpens = false;
};

// A report whose project file moved looks in the program's Users folder,
// then asks; cancelling the question fails the open.
TEST_F(ReportFileTest, AMovedProjectIsLookedForThenAskedFor)
{
    const std::string gone = ProjectFolder() + "old/Lake.qpr";
    const std::string users = std::string(GetUsersFolder().GetString()) + "Lake.qpr";
    const std::string chosen = ProjectFolder() + "Lake.qpr";
    const MovedCase cases[] = {
        {"in the Users folder", true, 0, true},
        {"asked for and chosen", false, 2, true},
        {"asked for and cancelled", false, 1, false},
    };
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(users);
        if (c.bInUsers) {
            std::filesystem::create_directories(GetUsersFolder().GetString());
            std::filesystem::copy_file(ProjectPath(), users);
        }
        if (c.nDialog == 2)
            AnswerFileDialog(chosen);
        if (c.nDialog == 1)
            responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
        WriteReport(ReportPart(12, gone));
        shell.boxes.clear();
        CTestReportDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(ReportPath().c_str()) != FALSE, c.bOpens) << Boxes();
        EXPECT_TRUE(shell.Showed("Quorix has detected that the file '" + ReportPath() +
                                 "' has been moved from its original location.  Quorix is attempting to locate the "
                                 "associated database configuration file '" + gone + "'."));
        const bool bAsked = shell.Showed("Quorix is unable to locate the associated database configuration file '" +
                                         gone + "'.  Press OK then pick a data configuration associate with this report.");
        EXPECT_EQ(bAsked, c.nDialog != 0);
        if (c.bOpens) {
            EXPECT_EQ(std::string(doc.GetProjectPath().GetString()), c.bInUsers ? users : chosen);
        }
    }
}

// The path of a saved or closed report is remembered for the next start
// when it ends in the report extension, in any case.
TEST_F(ReportFileTest, SavedReportPathsBecomeTheAutoloadReport)
{
    struct Case {
        const char* name;
        bool bRemembered;
    };
    const Case cases[] = {{"Weekly.qrp", true}, {"Weekly.QRP", true}, {"Weekly.qrp.bak", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().m_strAutoloadReportFile = "";
        auto doc = NewReport();
        const std::string path = ProjectFolder() + "Lake.Report/" + c.name;
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        EXPECT_EQ(std::string(Profile().m_strAutoloadReportFile.GetString()), c.bRemembered ? path : std::string());
    }
}

} // namespace

namespace {

// Counts the side bar exchanges a report asks for.
class CCountingBarLink : public CReportShellLink {
public:
    CCountingBarLink() { SetReportShellLink(this); }
    ~CCountingBarLink() override { SetReportShellLink(nullptr); }
    CReportMainPage* ExchangeMainPage(CMirelReportDoc&, CReportMainPageValues&, BOOL) override
    {
        ++nExchanges;
        return nullptr;
    }
    int nExchanges = 0;
};

} // namespace

// A report whose page lies beside it shows that page; one without gets its
// page made afresh in the project's work folder.
TEST_F(ReportFileTest, AnExistingPageBesideTheReportIsKept)
{
    WriteReport(ReportPart(12, ProjectPath()));
    const std::string page = ProjectFolder() + "Lake.Report/Daily/Daily.html";
    for (bool bPageExists : {true, false}) {
        SCOPED_TRACE(bPageExists ? "page beside the report" : "no page");
        std::filesystem::remove_all(ProjectFolder() + "Lake.Report/Daily");
        if (bPageExists)
            WriteText(page, "<html></html>");
        CCountingBarLink link;
        CTestReportDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ReportPath().c_str())) << Boxes();
        EXPECT_EQ(link.nExchanges, bPageExists ? 0 : 1);
        EXPECT_EQ(std::string(doc.GetHtmlPath().GetString()),
                  bPageExists ? page : ProjectFolder() + "Lake.Report/~tmp/NReport/Lake.Html");
        EXPECT_EQ(doc.GetPathName(), CString(ReportPath().c_str()));
        EXPECT_TRUE(doc.IsReady());
    }
}
