#include "shell/CRunDevOpView.h"

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/DeviceKinds.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "settings/CAppProfile.h"
#include "settings/CColorProp.h"
#include "settings/SettingsServices.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/CViewDOREVORReportDlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <filesystem>

IMPLEMENT_DYNCREATE(CRunDevOpView, MySECBitmapFormView)

BEGIN_MESSAGE_MAP(CRunDevOpView, MySECBitmapFormView)
    ON_BN_CLICKED(CRunDevOpView::IDC_INTERROGATE, OnInterrogate)
    ON_COMMAND(CRunDevOpView::ID_PROJECT_INTERROGATE, OnInterrogate)
    ON_BN_CLICKED(CRunDevOpView::IDC_LIVE_DATA, OnLiveData)
    ON_COMMAND(CRunDevOpView::ID_FILE_IMPORT, OnImport)
    ON_COMMAND_RANGE(CRunDevOpView::ID_CALIBRATE_FIRST, CRunDevOpView::ID_CALIBRATE_LAST, OnCalibrateParm)
    ON_BN_CLICKED(CRunDevOpView::IDC_CALIBRATE, OnCalibrateMenu)
    ON_BN_CLICKED(CRunDevOpView::IDC_VIEW_REPORT, OnViewReport)
    ON_BN_CLICKED(CRunDevOpView::IDC_DEPLOY, OnDeploy)
    ON_COMMAND(CRunDevOpView::ID_DEPLOY_DEVICE, OnDeploy)
    ON_COMMAND(CRunDevOpView::ID_EDIT_INSTRUMENT_BAR, OnToggleInstrumentBar)
    ON_COMMAND(CRunDevOpView::ID_VIEW_INSTRUMENT_TOOLS, OnToggleInstrumentBar)
    ON_UPDATE_COMMAND_UI(CRunDevOpView::ID_EDIT_INSTRUMENT_BAR, OnUpdateToggleInstrumentBar)
    ON_MESSAGE(MyCug::WM_GRID_DROPLIST_CHOICE, OnUnitChoice)
END_MESSAGE_MAP()

namespace {

// What the command buttons do for a kind of device, by the data source's
// exact run-time class: a derived class, a simulator among them, takes the
// other kinds' buttons.
constexpr RunViewButtons kOtherDeviceKind;

const RunViewButtons& ButtonsOfKind(const CBaseDataSrc& dataSrc)
{
    const DeviceKind* pKind = FindDeviceKindOfClass(dataSrc.GetRuntimeClass());
    return pKind != nullptr ? pKind->buttons : kOtherDeviceKind;
}

// Panel fonts: size in tenths of a point and weight.
constexpr int kLabelFontTenths = 130;
constexpr int kOpViewLabelFontWeight = 900;
constexpr int kTimeFontTenths = 110;
constexpr int kTimeFontWeight = 700;
constexpr const char* kPanelFontFace = "MS San Serif";

QFont PanelFont(int nTenths, int nWeight)
{
    QFont font(kPanelFontFace);
    font.setPointSizeF(nTenths / 10.0);
    font.setWeight(static_cast<QFont::Weight>(nWeight));
    return font;
}

constexpr const char* kNoTimeText = "mm/dd/yy hh:mm:ss";
constexpr const char* kNoDeviceSelected = "Error: No device selected.";

CColorProp PanelColors()
{
    CColorProp colors;
    colors.m_crText = CRunDevOpView::kPanelText;
    colors.m_crBack = CRunDevOpView::kPanelBack;
    colors.m_nOpaque = 1;
    return colors;
}

} // namespace

CRunDevOpView::CRunDevOpView() : MySECBitmapFormView(IDD)
{
    m_calMenu.CreatePopupMenu();
}

CRunDevOpView::~CRunDevOpView()
{
    m_calMenu.DestroyMenu();
}

CQuorixDoc* CRunDevOpView::GetDocument() const
{
    return dynamic_cast<CQuorixDoc*>(m_pDocument);
}

