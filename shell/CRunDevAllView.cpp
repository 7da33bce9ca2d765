#include "shell/CRunDevAllView.h"

#include "project/CQuorixDoc.h"
#include "shell/CLabelWnd.h"
#include "shell/CMainFrame.h"
#include "shell/CValWnd.h"
#include "widgets/COXSeparator.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/COXSkin.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CRunDevAllView, MySECBitmapFormView)

BEGIN_MESSAGE_MAP(CRunDevAllView, MySECBitmapFormView)
    ON_UPDATE_COMMAND_UI(CRunDevAllView::ID_FILE_PRINT, OnUpdateDisabledWhileActive)
    ON_UPDATE_COMMAND_UI(CRunDevAllView::ID_FILE_PRINT_SETUP, OnUpdateDisabledWhileActive)
    ON_UPDATE_COMMAND_UI(CRunDevAllView::ID_PAGE_LAYOUT, OnUpdateDisabledWhileActive)
END_MESSAGE_MAP()

namespace {

constexpr const char* kFontFace = "MS San Serif";
constexpr int kValueFontPoints = 11;
constexpr int kValueFontWeight = 900;
constexpr int kLabelFontPoints = 10;
constexpr int kLabelFontWeight = 700;
constexpr int kHeaderFontPoints = 8;
constexpr int kHeaderFontWeight = 400;
constexpr int kDefaultRowsPerColumn = 12;

// Our dialog templates place controls in a grid and carry no pixel
// positions, so the rectangles of the hidden prototype controls, which fix
// where rows go and how large they are, are the view's own, in client
// pixels.
const CRect kLabelProto(12, 44, 152, 66);
const CRect kValueProto(156, 44, 256, 66);
const CRect kHeaderProto(12, 44, 256, 66);
constexpr int kColumnEndProto = 268; // right edge of the column's last control
const CRect kTimeCaptionRect(12, 10, 62, 32);
const CRect kTimeValueRect(64, 10, 256, 32);

constexpr const char* kBackground = "ORANGETEXTURE144X144";

QFont MakeFont(int nPoints, int nWeight)
{
    QFont font(kFontFace);
    font.setPointSize(nPoints);
    font.setWeight(static_cast<QFont::Weight>(nWeight));
    return font;
}

constexpr UINT IDS_EMPTY = 62811;
constexpr UINT IDS_SAMPLE_ERROR = 62812;
constexpr UINT IDS_INVALID = 62813;
constexpr UINT IDS_NOT_SAMPLED = 62933;

} // namespace

CRunDevAllView::CRunDevAllView() : MySECBitmapFormView(IDD)
{
    m_labelColors.m_crText = kLabelText;
    m_labelColors.m_crBack = RGB(255, 255, 255);
    m_labelColors.m_nOpaque = 0;
}

CRunDevAllView::~CRunDevAllView()
{
    m_rows.DeleteAll();
}

CQuorixDoc* CRunDevAllView::GetDocument() const
{
    return dynamic_cast<CQuorixDoc*>(m_pDocument);
}

BOOL CRunDevAllView::IsRunMode() const
{
    const CQuorixDoc* pDoc = GetDocument();
    return pDoc != nullptr && pDoc->m_bDoneInit ? TRUE : FALSE;
}

BOOL CRunDevAllView::WantsRedTime(const CBaseDataSrc&) const
{
    return FALSE;
}

CColorProp CRunDevAllView::GetValueColors() const
{
    const CQuorixDoc* pDoc = GetDocument();
    return pDoc != nullptr ? *pDoc->GetValueColorProp() : CColorProp();
}

void CRunDevAllView::SetCompanionBarPage(int nPage)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        pFrame->SetZentroBarDocument(GetDocument());
        pFrame->SetZentroBarPage(nPage);
    }
}

// ---- Row codes and layout

DWORD CRunDevAllView::MakeParmCode(int nDataSrc, int nParm)
{
    return (static_cast<DWORD>(nDataSrc) << 16) | static_cast<WORD>(nParm);
}

DWORD CRunDevAllView::MakeHeaderCode(int nDataSrc, int nHeader)
{
    return (static_cast<DWORD>(nDataSrc) << 16) | static_cast<WORD>(-nHeader);
}

