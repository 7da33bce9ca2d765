// The PDF report's run, its header, summary boxes, field log and footers.

#include "reports/output/CPdfReportWriter.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/CReportPageSource.h"
#include "reports/output/ReportOutputMessage.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPdfReportDefaultLogo = "korvane_report_header.jpg";
constexpr const char* kPdfReportPageLimitText = "Maximum number of pages exceeded for pdf document";
// The header box and the logo's place in it.
constexpr float kPdfReportHeaderBox = -0.55f;
constexpr float kPdfReportLogoWidth = 540.0f;
constexpr float kPdfReportLogoLandscapeWidth = 720.0f;
constexpr float kPdfReportLogoHeight = 40.0f;
constexpr float kPdfReportAfterHeader = 0.73f;
// The field log's rows.
constexpr float kPdfFieldLogRow = 0.2f;
constexpr const char* kPdfFieldLogWrap = "Korvane";

// " text \n " with every line feed standing apart from the words around it,
// as the summary boxes and the field log write their texts.
CString PdfBoxText(const CString& text)
{
    CString spaced = text;
    spaced.Replace("\n", " \n ");
    return " " + spaced + " \n ";
}

CString PdfElementName(const pugi::xml_node& element)
{
    CString name = element.name();
    name.MakeUpper();
    name.Trim();
    return name;
}

// The project's note file with its top-level nodes inside one element;
// false when it cannot be read or is no XML.
bool PdfLoadFieldNotes(const CString& path, pugi::xml_document& doc)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    const std::string wrapped =
        std::string("<") + kPdfFieldLogWrap + ">\n" + content.str() + "</" + kPdfFieldLogWrap + ">";
    return doc.load_string(wrapped.c_str(), pugi::parse_default).status == pugi::status_ok;
}

}  // namespace

CPdfReportWriter::CPdfReportWriter(CReportPageSource& source) : m_source(source) {}

void CPdfReportWriter::Tell(const CString& text)
{
    ReportOutputMessage(text, m_bAsk, MB_OK);
}

bool CPdfReportWriter::NewPage()
{
    if (m_bPageLimit)
        return false;
    if (m_layout.nPageCount >= MaxReportPages) {
        m_bPageLimit = true;
        Tell(kPdfReportPageLimitText);
        return false;
    }
    if (m_pdf.NewPage(m_layout.pageProp) == 0) {
        m_bPageLimit = true;
        return false;
    }
    ++m_layout.nPageCount;
    m_layout.y = 0.0f;
    return true;
}

void CPdfReportWriter::Bold()
{
    m_pdf.SetFont(CPDFObj::kHelvetica, m_layout.fFontSize, TRUE, FALSE);
}

void CPdfReportWriter::Regular()
{
    m_pdf.SetFont(CPDFObj::kHelvetica, m_layout.fFontSize, FALSE, FALSE);
}

