#include "reports/output/CReportFileExport.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CTime.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CMirelHtmlPage.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdio>

namespace {

// An export file written beside its target and renamed over it by Finish:
// a writer that returns early, fails to write or is killed keeps the old
// file as it was.
class CReportExportTarget {
public:
    explicit CReportExportTarget(LPCTSTR path) : m_path(path), m_replace(path) {}
    ~CReportExportTarget()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    CReportExportTarget(const CReportExportTarget&) = delete;
    CReportExportTarget& operator=(const CReportExportTarget&) = delete;

    bool Open(CString& error)
    {
        if (m_replace.Begin())
            m_file = std::fopen(m_replace.TemporaryPath().c_str(), "wb");
        if (m_file != nullptr)
            return true;
        error.Format("Unable to create file '%s'.", m_path.GetString());
        return false;
    }
    FILE* get() const { return m_file; }
    // Every line must have reached the file before it replaces the old one.
    bool Finish(CString& error)
    {
        const bool bWritten = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
        const bool bClosed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (bWritten && bClosed && m_replace.Commit())
            return true;
        error.Format("Unable to write file '%s'.", m_path.GetString());
        return false;
    }

private:
    CString m_path;
    CAtomicReplace m_replace;
    FILE* m_file = nullptr;
};

void PutExportLine(FILE* file, const CString& line)
{
    std::fputs(line.GetString(), file);
    std::fputs("\r\n", file);
}

} // namespace

CReportExportSettings CReportExportSettings::FromProfile()
{
    const CAppProfile& profile = GetAppProfile();
    CReportExportSettings settings;
    settings.strDelimiter = profile.m_strCSVDelimiter.IsEmpty() ? CString(",") : profile.m_strCSVDelimiter;
    settings.bIncludeHeader = profile.m_bIncludeHeaderInCSVFile;
    settings.bSeparateTime = profile.m_bSeparaterTimeDataColInCSVFile;
    settings.bAlwaysShowTimeDate = profile.m_bAlwaysShowTimeDateInCSVFile;
    settings.bShowPreEmptyRecord = profile.m_bShowPreEmptyRecord;
    settings.bShowInvalidData = profile.m_bShowInvalidData;
    settings.strBlank = profile.m_strBlankString;
    settings.strTimeFmtLong = profile.m_strTimeFmtLong;
    settings.strDateFmtLabel = profile.m_strDateFmtLabel;
    return settings;
}

CReportFileExport::CReportFileExport(const CReportPageSource& source, const CReportExportSettings& settings)
    : m_source(source), m_settings(settings), m_nLastReportTime(source.GetReportProperty().GetLastReportTime())
{
    if (m_settings.strDelimiter.IsEmpty())
        m_settings.strDelimiter = ",";
}

int CReportFileExport::WriteReportFile(const CReportPageSource& source, CReptProperty& property, LPCTSTR path,
                                       BOOL bWaveRecords, BOOL bAutomatic, CString& error)
{
    CReportFileExport exporter(source, CReportExportSettings::FromProfile());
    const int nWritten = bWaveRecords ? exporter.WriteLumetraSudCsv(path) : exporter.WriteCsvReport(path);
    error = exporter.Error();
    if (nWritten != 0 && bAutomatic)
        property.SetLastReportTime(exporter.LastReportTime());
    return nWritten;
}

BYTE CReportFileExport::XorChecksum(LPCTSTR text)
{
    BYTE sum = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        sum ^= static_cast<BYTE>(*p);
    return sum;
}

CString CReportFileExport::QuoteField(const CString& text, const CString& delimiter)
{
    const std::string value = text.GetString();
    const bool bNeedsQuotes = value.find_first_of("\"\r\n") != std::string::npos ||
                              (!delimiter.IsEmpty() && value.find(delimiter.GetString()) != std::string::npos);
    return bNeedsQuotes ? HeadingCell(text) : text;
}