void CRunDevAllView::ColumnLayout(int nRows, int nPerColumn, int& nColumns, int& nRowsPerColumn)
{
    const int m = nPerColumn > 0 ? nPerColumn : kDefaultRowsPerColumn;
    if (nRows <= 0) {
        nColumns = 0;
        nRowsPerColumn = m;
        return;
    }
    nColumns = (nRows + m - 1) / m;
    nRowsPerColumn = (nRows + nColumns - 1) / nColumns;
}

CRect CRunDevAllView::RowRect(int nRow, const CRect& proto) const
{
    const int r = m_nRowsPerColumn > 0 ? m_nRowsPerColumn : kDefaultRowsPerColumn;
    const int nColumn = nRow / r;
    const int nLine = nRow % r;
    const int left = proto.left + nColumn * m_nColumnWidth;
    const int top = proto.top + nLine * (m_nRowHeight + m_nSpaceY);
    return CRect(left, top, left + proto.Width(), top + m_nRowHeight);
}

// ---- Set-up

void CRunDevAllView::OnInitialUpdate()
{
    if (!IsRunMode())
        return;
    MySECBitmapFormView::OnInitialUpdate();
    ReadTimeFormat();
    CreateFonts();
    m_labelRect = kLabelProto;
    m_valueRect = kValueProto;
    m_headerRect = kHeaderProto;
    m_nColumnWidth = kColumnEndProto - kLabelProto.left;
    m_nRowHeight = kValueProto.Height();
    CreateTimeLabels();
    SetBitmap(kBackground, MODE_TILE);
    m_bInitialised = TRUE;
    if (CWnd* pButton = GetDlgItem(IDC_HIDDEN_BUTTON))
        pButton->ShowWindow(SW_HIDE);
    BuildRows();
    ShowValues();
}

void CRunDevAllView::ReadTimeFormat()
{
    if (!HasSettingsServices())
        return;
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_bUseTimeFmt)
        m_strTimeFmt = " " + profile.m_strDateTimeFmtLong + " ";
    else
        m_strTimeFmt = " " + profile.m_strDateFmtLong + " " + profile.m_strTimeFmtShort + " ";
}

void CRunDevAllView::CreateFonts()
{
    m_valueFont = MakeFont(kValueFontPoints, kValueFontWeight);
    m_labelFont = MakeFont(kLabelFontPoints, kLabelFontWeight);
    m_headerFont = MakeFont(kHeaderFontPoints, kHeaderFontWeight);
}

void CRunDevAllView::CreateTimeLabels()
{
    m_pTimeCaption = std::make_unique<CLabelWnd>();
    if (m_pTimeCaption->Create("Time", WS_CHILD | WS_VISIBLE, kTimeCaptionRect, this, IDC_TIME_CAPTION)) {
        m_pTimeCaption->m_hWnd->setFont(m_labelFont);
        m_pTimeCaption->SetColors(&m_labelColors);
        m_pTimeCaption->SetFormat(kLabelFormat);
    }
    // Black until the first refresh gives the time its colours.
    CColorProp timeColors = m_labelColors;
    timeColors.m_crText = RGB(0, 0, 0);
    m_pTimeValue = std::make_unique<CLabelWnd>();
    if (m_pTimeValue->Create("", WS_CHILD | WS_VISIBLE, kTimeValueRect, this, IDC_TIME_VALUE)) {
        m_pTimeValue->m_hWnd->setFont(m_valueFont);
        m_pTimeValue->SetColors(&timeColors);
        m_pTimeValue->SetFormat(kTimeValueFormat);
    }
}

// ---- Rows

void CRunDevAllView::CollectRowCodes()
{
    m_rowCodes.RemoveAll();
    const CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    int nHeader = 1;
    for (int i = 0; i < pDoc->GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(i);
        if (pDataSrc == nullptr || !pDataSrc->IsEnabled())
            continue;
        for (int j = 0; j < pDataSrc->GetParmObjCount(); ++j) {
            if (j == 0)
                m_rowCodes.Add(MakeHeaderCode(i, nHeader++));
            m_rowCodes.Add(MakeParmCode(i, j));
        }
    }
}