CBaseDataSrc* CRunDevOpView::DataSrcOrCurrent(CBaseDataSrc* pDataSrc) const
{
    if (pDataSrc != nullptr)
        return pDataSrc;
    const CQuorixDoc* pDoc = GetDocument();
    return pDoc != nullptr ? pDoc->GetCurDataSrc() : nullptr;
}

BOOL CRunDevOpView::IsShiftHeld() const
{
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) ? TRUE : FALSE;
}

// ---- Set-up

void CRunDevOpView::OnInitialUpdate()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->m_bDoneInit)
        return;
    CreatePanelFonts();
    AttachGrid();
    SubclassPanels();
    MySECBitmapFormView::OnInitialUpdate();

    CString background;
    if (HasSettingsServices()) {
        const CAppProfile& profile = GetAppProfile();
        const CString& time = profile.m_bUseTimeFmt ? profile.m_strTimeFmtLong : profile.m_strTimeFmtShort;
        m_strDateTimeFmt = " " + profile.m_strDateFmtLong + " " + time + " ";
        background = profile.m_strBackgroundRes;
    }

    if (CWnd* pDeploy = GetDlgItem(IDC_DEPLOY))
        pDeploy->ShowWindow(SW_HIDE);
    SetBitmap(background.IsEmpty() ? "BLUETEXTURE144X144" : background.GetString(), MODE_TILE);
    m_bInitialised = TRUE;

    RefreshLabelAndMenu();
    RefreshDevice();
    UpdateButtonsForKind();

    LayoutControls();
}

void CRunDevOpView::CreatePanelFonts()
{
    m_labelFont = PanelFont(kLabelFontTenths, kOpViewLabelFontWeight);
    m_timeFont = PanelFont(kTimeFontTenths, kTimeFontWeight);
}

// The grid takes the placeholder's cell of the form's layout and its id.
void CRunDevOpView::AttachGrid()
{
    switch (m_grid.CreateInPlaceOf(this, IDC_DATA_GRID)) {
    case CUGCtrl::EPlaceResult::kNoPlaceholder:
        GetDebugObj().DiagLine("Run view: the data grid's placeholder is missing.");
        break;
    case CUGCtrl::EPlaceResult::kNotCreated:
        GetDebugObj().DiagLine("Run view: the data grid could not be created.");
        break;
    case CUGCtrl::EPlaceResult::kPlaced:
        break;
    }
}

void CRunDevOpView::SubclassPanels()
{
    const CColorProp colors = PanelColors();
    struct Panel {
        CMyStatic& stat;
        int nID;
        const QFont* font;
        const char* text;
    };
    const Panel panels[] = {
        {m_labelPanel, IDC_LABEL_PANEL, &m_labelFont, "Site.Dev[ID]"},
        {m_timePanel, IDC_TIME_PANEL, &m_timeFont, "MM/DD/YYYY hh:mm"},
        {m_cmdPanel, IDC_CMD_PANEL, nullptr, nullptr},
    };
    for (const Panel& panel : panels) {
        if (!panel.stat.SubclassDlgItem(panel.nID, this))
            continue;
        panel.stat.SetColors(colors);
        if (panel.font != nullptr)
            panel.stat.m_hWnd->setFont(*panel.font);
        if (panel.text != nullptr)
            panel.stat.SetWindowText(panel.text);
    }
}

// The form's layout puts the label over the time panel, the time panel
// right over the grid and the command panel under it, with the buttons on
// the command panel; what is left here is to give the panels their looks.
void CRunDevOpView::LayoutControls()
{
    if (m_cmdPanel.m_hWnd != nullptr)
        m_cmdPanel.SetWindowText("");
    if (CWnd* pFrame = GetDlgItem(IDC_BACK_FRAME))
        pFrame->SetWindowText("");
    if (m_labelPanel.m_hWnd != nullptr)
        m_labelPanel.m_hWnd->setMinimumHeight(QFontMetrics(m_labelFont).height() + 8);
    if (m_timePanel.m_hWnd != nullptr)
        m_timePanel.m_hWnd->setMinimumHeight(QFontMetrics(m_timeFont).height() + 4);
    FitFormToWindow();
}