BOOL CPdfReportWriter::Write(const CString& path, BOOL bAsk)
{
    m_bAsk = bAsk;
    m_bPageLimit = false;
    m_pdf.SetInteractive(bAsk);
    m_layout.Init(m_source.GetPdfPageProperty());
    m_pdf.ApplyPageProp(m_layout.pageProp);

    CString failed;
    failed.Format("Unable to initialize output PDF file '%s'.", path.GetString());
    if (!m_pdf.Open(path)) {
        Tell(failed);
        return FALSE;
    }
    m_pdf.SetSubject(m_source.GetReportTitle());
    NewPage();

    const CReptProperty& property = m_source.GetReportProperty();
    const CPDFReptProp& prop = m_layout.pageProp;
    WriteHeader();
    if (property.GetIncludeSummary() && !PageLimitReached()) {
        WriteSummary();
        m_layout.y += m_layout.fSectionGap;
        if (prop.GetHtmlBreak(CPDFReptProp::kBreakAfterSummary))
            NewPage();
    }
    if (property.GetIncludeStat() && !PageLimitReached()) {
        WriteStatistics();
        if (prop.GetHtmlBreak(CPDFReptProp::kBreakAfterStat))
            NewPage();
    }
    m_layout.ApplyScale();
    if (property.GetIncludeGraph() && !PageLimitReached() && WriteGraphs()) {
        m_layout.y += m_layout.fSectionGap;
        if (prop.GetHtmlBreak(CPDFReptProp::kBreakAfterGraph))
            NewPage();
    }
    if (property.GetIncludeData() && !PageLimitReached())
        WriteDataTable();
    WriteFooters();
    if (!m_pdf.Finish()) {
        Tell(failed);
        return FALSE;
    }
    if (!bAsk)
        return TRUE;
    CString question;
    question.Format("Report PDF output has been successfully saved in file '%s'.\n\n"
                    "Would you like to view the PDF file?",
                    path.GetString());
    if (GetShellServices().MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_pdf.ViewFile();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Header and summary

CString CPdfReportWriter::ChooseSettingLogo(const CString& workFolder)
{
    CString logo = MakeShippedProgramPath(kPdfReportDefaultLogo, PATH_SYSTEM);
    const CString setting = GetAppProfile().m_strLogoImage;
    if (!setting.IsEmpty()) {
        if (FileExists(setting))
            logo = setting;
        // The page writer names the header image by its place in the work
        // folder.
        const CString inWork = workFolder + setting;
        if (FileExists(inWork))
            logo = inWork;
    }
    return logo;
}

void CPdfReportWriter::WriteHeader()
{
    const float cw = m_pdf.GetContentWidth();
    m_pdf.DrawRect(0.0f, 0.0f, cw, kPdfReportHeaderBox);
    const bool landscape = m_layout.pageProp.GetOrientation() == CPDFReptProp::kLandscape;
    float width = landscape ? kPdfReportLogoLandscapeWidth : kPdfReportLogoWidth;
    float height = kPdfReportLogoHeight;
    float xScale = 1.0f;
    float yScale = 1.0f;
    const CString summaryLogo = m_source.GetSummary().GetText(CSummaryProperty::kLogoFile);
    if (summaryLogo.IsEmpty()) {
        m_pdf.ImportImage(ChooseSettingLogo(m_source.GetWorkFolder()), CPDFObj::kImageJpeg, 0.2f, -kPdfReportLogoHeight, 0.0f, width, height, xScale,
                          yScale, 1, TRUE);
    } else {
        CString ext = ExtractFileExt(summaryLogo);
        ext.MakeLower();
        if (ext == "jpg" || ext == "jpeg") {
            m_pdf.ImportImage(summaryLogo, CPDFObj::kImageJpeg, 0.2f, -kPdfReportLogoHeight, 0.0f, width, height,
                              xScale, yScale, 1, TRUE);
        } else if (ext == "gif") {
            m_pdf.ImportImage(summaryLogo, CPDFObj::kImageGif, 0.2f, -0.5f, 0.0f, width, height, xScale, yScale, 1,
                              FALSE);
        } else {
            CString line;
            line.Format("PDF report: the logo '%s' is neither a JPEG nor a GIF image; no logo drawn.",
                        summaryLogo.GetString());
            GetLogFile().Log(line);
            GetDebugObj().DiagLine(line);
        }
    }
    m_pdf.DrawRect(0.0f, 0.0f, cw, kPdfReportHeaderBox);
    m_layout.y = kPdfReportAfterHeader;
}

void CPdfReportWriter::WriteSummary()
{
    const CSummaryProperty& summary = m_source.GetSummary();
    const float cw = m_pdf.GetContentWidth();
    const float half = cw / 2.02f;
    const float right = half + 0.075f;
    const float rightText = cw / 1.98f;
    const float c = m_layout.fColumnWidth;
    const float fs = m_layout.fFontSize;
    float& y = m_layout.y;
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);

    m_pdf.DrawRect(0.0f, 0.6f, half, -2.5f);
    m_pdf.DrawRect(right, 0.6f, half, -2.5f);
    m_pdf.DrawGrayBar(0.0f, 0.6f, half, -0.36f);
    m_pdf.DrawGrayBar(right, 0.6f, half, -0.36f);
    Bold();
    m_pdf.Text(" Site Information", 0.0f, 0.73f);
    m_pdf.Text(" Report Summary", rightText, 0.73f);
    y = 1.09f;

    Regular();
    m_pdf.Text(" Project:", 0.0f, y);
    m_pdf.Text(summary.GetText(CSummaryProperty::kProject), c, y);
    m_pdf.DrawRect(0.0f, 0.6f, half, -0.72f);
    m_pdf.Text("Content", rightText + 0.05f, y);
    m_pdf.Text(m_source.GetReportPeriodText(), rightText + c, y);
    m_pdf.DrawRect(right, 0.6f, half, -0.72f);

    y += 0.36f;
    m_pdf.Text(" Site:", 0.0f, y);
    m_pdf.Text(summary.GetText(CSummaryProperty::kSite), c, y);
    m_pdf.DrawRect(0.0f, 0.6f, half, -1.08f);
    m_pdf.Text(" Author:", rightText, y);
    m_pdf.Text(summary.GetText(CSummaryProperty::kAuthor), rightText + c, y);
    m_pdf.DrawRect(right, 0.6f, half, -1.08f);

    y += 0.36f;
    Bold();
    m_pdf.DrawGrayBar(0.0f, 1.68f, half, -0.36f);
    m_pdf.Text(" Device Profile:", 0.0f, y);
    Regular();
    m_pdf.TextBox(0.01f, 3.15f, half, 1.05f, fs, PdfBoxText(summary.GetText(CSummaryProperty::kDeviceProfile)));
    Bold();
    m_pdf.DrawGrayBar(right, 1.68f, half, -0.36f);
    m_pdf.Text(" Site Description:", rightText, y);
    Regular();
    m_pdf.TextBox(half + 0.085f, 3.15f, half, 1.05f, fs,
                  PdfBoxText(summary.GetText(CSummaryProperty::kSiteDescription)));

    y = 3.28f;
    Bold();
    m_pdf.DrawGrayBar(0.0f, 3.15f, cw, -0.36f);
    m_pdf.Text(" Report Notes:", 0.0f, 3.28f);
    y += 0.36f;
    m_pdf.DrawRect(0.0f, 3.51f, cw, -0.72f);
    Regular();
    m_pdf.TextBox(0.01f, 4.23f, cw, 0.66f, fs, PdfBoxText(summary.GetText(CSummaryProperty::kReportNotes)));
    y += 0.72f;

    if (m_source.GetReportProperty().GetShowFieldNote())
        WriteFieldLog();
}

// ---------------------------------------------------------------------------
// Field log

void CPdfReportWriter::WriteFieldLogHeader()
{
    const float c = m_layout.fColumnWidth;
    const float y = m_layout.y;
    m_pdf.DrawFilledColumns(0.0f, y - 0.1f, m_pdf.GetContentWidth(), kPdfFieldLogRow, 2.0f * c, 2, 0.8f);
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    m_pdf.Text(" Date", 0.0f, y - 0.05f);
    m_pdf.Text(" Comment", 2.0f * c, y - 0.05f);
}

void CPdfReportWriter::WriteFieldLog()
{
    const float cw = m_pdf.GetContentWidth();
    const float c = m_layout.fColumnWidth;
    Bold();
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    m_pdf.Text(" Field Log", 0.0f, m_layout.y);
    m_layout.y += 0.24f;
    WriteFieldLogHeader();

    CString folder = GetProjectNoteFolder(m_source.GetProjectPath());
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    const CString noteFile = folder + "fieldnote.xml";
    pugi::xml_document notes;
    const bool bNotes = FileExists(noteFile) && PdfLoadFieldNotes(noteFile, notes);
    if (!bNotes) {
        if (FileExists(noteFile))
            GetDebugObj().DiagPrintf("PDF report: the field notes '%s' could not be read.", noteFile.GetString());
        m_pdf.DrawColumnBox(0.0f, m_layout.y + 0.1f, cw, kPdfFieldLogRow, 2.0f * c, 2);
        Regular();
        m_layout.y += kPdfFieldLogRow;
        return;
    }
    pugi::xml_node root = notes.document_element();
    // The project's identification and creation date open the file.
    for (int i = 0; i < 2; ++i) {
        pugi::xml_node first = root.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        if (!first || PdfElementName(first) == "NOTE")
            break;
        root.remove_child(first);
    }
    WalkFieldLog(root);
}

void CPdfReportWriter::WalkFieldLog(const pugi::xml_node& element)
{
    if (PageLimitReached())
        return;
    const float cw = m_pdf.GetContentWidth();
    const float c = m_layout.fColumnWidth;
    const CString name = PdfElementName(element);
    if (name == "NOTE") {
        if (m_layout.y + kPdfFieldLogRow > m_pdf.GetContentHeight()) {
            if (!NewPage())
                return;
            m_layout.y = 0.1f;
            Bold();
            WriteFieldLogHeader();
        }
        m_pdf.DrawColumnBox(0.0f, m_layout.y + 0.1f, cw, kPdfFieldLogRow, 2.0f * c, 2);
        Regular();
        m_layout.y += kPdfFieldLogRow;
    } else if (name == "TIME" || name == "DESC") {
        for (const pugi::xml_node& child : element.children()) {
            if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
                continue;
            const CString text = PdfBoxText(child.value());
            const float top = m_layout.y - 0.05f;
            if (name == "TIME") {
                // The box reaches one line below its top, so that its first
                // line shows in the row.
                const float line = 1.1f * m_layout.fFontSize / 72.0f + 0.01f;
                m_pdf.TextBox(0.01f, top + line, 2.0f * c, line, m_layout.fFontSize, text);
            } else {
                CString oneLine = text;
                oneLine.Replace("\r", " ");
                oneLine.Replace("\n", " ");
                m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
                m_pdf.Text(oneLine, 2.0f * c, top);
            }
        }
    }
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_element)
            WalkFieldLog(child);
    }
}

