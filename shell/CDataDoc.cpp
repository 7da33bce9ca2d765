#include "shell/CDataDoc.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/CDataFile.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "shell/CGraphScaleDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_DYNCREATE(CDataDoc, CDocument)

BEGIN_MESSAGE_MAP(CDataDoc, CDocument)
    ON_COMMAND(CDataDoc::ID_GRAPH_SCALE, OnGraphScale)
END_MESSAGE_MAP()

namespace {

constexpr const char* kWatermarkName = "_watermk.bmp";
// Room left above the highest and below the lowest reading, as a share of
// their span, so that neither end of the series lies on the plot's edge.
constexpr double kGraphMarginShare = 0.05;
// A flat series has no span: its band is that share of its value on either
// side, or this much around a value of zero.
constexpr double kFlatBandAtZero = 1.0;

CString Formatted(const char* format, LPCTSTR path)
{
    CString text;
    text.Format(format, path);
    return text;
}

} // namespace

CDataDoc::CDataDoc() = default;
CDataDoc::~CDataDoc() = default;

// A data file is only ever opened, never made.
BOOL CDataDoc::OnNewDocument()
{
    return FALSE;
}

// Nothing of the document is stored: the file is read, never written.
void CDataDoc::Serialize(CArchive&) {}

BOOL CDataDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    DeleteContents();
    m_points.clear();
    const CString cause = ReadDataFile(lpszPathName);
    if (!cause.IsEmpty()) {
        m_points.clear();
        ReportOpenFailure(lpszPathName, cause);
        return FALSE;
    }
    FitGraphScaleToPoints();
    BuildChartTexts();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CString CDataDoc::ReadDataFile(LPCTSTR lpszPathName)
{
    if (m_pDataFile) {
        m_pDataFile->Close();
        m_pDataFile->SetFileName(lpszPathName);
    } else {
        m_pDataFile = std::make_unique<CDataFile>(lpszPathName);
    }
    if (!FileExists(lpszPathName))
        return "The file does not exist.";
    if (!m_pDataFile->OpenFile(CCryptoBaseFile::OpenRead))
        return "The file is not a Quorix data file, or it cannot be read.";
    // Both headers are read before either verdict, as the file lays them out.
    const BOOL bFileHeader = m_pDataFile->CheckFileHeader(nullptr);
    const BOOL bParmHeader = bFileHeader && m_pDataFile->CheckParmHeader(nullptr);
    if (bFileHeader && bParmHeader)
        ReadRecords();
    m_pDataFile->Close();
    if (!bFileHeader || !bParmHeader)
        return "The data file's headers are missing or damaged.";
    return CString();
}

void CDataDoc::ReadRecords()
{
    CTimeStampData rec;
    while (m_pDataFile->ReadRec(rec))
        m_points.push_back({static_cast<LONG>(rec.GetTime().GetTime()), rec.GetValue()});
    if (CDataFile::HasTornTail(m_pDataFile->GetPathName()))
        GetDebugObj().StatusText(
            Formatted("Data file '%s' ends in a partial record; the records before it are shown.",
                      m_pDataFile->GetPathName()));
}

// The graph range fits the readings with a small margin: a month of
// readings between 11 and 12 fills the plot instead of lying as a flat line
// on a 0 to 100 axis. Readings that are no number are drawn nowhere and
// count for nothing; without a reading the range stays the default.
void CDataDoc::FitGraphScaleToPoints()
{
    m_dGraphMin = kDefaultGraphMin;
    m_dGraphMax = kDefaultGraphMax;
    double dLow = std::numeric_limits<double>::infinity();
    double dHigh = -dLow;
    for (const ChartPoint& point : m_points) {
        if (!std::isfinite(point.value))
            continue;
        dLow = std::min(dLow, point.value);
        dHigh = std::max(dHigh, point.value);
    }
    if (dLow > dHigh)
        return;
    double dMargin = (dHigh - dLow) * kGraphMarginShare;
    if (dMargin == 0.0)
        dMargin = dLow != 0.0 ? std::abs(dLow) * kGraphMarginShare : kFlatBandAtZero;
    // Readings near the ends of the double range have a span beyond it.
    if (!std::isfinite(dMargin))
        dMargin = 0.0;
    m_dGraphMin = dLow - dMargin;
    m_dGraphMax = dHigh + dMargin;
}

void CDataDoc::BuildChartTexts()
{
    m_strChartTitle.Format("%s [%d]", m_pDataFile->GetDevName().GetString(),
                           static_cast<int>(m_pDataFile->GetDeviceID()));
    m_strParmLabel = GetParmDB().GetNIDLabel(m_pDataFile->GetParmNID());
    const CString watermark = MakeShippedProgramPath(kWatermarkName, PATH_SYSTEM);
    m_strWatermark = FileExists(watermark) ? watermark : CString();
}

void CDataDoc::ReportOpenFailure(LPCTSTR lpszPathName, const CString& cause)
{
    CString text;
    text.Format("Failed to open data file '%s'.\n%s", lpszPathName, cause.GetString());
    GetDebugObj().DiagLine(text);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void CDataDoc::SetGraphScale(double dMax, double dMin)
{
    m_dGraphMax = dMax;
    m_dGraphMin = dMin;
    UpdateAllViews(nullptr);
}

void CDataDoc::OnGraphScale()
{
    CGraphScaleDlg dialog(AfxGetMainWnd());
    dialog.m_fHighLimit = static_cast<float>(m_dGraphMax);
    dialog.m_fLowLimit = static_cast<float>(m_dGraphMin);
    if (dialog.DoModal() == IDOK)
        SetGraphScale(dialog.m_fHighLimit, dialog.m_fLowLimit);
}