// The template's size is the least a dialog of it needs, but the view lives
// in a project window the user sizes, and at a large display scale a window
// of a usual size is smaller than the template. The grid scrolls its own
// rows, so it gives up height first, down to one parameter's pair of rows:
// the view scrolls only when even the panels and the command buttons do
// not fit, and the buttons stay in sight otherwise.
void CRunDevOpView::FitFormToWindow()
{
    if (m_pSurface == nullptr)
        return;
    m_pSurface->setMinimumSize(0, 0);
    // The buttons under the command panel show only for some devices, or
    // never: while hidden they leave no empty row.
    for (int nID : {IDC_LIVE_DATA, IDC_DEPLOY, IDC_VIEW_REPORT}) {
        CWnd* pButton = GetDlgItem(nID);
        if (pButton == nullptr)
            continue;
        QSizePolicy policy = pButton->m_hWnd->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        pButton->m_hWnd->setSizePolicy(policy);
    }
    if (m_grid.m_hWnd != nullptr) {
        // The grid's own wish for height would count in the height the form
        // asks at a given width (its labels wrap), and the form would scroll
        // for the sake of empty grid rows.
        // The grid's row takes whatever height the panels and the buttons
        // leave.
        m_grid.m_hWnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        m_grid.m_hWnd->setMinimumHeight(kLeastGridRows * std::max(m_grid.GetRowHeight(0), int{MyCug::DefRowHeight}));
        GiveGridRowTheRest(m_grid.m_hWnd);
    }
    m_pSurface->updateGeometry();
}

void CRunDevOpView::GiveGridRowTheRest(QWidget* grid)
{
    auto* layout = qobject_cast<QGridLayout*>(m_pSurface->layout());
    const int nIndex = layout != nullptr ? layout->indexOf(grid) : -1;
    if (nIndex < 0)
        return;
    int nRow = 0;
    int nCol = 0;
    int nRowSpan = 0;
    int nColSpan = 0;
    layout->getItemPosition(nIndex, &nRow, &nCol, &nRowSpan, &nColSpan);
    for (int n = 0; n < layout->rowCount(); ++n)
        layout->setRowStretch(n, n == nRow ? 1 : 0);
}

// ---- Updates

void CRunDevOpView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint)
{
    if (!m_bInitialised)
        return;
    auto* pHintSrc = dynamic_cast<CBaseDataSrc*>(pHint);
    switch (lHint) {
    case CQuorixDoc::kHintSettingsSaved:
        RefreshLabelAndMenu(pHintSrc);
        UpdateValueColors();
        UpdateButtonsForKind();
        break;
    case CQuorixDoc::kHintNewDataAvailable:
    case CQuorixDoc::kHintLiveDataAcquired:
    case CQuorixDoc::kHintFailInterrogation:
    case kHintValueColors:
        UpdateValues();
        break;
    case kHintSelectedDevice:
        RefreshDevice(pHintSrc);
        UpdateValueColors();
        UpdateButtonsForKind();
        break;
    case kHintDeviceRefresh:
        RefreshDevice(pHintSrc);
        break;
    case CQuorixDoc::kHintLiveDataStarted:
        OnLiveDataSwitched(TRUE);
        break;
    case CQuorixDoc::kHintLiveDataEnded:
        OnLiveDataSwitched(FALSE);
        break;
    case CQuorixDoc::kHintDeviceEnabled:
        UpdateValueColors();
        break;
    case kHintDisplaySetting:
        RefreshDevice();
        break;
    default:
        break;
    }
}