CString CReportFileExport::HeadingCell(const CString& text)
{
    std::string cell = "\"";
    for (const char c : std::string(text.GetString())) {
        if (c == '"')
            cell += '"';
        cell += c;
    }
    cell += '"';
    return CString(cell.c_str());
}

int CReportFileExport::FirstRow() const
{
    return m_settings.bShowPreEmptyRecord ? 0 : m_source.GetLeadingEmptyRows();
}

BOOL CReportFileExport::IsShownInvalid(const CTimeStampData& sample) const
{
    // kNoData is the status of an invalid reading.
    const BOOL bInvalid = sample.GetTime().GetTime() < kEarliestValidTime || sample.IsNoData() != 0;
    return bInvalid && !m_settings.bShowInvalidData;
}

CString CReportFileExport::FormatTimestampLine(const char* lead, int time)
{
    return CString(lead) + CTime(static_cast<__time64_t>(time)).Format("%Y-%m-%d %H:%M:%S");
}

CString CReportFileExport::ColumnDeviceName(int column) const
{
    return m_source.GetColumn(column).GetSourceName();
}

void CReportFileExport::WriteCsvHeadings(FILE* file) const
{
    const CString& d = m_settings.strDelimiter;
    const BOOL bFlags = m_source.GetFlagOutput().HasFlagColumn();
    const int nColumns = m_source.GetColumnCount();
    const CString empty = HeadingCell("");
    const CString lead = m_settings.bSeparateTime ? empty + d + empty : empty;
    // One heading line: the lead cells, then per column its cell and, with
    // flags, the flag column's cell.
    auto headingLine = [&](const CString& first, auto cellOf, const CString& flagCell) {
        CString line = first;
        for (int c = 0; c < nColumns; ++c) {
            line += d + HeadingCell(cellOf(c));
            if (bFlags)
                line += d + flagCell;
        }
        PutExportLine(file, line);
    };
    headingLine(lead, [&](int c) { return m_source.GetColumn(c).GetSourceName(); }, empty);
    if (m_source.GetReportMode() == 1)
        headingLine(lead, [&](int c) { return CReptStatOpt::GetStatName(m_source.GetColumn(c).GetStatKind()); },
                    empty);
    const CString parmLead =
        m_settings.bSeparateTime ? HeadingCell("Date") + d + HeadingCell("Time") : HeadingCell("Date/Time");
    headingLine(parmLead, [&](int c) { return m_source.GetColumn(c).GetShortName(); }, HeadingCell("Flag"));
    CString unitLead = HeadingCell(m_settings.strDateFmtLabel);
    if (m_settings.bSeparateTime)
        unitLead += d + empty;
    headingLine(unitLead, [&](int c) { return m_source.GetColumn(c).GetLongUnit(); }, empty);
}

CString CReportFileExport::CsvDateCell(const CTimeStampData& sample) const
{
    const CString& d = m_settings.strDelimiter;
    CString date = "?????";
    CString time = "?????";
    if (!IsShownInvalid(sample)) {
        const CTime when = sample.GetTime();
        date = when.Format(m_source.GetDateFormat());
        time = when.Format(m_settings.bAlwaysShowTimeDate ? m_settings.strTimeFmtLong : m_source.GetTimeFormat());
    }
    if (m_settings.bSeparateTime)
        return QuoteField(date, d) + d + QuoteField(time, d);
    return QuoteField(date + " " + time, d);
}

