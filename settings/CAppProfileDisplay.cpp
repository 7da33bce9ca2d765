// The Real-time, Graph and Report sections: live-display defaults, date and
// time formats, and report options.

#include "core/ProgramPaths.h"
#include "settings/AppProfileKey.h"
#include "settings/CAppProfile.h"
#include "platform/win/ProgramFolder.h"

namespace {

using P = CAppProfile;

constexpr int kDefaultReadoutsPerColumn = 12;

// Sonde parameters the simulated sonde produces.
const DWORD kDefaultSimulateSondeNID[] = {0x30000, 0xA0000, 0x40000, 0x120000};

const AppProfileKey kRealTimeKeys[] = {
    IntKey("NumReadoutPerCol", &P::m_nNumReadoutPerCol, kDefaultReadoutsPerColumn, Written),

    LongKey("DefDispDurationSec", &P::m_lDefDispDurationSec, 3600, ReadOnly),
    LongKey("DefSampleIntervalSec", &P::m_lDefSampleIntervalSec, 4, ReadOnly),
    LongKey("DefLogIntervalSec", &P::m_lDefLogIntervalSec, 600, ReadOnly),
    LongKey("MaxDataBufSize", &P::m_lMaxDataBufSize, 1440, ReadOnly),
    LongKey("MinDataBufSize", &P::m_lMinDataBufSize, 10, ReadOnly),
    IntKey("DefDispMode", &P::m_nDefDispMode, 1, ReadOnly),
    IntKey("DefSensorWarmupSec", &P::m_nDefSensorWarmupSec, 40, ReadOnly),
    IntKey("DefYSITurbWipeSec", &P::m_nDefYSITurbWipeSec, 0, ReadOnly),
    IntKey("EnableLiveChart", &P::m_bEnableLiveChart, 0, ReadOnly),
    DWordListKey("SimulateSondeNID", &P::m_SimulateSondeNID, 0, kDefaultSimulateSondeNID, ReadOnly),
    StringKey("Handar3PBegOfTime", &P::m_strHandar3PBegOfTime, "01/01/02", ReadOnly),
    StringKey("PIFile", &P::m_strPIFile, "_PIFile.csv", ReadOnly),
    IntKey("UseOnePIFile", &P::m_bUseOnePIFile, 0, ReadOnly),
};

const AppProfileKey kGraphKeys[] = {
    StringKey("TimeFmtShort", &P::m_strTimeFmtShort, "%#I:%M %p", Written),
    StringKey("TimeFmtLong", &P::m_strTimeFmtLong, "%#I:%M:%S %p", Written),
    StringKey("DateFmtLong", &P::m_strDateFmtLong, "%m/%d/%Y", Written),
    StringKey("DateTimeFmtShort", &P::m_strDateTimeFmtShort, "%m/%d/%Y %#I:%M %p", Written),
    StringKey("DateTimeFmtLong", &P::m_strDateTimeFmtLong, "%m/%d/%Y %#I:%M:%S %p", Written),
    IntKey("UseTimeFmt", &P::m_bUseTimeFmt, 0, Written),

    StringKey("DateTimeFmtLongStingray", &P::m_strDateTimeFmtLongStingray, "MM/dd/yyyy h:mm:ss tt", ReadOnly),
    StringKey("DateFmtLabel", &P::m_strDateFmtLabel, "", ReadOnly),
    StringKey("HTMLGraphTimeFmt", &P::m_strHTMLGraphTimeFmt, "%H:%M", ReadOnly),
    StringKey("HTMLGraphDateFmt", &P::m_strHTMLGraphDateFmt, "%m/%d/%y", ReadOnly),
    StringKey("TimeAxisLabelFmt", &P::m_strTimeAxisLabelFmt, "", ReadOnly),
    StringKey("ValAxisLabelFmt", &P::m_strValAxisLabelFmt, "%7.2f", ReadOnly),
    IntKey("TraceWidth", &P::m_nTraceWidth, 1, ReadOnly),
    IntKey("DefaultDisjointGraph", &P::m_bDefaultDisjointGraph, 0, ReadOnly),
    IntKey("ReptGraphRightMargin", &P::m_nReptGraphRightMargin, 92, ReadOnly),
    ColorKey("SuspectTraceColor", &P::m_crSuspectTraceColor, RGB(255, 0, 255), ReadOnly),
    ColorKey("BadTraceColor", &P::m_crBadTraceColor, RGB(255, 0, 0), ReadOnly),
};

CString DefaultLogoImage()
{
    return GetSystemFolder() + "korvane_report_header.jpg";
}

CString DefaultZarvoScript()
{
    return GetZarvoScriptPath();
}

// Enabled, then the colours of the minimum, the maximum and both.
const DWORD kDefaultHightlightMinMax[] = {1, RGB(225, 234, 255), RGB(255, 255, 255), RGB(244, 205, 206)};
constexpr int kHightlightMinMaxCount = 4;

const AppProfileKey kReportKeys[] = {
    StringKey("LastReptDir", &P::m_strLastReptDir, "", Written),
    DWordListKey("HightlightMinMax", &P::m_HightlightMinMax, kHightlightMinMaxCount, kDefaultHightlightMinMax, Written),
    StringKey("AutoloadReportFile", &P::m_strAutoloadReportFile, "", Written),
    IntKey("AutoloadReport", &P::m_bAutoloadReport, 1, Written),
    StringKey("BlankString", &P::m_strBlankString, "  ", Written),
    ComputedStringKey("LogoImage", &P::m_strLogoImage, DefaultLogoImage, Written),
    IntKey("GraphAutoTraceColor", &P::m_bGraphAutoTraceColor, 1, Written),
    IntKey("IncludeHeaderInCSVFile", &P::m_bIncludeHeaderInCSVFile, 1, Written),
    IntKey("SeparaterTimeDataColInCSVFile", &P::m_bSeparaterTimeDataColInCSVFile, 0, Written),
    IntKey("DataAlign", &P::m_nDataAlign, 0, Written),
    IntKey("EPATE", &P::m_bEPATE, 0, Written),
    IntKey("AdapativeKeyStrokes", &P::m_bAdapativeKeyStrokes, 1, Written),
    IntKey("MultiCharSpaceTimeOut", &P::m_nMultiCharSpaceTimeOut, 2, Written),
    IntKey("SingleCharRestartTicks", &P::m_nSingleCharRestartTicks, 2000, Written),
    StringKey("EmptyFlagXMLText", &P::m_strEmptyFlagXMLText, "-Empty-", Written),
    StringKey("InvalidFlagXMLText", &P::m_strInvalidFlagXMLText, "-Invalid-", Written),
    StringKey("ErrorFlagXMLText", &P::m_strErrorFlagXMLText, "-Error-", Written),
    StringKey("DeleteFlagXMLText", &P::m_strDeleteFlagXMLText, "-Delete-", Written),
    StringKey("NoSensorCommFlagXMLText", &P::m_strNoSensorCommFlagXMLText, "-NoComm-", Written),
    StringKey("DisableFlagXMLText", &P::m_strDisableFlagXMLText, "-Disable-", Written),
    StringKey("SuspectFlagXMLText", &P::m_strSuspectFlagXMLText, "-Suspect-", Written),
    StringKey("BadFlagXMLText", &P::m_strBadFlagXMLText, "-Bad-", Written),

    IntKey("ShowAutoloadReport", &P::m_bShowAutoloadReport, 1, ReadOnly),
    IntKey("BeginDayOffsetSec", &P::m_nBeginDayOffsetSec, 0, ReadOnly),
    IntKey("CustReptOffsetSec", &P::m_nCustReptOffsetSec, 0, ReadOnly),
    IntKey("ShowPreEmptyRecord", &P::m_bShowPreEmptyRecord, 0, ReadOnly),
    IntKey("AlwaysUseMultiscaleGraph", &P::m_bAlwaysUseMultiscaleGraph, 0, ReadOnly),
    IntKey("NumXAxisMajorTick", &P::m_nNumXAxisMajorTick, 0, ReadOnly),
    IntKey("NumXAxisMinorTick", &P::m_nNumXAxisMinorTick, 0, ReadOnly),
    IntKey("NumYAxisMajorTick", &P::m_nNumYAxisMajorTick, 0, ReadOnly),
    IntKey("FilterTimeOrder", &P::m_bFilterTimeOrder, 1, ReadOnly),
    StringKey("CSVDelimiter", &P::m_strCSVDelimiter, ",", ReadOnly),
    IntKey("CSVDataOnly", &P::m_bCSVDataOnly, 1, ReadOnly),
    IntKey("AlwaysShowTimeDateInCSVFile", &P::m_bAlwaysShowTimeDateInCSVFile, 0, ReadOnly),
    IntKey("Set24HourTimeStampToCurTimeInCSVFile", &P::m_bSet24HourTimeStampToCurTimeInCSVFile, 0, ReadOnly),
    IntKey("TimeLimitMode", &P::m_nTimeLimitMode, 1, ReadOnly),
    IntKey("ResetTimeLimitMode", &P::m_bResetTimeLimitMode, 0, ReadOnly),
    IntKey("UseUserCustomTimeLimit", &P::m_bUseUserCustomTimeLimit, 1, ReadOnly),
    IntKey("CreateHTMLIndexPage", &P::m_bCreateHTMLIndexPage, 0, ReadOnly),
    StringKey("HTMLIndexPage", &P::m_strHTMLIndexPage, "index.html", ReadOnly),
    IntKey("ShowDeleteData", &P::m_bShowDeleteData, 0, ReadOnly),
    IntKey("ShowBadData", &P::m_bShowBadData, 1, ReadOnly),
    IntKey("ShowSuspectData", &P::m_bShowSuspectData, 1, ReadOnly),
    IntKey("ShowInvalidData", &P::m_bShowInvalidData, 1, ReadOnly),
    IntKey("ShowErrorData", &P::m_bShowErrorData, 1, ReadOnly),
    IntKey("ShowNoSensorCommData", &P::m_bShowNoSensorCommData, 1, ReadOnly),
    IntKey("ShowDisableData", &P::m_bShowDisableData, 0, ReadOnly),
    IntKey("MaxReportNoteDisplayLength", &P::m_nMaxReportNoteDisplayLength, 45, ReadOnly),
    IntKey("GenerateReportMode", &P::m_nGenerateReportMode, 0, ReadOnly),
    IntKey("IncludeFlaggedValueTag", &P::m_bIncludeFlaggedValueTag, 0, ReadOnly),
    IntKey("DuplicateWTMP1TagForDP001Tag", &P::m_bDuplicateWTMP1TagForDP001Tag, 1, ReadOnly),
    IntKey("UseQRPFileDateForAutoName", &P::m_bUseQRPFileDateForAutoName, 0, ReadOnly),
    IntKey("UseDateTimeFileName", &P::m_bUseDateTimeFileName, 0, ReadOnly),
    ComputedStringKey("ZarvoPythonScript", &P::m_strZarvoPythonScript, DefaultZarvoScript, ReadOnly),
    StringKey("PythonProg", &P::m_strPythonProg, "python", ReadOnly),
};

CString AutoloadKey(int nIndex)
{
    CString key;
    key.Format("%s%02d", "AutoloadReportFile", nIndex);
    return key;
}

} // namespace

