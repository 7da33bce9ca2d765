#include "setup/device/CKiv2_DevSetupPwrSchPg.h"

#include "setup/device/CDailySchEditor.h"

#include "comm/CCommKorvane.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CKiv2_DevSetupPwrSchPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CKiv2_DevSetupPwrSchPg, CPropertyPage)
    ON_BN_CLICKED(CKiv2_DevSetupPwrSchPg::IDC_CONTINUOUS, OnPowerMode)
    ON_BN_CLICKED(CKiv2_DevSetupPwrSchPg::IDC_FIXED, OnPowerMode)
    ON_BN_CLICKED(CKiv2_DevSetupPwrSchPg::IDC_PERIODIC, OnPowerMode)
    ON_BN_CLICKED(CKiv2_DevSetupPwrSchPg::IDC_UPDATE, OnUpdatePower)
END_MESSAGE_MAP()

namespace {

constexpr int kPowerPageNoStart = 86400;

CCellPowerWindows PowerWindowsOf(const CCellSch& cell)
{
    CCellPowerWindows windows;
    windows.nMode = cell.GetMode();
    for (int i = 0; i < CCellPowerWindows::NumWindows; ++i) {
        windows.nStart[i] = cell.GetStart(i);
        windows.nDuration[i] = cell.GetDuration(i);
    }
    return windows;
}

} // namespace

CKiv2_DevSetupPwrSchPg::CKiv2_DevSetupPwrSchPg() : CKiv2_DevSetupPwrSchPg(nullptr) {}

CKiv2_DevSetupPwrSchPg::CKiv2_DevSetupPwrSchPg(CBaseDataSrc* pDataSrc) : CPropertyPage(IDD), m_pDataSrc(pDataSrc) {}

void CKiv2_DevSetupPwrSchPg::BuildCellSch(CCellSch& cell, int nMode, const std::array<int, 4>& starts,
                                          const std::array<int, 4>& durationMin, int nPeriodMin, int nOnTimeMin)
{
    cell.SetMode(nMode);
    if (nMode == CCellSch::kModePeriodic) {
        cell.SetWindow(0, nPeriodMin * 60, nOnTimeMin * 60);
        return;
    }
    std::array<std::pair<int, int>, 4> windows{};
    for (std::size_t i = 0; i < windows.size(); ++i)
        windows.at(i) = nMode == CCellSch::kModeWindows ? std::make_pair(starts.at(i), durationMin.at(i) * 60)
                                                        : std::make_pair(kPowerPageNoStart, 0);
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto [nStart, nDuration] = windows.at(i);
        const int nIndex = static_cast<int>(i);
        if (nStart == kPowerPageNoStart)
            cell.SetWindow(nIndex, CCellSch::kEmptyStart, 0);
        else
            cell.SetWindow(nIndex, nStart, nDuration);
    }
}

void CKiv2_DevSetupPwrSchPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (std::size_t i = 0; i < kDurationIDs.size(); ++i) {
        DDX_Text(pDX, kDurationIDs.at(i), m_durationMin.at(i));
        DDV_MinMaxInt(pDX, m_durationMin.at(i), 0, kMaxMinutes);
    }
    DDX_Text(pDX, IDC_ON_TIME, m_nOnTimeMin);
    DDV_MinMaxInt(pDX, m_nOnTimeMin, 0, kMaxMinutes);
    DDX_Text(pDX, IDC_PERIOD, m_nPeriodMin);
    DDV_MinMaxInt(pDX, m_nPeriodMin, 0, kMaxMinutes);
    DDX_Radio(pDX, IDC_CONTINUOUS, m_nMode);
}

BOOL CKiv2_DevSetupPwrSchPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pDataSrc != nullptr)
        if (const auto* pSchedule = dynamic_cast<const CInterrogateSch*>(m_pDataSrc->GetInterrogateSch()))
            m_Work.Copy(*pSchedule);
    CreatePowerTimeCtrls();
    const CCellSch& cell = m_Work.GetCellSch();
    m_nMode = cell.GetMode();
    for (int i = 0; i < 4; ++i)
        m_durationMin.at(static_cast<std::size_t>(i)) = cell.GetDuration(i) / 60;
    m_nOnTimeMin = cell.GetDuration(0) / 60;
    m_nPeriodMin = cell.GetStart(0) / 60;
    UpdateData(FALSE);
    return TRUE;
}

void CKiv2_DevSetupPwrSchPg::CreatePowerTimeCtrls()
{
    CreateStartPickers(this, m_StartPickers, m_Work.GetCellSch());
}

