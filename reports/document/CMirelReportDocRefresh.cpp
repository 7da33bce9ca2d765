// The report document's exchange with the side bar and its refresh: the
// items rebuilt from the checked parameters, their time windows, their data
// and statistics, the columns and the HTML page.

#include "reports/document/CMirelReportDoc.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "model/CBaseDevConfig.h"
#include "platform/ui/CView.h"
#include "reports/document/CReportPageWriter.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <climits>

namespace {

// A condensed report's interval when no device names one.
constexpr int kFallbackIntervalSec = 900;

struct ResolutionRow {
    int nInterval;        // seconds; 0: the shortest device interval, -1: the custom interval
    const char* dateFmt;  // null: the long date setting
    const char* timeFmt;  // null: the long time setting
};

// By resolution: "Default", "Hour", "Day", "Month", "Year", "UserDefined";
// any other takes the last row.
constexpr ResolutionRow kResolutionRows[] = {
    {0, nullptr, nullptr},      {3600, "%x", "%#I %p"}, {86400, "%x", " "},
    {2160000, "%m/%Y", " "},    {31536000, "%Y", " "},  {-1, "%x", nullptr},
    {3600, "%x", nullptr},
};

const ResolutionRow& RowOfResolution(int nResolution)
{
    constexpr int nRows = static_cast<int>(std::size(kResolutionRows));
    if (nResolution < 0 || nResolution >= nRows - 1)
        return kResolutionRows[nRows - 1];
    return kResolutionRows[nResolution];
}

} // namespace

// ---------------------------------------------------------------------------
// Side bar exchange

BOOL CMirelReportDoc::UpdateReportBar()
{
    constexpr int kProjectText = 0;
    constexpr int kSiteText = 1;
    if (m_Summary.GetText(kProjectText).IsEmpty())
        m_Summary.SetText(kProjectText, m_strProjectName2);
    if (m_Summary.GetText(kSiteText).IsEmpty())
        m_Summary.SetText(kSiteText, m_strProjectName2);
    CReportMainPageRecord record;
    CReportMainPageValues& page = record.m_values;
    page.bIncludeSummary = m_ReptProperty.GetIncludeSummary();
    page.bIncludeStat = m_ReptProperty.GetIncludeStat();
    page.bIncludeGraph = m_ReptProperty.GetIncludeGraph();
    page.bIncludeData = m_ReptProperty.GetIncludeData();
    page.nTimeLimitType = m_ReptProperty.GetTimeLimitType();
    page.refTime = m_ReptProperty.GetRefTime();
    page.from = page.nTimeLimitType == CReptProperty::kTimeLimitCustom ? m_ReptProperty.GetFrom()
                                                                       : m_ReptProperty.GetRefTime();
    page.to = m_ReptProperty.GetTo();
    page.nResolution = m_nResolution;
    page.nInterval = m_nCustomInterval;
    page.nStatMode = m_nStatMode;
    page.nTracesPerGraph = m_GraphProperty.GetTracesPerGraph();
    page.bCombineYAxis = m_GraphProperty.GetCombineYAxis();
    page.bDisjointGraph = m_GraphProperty.GetDisjointGraph();
    page.nTimeLimitMode = m_ReptProperty.GetTimeLimitMode();
    // The page shows the report's own statistics choice, Sum included: the
    // stored choice survives opening the report.
    page.statOpt = m_StatOpt;
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        const CReptParm* pItem = m_Items.GetAt(i);
        if (pItem->GetSourceIndex() < GetDataSrcCount())
            page.checked.push_back(pItem->GetParmAddr());
    }
    CReportMainPage* pPage = GetReportShellLink().ExchangeMainPage(*this, page, m_bNewReport);
    SetVars(pPage != nullptr ? *pPage : record);
    return TRUE;
}

void CMirelReportDoc::AttachReportBar()
{
    if (!GetReportShellLink().IsReportBarAttachedTo(*this))
        UpdateReportBar();
}

BOOL CMirelReportDoc::SetVars(CReportMainPageValues& values)
{
    CReportMainPageRecord record(values);
    const BOOL bResult = SetVars(record);
    values = record.m_values;
    return bResult;
}