void CRunDevAllView::BuildRows()
{
    CollectRowCodes();
    m_rows.DeleteAll();
    const int nCodes = static_cast<int>(m_rowCodes.GetSize());
    int nColumns = 0;
    ColumnLayout(nCodes, HasSettingsServices() ? GetAppProfile().m_nNumReadoutPerCol : 0, nColumns, m_nRowsPerColumn);
    for (int k = 0; k < nCodes; ++k) {
        if (!CreateRow(k)) {
            GetDebugObj().DiagLine("Live view: the rows do not fit in the view; none is shown.");
            m_rows.DeleteAll();
            break;
        }
    }
    if (m_rows.GetSize() == nCodes)
        SetRowLabels();
    if (nCodes == 0 && m_pTimeValue != nullptr)
        m_pTimeValue->SetWindowText(kNoActiveDevices);
}

BOOL CRunDevAllView::CreateRow(int nRow)
{
    if (nRow >= kMaxRows)
        return FALSE;
    const CQuorixDoc* pDoc = GetDocument();
    const DWORD dwCode = m_rowCodes[nRow];
    const CBaseDataSrc* pDataSrc = pDoc != nullptr ? pDoc->GetDataSrc(DataSrcOfCode(dwCode)) : nullptr;
    auto pRow = std::make_unique<CParmDisp>();
    if (IsHeaderCode(dwCode)) {
        CRect rect = RowRect(nRow, m_labelRect);
        rect.right = rect.left + m_headerRect.Width();
        auto pHeader = std::make_unique<COXSeparator>();
        const CString name = pDataSrc != nullptr ? pDataSrc->GetName() : CString();
        if (!pHeader->Create(name, WS_CHILD | WS_VISIBLE | SS_CENTER, rect, this, kHeaderIdBase + nRow))
            return FALSE;
        pHeader->SetSeparatorColors(AfxGetSysColor(COLOR_BTNSHADOW), AfxGetSysColor(COLOR_BTNHIGHLIGHT));
        pHeader->SetTextColor(m_labelColors.m_crText);
        pHeader->m_hWnd->setFont(m_headerFont);
        pRow->SetLabelWnd(std::move(pHeader));
    } else {
        auto pLabel = std::make_unique<CLabelWnd>();
        if (!pLabel->Create("", WS_CHILD | WS_VISIBLE, RowRect(nRow, m_labelRect), this, kLabelIdBase + nRow))
            return FALSE;
        pLabel->m_hWnd->setFont(m_labelFont);
        pLabel->SetColors(&m_labelColors);
        pLabel->SetFormat(kLabelFormat);
        pRow->SetLabelWnd(std::move(pLabel));
        auto pValue = std::make_unique<CValWnd>();
        if (!pValue->Create(CValWnd::DefaultExtraStyle, RowRect(nRow, m_valueRect), this, kValueIdBase + nRow))
            return FALSE;
        pValue->m_hWnd->setFont(m_valueFont);
        const CColorProp colors = GetValueColors();
        pValue->SetColors(&colors, FALSE);
        pValue->SetWindowText(kNoValueText);
        pRow->SetValueWnd(std::move(pValue));
    }
    m_rows.Add(pRow.release());
    return TRUE;
}

void CRunDevAllView::SetRowLabels()
{
    const CQuorixDoc* pDoc = GetDocument();
    for (int k = 0; k < m_rows.GetSize(); ++k) {
        const DWORD dwCode = m_rowCodes[k];
        if (IsHeaderCode(dwCode))
            continue;
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(DataSrcOfCode(dwCode));
        const CParmObj* pParm = pDataSrc != nullptr ? pDataSrc->GetParmObj(ParmOfCode(dwCode)) : nullptr;
        if (pParm != nullptr)
            m_rows[k]->GetLabelWnd()->SetWindowText(pParm->GetNameUnit());
    }
}

// ---- Values