void CRunDevOpView::OnLiveDataSwitched(BOOL bOn)
{
    EnableButton(IDC_LIVE_DATA, TRUE);
    SetButtonText(IDC_LIVE_DATA, bOn ? "&Turn OFF Live Data" : "&Turn ON Live Data");
    // Setup and interrogation would fight the live connection for the port.
    EnableButton(IDC_SETUP, !bOn);
    EnableButton(IDC_INTERROGATE, !bOn);
}

void CRunDevOpView::RefreshLabelAndMenu(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr)
        return;
    UpdateDeviceLabel(pDataSrc);
    RebuildCalMenu(pDataSrc);
}

void CRunDevOpView::RefreshDevice(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr)
        return;
    const DWORD dwType = pDataSrc->GetDevType();
    if (CWnd* pReport = GetDlgItem(IDC_VIEW_REPORT))
        pReport->ShowWindow(dwType == kDevTypeDorevor ? SW_SHOW : SW_HIDE);
    FillParmRows(pDataSrc);
    UpdateDeviceLabel(pDataSrc);
    UpdateValues(pDataSrc);
    RebuildCalMenu(pDataSrc);
    EnableButton(IDC_CALIBRATE, dwType != kDevTypeOttPluvio && dwType != kDevTypeOttLogoSens);
}

// ---- The device label

void CRunDevOpView::UpdateDeviceLabel(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    CQuorixDoc* pDoc = GetDocument();
    if (pDataSrc == nullptr || pDoc == nullptr)
        return;
    const CKiv2_SiteTreeAddr* pAddr = pDoc->GetSelItemAddr();
    const CKiv2_SiteObj* pSite = pDoc->m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    if (pSite == nullptr)
        return;
    const CKiv_DevNode* pNode =
        pAddr->m_nDevIdx >= 0 ? pSite->GetDev(pAddr->m_nDevIdx) : pSite->GetFirstDevNode();
    if (pNode == nullptr)
        return;

    const CKiv_DevNode* pChild = pAddr->m_nSensorIdx >= 0 ? pNode->GetChild(pAddr->m_nSensorIdx) : nullptr;
    auto deviceText = [&](const CKiv_DevNode* pShownChild, int nIndex) {
        const CBaseDataSrc* pShown = pDoc->GetDataSrc(nIndex);
        CString text;
        if (pShown == nullptr)
            return CString("<null>");
        if (pShownChild != nullptr)
            text.Format("%s.%s.%s [%d]", pSite->GetName().GetString(), pNode->GetDisplayName().GetString(),
                        pShownChild->GetDisplayName().GetString(), static_cast<int>(pShown->GetDeviceID()));
        else
            text.Format("%s.%s [%d]", pSite->GetName().GetString(), pNode->GetDisplayName().GetString(),
                        static_cast<int>(pShown->GetDeviceID()));
        return text;
    };

    CString label = "<null>";
    if (pNode->GetDataSrcIdx() == -1) {
        // A node without a data source of its own stands for its children:
        // the selected one, else the first.
        int nIndex = pChild != nullptr ? pChild->GetDataSrcIdx() : -1;
        if (nIndex == -1) {
            pChild = nullptr;
            for (int n = 0; n < pNode->GetChildCount() && pChild == nullptr; ++n)
                pChild = pNode->GetChild(n);
            nIndex = pChild != nullptr ? pChild->GetDataSrcIdx() : -1;
        }
        if (pChild != nullptr && pDoc->GetDataSrc(nIndex) != nullptr)
            label = deviceText(pChild, nIndex);
    } else if (pChild != nullptr && pChild->GetDataSrcIdx() != pNode->GetDataSrcIdx()) {
        label = deviceText(pChild, pChild->GetDataSrcIdx());
    } else {
        label = deviceText(nullptr, pNode->GetDataSrcIdx());
    }
    if (m_labelPanel.m_hWnd != nullptr)
        m_labelPanel.SetWindowText(label);
}

// ---- The parameter rows