BOOL CMirelReportDoc::SetVars(CReportMainPage& mainPage)
{
    CReportMainPageValues& page = mainPage.GetPageValues();
    m_ReptProperty.SetTimeLimitType(page.nTimeLimitType);
    const CTime from = page.from;
    page.from = CTime(from.GetYear(), from.GetMonth(), from.GetDay(), from.GetHour(), from.GetMinute(), 0);
    m_ReptProperty.SetRefTime(page.from);
    m_ReptProperty.SetFrom(page.from);
    m_ReptProperty.SetTo(page.to);
    m_nCustomInterval = page.nInterval;
    m_nResolution = page.nResolution;
    m_ReptProperty.SetIncludeSummary(page.bIncludeSummary);
    m_ReptProperty.SetIncludeStat(page.bIncludeStat);
    m_ReptProperty.SetIncludeGraph(page.bIncludeGraph);
    m_ReptProperty.SetIncludeData(page.bIncludeData);
    m_GraphProperty.SetTracesPerGraph(page.nTracesPerGraph);
    m_GraphProperty.SetCombineYAxis(page.bCombineYAxis);
    m_GraphProperty.SetDisjointGraph(page.bDisjointGraph);
    m_StatOpt = page.statOpt;
    m_nStatMode = page.nStatMode;

    DeleteItems();
    mainPage.GetCheckedItems();
    const int nChecked = mainPage.GetCheckedCount();
    for (int i = 0; i < nChecked; ++i) {
        int d = 0;
        int p = 0;
        if (!mainPage.GetCheckedParm(*this, i, d, p))
            continue;
        CBaseDataSrc* pDataSrc = GetDataSrc(d);
        CParmObj* pParm = pDataSrc != nullptr && p >= 0 && p < pDataSrc->GetParmObjCount() ? pDataSrc->GetParmObj(p)
                                                                                             : nullptr;
        if (pParm == nullptr)
            continue;
        const DWORD dwAddr = (static_cast<DWORD>(d) << 16) | static_cast<DWORD>(p & 0xFFFF);
        auto* pItem = new CReptParm;
        pItem->SetParm(pParm);
        pItem->SetParmAddr(dwAddr);
        pItem->SetSampleUnitId(pParm->GetParmNID());
        pItem->GetProperty() = m_ReptProperty;
        pItem->SetStatMode(m_nStatMode);
        pItem->SetInterval(m_nCustomInterval);
        pItem->SetResolution(m_nResolution);
        m_Items.Add(pItem);
        const CReptParmSettingGroup* pGroup =
            d < static_cast<int>(m_SettingGroups.size()) ? m_SettingGroups[static_cast<size_t>(d)].get() : nullptr;
        const CReptParmSetting* pSetting = pGroup != nullptr && p < pGroup->GetSize() ? pGroup->GetAt(p) : nullptr;
        if (pSetting == nullptr)
            continue;
        pItem->SetPrecision(pSetting->GetPrecision());
        pItem->GetStatOpt() = pSetting->GetStatOpt();
        pItem->GetProperty().SetFilterType(pSetting->GetFilterType());
        pItem->GetProperty().SetUpperBound(pSetting->GetUpperBound());
        pItem->GetProperty().SetLowerBound(pSetting->GetLowerBound());
    }
    ApplyItemOrder();
    BuildColumns();
    m_strTitle = GetReportTitle();

    if (page.bRefreshOtherTrees) {
        page.bRefreshOtherTrees = FALSE;
        mainPage.ReloadOtherTrees();
    }
    if (!PrepareTimeWindows())
        return FALSE;
    if (!LoadReportData()) {
        ReportMessage(kLowMemoryText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return ComputeStatistics();
}

BOOL CMirelReportDoc::SetAdvVars(const CReptSettingGroups& groups, const CTime* pMarkerTimes,
                                 const CString* pMarkerTexts, CReportMainPage& mainPage)
{
    CopySettingGroups(m_SettingGroups, groups);
    const BOOL bResult = SetVars(mainPage);
    for (int i = 0; i < CGraphProperty::kNumMarkers; ++i) {
        if (pMarkerTimes != nullptr)
            m_GraphProperty.SetMarkerTime(i, pMarkerTimes[i]);
        if (pMarkerTexts != nullptr)
            m_GraphProperty.SetMarkerText(i, pMarkerTexts[i]);
    }
    return bResult;
}

int CMirelReportDoc::SetSchVars(const CReptSchedule& page)
{
    m_Schedule.SetDestination(page.GetDestination());
    if (page.GetSchedule().IsEnabled()) {
        m_Schedule.SetEmailAddress(page.GetEmailAddress());
        m_Schedule.SetSubject(page.GetSubject());
        m_Schedule.SetURL(page.GetURL());
        m_Schedule.SetLogin(page.GetLogin());
        m_Schedule.SetPassword(page.GetPassword());
        m_Schedule.SetOutputFormat(page.GetOutputFormat());
        m_Schedule.SetUseFixedFileName(page.GetUseFixedFileName());
        m_Schedule.SetFixedFileName(page.GetFixedFileName());
        m_Schedule.SetFolder(page.GetFolder());
    }
    if (page.GetSchedule() != m_Schedule.GetSchedule()) {
        CInterrogateSch& schedule = m_Schedule.GetSchedule();
        schedule.Copy(page.GetSchedule());
        // The page's copy carries the due time of the schedule it was made
        // from, or none for a schedule never run: without a due time of
        // its own a changed schedule would never fall due.
        if (schedule.IsEnabled())
            schedule.UpdateNextTime();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Items and columns

void CMirelReportDoc::ApplyItemOrder()
{
    // The same items in a new order: the array lets go of them first.
    std::vector<std::unique_ptr<CReptParm>> remaining = m_Items.DetachAll();
    std::vector<std::unique_ptr<CReptParm>> ordered;
    for (int i = 0; i < m_ItemOrder.GetSize(); ++i) {
        const DWORD dwAddr = m_ItemOrder.GetAt(i);
        auto it = std::find_if(remaining.begin(), remaining.end(),
                               [dwAddr](const auto& pItem) { return pItem->GetParmAddr() == dwAddr; });
        if (it == remaining.end())
            continue;
        ordered.push_back(std::move(*it));
        remaining.erase(it);
    }
    for (auto& pItem : remaining)
        ordered.push_back(std::move(pItem));
    m_Columns.DeleteAll();
    m_ItemOrder.RemoveAll();
    for (auto& pItem : ordered) {
        m_ItemOrder.Add(pItem->GetParmAddr());
        m_Items.Add(pItem.release());
    }
}

int CMirelReportDoc::BuildColumns()
{
    m_Columns.DeleteAll();
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        CReptParm* pItem = m_Items.GetAt(i);
        if (pItem->GetStatMode() == CReptParm::kStatStandard) {
            m_Columns.Add(new CReptItemRef(i, 0, pItem));
        } else if (pItem->GetStatMode() == CReptParm::kStatCondensed) {
            for (int k = 0; k < CReptStatOpt::kNumStat; ++k) {
                if (pItem->GetStatOpt().GetFlag(k))
                    m_Columns.Add(new CReptItemRef(i, k, pItem));
            }
        }
    }
    return static_cast<int>(m_Items.GetSize());
}

int CMirelReportDoc::GetMaxRowCount() const
{
    int nMax = 0;
    for (int c = 0; c < m_Columns.GetSize(); ++c)
        nMax = std::max(nMax, m_Columns.GetAt(c)->GetRowCount());
    return nMax;
}

int CMirelReportDoc::CountLeadingEmptyRows()
{
    const int nRows = GetMaxRowCount();
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < m_Columns.GetSize(); ++c) {
            CTimeStampData sample;
            m_Columns.GetAt(c)->GetSample(sample, r);
            if (!(sample.GetStatus() & CTimeStampData::kNotValid))
                return r;
        }
    }
    return nRows;
}

int CMirelReportDoc::SetItemProperties(const CReptProperty& property)
{
    for (int i = 0; i < m_Items.GetSize(); ++i)
        m_Items.GetAt(i)->GetProperty() = property;
    return 1;
}

// ---------------------------------------------------------------------------
// The refresh

int CMirelReportDoc::PrepareTimeWindows()
{
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        CReptParm* pItem = m_Items.GetAt(i);
        CReptProperty& property = pItem->GetProperty();
        switch (property.GetTimeLimitMode()) {
        case CReptProperty::kModePrevious:
        case CReptProperty::kModeInterval:
            property.ApplyTimeLimit(0);
            break;
        case CReptProperty::kModeDataInterval: {
            const CBaseDataSrc* pDataSrc = GetDataSrc(pItem->GetSourceIndex());
            time_t tData = 0;
            if (pDataSrc != nullptr && pItem->GetParmIndex() < pDataSrc->GetParmObjCount()) {
                CDataStorage storage;
                const CTimeStampData last = storage.FindParmLastLogData(m_strProjectPath, *pDataSrc, pItem->GetParmIndex());
                if (last.GetStatus() & CTimeStampData::kNotValid) {
                    GetDebugObj().DiagPrintf("ReptItem%d: Empty Last Log data.", i);
                } else {
                    GetDebugObj().DiagPrintf("ReptItem%d, ParmIdx=%d: %s %f", i, pItem->GetParmIndex(),
                                             last.GetTime().Format("%x %X").GetString(), last.GetValue());
                    tData = static_cast<time_t>(last.GetTime().GetTime());
                }
            } else {
                GetDebugObj().DiagPrintf("ReptItem%d: Empty Last Log data.", i);
            }
            property.ApplyTimeLimit(tData);
            break;
        }
        default:
            break;
        }
    }
    for (int i = 0; i < m_Items.GetSize(); ++i)
        m_Items.GetAt(i)->BuildFileList(m_strProjectPath);
    return 1;
}