void CAppProfile::LoadRealTime()
{
    LoadKeys("Real-time", kRealTimeKeys);
    if (m_nNumReadoutPerCol == 0)
        m_nNumReadoutPerCol = kDefaultReadoutsPerColumn;
}

BOOL CAppProfile::SaveRealTime()
{
    if (m_nNumReadoutPerCol == 0)
        m_nNumReadoutPerCol = kDefaultReadoutsPerColumn;
    return SaveKeys("Real-time", kRealTimeKeys);
}

void CAppProfile::LoadGraph()
{
    LoadKeys("Graph", kGraphKeys);
    if (m_strDateFmtLabel.IsEmpty()) {
        for (const CString* format : {&m_strDateFmtLong, &m_strDateTimeFmtShort, &m_strDateTimeFmtLong}) {
            m_strDateFmtLabel = DeriveDateOrderLabel(*format);
            if (!m_strDateFmtLabel.IsEmpty())
                break;
        }
    }
    if (m_strTimeAxisLabelFmt.IsEmpty())
        m_strTimeAxisLabelFmt = m_strDateFmtLong + " " + m_strTimeFmtShort;
}

BOOL CAppProfile::SaveGraph()
{
    return SaveKeys("Graph", kGraphKeys);
}

void CAppProfile::LoadReport()
{
    LoadKeys("Report", kReportKeys);
    m_AutoloadReportFiles.RemoveAll();
    for (int i = 0; i < NumAutoloadReports; ++i) {
        CString file = GetString(m_strProfilePath, "Report", AutoloadKey(i), "");
        if (file.IsEmpty())
            break;
        m_AutoloadReportFiles.Add(file);
    }
}

