#include "reports/output/ui/CReportDocPageSource.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptItemRef.h"
#include "reports/model/CReptParm.h"
#include "reports/model/CSummaryProperty.h"
#include "settings/CDisplayProp.h"

CReptItemRefColumn::CReptItemRefColumn(const CReptItemRef& ref) : m_ref(ref)
{
    m_noStatistics.Reset();
}

CString CReptItemRefColumn::GetSourceName() const { return m_ref.GetSourceName(); }
CString CReptItemRefColumn::GetLongName() const { return m_ref.GetParmName(); }
CString CReptItemRefColumn::GetShortName() const { return m_ref.GetShortName(); }
CString CReptItemRefColumn::GetLongUnit() const { return m_ref.GetUnitName(); }
int CReptItemRefColumn::GetDecimals() const { return m_ref.GetDecimals(); }
int CReptItemRefColumn::GetStatKind() const { return m_ref.GetStatKind(); }
int CReptItemRefColumn::GetRowCount() const { return m_ref.GetRowCount(); }

CTimeStampData CReptItemRefColumn::GetSample(int row) const
{
    CTimeStampData sample;
    m_ref.GetSample(sample, row);
    return sample;
}

const CStatisticObj& CReptItemRefColumn::GetStatistics() const
{
    // A standard item keeps its values in series 0. A condensed buffer
    // keeps one series per statistic kind, shown or not: the column's
    // series is its kind, not the kind's place among the shown statistics.
    const CReptParm* item = m_ref.GetItem();
    int series = 0;
    if (item->GetStatMode() == CReptParm::kStatCondensed) {
        series = -1;
        for (int n = 0; n < item->GetSeriesCount(); ++n)
            if (item->GetStatKind(n) == m_ref.GetStatKind())
                series = m_ref.GetStatKind();
    }
    const CStatisticObj* stats = series >= 0 ? item->GetDataBuf().GetSeriesStats(series) : nullptr;
    return stats != nullptr ? *stats : m_noStatistics;
}

const void* CReptItemRefColumn::GetDataKey() const { return m_ref.GetItem(); }

CReportGraphLook CReptItemRefColumn::GetGraphLook() const
{
    CReportGraphLook look;
    const CParmObj* parm = m_ref.GetItem()->GetParm();
    if (parm == nullptr)
        return look;
    const CDisplayProp& display = parm->GetDisplayProp();
    look.crTrace = display.m_Graph.m_Color1.m_crText;
    // The report side bar marks a trace colour the user chose in the fourth
    // field of the colour set.
    look.bUserColor = display.m_Graph.m_Color1.m_nReserved != 0 ? TRUE : FALSE;
    look.crBackground = display.m_Graph.m_Color2.m_crBack;
    look.crGrid1 = display.m_ValueAxis.m_dwWord[0];
    look.crGrid2 = display.m_ValueAxis.m_dwWord[1];
    look.nTraceWidth = display.m_Graph.m_nTraceWidth > 0 ? display.m_Graph.m_nTraceWidth : 1;
    look.strXLabel = display.m_Graph.m_strText[0];
    look.strYLabel = display.m_Graph.m_strText[1];
    look.strTitle1 = display.m_Graph.m_strText[2];
    look.strTitle2 = display.m_Graph.m_strText[3];
    look.bGraphAutoscale = display.m_ValueAxis.m_nScale != 0;
    look.bReportAutoscale = display.m_ValueAxis.m_nScale != 0;
    look.dLower = display.m_ValueAxis.m_dScaleMin;
    look.dUpper = display.m_ValueAxis.m_dScaleMax;
    return look;
}

DWORD CReptItemRefColumn::GetDispUnit() const
{
    const CParmObj* parm = m_ref.GetItem()->GetParm();
    return parm != nullptr ? parm->GetParmNID() : 0;
}

int CReptItemRefColumn::GetDeviceId() const
{
    const CParmObj* parm = m_ref.GetItem()->GetParm();
    const CBaseDataSrc* source = parm != nullptr ? parm->GetOwner() : nullptr;
    return source != nullptr ? source->GetDeviceID() : 0;
}

int CReptItemRefColumn::GetParmNo() const
{
    const CParmObj* parm = m_ref.GetItem()->GetParm();
    return parm != nullptr ? parm->GetListIndex() : 0;
}

CString CReptItemRefColumn::GetTimeAxisLabel() const
{
    return m_ref.GetDateCaption();
}

CString CReptItemRefColumn::GetTimeColumnLabel() const
{
    return m_ref.GetTimeCaption();
}