int CMirelReportDoc::GetDefaultInterval() const
{
    // A device whose configuration is in mode 1 logs on its data source's
    // log schedule; any other logs at its configuration's interval. A data
    // source without a configuration is taken as a new configuration reads,
    // in mode 1. An interval that is not known (below 1) makes the report
    // fall back to the quarter hour, whatever the other devices log at.
    int nShortest = INT_MAX;
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        const CBaseDataSrc* pDataSrc = GetDataSrc(m_Items.GetAt(i)->GetSourceIndex());
        int nInterval = 0;
        if (pDataSrc != nullptr) {
            const CBaseDevConfig* pConfig = pDataSrc->GetDevConfig();
            const bool bOnSchedule = pConfig == nullptr || pConfig->GetMode() == 1;
            nInterval = bOnSchedule ? pDataSrc->GetLogInterval() : pConfig->GetLogInterval();
        }
        nShortest = std::min(nShortest, nInterval);
    }
    return nShortest < 1 || nShortest == INT_MAX ? kFallbackIntervalSec : nShortest;
}

BOOL CMirelReportDoc::LoadReportData()
{
    const CAppProfile& profile = ::GetAppProfile();
    m_strReportDateFmt = profile.m_strDateFmtLong;
    m_strReportTimeFmt = profile.m_strTimeFmtLong;
    const int nItems = static_cast<int>(m_Items.GetSize());
    if (nItems == 0)
        return TRUE;
    if (m_Items.GetAt(0)->GetStatMode() == CReptParm::kStatCondensed) {
        const ResolutionRow& row = RowOfResolution(m_nResolution);
        int nInterval = row.nInterval;
        if (nInterval == 0)
            nInterval = GetDefaultInterval();
        else if (nInterval < 0)
            nInterval = m_nCustomInterval;
        if (nInterval < 1)
            nInterval = kFallbackIntervalSec;
        if (row.dateFmt != nullptr)
            m_strReportDateFmt = row.dateFmt;
        if (row.timeFmt != nullptr)
            m_strReportTimeFmt = row.timeFmt;
        CTime start;
        BOOL bHaveStart = FALSE;
        int nRows = -1;
        for (int i = 0; i < nItems; ++i) {
            CReptParm* pItem = m_Items.GetAt(i);
            nRows = std::max(nRows, pItem->CountPeriods(nInterval));
            const CTime itemStart = pItem->GetPeriodStart(nInterval);
            // An item without a time takes no part in the common start.
            if (itemStart.GetTime() < CReptDataBuf::kEarliestTime)
                continue;
            if (!bHaveStart || itemStart < start)
                start = itemStart;
            bHaveStart = TRUE;
        }
        for (int i = 0; i < nItems; ++i) {
            CReptParm* pItem = m_Items.GetAt(i);
            if (!bHaveStart || !pItem->AllocatePeriods(start, nInterval, nRows) || !pItem->LoadData(nItems))
                return FALSE;
        }
        return TRUE;
    }
    for (int i = 0; i < nItems; ++i) {
        CReptParm* pItem = m_Items.GetAt(i);
        if (!pItem->Allocate() || !pItem->LoadData(nItems))
            return FALSE;
    }
    return TRUE;
}

// The items compute their statistics as they load; a load that had to skip
// a file is said in the diagnostic output, the report shows what was read.
BOOL CMirelReportDoc::ComputeStatistics()
{
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        if (!m_Items.GetAt(i)->IsLoadComplete())
            GetDebugObj().DiagPrintf("ReptItem%d: some data files could not be read.", i);
    }
    return TRUE;
}

BOOL CMirelReportDoc::RefreshReport()
{
    if (PrepareTimeWindows()) {
        if (!LoadReportData()) {
            ReportMessage(kLowMemoryText, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        ComputeStatistics();
    }
    UpdateAllViews(nullptr, kHintRefreshed);
    m_bNewReport = FALSE;
    UpdateReportBar();
    GenerateHtmlReport();
    return TRUE;
}

int CMirelReportDoc::GenerateHtmlReport()
{
    m_nLeadingEmptyRows = CountLeadingEmptyRows();
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != nullptr ? GetNextView(pos) : nullptr;
    if (auto* pWriter = dynamic_cast<CReportPageWriter*>(pView))
        pWriter->OutputToHTMLFile(m_strHtmlPath);
    return 1;
}
