#pragma once
// What the spreadsheet, NDBC/GLOS and CAP writers read of a report: its
// items in list order with their samples and the texts the setup dialogs
// give them, and the report's station, CAP and timestamp settings. The
// report output fills one from the report document; tests fill it directly.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Records before this time (300 days after 1970) carry no usable time.
constexpr LONG kExportEarliestTime = 25920000;

struct CReportExportItem {
    CString strShortName;
    int nDecimals = 0;
    // The parameter's NID: parameter id in the high word, unit in the low.
    DWORD dwNid = 0;
    // NDBC/GLOS texts of the parameter; empty when not set.
    CString strNdbcTag;
    CString strNdbcDepthTag;
    CString strNdbcDepthValue;
    // CAP texts of the parameter and their fallbacks.
    CString strCapSensorName;
    CString strCapSensorUnit;
    CString strCapLevel;
    CString strLongName;
    CString strLongUnit;
    // The item's data source and its sensor node in the project tree.
    CString strDeviceName;
    CString strSensorNodeName;
    WORD wDeviceId = 0;
    std::vector<CTimeStampData> samples;

    // A row outside the samples gives an empty sample.
    CTimeStampData GetSample(int row) const;
};

struct CReportExportTable {
    std::vector<CReportExportItem> items;
    // The first record index that holds data.
    int nFirstRow = 0;
    CString strStationId = "00000";
    // The global NDBC/GLOS tags: two parallel lists.
    std::vector<CString> globalTagNames;
    std::vector<CString> globalTagValues;
    // The report property's continue-from-last option and the time of the
    // last record exported (seconds since 1970; the writers move it on).
    BOOL bContinueFromLast = FALSE;
    LONG lastDataTime = 0;
    // CAP texts of the report.
    CString strCapSender = "Korvane Quorix";
    CString strCapProjectId = "0";
    CString strCapStreamId;
    CString strCapInstrumentType;
    CString strCapUserDefined;
    CString strCapIdentifier;
    CString strProjectUuid;
    double dCapLatitude = 0.0;
    double dCapLongitude = 0.0;

    // The largest item record count.
    int GetRecordCount() const;
};

// The application settings the writers use, with their defaults.
struct CReportExportOptions {
    // Texts for status bits 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80.
    CString strEmpty = "-Empty-";
    CString strInvalid = "-Invalid-";
    CString strError = "-Error-";
    CString strDelete = "-Delete-";
    CString strNoComm = "-NoComm-";
    CString strDisable = "-Disable-";
    CString strSuspect = "-Suspect-";
    CString strBad = "-Bad-";
    BOOL bIncludeFlaggedValueTag = FALSE;
    BOOL bDuplicateWtmp1ForTp001 = TRUE;
    BOOL bSkipEmptyExcelRecord = TRUE;
    BOOL bShowPreEmptyRecord = FALSE;

    // The flag texts of the application profile over the defaults.
    static CReportExportOptions FromProfile();
};

// The value text of a sample: the text of its first status bit in the order
// 0x01, 0x02, 0x04, 0x08, 0x80, 0x40, 0x20, 0x10, else the value with the
// decimals given (bNumeric set).
CString FormatExportValue(const CTimeStampData& sample, int nDecimals, const CReportExportOptions& options,
                          BOOL& bNumeric);

class CReportPageSource;

// The table of a report as its page shows it: one item per column with its
// rows, the first row after the leading empty ones, and the report
// property's continue option and last report timestamp. The NDBC and CAP
// texts of the report and its parameters are the caller's to add.
CReportExportTable MakeReportExportTable(const CReportPageSource& source);

// Whether text may stand as an XML element name here: a letter or "_"
// first, then letters, digits, ".", "-" and "_" (no namespace colon).
bool IsValidXmlElementName(const CString& text);