// ---------------------------------------------------------------------------
// Footers

CString CPdfReportWriter::ExpandFooterText(const CString& text, int nPage, int nPages, CTime now,
                                           LPCTSTR lpszDateFormat)
{
    CString page;
    page.Format("%d", nPage);
    CString pages;
    pages.Format("%d", nPages);
    const CString date = now.Format(lpszDateFormat);
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char ch = text[i];
        if (ch == '$' && i + 1 < n) {
            const char code = text[i + 1];
            if (code == 'p' || code == 'P') {
                out += page;
                ++i;
                continue;
            }
            if (code == 'n' || code == 'N') {
                out += pages;
                ++i;
                continue;
            }
            if (code == 'd' || code == 'D') {
                out += date;
                ++i;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

void CPdfReportWriter::WriteFooters()
{
    const CReptHeadFoot& footer = m_source.GetFooter();
    const float cw = m_pdf.GetContentWidth();
    const float ch = m_pdf.GetContentHeight();
    const float fs = m_layout.fFontSize;
    const float e = fs / 2.0f / 72.0f;
    const CTime now = CTime::GetCurrentTime();
    const int nPages = m_layout.nPageCount;
    for (int p = 1; p <= nPages; ++p) {
        if (!m_pdf.SetCurrentPage(p))
            continue;
        m_pdf.SetFont(CPDFObj::kHelvetica, m_layout.fFooterFontSize, FALSE, FALSE);
        float y = m_pdf.GetFooterStart();
        for (int row = 0; row < CReptHeadFoot::kRows; ++row) {
            const CString left = ExpandFooterText(footer.GetText(row, 0), p, nPages, now);
            const CString centre = ExpandFooterText(footer.GetText(row, 1), p, nPages, now);
            const CString right = ExpandFooterText(footer.GetText(row, 2), p, nPages, now);
            if (left.IsEmpty() && centre.IsEmpty() && right.IsEmpty())
                break;
            m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
            m_pdf.Text(left, 0.0f, y);
            m_pdf.CenteredLinkText(centre, kMakerWebAddress, y);
            m_pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
            m_pdf.Text(right, cw, y);
            m_pdf.DrawRect(-e, ch + e + fs / 72.0f, cw + 2.0f * e, ch + 2.0f * e + fs / 72.0f);
            y += (m_layout.fBandOffset + m_layout.fFooterFontSize) / 72.0f;
            if (y > m_pdf.GetPageFoot())
                break;
        }
    }
}