void CRunDevOpView::FillParmRows(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr || m_grid.m_hWnd == nullptr)
        return;
    const int nParms = pDataSrc->GetParmObjCount();
    for (int i = 0; i < nParms; ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm == nullptr)
            continue;
        m_grid.QuickSetText(0, 2 * i, pParm->GetLongName() + " ");
        m_grid.RedrawCell(0, 2 * i);
        FillUnitCell(*pParm, i);
    }
    ClearRowsFrom(nParms);
    m_nShownParms = nParms;
}

// A parameter whose group has several units offers them in a drop list,
// the display unit first as the parameter names it.
void CRunDevOpView::FillUnitCell(const CParmObj& parm, int nParm)
{
    const long nRow = 2 * nParm + 1;
    CUGCell cell;
    m_grid.GetCell(0, nRow, &cell);
    CStringArray units;
    parm.GetDisplayUnitList(units);
    if (GetParmDB().GetNIDUnitCount(parm.GetDevParmNID()) <= 1 || units.GetSize() <= 1) {
        cell.SetCellType(UGCT_NORMAL);
    } else {
        CString label;
        for (int n = 0; n < units.GetSize(); ++n)
            label += units.GetAt(n) + "\n";
        cell.SetCellType(UGCT_DROPLIST);
        cell.SetLabelText(label);
    }
    const CString unit = parm.GetLongUnit();
    cell.SetText(unit.IsEmpty() ? CString() : "(" + unit + ") ");
    m_grid.SetCell(0, nRow, &cell);
    m_grid.SetCellParam(0, nRow, nParm);
    m_grid.RedrawCell(0, nRow);
}

// Rows a previous device with more parameters filled are emptied.
void CRunDevOpView::ClearRowsFrom(int nFirst)
{
    for (int i = nFirst; i < m_nShownParms; ++i) {
        for (long nRow : {2L * i, 2L * i + 1}) {
            CUGCell cell;
            m_grid.GetCell(0, nRow, &cell);
            cell.SetCellType(UGCT_NORMAL);
            cell.SetText("");
            m_grid.SetCell(0, nRow, &cell);
            m_grid.RedrawCell(0, nRow);
        }
        CUGCell value;
        m_grid.GetCell(1, 2L * i, &value);
        value.SetBackColor(kEmptiedValueBack);
        value.SetText("");
        m_grid.SetCell(1, 2L * i, &value);
        m_grid.RedrawCell(1, 2L * i);
    }
}

// ---- Values

int CRunDevOpView::StatusFlagCode(DWORD dwStatus)
{
    for (int nBit = 0; nBit < 8; ++nBit) {
        if (dwStatus & (1u << nBit))
            return nBit;
    }
    return -1;
}

CString CRunDevOpView::FormatValueText(const CParmObj& parm, const CTimeStampData& sample)
{
    const int nPrecision = parm.GetPrecision();
    CString text;
    if (sample.GetTime().GetTime() == 0) {
        text = "---";
        if (nPrecision != 0)
            text += "." + CString(std::string(static_cast<size_t>(std::max(nPrecision, 0)), '-').c_str());
        return text;
    }
    // Bit 31 only marks a sample as not valid; any other status bit may
    // have a data flag whose label replaces the value.
    if ((sample.GetStatus() & 0x7FFFFFFFu) != 0) {
        const int nCode = StatusFlagCode(sample.GetStatus());
        const CParmFlg* pFlag = nCode >= 0 ? parm.FindDataFlag(nCode) : nullptr;
        if (pFlag != nullptr && pFlag->IsReplaceData())
            return pFlag->m_strReplace;
    }
    text.Format("%1.*f", nPrecision, sample.GetValue());
    return text;
}