CReportDocPageSource::CReportDocPageSource(CMirelReportDoc& doc) : m_doc(doc)
{
    const CReptItemRefPtrArray& columns = doc.GetColumns();
    for (int i = 0; i < columns.GetSize(); ++i)
        m_columns.push_back(std::make_unique<CReptItemRefColumn>(*columns.GetAt(i)));
}

CString CReportDocPageSource::GetHtmlPath() const { return m_doc.GetHtmlPath(); }
CString CReportDocPageSource::GetWorkFolder() const { return m_doc.GetWorkFolder(); }
CString CReportDocPageSource::GetProjectPath() const { return m_doc.GetProjectPath(); }

CString CReportDocPageSource::GetProjectText() const
{
    const CString& project = m_doc.GetSummary().GetText(CSummaryProperty::kProject);
    return project.IsEmpty() ? m_doc.GetReportProjectName() : project;
}

const CReptProperty& CReportDocPageSource::GetReportProperty() const { return m_doc.GetReptProperty(); }
const CReptStatOpt& CReportDocPageSource::GetStatOpt() const { return m_doc.GetStatOpt(); }
const CSummaryProperty& CReportDocPageSource::GetSummary() const { return m_doc.GetSummary(); }
const CReptFlagOutput& CReportDocPageSource::GetFlagOutput() const { return m_doc.GetFlagOutput(); }
const CGraphProperty& CReportDocPageSource::GetGraphProperty() const { return m_doc.GetGraphProperty(); }
int CReportDocPageSource::GetReportMode() const { return m_doc.GetStatMode(); }
CString CReportDocPageSource::GetReportPeriodText() const { return m_doc.GetReportPeriodText(); }
CString CReportDocPageSource::GetDateFormat() const { return m_doc.GetReportDateFmt(); }
CString CReportDocPageSource::GetTimeFormat() const { return m_doc.GetReportTimeFmt(); }
CString CReportDocPageSource::GetGraphDateFormat() const { return m_doc.GetGraphDateFmt(); }
CString CReportDocPageSource::GetGraphTimeFormat() const { return m_doc.GetGraphTimeFmt(); }
CString CReportDocPageSource::GetAutoReportName() const { return m_doc.GetAutoReportName(FALSE); }

CString CReportDocPageSource::GetReportTitle() const { return m_doc.GetReportTitle(); }
const CReptHeadFoot& CReportDocPageSource::GetFooter() const { return m_doc.GetFooter(); }
CPDFReptProp CReportDocPageSource::GetPdfPageProperty() const { return m_doc.GetSchedule().GetPDFProp(); }

BOOL CReportDocPageSource::GetBreakAfterSummary() const
{
    return m_doc.GetPageProperty().GetHtmlBreak(CPDFReptProp::kBreakAfterSummary);
}

BOOL CReportDocPageSource::GetBreakAfterStatistics() const
{
    return m_doc.GetPageProperty().GetHtmlBreak(CPDFReptProp::kBreakAfterStat);
}

BOOL CReportDocPageSource::GetBreakAfterGraph() const
{
    return m_doc.GetPageProperty().GetHtmlBreak(CPDFReptProp::kBreakAfterGraph);
}

int CReportDocPageSource::GetColumnCount() const { return static_cast<int>(m_columns.size()); }

const CReportPageColumn& CReportDocPageSource::GetColumn(int index) const
{
    return *m_columns[static_cast<size_t>(index)];
}

void CReportDocPageSource::SetColumnTraceColor(int index, COLORREF color)
{
    const CReptItemRefPtrArray& columns = m_doc.GetColumns();
    if (index < 0 || index >= columns.GetSize())
        return;
    CParmObj* parm = columns.GetAt(index)->GetItem()->GetParm();
    if (parm != nullptr)
        parm->GetDisplayProp().m_Graph.m_Color1.m_crText = color;
}

int CReportDocPageSource::GetLeadingEmptyRows() const { return m_doc.GetLeadingEmptyRows(); }
int CReportDocPageSource::GetMaxRowCount() const { return m_doc.GetMaxRowCount(); }

CString CReportDocPageSource::ReadFieldNotes(const CString& noteFile)
{
    CString copy;
    return m_doc.ReadFieldNotes(noteFile, copy) ? copy : CString();
}

int CReportDocPageSource::GetFieldNoteCount() const { return static_cast<int>(m_doc.GetNoteOrder().size()); }

CTime CReportDocPageSource::GetFieldNoteTime(int index) const
{
    return m_doc.GetNoteTimes()[static_cast<size_t>(m_doc.GetNoteOrder()[static_cast<size_t>(index)])];
}

CString CReportDocPageSource::GetFieldNoteText(int index) const
{
    return m_doc.GetNoteTexts()[static_cast<size_t>(m_doc.GetNoteOrder()[static_cast<size_t>(index)])];
}
