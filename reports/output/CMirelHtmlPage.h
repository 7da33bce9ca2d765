#pragma once
// The writer of a report's HTML page: the page file at the report's HTML
// path with its four sections (summary, statistics, graphs, data), the XML
// data file beside it that the data table reads, and the header image and
// graph images in the work folder's "IMG" folder. The report view
// (CMirelHtmlView) shows what it writes.
//
// Every text of the report (names, units, summary texts, notes, marker
// texts) is escaped where it enters the page or the XML file, so that it
// shows as typed and never acts as markup or script.
//
// No browser engine here reads XML data islands, so the page carries a small
// script that reads each island's file and repeats its table's template row
// once per record, filling the spans by their text.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <cstdio>
#include <string>
#include <vector>

class CReportPageSource;
class CTimeStampData;

class CMirelHtmlPage {
public:
    static constexpr int kMainWidth = 692;
    static constexpr int kHeaderHeight = 50;
    static constexpr int kTableWidth = 691;
    static constexpr int kColumnWidth = 115;
    static constexpr int kGraphTableWidth = 690;
    static constexpr int kNoteColumnWidth = 575;
    // Times below this count as no time.
    static constexpr long kEarliestTime = 25920000;

    explicit CMirelHtmlPage(CReportPageSource& source);

    // Writes the page (and its XML data file) to the report's HTML path.
    // 1 when written; 0, with a diagnostic line, when the page file cannot
    // be opened or written.
    int OutputToHTMLFile();

    // The sections, appended to the page text.
    void WriteSiteSummary(CString& page);
    void WriteDataSummary(CString& page);
    void WriteDataTable(CString& page);
    void WriteGraphImages(CString& page);

    // The header image the page refers to, after copying it into "IMG".
    CString ChooseHeaderImage();

    // A sample's text in the CSV exports.
    static CString FormatFlaggedValue(const CTimeStampData& sample, int nDecimals);
    // The axis range of a column's graph: its minimum and maximum widened by
    // a tenth of the span, or by twice the resolution of its decimals.
    void GetItemValueRange(int column, double& dMin, double& dMax) const;
    // The same range, under the name the graph writers know it by.
    void GetAutoscaleRange(int column, double& dMin, double& dMax) const { GetItemValueRange(column, dMin, dMax); }

    // Appends the files of each month folder to the list. Every folder must
    // lie under a project's ".Data" folder (compared without case); 0 at the
    // first that does not, with the names gathered so far kept.
    static BOOL CollectDataFiles(std::vector<CString>& files, const std::vector<CString>& folders);

    // The page text escaped: markup characters as references.
    static CString HtmlText(const CString& text);
    // The same, with line feeds as "<br>" and, with bBlanks, blanks as
    // "&nbsp;".
    static CString HtmlLines(const CString& text, BOOL bBlanks);

    const int* GetStatColumns() const { return m_statColumns; }

    // The note of the data-table row at time t: the label of a marker at
    // the row (the last of those since the previous row's time p, 0 on the
    // first row), then the field notes after p up to t, cut to
    // MaxReportNoteDisplayLength with "...". cursor walks the notes in time
    // order from row to row.
    CString BuildNoteText(long t, long& p, int& cursor, const std::vector<std::pair<long, CString>>& markers) const;

    // The script that fills the tables bound to XML data islands.
    static const char* IslandScript();

private:
    void WriteStyleSheet(CString& page) const;
    void WriteFieldLog(CString& page);
    void WriteDataHeading(CString& page) const;
    // The rows of the data table into the page (xmlFile null) or into the
    // XML data file, written out as they come in pieces of a few hundred
    // kilobytes. FALSE when the XML file could not be written.
    BOOL WriteDataRows(std::string& rows, std::FILE* xmlFile);
    void WritePlaceholderCell(CString& page) const;
    CString GraphImageName(int column, const CString& statText) const;
    CString ProjectNoteFile() const;

    CReportPageSource& m_source;
    int m_statColumns[6] = {};
};