void CRunDevOpView::RowColors(const CBaseDataSrc& dataSrc, const CParmObj& parm, CColorProp& colors) const
{
    if (!dataSrc.IsEnabled() || !parm.IsEnabled()) {
        colors.m_crText = 0;
        colors.m_crBack = kDisabledBack;
        return;
    }
    const CQuorixDoc* pDoc = GetDocument();
    colors = pDoc != nullptr ? *pDoc->GetValueColorProp() : CColorProp();
}

void CRunDevOpView::UpdateValues(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr || m_grid.m_hWnd == nullptr)
        return;
    CColorProp colors; // one working copy for the whole pass
    CTime lastTime;
    const int nParms = pDataSrc->GetParmObjCount();
    for (int i = 0; i < nParms; ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm == nullptr)
            continue;
        RowColors(*pDataSrc, *pParm, colors);
        CTimeStampData sample;
        if (const CTimeStampData* pLast = pParm->GetLastRec())
            sample = *pLast;
        if (pParm->GetDevParmNID() != pParm->GetParmNID())
            sample.SetValue(GetParmDB().ConvertParmValue(pParm->GetParmNID(), pParm->GetDevParmNID(), sample.GetValue()));
        lastTime = sample.GetTime();

        m_grid.SetCellColors(1, 2 * i, colors, pParm->IsInAlarm());
        CUGCell cell;
        m_grid.GetCell(1, 2 * i, &cell);
        cell.SetText(" " + FormatValueText(*pParm, sample));
        cell.SetLabelText("Time");
        m_grid.SetCell(1, 2 * i, &cell);
        m_grid.RedrawCell(1, 2 * i);
    }
    if (m_timePanel.m_hWnd == nullptr)
        return;
    m_timePanel.SetWindowText(lastTime.GetTime() == 0 ? CString(kNoTimeText) : lastTime.Format(m_strDateTimeFmt));
}

void CRunDevOpView::UpdateValueColors(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr)
        return;
    EnableButton(IDC_LIVE_DATA, pDataSrc->IsEnabled());
    if (m_grid.m_hWnd == nullptr)
        return;
    CColorProp colors;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm == nullptr)
            continue;
        RowColors(*pDataSrc, *pParm, colors);
        // A parameter in alarm keeps its alarm pair: selecting its device
        // again must not show it as normal until the next values arrive.
        m_grid.SetCellColors(1, 2 * i, colors, pParm->IsInAlarm());
        m_grid.RedrawCell(1, 2 * i);
    }
}

// ---- Buttons

void CRunDevOpView::SetButtonText(int nID, LPCTSTR text)
{
    if (CWnd* pButton = GetDlgItem(nID))
        pButton->SetWindowText(text);
}

void CRunDevOpView::EnableButton(int nID, BOOL bEnable)
{
    if (CWnd* pButton = GetDlgItem(nID))
        pButton->EnableWindow(bEnable);
}

void CRunDevOpView::UpdateButtonsForKind(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr)
        return;
    const RunViewButtons& kind = ButtonsOfKind(*pDataSrc);
    if (kind.interrogateCaption != nullptr)
        SetButtonText(IDC_INTERROGATE, kind.interrogateCaption);
    EnableButton(IDC_LIVE_DATA, kind.bLiveData);
    if (kind.setup != RunButton::Keep)
        EnableButton(IDC_SETUP, kind.setup == RunButton::Enable);
    if (kind.schedule != RunButton::Keep)
        EnableButton(IDC_SCHEDULE, kind.schedule == RunButton::Enable);
}

void CRunDevOpView::RebuildCalMenu(CBaseDataSrc* pDataSrc)
{
    pDataSrc = DataSrcOrCurrent(pDataSrc);
    if (pDataSrc == nullptr || pDataSrc->GetParmObjCount() == 0)
        return;
    for (int n = static_cast<int>(m_calMenu.GetMenuItemCount()) - 1; n >= 0; --n) {
        if (!m_calMenu.RemoveMenu(static_cast<UINT>(n), MF_BYPOSITION))
            GetDebugObj().DiagLine("Fail remove cal menu item.");
    }
    // Commands beyond the calibration range belong to other commands, so a
    // device's parameters past the range get no item.
    const int nLast = std::min(pDataSrc->GetParmObjCount(), kMaxCalibrateParms);
    for (int i = 0; i < nLast; ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm != nullptr && pParm->CanCalibrate())
            m_calMenu.AppendMenu(MF_STRING, ID_CALIBRATE_FIRST + static_cast<UINT>(i), pParm->GetLongName());
    }
}

