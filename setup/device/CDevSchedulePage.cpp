#include "setup/device/CDevSchedulePage.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CDevPropSheet.h"

IMPLEMENT_DYNAMIC(CDevSchedulePage, CKiv2_DevSetupInterSchPg)

BEGIN_MESSAGE_MAP(CDevSchedulePage, CKiv2_DevSetupInterSchPg)
    ON_BN_CLICKED(CDevSchedulePage::IDC_CONTINUOUS, OnPowerMode)
    ON_BN_CLICKED(CDevSchedulePage::IDC_FIXED, OnPowerMode)
    ON_BN_CLICKED(CDevSchedulePage::IDC_PERIODIC, OnPowerMode)
    ON_BN_CLICKED(CDevSchedulePage::IDC_UPDATE, OnUpdatePower)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kSchPagePelkType = 0x10084;
constexpr DWORD kSchPageMulti420maType = 0x10701;
constexpr int kSchPageMaxMinutes = 1440;

// Zero-ended control lists of the power group.
constexpr int kSchPageFixedList[] = {1371, 1370, 1373, 1377, 1379, 1381, 1382, 1383, 0};
constexpr int kSchPagePeriodicList[] = {2412, 1685, 0};
constexpr int kSchPageGroupList[] = {1371, 1370, 1373, 1377, 1379, 1381, 1382, 1383, 1385,
                                     2416, 2413, 2414, 2415, 2412, 2417, 1685, 2418, 0};

} // namespace

CDevSchedulePage::CDevSchedulePage(CBaseDataSrc* pDataSrc) : CKiv2_DevSetupInterSchPg(IDD, pDataSrc) {}

BOOL CDevSchedulePage::IsSwitchedPowerConnKind(int nConnType)
{
    return nConnType == 3 || nConnType == 8 || (nConnType >= 14 && nConnType <= 33)
           || (nConnType >= 36 && nConnType <= 41);
}

BOOL CDevSchedulePage::PowerScheduleApplies() const
{
    const CDevPropSheet* pSheet = DevPropSheetOf(*this);
    if (pSheet == nullptr || m_pDataSrc == nullptr || !IsSwitchedPowerConnKind(pSheet->GetConnKind()))
        return FALSE;
    const DWORD dwType = m_pDataSrc->GetDevType();
    return dwType == kSchPagePelkType || dwType == kSchPageMulti420maType;
}

void CDevSchedulePage::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetupInterSchPg::DoDataExchange(pDX);
    for (std::size_t i = 0; i < m_durationMin.size(); ++i) {
        DDX_Text(pDX, CKiv2_DevSetupPwrSchPg::kDurationIDs.at(i), m_durationMin.at(i));
        DDV_MinMaxInt(pDX, m_durationMin.at(i), 0, kSchPageMaxMinutes);
    }
    DDX_Text(pDX, IDC_ON_TIME, m_nOnTimeMin);
    DDV_MinMaxInt(pDX, m_nOnTimeMin, 0, kSchPageMaxMinutes);
    DDX_Text(pDX, IDC_PERIOD, m_nPeriodMin);
    DDV_MinMaxInt(pDX, m_nPeriodMin, 0, kSchPageMaxMinutes);
    DDX_Radio(pDX, IDC_CONTINUOUS, m_nPowerMode);
    DDX_Check(pDX, IDC_AUTO_ERASE, m_bAutoErase);
    int nAutoSync = m_Work.GetCellSch().GetExtra();
    DDX_Check(pDX, IDC_AUTOSYNC, nAutoSync);
    if (pDX->m_bSaveAndValidate)
        m_Work.GetCellSch().SetExtra(nAutoSync);
}

BOOL CDevSchedulePage::OnInitDialog()
{
    if (CWnd* pFilter = GetDlgItem(CDailySchEditor::IDC_FILTER))
        pFilter->ShowWindow(GetAppProfile().m_bAdvanceInterface ? SW_SHOW : SW_HIDE);
    if (m_pDataSrc != nullptr)
        m_bAutoErase = m_pDataSrc->IsAutoErase();
    // The interrogation part loads first; its working copy holds the cell
    // schedule the power group shows.
    CKiv2_DevSetupInterSchPg::OnInitDialog();
    CreatePowerTimeCtrls();
    const CCellSch& cell = m_Work.GetCellSch();
    m_nPowerMode = cell.GetMode();
    for (int i = 0; i < 4; ++i)
        m_durationMin.at(static_cast<std::size_t>(i)) = cell.GetDuration(i) / 60;
    m_nOnTimeMin = cell.GetDuration(0) / 60;
    m_nPeriodMin = cell.GetStart(0) / 60;
    UpdateData(FALSE);
    return TRUE;
}

