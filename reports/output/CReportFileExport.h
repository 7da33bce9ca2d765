#pragma once
// The text files a report's data is exported to: the standard CSV file, the
// wind-direction and sigma-theta files of one column, and the fixed wave
// records of the "Lumetra Sud CSV" format. The writer reads the report through
// the page writer's interface (CReportPageSource) and the CSV settings of the
// application profile; it keeps no state beyond one export.
//
// The writers filter rows by the report's last report time when the report
// continues from its last output, and hand back the newest time written in
// LastReportTime(): the caller decides whether the report remembers it (only
// automatic output does, so a hand-made export never hides rows from the
// next scheduled one).
//
// Each file is written beside the old one and renamed over it once whole:
// a write that fails ("Unable to write file '<path>'.") or is killed keeps
// the old file.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CReportPageSource;
class CReptProperty;
class CTimeStampData;

// The profile's settings of the CSV exports ("Report" and "Graph" sections).
struct CReportExportSettings {
    CString strDelimiter = ",";
    BOOL bIncludeHeader = TRUE;
    BOOL bSeparateTime = FALSE;
    BOOL bAlwaysShowTimeDate = FALSE;
    BOOL bShowPreEmptyRecord = FALSE;
    BOOL bShowInvalidData = TRUE;
    CString strBlank = "  ";
    CString strTimeFmtLong = "%#I:%M:%S %p";
    CString strDateFmtLabel;

    // The settings as the application profile holds them; an empty
    // delimiter reads as the default ",".
    static CReportExportSettings FromProfile();
};

class CReportFileExport {
public:
    // Sample times before this (300 days after 1970) mark a sample invalid.
    static constexpr long kEarliestValidTime = 25920000L;

    CReportFileExport(const CReportPageSource& source, const CReportExportSettings& settings);

    // Each writer: 1 written, 0 failed with the reason in Error().
    int WriteCsvReport(LPCTSTR path);
    int WriteLumetraSudCsv(LPCTSTR path);
    // One column's samples, with four heading lines (the second holds the
    // statistic's name of a condensed report, else stays blank).
    int WriteWindDirectionCsv(LPCTSTR path, int column);
    // The same file with one sigma value per clock hour (-1.0: none).
    int WriteSigmaThetaCsv(LPCTSTR path, int column, const double* hourly, int hours);

    // Writes the standard CSV file or, with bWaveRecords, the wave records
    // of the source, whose report property is property. Only automatic
    // output stores the newest time written as the report's last report
    // time. 1 written, 0 failed with the reason in error.
    static int WriteReportFile(const CReportPageSource& source, CReptProperty& property, LPCTSTR path,
                               BOOL bWaveRecords, BOOL bAutomatic, CString& error);

    // The exclusive or of all characters of the text.
    static BYTE XorChecksum(LPCTSTR text);
    // A CSV field: as it stands, or between double quotes (inner quotes
    // doubled) when it holds the delimiter, a quote or a line break.
    static CString QuoteField(const CString& text, const CString& delimiter);
    // A heading cell: always between double quotes, inner quotes doubled.
    static CString HeadingCell(const CString& text);

    const CString& Error() const { return m_error; }
    // The last report time after the writer ran (seconds since 1970).
    int LastReportTime() const { return m_nLastReportTime; }

private:
    int FirstRow() const;
    BOOL IsShownInvalid(const CTimeStampData& sample) const;
    void WriteCsvHeadings(FILE* file) const;
    CString CsvDateCell(const CTimeStampData& sample) const;
    CString ColumnDeviceName(int column) const;
    void WriteWindHeadings(FILE* file, int column, BOOL bSigma) const;
    // The wind-direction file, or with bSigma the sigma-theta file.
    int WriteWindFile(LPCTSTR path, int column, const double* hourly, int hours, BOOL bSigma);
    static CString FormatTimestampLine(const char* lead, int time);

    const CReportPageSource& m_source;
    CReportExportSettings m_settings;
    int m_nLastReportTime = 0;
    CString m_error;
};
