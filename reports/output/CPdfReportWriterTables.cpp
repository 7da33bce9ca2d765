// The PDF report's two tables: the statistical summary and the data table.

#include "reports/output/CPdfReportWriter.h"

#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CMirelHtmlPage.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Times below this (300 days after 1970) stand for no time.
constexpr long kPdfTableEarliestTime = 25920000L;
constexpr const char* kPdfTableNoTime = "?????";

// The statistics columns, in the order the table shows them.
constexpr const char* kPdfStatTitles[CReptStatOpt::kNumStat] = {"Samples", "Total", "Avg", "Max", "Min", "Std"};

CString PdfFixed(double value, int nDecimals)
{
    CString text;
    text.Format("%1.*f ", nDecimals, value);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Statistical summary

void CPdfReportWriter::WriteStatisticsHeader(int nColumns, float fFirst, float fOther)
{
    const CReptStatOpt& options = m_source.GetStatOpt();
    const float row = m_layout.fRowHeight;
    m_pdf.DrawHeaderBand(0.0f, m_layout.y, m_pdf.GetContentWidth(), 1.5f * row, nColumns);
    m_layout.y += row / 2.0f;
    Bold();
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    m_pdf.Text("Parameter", 0.05f, m_layout.y);
    int k = 0;
    for (int s = 0; s < CReptStatOpt::kNumStat; ++s) {
        if (options.GetFlag(s) == 0)
            continue;
        m_pdf.Text(kPdfStatTitles[s], fFirst + static_cast<float>(k) * fOther + 0.05f, m_layout.y);
        ++k;
    }
    m_layout.y += 1.5f * row;
}

void CPdfReportWriter::WriteStatistics()
{
    const CReptStatOpt& options = m_source.GetStatOpt();
    const float cw = m_pdf.GetContentWidth();
    const float ch = m_pdf.GetContentHeight();
    const float row = m_layout.fRowHeight;
    const CString dateFmt = "%x ";
    const CString timeFmt = "%X ";

    Bold();
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    m_pdf.Text("Statistical Summary", 0.0f, m_layout.y);
    m_layout.y += row / 2.0f;

    const int nColumns = 1 + options.GetCount();
    const float first = 1.25f * cw / static_cast<float>(nColumns);
    const float other = nColumns > 1 ? (cw - first) / static_cast<float>(nColumns - 1) : 0.0f;
    m_layout.fColumnWidth = other;
    WriteStatisticsHeader(nColumns, first, other);

    CString lastDevice;
    const void* lastItem = nullptr;
    const int count = m_source.GetColumnCount();
    for (int c = 0; c < count; ++c) {
        const CReportPageColumn& column = m_source.GetColumn(c);
        // The columns of one item's statistics make one row.
        if (c > 0 && column.GetDataKey() == lastItem)
            continue;
        lastItem = column.GetDataKey();
        if (ch - row < m_layout.y) {
            if (!NewPage())
                return;
            WriteStatisticsHeader(nColumns, first, other);
        }
        const CString device = column.GetSourceName();
        if (device != lastDevice) {
            Bold();
            m_pdf.Text(device + " ", 0.05f, m_layout.y);
            m_pdf.DrawRowBox(0.0f, m_layout.y - row / 2.0f, cw, row, nColumns);
            m_layout.y += row;
            lastDevice = device;
        }
        Regular();
        const CString unit = column.GetLongUnit();
        m_pdf.Text(unit.IsEmpty() ? column.GetLongName() + " " : column.GetLongName() + " (" + unit + " ) ", 0.05f,
                   m_layout.y);
        const CStatisticObj& stats = column.GetStatistics();
        const int decimals = column.GetDecimals();
        bool extremes = false;
        int k = 0;
        for (int s = 0; s < CReptStatOpt::kNumStat; ++s) {
            if (options.GetFlag(s) == 0)
                continue;
            const float x = first + static_cast<float>(k++) * other + 0.05f;
            CString text;
            switch (s) {
            case CReptStatOpt::kStatSamples:
                text.Format("%ld ", static_cast<long>(stats.GetCount()));
                break;
            case CReptStatOpt::kStatSum:
                text = PdfFixed(stats.GetSum(), decimals);
                break;
            case CReptStatOpt::kStatAvg:
                text = PdfFixed(stats.GetMean(), decimals);
                break;
            case CReptStatOpt::kStatStd:
                text = PdfFixed(stats.GetStdDev(), decimals);
                break;
            default: {
                const CTimeStampData& extreme = s == CReptStatOpt::kStatMax ? stats.GetMax() : stats.GetMin();
                text = PdfFixed(extreme.GetValue(), decimals);
                const CTime when = extreme.GetTime();
                const bool noTime = when.GetTime() == 0;
                m_pdf.Text(noTime ? CString("n/a") : when.Format(dateFmt), x, m_layout.y + row / 2.0f);
                if (!noTime)
                    m_pdf.Text(when.Format(timeFmt), x, m_layout.y + row);
                extremes = true;
                break;
            }
            }
            m_pdf.Text(text, x, m_layout.y);
        }
        if (extremes) {
            m_layout.y += 2.0f * row;
            m_pdf.DrawRowBox(0.0f, m_layout.y - 2.5f * row, cw, 2.0f * row, nColumns);
        } else {
            m_layout.y += row;
            m_pdf.DrawRowBox(0.0f, m_layout.y - 1.5f * row, cw, row, nColumns);
        }
    }
}

// ---------------------------------------------------------------------------
// Data table

CString CPdfReportWriter::FlagText(const CTimeStampData& sample) const
{
    const CAppProfile& profile = GetAppProfile();
    // The first status bit of this order names the sample.
    const std::pair<DWORD, const CString*> flags[] = {
        {CTimeStampData::kNotValid, &profile.m_strEmptyFlagXMLText},
        {CTimeStampData::kNoData, &profile.m_strInvalidFlagXMLText},
        {CTimeStampData::kError, &profile.m_strErrorFlagXMLText},
        {CTimeStampData::kDeleted, &profile.m_strDeleteFlagXMLText},
        {CTimeStampData::kBad, &profile.m_strBadFlagXMLText},
        {CTimeStampData::kSuspect, &profile.m_strSuspectFlagXMLText},
        {CTimeStampData::kDisabled, &profile.m_strDisableFlagXMLText},
        {CTimeStampData::kNoComm, &profile.m_strNoSensorCommFlagXMLText},
    };
    for (const auto& flag : flags) {
        if ((sample.GetStatus() & flag.first) != 0)
            return *flag.second;
    }
    return CString();
}

void CPdfReportWriter::WriteDataTableHeader(float fColumn, float fRow)
{
    const int count = m_source.GetColumnCount();
    const bool statistics = m_source.GetReportMode() == 1;
    const float cw = m_pdf.GetContentWidth();
    const float top = m_layout.y - m_layout.fBandOffset / 72.0f;
    for (int i = 0; i < 4; ++i) {
        m_pdf.DrawStripedBand(0.0f, top + static_cast<float>(i) * fRow, cw, fRow, fColumn, count + 4,
                              m_layout.NextBandGray());
    }
    Bold();
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    const int nameLine = statistics ? 2 : 1;
    const float nameY = m_layout.y + static_cast<float>(nameLine) * fRow;
    m_pdf.Text(" Sample", 0.0f, nameY);
    m_pdf.Text(count > 0 ? " " + m_source.GetColumn(0).GetTimeAxisLabel() : CString(" Date"), fColumn, nameY);
    m_pdf.Text(count > 0 ? " " + m_source.GetColumn(0).GetTimeColumnLabel() : CString(" Time"), 2.0f * fColumn,
               nameY);
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
    bool timeHeaded = false;
    for (int k = 0; k < count; ++k) {
        const CReportPageColumn& column = m_source.GetColumn(k);
        const float x = static_cast<float>(3 + k + 1) * fColumn;
        m_pdf.Text(column.GetSourceName() + " ", x, m_layout.y);
        if (statistics)
            m_pdf.Text(CReptStatOpt::GetStatName(column.GetStatKind()) + " ", x, m_layout.y + fRow);
        CString name = column.GetShortName();
        if (!timeHeaded && name == "Time") {
            name = "Date";
            timeHeaded = true;
        }
        m_pdf.Text(name + " ", x, nameY);
        m_pdf.Text(column.GetLongUnit() + " ", x, nameY + fRow);
    }
    const float noteX = static_cast<float>(count + 3) * fColumn + m_layout.fFontSize / 72.0f;
    if (noteX < cw) {
        m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
        m_pdf.Text("Note", noteX, nameY);
    }
    m_layout.y += (statistics ? 4.0f : 3.0f) * fRow;
}

void CPdfReportWriter::WriteDataTable()
{
    const float ch = m_pdf.GetContentHeight();
    const float cw = m_pdf.GetContentWidth();
    if (m_layout.y + 5.0f * m_layout.fRowHeight > ch && !NewPage())
        return;

    std::vector<std::pair<long, CString>> markers;
    const CGraphProperty& graph = m_source.GetGraphProperty();
    for (int i = 0; i < CGraphProperty::kNumMarkers; ++i) {
        const long t = static_cast<long>(graph.GetMarkerTime(i).GetTime());
        if (t > kPdfTableEarliestTime)
            markers.emplace_back(t, graph.GetMarkerText(i));
    }

    Bold();
    m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    m_pdf.Text("Data", 0.05f, m_layout.y);
    m_layout.y += m_layout.fRowHeight;

    float c = 0.75f;
    float r = (m_layout.fFontSize * 1.5f + m_layout.fBandOffset) / 72.0f;
    const int nScale = m_layout.pageProp.GetScale();
    if (nScale != 0) {
        c *= static_cast<float>(nScale) / 100.0f;
        r *= static_cast<float>(nScale) / 100.0f;
    }
    WriteDataTableHeader(c, r);

    // The notes of the report's period, read afresh as the page writer does.
    CString noteFolder = GetProjectNoteFolder(m_source.GetProjectPath());
    if (!noteFolder.IsEmpty() && noteFolder.Right(1) != "/")
        noteFolder += "/";
    const CString noteFile = noteFolder + "fieldnote.xml";
    if (FileExists(noteFile))
        m_source.ReadFieldNotes(noteFile);
    const CMirelHtmlPage notes(m_source);

    const int count = m_source.GetColumnCount();
    const int records = m_source.GetMaxRowCount();
    const int first = GetAppProfile().m_bShowPreEmptyRecord ? 0 : std::max(0, m_source.GetLeadingEmptyRows());
    const bool descending = m_source.GetReportProperty().GetDescending() != FALSE;
    const CString dateFmt = m_source.GetDateFormat();
    const CString timeFmt = m_source.GetTimeFormat();
    const float noteX = static_cast<float>(count + 3) * c;
    long previous = 0;
    int cursor = 0;
    for (int n = 0; n < records - first; ++n) {
        const int record = descending ? records - 1 - n : first + n;
        const float y = m_layout.y;
        m_pdf.DrawStripedBand(0.0f, y - m_layout.fBandOffset / 72.0f, cw, r, c, count + 4, m_layout.NextBandGray());
        Regular();
        m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
        CString number;
        number.Format(" %-5ld", static_cast<long>(descending ? records - first - n : n + 1));
        m_pdf.Text(number, 0.0f, y);

        CString date = kPdfTableNoTime;
        CString time = kPdfTableNoTime;
        bool timed = false;
        for (int k = 0; k < count; ++k) {
            CTimeStampData sample = m_source.GetColumn(k).GetSample(record);
            const long t = static_cast<long>(sample.GetTime().GetTime());
            if (t < kPdfTableEarliestTime)
                sample.SetStatus(sample.GetStatus() | CTimeStampData::kNoData);
            if (!timed && (sample.GetStatus() & CTimeStampData::kNoData) == 0) {
                timed = true;
                date = " " + sample.GetTime().Format(dateFmt);
                time = " " + sample.GetTime().Format(timeFmt);
                const CString note = notes.BuildNoteText(t, previous, cursor, markers);
                previous = t;
                m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
                m_pdf.Text(note, noteX, y);
            }
            CString value = FlagText(sample);
            if ((sample.GetStatus() & 0xFF) == 0)
                value.Format("%1.*f ", m_source.GetColumn(k).GetDecimals(), sample.GetValue());
            m_pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
            m_pdf.Text(value, static_cast<float>(3 + k + 1) * c, y);
        }
        m_pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
        m_pdf.Text(date, c, y);
        m_pdf.Text(time, 2.0f * c, y);

        m_layout.y += r;
        if (m_layout.y > ch && n + 1 < records - first) {
            if (!NewPage())
                return;
            WriteDataTableHeader(c, r);
        }
    }
}
