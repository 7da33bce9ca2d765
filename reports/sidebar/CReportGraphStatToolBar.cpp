#include "reports/sidebar/CReportGraphStatToolBar.h"

#include "datasrc/CParmObj.h"
#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportShellLink.h"
#include "reports/sidebar/ReportPageExchange.h"
#include "settings/CDisplayProp.h"

namespace {

// The four grid colour words of an axis property (its 8th, 9th, 11th and
// 12th fields).
constexpr int kGraphPageGridWords[] = {0, 1, 3, 4};
// The one the page shows: the second of the four, of the Y axis.
constexpr int kGraphPageShownGridWord = 1;

} // namespace

void CMyOXColorPickerButton::OnColorSelected()
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(CReportGraphStatToolBar::kMsgColorSelected, static_cast<WPARAM>(GetDlgCtrlID()));
}

IMPLEMENT_DYNAMIC(CReportGraphStatToolBar, CReportItemTreePage)

BEGIN_MESSAGE_MAP(CReportGraphStatToolBar, CReportItemTreePage)
    ON_BN_CLICKED(IDC_AUTOSCALE, OnAutoscale)
    ON_BN_CLICKED(IDC_BACK_COLOR, OnBackColor)
    ON_BN_CLICKED(IDC_TRACE_COLOR, OnTraceColor)
    ON_BN_CLICKED(IDC_GRID_COLOR, OnGridColor)
    ON_EN_KILLFOCUS(IDC_LOWER, OnKillFocusLower)
    ON_EN_KILLFOCUS(IDC_UPPER, OnKillFocusUpper)
    ON_EN_KILLFOCUS(IDC_TRACE_WIDTH, OnKillFocusTraceWidth)
    ON_EN_KILLFOCUS(IDC_TITLE1, OnKillFocusTitle1)
    ON_EN_KILLFOCUS(IDC_TITLE2, OnKillFocusTitle2)
    ON_EN_KILLFOCUS(IDC_XLABEL, OnKillFocusXLabel)
    ON_EN_KILLFOCUS(IDC_YLABEL, OnKillFocusYLabel)
    ON_MESSAGE(kMsgColorPicked, OnColorPicked)
    ON_MESSAGE(kMsgColorSelected, OnColorSelected)
    ON_MESSAGE(kMsgIgnored, OnIgnored)
END_MESSAGE_MAP()

CReportGraphStatToolBar::CReportGraphStatToolBar() : CReportItemTreePage(IDC_ITEM_TREE) {}

CReportGraphStatToolBar::~CReportGraphStatToolBar() = default;

void CReportGraphStatToolBar::DoDataExchange(CDataExchange* pDX)
{
    CReportItemTreePage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTOSCALE, m_bAutoscale);
    DDX_FiniteReal(pDX, IDC_LOWER, m_dLower);
    DDX_FiniteReal(pDX, IDC_UPPER, m_dUpper);
    DDX_Text(pDX, IDC_TRACE_WIDTH, m_nTraceWidth);
    DDV_MinMaxInt(pDX, m_nTraceWidth, 0, kMaxTraceWidth);
    DDX_Text(pDX, IDC_TITLE1, m_strTitle1);
    DDX_Text(pDX, IDC_TITLE2, m_strTitle2);
    DDX_Text(pDX, IDC_XLABEL, m_strXLabel);
    DDX_Text(pDX, IDC_YLABEL, m_strYLabel);
}

void CReportGraphStatToolBar::InitControls()
{
    AttachTree();
    COXColorPickerButton* buttons[] = {&m_BackColor, &m_TraceColor, &m_GridColor};
    const UINT ids[] = {IDC_BACK_COLOR, IDC_TRACE_COLOR, IDC_GRID_COLOR};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]->m_hWnd == nullptr)
            buttons[i]->SubclassDlgItem(ids[i], this);
        buttons[i]->SetColor(buttons[i]->GetColor());
    }
    for (UINT nID : {IDC_LOWER, IDC_UPPER, IDC_TRACE_WIDTH, IDC_TITLE1, IDC_TITLE2, IDC_XLABEL, IDC_YLABEL})
        WatchEditKeys(nID);
    EnableLimits();
}

void CReportGraphStatToolBar::AttachReport(CMirelReportDoc& doc)
{
    CReportItemTreePage::AttachReport(doc);
    m_bAutoscale = 1;
    m_dLower = 0.0;
    m_dUpper = 0.0;
    if (m_hWnd != nullptr) {
        UpdateData(FALSE);
        EnableLimits();
    }
    LoadTree();
}

void CReportGraphStatToolBar::EnableLimits()
{
    for (int nID : {IDC_LOWER, IDC_UPPER}) {
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(!m_bAutoscale);
    }
}

void CReportGraphStatToolBar::LoadParmValues(CParmObj& parm)
{
    const CDisplayProp& display = parm.GetDisplayProp();
    m_bAutoscale = display.m_ValueAxis.m_nScale != 0 ? 1 : 0;
    m_dLower = display.m_ValueAxis.m_dScaleMin;
    m_dUpper = display.m_ValueAxis.m_dScaleMax;
    m_TraceColor.SetColor(display.m_Graph.m_Color1.m_crText);
    // The report's graphs paint the plot with the background word of the
    // second colour set; both of its colours are written alike.
    m_BackColor.SetColor(display.m_Graph.m_Color2.m_crBack);
    m_GridColor.SetColor(display.m_ValueAxis.m_dwWord[kGraphPageShownGridWord]);
    m_nTraceWidth = display.m_Graph.m_nTraceWidth;
    m_strXLabel = display.m_Graph.m_strText[0];
    m_strYLabel = display.m_Graph.m_strText[1];
    m_strTitle1 = display.m_Graph.m_strText[2];
    m_strTitle2 = display.m_Graph.m_strText[3];
    EnableLimits();
}