// ---- Commands

BOOL CRunDevOpView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr &&
        (nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_SETUP || nID == ID_PAGE_LAYOUT)) {
        static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    }
    // Setup and Schedule are the document's own commands, reached through
    // the view's routing.
    return MySECBitmapFormView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CRunDevOpView::OnInterrogate()
{
    CQuorixDoc* pDoc = GetDocument();
    if (HasSettingsServices() && GetAppProfile().m_bRunQPROffline) {
        AfxMessageBox("Run offline.", MB_OK);
        return;
    }
    EnableWindow(FALSE);
    if (pDoc == nullptr || pDoc->GetCurDataSrc() == nullptr) {
        AfxMessageBox(kNoDeviceSelected, MB_OK);
        EnableWindow(TRUE);
        return;
    }
    // A close asked for while the device is read is carried out when the
    // interrogation ends: the document closes its frames, and this view
    // goes with its window. Neither is touched after that.
    // The layer lets go of a closed frame's views at once and deletes their
    // widgets later, so the view is alive only while its widget still
    // names it.
    const QPointer<QWidget> window(m_hWnd);
    const CWnd* const self = this;
    pDoc->InterrogateCmd(IsShiftHeld());
    if (window.isNull() || CWnd::FromHandlePermanent(window.data()) != self)
        return;
    UpdateValues();
    EnableWindow(TRUE);
}

void CRunDevOpView::OnLiveData()
{
    CQuorixDoc* pDoc = GetDocument();
    CBaseDataSrc* pDataSrc = DataSrcOrCurrent(nullptr);
    if (pDoc == nullptr || pDataSrc == nullptr || !pDataSrc->IsEnabled()) {
        AfxMessageBox("Device is disabled.", MB_OK);
        return;
    }
    // The document switches on its next tick and answers with a hint; the
    // button waits for it.
    EnableButton(IDC_LIVE_DATA, FALSE);
    pDoc->m_nLiveDataState = 1;
}

void CRunDevOpView::OnImport()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->GetDataSrcCount() == 0)
        return;
    if (pDoc->GetCurDataSrc() == nullptr) {
        AfxMessageBox(kNoDeviceSelected, MB_OK);
        return;
    }
    // The document's own Import command of the selected device.
    pDoc->OnCmdMsg(CQuorixDoc::kFirstImportCmd + static_cast<UINT>(pDoc->m_nCurDevIndex), CN_COMMAND, nullptr,
                   nullptr);
}

void CRunDevOpView::OnCalibrateMenu()
{
    CWnd* pButton = GetDlgItem(IDC_CALIBRATE);
    if (pButton == nullptr)
        return;
    // The menu drops down under the button, as a menu button's does.
    CRect rect;
    pButton->GetWindowRect(&rect);
    m_calMenu.TrackPopupMenu(TPM_LEFTALIGN, rect.left, rect.bottom, this);
}

