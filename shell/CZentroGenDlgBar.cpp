#include "shell/CZentroGenDlgBar.h"

#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "shell/CMainFrame.h"
#include "shell/CZentroBar.h"

IMPLEMENT_DYNAMIC(CZentroGenDlgBar, CReportToolEx)

BEGIN_MESSAGE_MAP(CZentroGenDlgBar, CReportToolEx)
    ON_EN_KILLFOCUS(IDC_READOUTS_PER_COLUMN, OnKillFocusReadoutsPerColumn)
    ON_BN_CLICKED(IDC_TEXT_COLOR, OnTextColor)
    ON_BN_CLICKED(IDC_BACK_COLOR, OnBackColor)
    ON_BN_CLICKED(IDC_ALARM_COLOR, OnAlarmColor)
    ON_MESSAGE(CReportGraphStatToolBar::kMsgColorSelected, OnColorButtonPressed)
END_MESSAGE_MAP()

namespace {

void ZentroShowHelpPage(LPCTSTR page)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->ShowHelpPage(page);
}

} // namespace

CZentroGenDlgBar::CZentroGenDlgBar() = default;

CQuorixDoc* CZentroGenDlgBar::GetProjectDoc() const
{
    auto* pBar = dynamic_cast<CZentroBar*>(GetParent());
    return pBar != nullptr ? pBar->GetDocument() : nullptr;
}

void CZentroGenDlgBar::DoDataExchange(CDataExchange* pDX)
{
    CReportToolEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_READOUTS_PER_COLUMN, m_nReadoutsPerColumn);
    DDV_MinMaxInt(pDX, m_nReadoutsPerColumn, kMinReadouts, kMaxReadouts);
    if (m_TextColor.m_hWnd == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        m_crText = m_TextColor.GetColor();
        m_crBack = m_BackColor.GetColor();
        m_crAlarm = m_AlarmColor.GetColor();
        return;
    }
    m_TextColor.SetColor(m_crText);
    m_BackColor.SetColor(m_crBack);
    m_AlarmColor.SetColor(m_crAlarm);
}

void CZentroGenDlgBar::InitControls()
{
    COXColorPickerButton* pickers[] = {&m_TextColor, &m_BackColor, &m_AlarmColor};
    const UINT ids[] = {IDC_TEXT_COLOR, IDC_BACK_COLOR, IDC_ALARM_COLOR};
    for (int i = 0; i < 3; ++i) {
        if (pickers[i]->m_hWnd == nullptr)
            pickers[i]->SubclassDlgItem(ids[i], this);
    }
    WatchEditKeys(IDC_READOUTS_PER_COLUMN);
    m_bInitialised = TRUE;
    Refresh();
}

void CZentroGenDlgBar::Refresh()
{
    if (HasSettingsServices())
        m_nReadoutsPerColumn = GetAppProfile().m_nNumReadoutPerCol;
    if (const CQuorixDoc* pDoc = GetProjectDoc()) {
        const CColorProp& colors = *pDoc->GetValueColorProp();
        m_crText = colors.m_crText;
        m_crBack = colors.m_crBack;
        m_crAlarm = colors.m_crAlarmText;
    }
    if (m_bInitialised)
        UpdateData(FALSE);
}

BOOL CZentroGenDlgBar::CommitEdit(UINT nID)
{
    if (nID != IDC_READOUTS_PER_COLUMN)
        return FALSE;
    OnKillFocusReadoutsPerColumn();
    return TRUE;
}

// A number outside 1 to 100 is refused with the exchange's range message
// and changes nothing.
void CZentroGenDlgBar::OnKillFocusReadoutsPerColumn()
{
    m_pendingEdit.Clear();
    if (!UpdateData(TRUE))
        return;
    if (!HasSettingsServices() || m_nReadoutsPerColumn == GetAppProfile().m_nNumReadoutPerCol)
        return;
    CQuorixDoc* pDoc = GetProjectDoc();
    if (pDoc == nullptr)
        return;
    GetAppProfile().m_nNumReadoutPerCol = m_nReadoutsPerColumn;
    pDoc->UpdateAllViews(nullptr, kHintReadoutsPerColumn);
}

void CZentroGenDlgBar::ApplyColors()
{
    m_crText = m_TextColor.GetColor();
    m_crBack = m_BackColor.GetColor();
    m_crAlarm = m_AlarmColor.GetColor();
    CQuorixDoc* pDoc = GetProjectDoc();
    if (pDoc == nullptr)
        return;
    CColorProp& colors = *pDoc->GetValueColorProp();
    colors.m_crText = m_crText;
    colors.m_crBack = m_crBack;
    colors.m_crAlarmText = m_crAlarm;
    pDoc->UpdateAllViews(nullptr, kHintValueColors);
}

void CZentroGenDlgBar::OnTextColor()
{
    if (m_TextColor.PickColor())
        ApplyColors();
}

void CZentroGenDlgBar::OnBackColor()
{
    if (!m_BackColor.PickColor())
        return;
    ApplyColors();
    ZentroShowHelpPage(kBackColorHelp);
}

void CZentroGenDlgBar::OnAlarmColor()
{
    if (m_AlarmColor.PickColor())
        ApplyColors();
}

LRESULT CZentroGenDlgBar::OnColorButtonPressed(WPARAM wParam, LPARAM)
{
    if (static_cast<UINT>(wParam) == IDC_BACK_COLOR)
        ZentroShowHelpPage(kBackButtonHelp);
    return 0;
}