void CDevSchedulePage::CreatePowerTimeCtrls()
{
    CKiv2_DevSetupPwrSchPg::CreateStartPickers(this, m_StartPickers, m_Work.GetCellSch());
    for (CDateTimeCtrl& picker : m_StartPickers)
        if (picker.GetSafeHwnd() != nullptr)
            picker.EnableWindow(FALSE);
}

BOOL CDevSchedulePage::OnSetActive()
{
    EnablePowerControls(PowerScheduleApplies());
    const BOOL bResult = CKiv2_DevSetupInterSchPg::OnSetActive();
    OnPowerMode();
    return bResult;
}

void CDevSchedulePage::EnableControlList(const int* pIDs, BOOL bEnable)
{
    for (const int* pID = pIDs; *pID != 0; ++pID)
        if (CWnd* pItem = GetDlgItem(*pID))
            pItem->EnableWindow(bEnable);
}

void CDevSchedulePage::EnablePowerControls(BOOL bEnable)
{
    EnableControlList(kSchPageGroupList, bEnable);
}

void CDevSchedulePage::OnPowerMode()
{
    UpdateData(TRUE);
    EnableControlList(kSchPageFixedList, m_nPowerMode == CCellSch::kModeWindows);
    EnableControlList(kSchPagePeriodicList, m_nPowerMode == CCellSch::kModePeriodic);
    UpdateData(FALSE);
    if (!PowerScheduleApplies())
        EnablePowerControls(FALSE);
}

void CDevSchedulePage::OnUpdatePower()
{
    CWnd* pButton = GetDlgItem(IDC_UPDATE);
    if (pButton != nullptr)
        pButton->EnableWindow(FALSE);
    if (UpdateData(TRUE)) {
        EnableWindow(FALSE);
        ProgramPowerSchedule();
        EnableWindow(TRUE);
        UpdateData(FALSE);
    }
    if (pButton != nullptr)
        pButton->EnableWindow(TRUE);
}

BOOL CDevSchedulePage::BeforeStore()
{
    return !PowerScheduleApplies() || ProgramPowerSchedule();
}

void CDevSchedulePage::AfterStore()
{
    if (m_pDataSrc != nullptr)
        m_pDataSrc->SetAutoErase(m_bAutoErase);
}

BOOL CDevSchedulePage::ProgramPowerSchedule()
{
    auto* pSchedule = m_pDataSrc != nullptr ? dynamic_cast<CInterrogateSch*>(m_pDataSrc->GetInterrogateSch()) : nullptr;
    const CDevPropSheet* pSheet = DevPropSheetOf(*this);
    if (pSchedule == nullptr || pSheet == nullptr)
        return FALSE;
    CCellSch& cell = m_Work.GetCellSch();
    CKiv2_DevSetupPwrSchPg::BuildCellSch(cell, m_nPowerMode, CKiv2_DevSetupPwrSchPg::ReadStarts(m_StartPickers),
                                         m_durationMin, m_nPeriodMin, m_nOnTimeMin);
    if (cell.IsEqual(pSchedule->GetCellSch()))
        return TRUE;
    if (!CKiv2_DevSetupPwrSchPg::SendPowerSchedule(m_pDataSrc, cell, pSheet->GetLoggerAddress()))
        return FALSE;
    pSchedule->GetCellSch().Copy(cell);
    ShowPowerSchedule();
    return TRUE;
}

void CDevSchedulePage::ShowPowerSchedule()
{
    const CCellSch& cell = m_Work.GetCellSch();
    m_nPowerMode = cell.GetMode();
    if (m_nPowerMode == CCellSch::kModeWindows) {
        for (int i = 0; i < 4; ++i)
            m_durationMin.at(static_cast<std::size_t>(i)) = cell.GetDuration(i) / 60;
        CKiv2_DevSetupPwrSchPg::ShowStarts(m_StartPickers, cell);
    } else if (m_nPowerMode == CCellSch::kModePeriodic) {
        m_nOnTimeMin = cell.GetDuration(0) / 60;
        m_nPeriodMin = cell.GetStart(0) / 60;
    }
}