int CReportFileExport::WriteCsvReport(LPCTSTR path)
{
    CReportExportTarget file(path);
    if (!file.Open(m_error))
        return 0;
    if (m_settings.bIncludeHeader)
        WriteCsvHeadings(file.get());

    CDebugObj& diag = GetShellServices().GetDebugObj();
    diag.DiagLine(FormatTimestampLine("Previous rept last data timestamp: ", m_nLastReportTime));
    const CString& d = m_settings.strDelimiter;
    const BOOL bContinue = m_source.GetReportProperty().GetContinueFromLast();
    const BOOL bFlags = m_source.GetFlagOutput().HasFlagColumn();
    const int nColumns = m_source.GetColumnCount();
    const int nRows = m_source.GetMaxRowCount();
    for (int row = FirstRow(); row < nRows; ++row) {
        CString dateCell;
        BOOL bDated = FALSE;
        CString cells;
        int nCounted = 0;
        int nNewest = m_nLastReportTime;
        for (int c = 0; c < nColumns; ++c) {
            const CReportPageColumn& column = m_source.GetColumn(c);
            CTimeStampData sample = column.GetSample(row);
            const long t = static_cast<long>(sample.GetTime().GetTime());
            if (bContinue && t <= m_nLastReportTime) {
                // An already exported sample keeps its column as an empty
                // cell, so later values stay under their own headings.
                cells += d;
                if (bFlags)
                    cells += d;
                continue;
            }
            if (!bDated) {
                if (t > nNewest)
                    nNewest = static_cast<int>(t);
                dateCell = CsvDateCell(sample);
                bDated = TRUE;
            }
            if (t < kEarliestValidTime)
                sample.SetNoData();
            CString value;
            CString flag;
            m_source.GetFlagOutput().FormatSample(sample, column.GetDecimals(), value, flag);
            cells += d + QuoteField(value, d);
            if (!value.IsEmpty())
                ++nCounted;
            if (bFlags) {
                cells += d + QuoteField(flag, d);
                if (!flag.IsEmpty())
                    ++nCounted;
            }
        }
        m_nLastReportTime = nNewest;
        if (nCounted > 0)
            PutExportLine(file.get(), dateCell + cells);
    }
    diag.DiagLine(FormatTimestampLine("Current rept last data timestamp: ", m_nLastReportTime));
    return file.Finish(m_error) ? 1 : 0;
}

int CReportFileExport::WriteLumetraSudCsv(LPCTSTR path)
{
    if (m_source.GetColumnCount() < 7) {
        m_error = "Less than 7 parameters detected.  Abort!";
        return 0;
    }
    CReportExportTarget file(path);
    if (!file.Open(m_error))
        return 0;
    CDebugObj& diag = GetShellServices().GetDebugObj();
    diag.DiagLine(FormatTimestampLine("Previous rept last data timestamp: ", m_nLastReportTime));
    const BOOL bContinue = m_source.GetReportProperty().GetContinueFromLast();
    auto value = [&](int column, int row) { return m_source.GetColumn(column).GetSample(row).GetValue(); };
    auto sixDigits = [&](int column, int row) { return static_cast<int>(value(column, row)); };
    auto putChecked = [&](const CString& line) {
        CString sum;
        sum.Format("%02X", static_cast<unsigned>(XorChecksum(line)));
        PutExportLine(file.get(), line + sum);
    };
    const int nRows = m_source.GetMaxRowCount();
    for (int row = FirstRow(); row < nRows; ++row) {
        const long t = static_cast<long>(m_source.GetColumn(0).GetSample(row).GetTime().GetTime());
        if (bContinue && t <= m_nLastReportTime)
            continue;
        if (t > m_nLastReportTime)
            m_nLastReportTime = static_cast<int>(t);
        putChecked("I,3,WAV6870,3,36,0,0.5,0,");
        CString line;
        line.Format("S,%06d,%06d,,,%1.1f,,,,,,,%1.1f,,", sixDigits(2, row), sixDigits(3, row), value(0, row),
                    value(1, row));
        putChecked(line);
        for (int n = 1; n <= 3; ++n) {
            line.Format("C,%06d,%06d,%d,,,,,%1.1f,,,,,,,,", sixDigits(2, row), sixDigits(3, row), n,
                        value(3 + n, row));
            putChecked(line);
        }
    }
    diag.DiagLine(FormatTimestampLine("Current rept last data timestamp: ", m_nLastReportTime));
    return file.Finish(m_error) ? 1 : 0;
}