CString CRunDevAllView::FormatValueText(const CParmObj& parm, const CTimeStampData& record)
{
    const DWORD dwStatus = record.GetStatus();
    if (dwStatus & kStatusEmpty)
        return AfxLoadString(IDS_EMPTY);
    if (dwStatus & kStatusNoData)
        return AfxLoadString(IDS_INVALID);
    if (dwStatus & kStatusSampleError)
        return AfxLoadString(IDS_SAMPLE_ERROR);
    if (dwStatus & kStatusNotSampled)
        return AfxLoadString(IDS_NOT_SAMPLED);
    CString text;
    text.Format("%1.*f", parm.GetPrecision(), record.GetValue());
    return text;
}

void CRunDevAllView::ShowValues()
{
    const CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || m_rows.GetSize() != m_rowCodes.GetSize())
        return;
    CTimeStampData latest;
    latest.SetStatus(kStatusNoData);
    BOOL bRedTime = FALSE;
    for (int k = 0; k < m_rows.GetSize(); ++k) {
        const DWORD dwCode = m_rowCodes[k];
        if (IsHeaderCode(dwCode))
            continue;
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(DataSrcOfCode(dwCode));
        const CParmObj* pParm = pDataSrc != nullptr ? pDataSrc->GetParmObj(ParmOfCode(dwCode)) : nullptr;
        CValWnd* pValue = m_rows[k]->GetValueWnd();
        if (pParm == nullptr || pValue == nullptr)
            continue;
        CColorProp colors = GetValueColors();
        if (!pDataSrc->IsEnabled()) {
            colors.m_crText = RGB(0, 0, 0);
            colors.m_crBack = kDisabledBack;
        }
        pValue->SetColors(&colors, pParm->IsAlarmActive());
        // A parameter that never had a value keeps its dashes: the empty
        // cache's placeholder record is no reading.
        const CTimeStampData* pLast = pParm->GetLastRec();
        if (pLast == nullptr || (pLast->GetTime().GetTime() == 0 && pLast->GetStatus() == 0))
            continue;
        const CTimeStampData record = *pLast;
        if ((record.GetStatus() & kStatusNoData) == 0)
            latest = record;
        if (WantsRedTime(*pDataSrc))
            bRedTime = TRUE;
        pValue->SetWindowText(FormatValueText(*pParm, record));
    }
    if ((latest.GetStatus() & kStatusNoData) == 0 && m_pTimeValue != nullptr) {
        const CTime time = latest.GetTime();
        CColorProp timeColors = m_labelColors;
        if (bRedTime)
            timeColors.m_crText = kTimeFlaggedText;
        m_pTimeValue->SetColors(&timeColors);
        m_pTimeValue->SetWindowText(time.GetTime() == 0 ? CString(kNoTimeText) : time.Format(m_strTimeFmt));
    }
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

// ---- Updates

BOOL CRunDevAllView::IsUpdateForShownDevices(LPARAM lHint, CObject* pHint) const
{
    // Values are refreshed once the last device shown has its new values,
    // not once per device. The instrument tool bar's changes name no
    // device: they are for all.
    if (m_rows.GetSize() == 0 || lHint == kHintDeviceEnabled || lHint == kHintValueColors ||
        lHint == kHintReadoutsPerColumn)
        return TRUE;
    const CQuorixDoc* pDoc = GetDocument();
    const DWORD dwLast = m_rowCodes[m_rowCodes.GetSize() - 1];
    const CBaseDataSrc* pLastShown = pDoc != nullptr ? pDoc->GetDataSrc(DataSrcOfCode(dwLast)) : nullptr;
    return pHint == pLastShown ? TRUE : FALSE;
}

void CRunDevAllView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    if (!m_bInitialised || !IsUpdateForShownDevices(lHint, pHint))
        return;
    switch (lHint) {
    case kHintSettingsSaved:
    case kHintDeviceEnabled:
    case kHintReadoutsPerColumn:
        BuildRows();
        ShowValues();
        break;
    case kHintNewData:
    case kHintFailInterrogation:
    case kHintValueColors:
        ShowValues();
        break;
    default:
        break;
    }
}

void CRunDevAllView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        SetCompanionBarPage(0);
    MySECBitmapFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRunDevAllView::OnUpdateDisabledWhileActive(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