// The values are in the parameters already; what is left is that the
// report has changed.
void CReportGraphStatToolBar::HandToReport()
{
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(TRUE);
}

// ---------------------------------------------------------------------------
// Scale

void CReportGraphStatToolBar::OnAutoscale()
{
    if (!UpdateData(TRUE))
        return;
    const BOOL bAutoscale = m_bAutoscale;
    const double dLower = m_dLower;
    const double dUpper = m_dUpper;
    ApplyToSelection([&](CParmObj& parm) {
        CGraphAxisProp& axis = parm.GetDisplayProp().m_ValueAxis;
        axis.m_nScale = bAutoscale ? 1 : 0;
        axis.m_dScaleMin = dLower;
        axis.m_dScaleMax = dUpper;
    });
    EnableLimits();
}

void CReportGraphStatToolBar::CommitLimit()
{
    m_pendingEdit.Clear();
    const double dOldLower = m_dLower;
    const double dOldUpper = m_dUpper;
    if (!UpdateData(TRUE))
        return;
    if (m_bAutoscale || (m_dLower == dOldLower && m_dUpper == dOldUpper))
        return;
    const double dLower = m_dLower;
    const double dUpper = m_dUpper;
    ApplyToSelection([&](CParmObj& parm) {
        CGraphAxisProp& axis = parm.GetDisplayProp().m_ValueAxis;
        axis.m_nScale = 0;
        axis.m_dScaleMin = dLower;
        axis.m_dScaleMax = dUpper;
    });
}

// ---------------------------------------------------------------------------
// Trace width and texts

void CReportGraphStatToolBar::CommitTraceWidth()
{
    m_pendingEdit.Clear();
    const int nOld = m_nTraceWidth;
    if (!UpdateData(TRUE))
        return;
    if (m_nTraceWidth == nOld || m_nTraceWidth < 0 || m_nTraceWidth > kMaxTraceWidth)
        return;
    const int nWidth = m_nTraceWidth;
    ApplyToSelection([nWidth](CParmObj& parm) { parm.GetDisplayProp().m_Graph.m_nTraceWidth = nWidth; });
}

void CReportGraphStatToolBar::CommitText(UINT nID)
{
    m_pendingEdit.Clear();
    // Where each text lives: the page's field and the graph property's string.
    CString* field = nullptr;
    int nString = 0;
    switch (nID) {
    case IDC_XLABEL:
        field = &m_strXLabel;
        nString = 0;
        break;
    case IDC_YLABEL:
        field = &m_strYLabel;
        nString = 1;
        break;
    case IDC_TITLE1:
        field = &m_strTitle1;
        nString = 2;
        break;
    default:
        field = &m_strTitle2;
        nString = 3;
        break;
    }
    const CString old = *field;
    if (!UpdateData(TRUE) || *field == old)
        return;
    const CString text = *field;
    ApplyToSelection([nString, &text](CParmObj& parm) { parm.GetDisplayProp().m_Graph.m_strText[nString] = text; });
}

BOOL CReportGraphStatToolBar::CommitEdit(UINT nID)
{
    switch (nID) {
    case IDC_LOWER:
    case IDC_UPPER:
        CommitLimit();
        return TRUE;
    case IDC_TRACE_WIDTH:
        CommitTraceWidth();
        return TRUE;
    case IDC_TITLE1:
    case IDC_TITLE2:
    case IDC_XLABEL:
    case IDC_YLABEL:
        CommitText(nID);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------
// Colours

void CReportGraphStatToolBar::ApplyColors()
{
    UpdateData(TRUE);
    const COLORREF trace = m_TraceColor.GetColor();
    const COLORREF back = m_BackColor.GetColor();
    const COLORREF grid = m_GridColor.GetColor();
    ApplyToSelection([=](CParmObj& parm) {
        CDisplayProp& display = parm.GetDisplayProp();
        CColorProp& traceSet = display.m_Graph.m_Color1;
        // The fourth field of the set marks a colour the user chose.
        if (traceSet.m_crText != trace)
            traceSet.m_nReserved = 1;
        traceSet.m_crText = trace;
        display.m_TimeAxis.m_Font.m_Colors.m_crText = trace;
        display.m_ValueAxis.m_Font.m_Colors.m_crText = trace;
        display.m_Font3.m_Colors.m_crText = trace;
        display.m_Graph.m_Color2.m_crText = back;
        display.m_Graph.m_Color2.m_crBack = back;
        for (int nWord : kGraphPageGridWords) {
            display.m_TimeAxis.m_dwWord[nWord] = grid;
            display.m_ValueAxis.m_dwWord[nWord] = grid;
        }
        display.m_Graph.m_Font.m_Colors.m_crText = grid;
    });
    LoadSelection();
}

void CReportGraphStatToolBar::OnBackColor()
{
    if (m_BackColor.PickColor())
        ApplyColors();
}

void CReportGraphStatToolBar::OnTraceColor()
{
    if (m_TraceColor.PickColor())
        ApplyColors();
}

void CReportGraphStatToolBar::OnGridColor()
{
    if (m_GridColor.PickColor())
        ApplyColors();
}

LRESULT CReportGraphStatToolBar::OnColorPicked(WPARAM, LPARAM)
{
    ApplyColors();
    return 0;
}

LRESULT CReportGraphStatToolBar::OnColorSelected(WPARAM wParam, LPARAM)
{
    if (static_cast<UINT>(wParam) == IDC_TRACE_COLOR)
        GetReportShellLink().ShowHelpPage(kTraceColorHelp);
    return 0;
}

LRESULT CReportGraphStatToolBar::OnIgnored(WPARAM, LPARAM)
{
    return 0;
}