void CReportFileExport::WriteWindHeadings(FILE* file, int column, BOOL bSigma) const
{
    const CString& d = m_settings.strDelimiter;
    const CReportPageColumn& source = m_source.GetColumn(column);
    PutExportLine(file, d + HeadingCell(source.GetSourceName()) + (bSigma ? d + HeadingCell("") : CString()));
    // The reader skips four heading lines: a standard report writes a blank
    // statistics line so that its first sample is read.
    CString stat = m_settings.strBlank + d;
    if (m_source.GetReportMode() == 1)
        stat += QuoteField(CReptStatOpt::GetStatName(source.GetStatKind()), d) + " " + d +
                (bSigma ? CString("Sigma Theta") + d : CString());
    PutExportLine(file, stat);
    PutExportLine(file, HeadingCell("Date/Time") + d + HeadingCell(source.GetShortName()) +
                            (bSigma ? d + "Wind Dir" : CString()));
    PutExportLine(file, " " + HeadingCell(m_settings.strDateFmtLabel) + d + HeadingCell(source.GetLongUnit()) +
                            (bSigma ? d + "Degree" : CString()));
}

int CReportFileExport::WriteWindDirectionCsv(LPCTSTR path, int column)
{
    return WriteWindFile(path, column, nullptr, 0, FALSE);
}

int CReportFileExport::WriteSigmaThetaCsv(LPCTSTR path, int column, const double* hourly, int hours)
{
    return WriteWindFile(path, column, hourly, hours, TRUE);
}

int CReportFileExport::WriteWindFile(LPCTSTR path, int column, const double* hourly, int hours, BOOL bSigma)
{
    if (column < 0 || column >= m_source.GetColumnCount()) {
        m_error = "No wind direction column was chosen.";
        return 0;
    }
    CReportExportTarget file(path);
    if (!file.Open(m_error))
        return 0;
    WriteWindHeadings(file.get(), column, bSigma);
    const CString& d = m_settings.strDelimiter;
    const CReportPageColumn& source = m_source.GetColumn(column);
    const int nRows = m_source.GetMaxRowCount();
    CString previousHour;
    BOOL bFirst = TRUE;
    int nextHour = 0;
    for (int row = FirstRow(); row < nRows; ++row) {
        const CTimeStampData sample = source.GetSample(row);
        const CTime when = sample.GetTime();
        const CString value = sample.IsInvalid() ? m_settings.strBlank
                                                : CMirelHtmlPage::FormatFlaggedValue(sample, source.GetDecimals());
        if (!bSigma) {
            // The sigma-theta reader takes the date and time in this fixed
            // form, unquoted.
            const CString whenText = IsShownInvalid(sample) ? CString("????? ?????")
                                                            : when.Format("%d/%m/%y") + " " + when.Format("%I:%M %p");
            PutExportLine(file.get(), whenText + d + QuoteField(value, d));
            continue;
        }
        const CString whenText = IsShownInvalid(sample)
                                     ? CString("????? ?????")
                                     : when.Format(m_source.GetDateFormat()) + " " + when.Format(m_source.GetTimeFormat());
        CString line = QuoteField(whenText, d) + d + QuoteField(value, d);
        // The hour's sigma stands on the first row of each clock hour.
        const CString hour = when.Format("%I");
        if ((bFirst || hour != previousHour) && hourly != nullptr && nextHour < hours) {
            const double sigma = hourly[nextHour++];
            if (sigma != -1.0) {
                CString cell;
                cell.Format("%.2lf", sigma);
                line += d + cell;
            }
        }
        bFirst = FALSE;
        previousHour = hour;
        PutExportLine(file.get(), line);
    }
    return file.Finish(m_error) ? 1 : 0;
}