// The list is written up to its first empty entry (at most 16), and every
// key after it is emptied, so a shortened list leaves nothing stale behind.
BOOL CAppProfile::SaveReport()
{
    BOOL bAll = SaveKeys("Report", kReportKeys);
    int nWritten = 0;
    for (; nWritten < m_AutoloadReportFiles.GetSize() && nWritten < NumAutoloadReports; ++nWritten) {
        if (m_AutoloadReportFiles[nWritten].IsEmpty())
            break;
        bAll &= Note(WriteString(m_strProfilePath, "Report", AutoloadKey(nWritten), m_AutoloadReportFiles[nWritten]));
    }
    for (int i = nWritten; i < NumAutoloadReports; ++i)
        bAll &= Note(WriteString(m_strProfilePath, "Report", AutoloadKey(i), ""));
    return bAll;
}

CString CAppProfile::DeriveDateOrderLabel(const CString& format)
{
    int nDay = format.Find("%d");
    int nMonth = format.Find("%m");
    int nYear = format.Find("%y");
    if (nYear < 0)
        nYear = format.Find("%Y");
    if (nDay < 0 || nMonth < 0 || nYear < 0)
        return "";
    if (nDay < nMonth && nDay < nYear)
        return nMonth < nYear ? "d/m/y" : "d/y/m";
    if (nMonth < nDay && nMonth < nYear)
        return nDay < nYear ? "m/d/y" : "m/y/d";
    return nDay < nMonth ? "y/d/m" : "y/m/d";
}

void CAppProfile::GetDisplayTimeFormats(CString& strDate, CString& strTime, CString& strDateTime) const
{
    strDate = " " + m_strDateFmtLong + " ";
    strTime = " " + (m_bUseTimeFmt ? m_strTimeFmtLong : m_strTimeFmtShort) + " ";
    CString dateTime = m_bUseTimeFmt ? m_strDateTimeFmtLong : m_strDateFmtLong + " " + m_strTimeFmtShort;
    strDateTime = " " + dateTime + " ";
}