void CRunDevOpView::OnCalibrateParm(UINT nID)
{
    CQuorixDoc* pDoc = GetDocument();
    const CBaseDataSrc* pDataSrc = DataSrcOrCurrent(nullptr);
    const int nIndex = static_cast<int>(nID - ID_CALIBRATE_FIRST);
    if (pDataSrc == nullptr || nIndex < 0 || nIndex >= pDataSrc->GetParmObjCount()) {
        GetDebugObj().DiagLine("Parm index out of bound.");
        return;
    }
    const CParmObj* pParm = pDataSrc->GetParmObj(nIndex);
    if (pParm == nullptr || !pParm->CanCalibrate()) {
        GetDebugObj().DiagLine("Non-Calable parameter.");
        return;
    }
    if (pDoc == nullptr)
        return;
    // The calibration talks to the device and lets window messages run
    // meanwhile; a project closed during it takes this view with it.
    const QPointer<QWidget> window(m_hWnd);
    const CWnd* const self = this;
    if (pDoc->CalibrateCurDevice(nIndex) == 0)
        return;
    if (window.isNull() || CWnd::FromHandlePermanent(window.data()) != self)
        return;
    UpdateValues();
    // The new calibration is kept in the device's settings, which only the
    // project file holds: saved now, as the site tree's Calibrate does, it
    // is not lost when the program ends without another save.
    pDoc->OnSaveDocument(pDoc->GetPathName());
}

void CRunDevOpView::OnToggleInstrumentBar()
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->ShowZentroBar(!pFrame->IsZentroBarVisible());
}

void CRunDevOpView::OnUpdateToggleInstrumentBar(CCmdUI* pCmdUI)
{
    const auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    pCmdUI->SetCheck(pFrame != nullptr && pFrame->IsZentroBarVisible() ? 1 : 0);
}

void CRunDevOpView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
            pFrame->SetZentroBarDocument(GetDocument());
            pFrame->SetZentroBarPage(0);
        }
    }
    MySECBitmapFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRunDevOpView::OnViewReport()
{
    const CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    // The reports lie in the project's data folder: the project file's
    // name with ".Data" for its extension. They are listed by name, which
    // the instrument makes from the time of the run.
    std::filesystem::path folder(pDoc->GetPathName().GetString());
    folder.replace_extension(".Data");
    std::vector<std::string> reports;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".rql_sum")
            reports.push_back(it->path().string());
    }
    if (reports.empty()) {
        AfxMessageBox("No DOREVOR .rql_sum report available.", MB_OK);
        return;
    }
    std::sort(reports.begin(), reports.end());
    CViewDOREVORReportDlg dlg(this);
    for (const std::string& report : reports)
        dlg.m_ReportPaths.Add(report.c_str());
    dlg.DoModal();
}

LRESULT CRunDevOpView::OnUnitChoice(WPARAM wParam, LPARAM lParam)
{
    CQuorixDoc* pDoc = GetDocument();
    CBaseDataSrc* pDataSrc = DataSrcOrCurrent(nullptr);
    const int nParm = static_cast<int>(wParam);
    const int nEntry = static_cast<int>(lParam);
    if (pDoc == nullptr || pDataSrc == nullptr || nParm < 0 || nParm >= pDataSrc->GetParmObjCount())
        return 0;
    CParmObj* pParm = pDataSrc->GetParmObj(nParm);
    if (pParm == nullptr || nEntry < 0 || nEntry >= GetParmDB().GetNIDUnitCount(pParm->GetDevParmNID()))
        return 0;
    const DWORD dwDispNID = pParm->GetParmNID();
    if (static_cast<DWORD>(nEntry) != (dwDispNID & 0xFFFF)) {
        const DWORD dwNewNID = (dwDispNID & 0xFFFF0000u) | static_cast<DWORD>(nEntry);
        pParm->SetParmNID(dwNewNID);
        if (pParm->IsCustomText()) {
            pParm->SetLongUnit(GetParmDB().GetNIDItemName(dwNewNID));
            pParm->SetShortUnit(GetParmDB().GetShortUnitName(dwNewNID));
        }
        pDoc->SetModifiedFlag(TRUE);
    }
    m_grid.QuickSetText(0, 2 * nParm + 1, "(" + pParm->GetLongUnit() + ") ");
    m_grid.RedrawCell(0, 2 * nParm + 1);
    UpdateValues(pDataSrc);
    pDoc->OnSaveDocument(pDoc->GetPathName());
    return 1;
}