void CKiv2_DevSetupPwrSchPg::CreateStartPickers(CWnd* pPage, StartPickers& pickers, const CCellSch& cell)
{
    for (int i = 0; i < 4; ++i) {
        const int nStart = cell.GetStart(i);
        CDateTimeCtrl& picker = pickers.at(static_cast<std::size_t>(i));
        if (CreateDateTimeCtrlAt(pPage, kStartIDs.at(static_cast<std::size_t>(i)), picker,
                                 CDailySchEditor::OnToday(std::clamp(nStart, 0, 86399)),
                                 DTS_TIMEFORMAT | DTS_SHOWNONE) &&
            nStart < 0)
            picker.SetTime(nullptr);
    }
}

std::array<int, 4> CKiv2_DevSetupPwrSchPg::ReadStarts(StartPickers& pickers)
{
    std::array<int, 4> starts{};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        CTime t;
        starts.at(i) = pickers.at(i).GetSafeHwnd() != nullptr && pickers.at(i).GetTime(t) == GDT_VALID
                           ? CDailySchEditor::SecondsOfDay(t)
                           : kPowerPageNoStart;
    }
    return starts;
}

void CKiv2_DevSetupPwrSchPg::ShowStarts(StartPickers& pickers, const CCellSch& cell)
{
    for (int i = 0; i < 4; ++i) {
        CDateTimeCtrl& picker = pickers.at(static_cast<std::size_t>(i));
        const int nStart = cell.GetStart(i);
        if (nStart < 0) {
            picker.SetTime(nullptr);
        } else {
            const CTime shown = CDailySchEditor::OnToday(nStart);
            picker.SetTime(&shown);
        }
    }
}

void CKiv2_DevSetupPwrSchPg::OnPowerMode()
{
    // The page's sheet reports no connection kind, so the whole group stays
    // enabled whatever the mode; the click only takes the mode.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CKiv2_DevSetupPwrSchPg::OnUpdatePower()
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

BOOL CKiv2_DevSetupPwrSchPg::ProgramPowerSchedule()
{
    auto* pSchedule = m_pDataSrc != nullptr ? dynamic_cast<CInterrogateSch*>(m_pDataSrc->GetInterrogateSch()) : nullptr;
    if (pSchedule == nullptr)
        return FALSE;
    const std::array<int, 4> starts = ReadStarts(m_StartPickers);
    CCellSch& cell = m_Work.GetCellSch();
    BuildCellSch(cell, m_nMode, starts, m_durationMin, m_nPeriodMin, m_nOnTimeMin);
    if (cell.IsEqual(pSchedule->GetCellSch()))
        return TRUE;
    const int nAddress =
        m_pDataSrc->GetParmSrc() != nullptr ? static_cast<int>(m_pDataSrc->GetParmSrc()->GetDevAddr()) : 1;
    if (!SendPowerSchedule(m_pDataSrc, cell, nAddress))
        return FALSE;
    pSchedule->GetCellSch().Copy(cell);
    ShowPowerSchedule();
    return TRUE;
}

BOOL CKiv2_DevSetupPwrSchPg::SendPowerSchedule(CBaseDataSrc* pDataSrc, const CCellSch& cell, int nAddress)
{
    if (!pDataSrc->InitializeIODevice()) {
        AfxMessageBox(kInitFailed, MB_OK);
        return FALSE;
    }
    if (!pDataSrc->OpenCommChannel()) {
        AfxMessageBox(kConnectFailed, MB_OK);
        return FALSE;
    }
    auto* pComm = dynamic_cast<CCommKorvane*>(pDataSrc->GetComm());
    BOOL bResult = FALSE;
    BOOL bDeclined = FALSE;
    if (pComm != nullptr) {
        const CCellPowerWindows windows = PowerWindowsOf(cell);
        bResult = pComm->SetCommDevPower(windows, nAddress);
        if (!bResult)
            bResult = pComm->SetCommDevPower(windows, nAddress);
        // A declined power-off sends nothing: nothing was programmed.
        bDeclined = bResult && pComm->WasCommDevPowerDeclined();
    }
    pDataSrc->CloseCommChannel();
    if (pComm == nullptr)
        AfxMessageBox(kNotKorvane, MB_OK | MB_ICONEXCLAMATION);
    else if (bDeclined)
        AfxMessageBox(kDeclined, MB_OK | MB_ICONEXCLAMATION);
    else if (bResult)
        AfxMessageBox(kProgrammed, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(kProgramFailed, MB_OK | MB_ICONEXCLAMATION);
    return bResult && !bDeclined;
}

void CKiv2_DevSetupPwrSchPg::ShowPowerSchedule()
{
    const CCellSch& cell = m_Work.GetCellSch();
    m_nMode = cell.GetMode();
    if (m_nMode == CCellSch::kModeWindows) {
        for (int i = 0; i < 4; ++i)
            m_durationMin.at(static_cast<std::size_t>(i)) = cell.GetDuration(i) / 60;
        ShowStarts(m_StartPickers, cell);
    } else if (m_nMode == CCellSch::kModePeriodic) {
        m_nOnTimeMin = cell.GetDuration(0) / 60;
        m_nPeriodMin = cell.GetStart(0) / 60;
    }
}
