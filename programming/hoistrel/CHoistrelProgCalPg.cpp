#include "programming/hoistrel/CHoistrelProgCalPg.h"

#include "comm/CCommOrra.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/InputDlgs.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

using hoistrel::EntryPosition;
using hoistrel::EntryStep;
using hoistrel::MaxCalEntries;

namespace {

constexpr int kCalPageControls[] = {CHoistrelMotorBasePg::IDC_UP,    CHoistrelMotorBasePg::IDC_DOWN,
                                    CHoistrelMotorBasePg::IDC_STOP,  CHoistrelMotorBasePg::IDC_HOME,
                                    CHoistrelMotorBasePg::IDC_REFRESH, CHoistrelProgCalPg::IDC_EDIT,
                                    CHoistrelProgCalPg::IDC_ADD,     CHoistrelProgCalPg::IDC_REMOVE,
                                    CHoistrelProgCalPg::IDC_ERASE,   CHoistrelProgCalPg::IDC_LOAD,
                                    CHoistrelProgCalPg::IDC_SAVE,    0};
constexpr double kDeepestPosition = 20.0;

void WarnCal(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProgCalPg, CHoistrelMotorBasePg)

BEGIN_MESSAGE_MAP(CHoistrelProgCalPg, CHoistrelMotorBasePg)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_STOP, OnStop)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_HOME, OnHome)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_UP, OnUp)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_REFRESH, OnRefresh)
    ON_BN_CLICKED(CHoistrelProgCalPg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CHoistrelProgCalPg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CHoistrelProgCalPg::IDC_EDIT, OnEdit)
    ON_BN_CLICKED(CHoistrelProgCalPg::IDC_ERASE, OnErase)
    ON_BN_CLICKED(CHoistrelProgCalPg::IDC_SAVE, OnSave)
    ON_BN_CLICKED(CHoistrelProgCalPg::IDC_LOAD, OnLoad)
END_MESSAGE_MAP()

CHoistrelProgCalPg::CHoistrelProgCalPg() : CHoistrelMotorBasePg(IDD, 0)
{
}

const int* CHoistrelProgCalPg::ConnectedControls() const
{
    return kCalPageControls;
}

void CHoistrelProgCalPg::DoDataExchange(CDataExchange* pDX)
{
    CHoistrelMotorBasePg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TABLE, m_list);
    DoMotorExchange(pDX);
}

BOOL CHoistrelProgCalPg::OnInitDialog()
{
    CHoistrelMotorBasePg::OnInitDialog();
    CRect rect;
    m_list.GetClientRect(&rect);
    const int nWidth = rect.Width();
    m_list.InsertColumn(0, "No", LVCFMT_LEFT, nWidth * 17 / 100);
    m_list.InsertColumn(1, "Pos (meter)", LVCFMT_LEFT, nWidth * 38 / 100);
    m_list.InsertColumn(2, "Motor Step", LVCFMT_LEFT, nWidth * 38 / 100);
    EnablePageControls(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CHoistrelProgCalPg::OnSetActive()
{
    m_nPendingCmd = 0;
    return ActivateWithRead([this](CProgressDisplay* pBox) {
        CheckLink(pBox);
        m_bRefresh = 0;
        ReadTable();
    });
}

void CHoistrelProgCalPg::MarkModified(BOOL bModified)
{
    SetModified(bModified);
    m_bModified = bModified ? 1 : 0;
}

int CHoistrelProgCalPg::SelectedRow() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CHoistrelProgCalPg::FillList()
{
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_table.size(); ++i) {
        CString text;
        text.Format("%u", static_cast<unsigned>(i));
        const int nRow = m_list.InsertItem(static_cast<int>(i), text);
        text.Format("%1.2f", static_cast<double>(EntryPosition(m_table[i])));
        m_list.SetItemText(nRow, 1, text);
        text.Format("%d", EntryStep(m_table[i]));
        m_list.SetItemText(nRow, 2, text);
    }
}

BOOL CHoistrelProgCalPg::ReadTable()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    hoistrel::CalTable table;
    if (!pComm->RdLookupTable(&table, DevAddr()))
        return FALSE;
    m_table = std::move(table);
    FillList();
    return TRUE;
}

BOOL CHoistrelProgCalPg::WriteTable()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    return pComm->wrWinchLookupTable(&m_table, DevAddr());
}

void CHoistrelProgCalPg::OnSheetTimer()
{
    UpdateData(TRUE);
    SendPendingStop();
    RunCommand(TakePendingCmd());
    if (m_bMotorRunning)
        ReadMotorStatus();
}

void CHoistrelProgCalPg::RunCommand(int nCmd)
{
    switch (nCmd) {
    case CmdStop:
        RunMotor(Motor::Stop);
        break;
    case CmdHome:
        RunMotor(Motor::Home);
        break;
    case CmdUp:
        RunMotor(Motor::Up);
        break;
    case CmdDown:
        RunMotor(Motor::Down);
        break;
    case CmdRefresh:
        m_bMotorRunning = 1;
        break;
    case CmdAdd:
        AddPosition();
        break;
    case CmdRemove:
        RemovePosition();
        break;
    case CmdEdit:
        EditPosition();
        break;
    default:
        break;
    }
}

void CHoistrelProgCalPg::OnAdd()
{
    UpdateData(TRUE);
    if (m_bMotorRunning) {
        WarnCal("Motor is still running.  Please stop before adding position to the calibration table?");
        return;
    }
    if (!m_table.empty() && SelectedRow() < 0) {
        WarnCal("This operation will add a new position after a selected position in the table.  Please select a "
             "position in the table first.");
        return;
    }
    RequestCmd(CmdAdd);
}

void CHoistrelProgCalPg::OnRemove()
{
    UpdateData(TRUE);
    if (SelectedRow() < 0) {
        WarnCal("Please select a position to delete.");
        return;
    }
    RequestCmd(CmdRemove);
}

void CHoistrelProgCalPg::OnEdit()
{
    if (m_bMotorRunning) {
        WarnCal("Motor is still running.  Please stop before editing position?");
        return;
    }
    if (SelectedRow() < 0) {
        WarnCal("Please select a position to edit.");
        return;
    }
    RequestCmd(CmdEdit);
}

BOOL CHoistrelProgCalPg::PresentStep(int& nStep)
{
    // The read must not stop for the command it serves.
    const int nPending = m_nPendingCmd;
    m_nPendingCmd = 0;
    const BOOL bRead = ReadMotorStatus();
    m_nPendingCmd = nPending;
    if (!bRead) {
        WarnCal("Fail getting motor step and status.");
        return FALSE;
    }
    if (m_nStatus != 0) {
        WarnCal("Motor is still running.");
        return FALSE;
    }
    nStep = m_nStep;
    return TRUE;
}

BOOL CHoistrelProgCalPg::StepFits(int nStep, int nPrev, int nNext)
{
    CString text;
    if (nPrev >= 0 && EntryStep(m_table[static_cast<size_t>(nPrev)]) >= nStep) {
        text.Format("Current motor step must be greater than %d.", EntryStep(m_table[static_cast<size_t>(nPrev)]));
        WarnCal(text);
        return FALSE;
    }
    if (nNext >= 0 && nStep >= EntryStep(m_table[static_cast<size_t>(nNext)])) {
        text.Format("Current motor step must be less than %d.", EntryStep(m_table[static_cast<size_t>(nNext)]));
        WarnCal(text);
        return FALSE;
    }
    return TRUE;
}

BOOL CHoistrelProgCalPg::AskPosition(double& dValue, int nPrev, int nNext)
{
    const double dPrev = nPrev >= 0 ? EntryPosition(m_table[static_cast<size_t>(nPrev)]) : 0.0;
    const double dNext = nNext >= 0 ? EntryPosition(m_table[static_cast<size_t>(nNext)]) : 0.0;
    for (;;) {
        CDoubleValInputDlg dlg(this);
        dlg.m_strCaption = "Calibrate Winch Position";
        dlg.m_strLabel = "Enter winch position in meters";
        dlg.m_dMin = nPrev >= 0 ? dPrev + 0.01 : 0.0;
        dlg.m_dMax = nNext >= 0 ? dNext - 0.01 : kDeepestPosition;
        dlg.m_dValue = dValue;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        dValue = dlg.m_dValue;
        CString text;
        if (nPrev >= 0 && dValue <= dPrev) {
            text.Format("New position must be larger than %1.2f meters.", dPrev);
            WarnCal(text);
        } else if (nNext >= 0 && dValue >= dNext) {
            text.Format("New position must be smaller than %1.2f meters.", dNext);
            WarnCal(text);
        } else {
            return TRUE;
        }
    }
}

void CHoistrelProgCalPg::AddPosition()
{
    if (static_cast<int>(m_table.size()) >= MaxCalEntries) {
        CString text;
        text.Format("Calibration table has reach its limit of %d positions.  Please edit a position instead of "
                    "adding new one.",
                    MaxCalEntries);
        WarnCal(text);
        return;
    }
    int nPrev = -1;
    int nNext = -1;
    if (!m_table.empty()) {
        nPrev = SelectedRow();
        if (nPrev < 0) {
            WarnCal("This will add a new position after a selected position in the table.  Please select a position "
                 "from the table to add after.");
            return;
        }
        if (nPrev + 1 < static_cast<int>(m_table.size()))
            nNext = nPrev + 1;
    }
    int nStep = 0;
    if (!PresentStep(nStep) || !StepFits(nStep, nPrev, nNext))
        return;
    double dValue = 0;
    if (!AskPosition(dValue, nPrev, nNext))
        return;
    m_table.insert(m_table.begin() + (nPrev + 1), hoistrel::MakeEntry(static_cast<float>(dValue), nStep));
    FillList();
    MarkModified(TRUE);
    UpdateData(FALSE);
}

void CHoistrelProgCalPg::EditPosition()
{
    const int nRow = SelectedRow();
    if (nRow < 0 || nRow >= static_cast<int>(m_table.size())) {
        WarnCal("Please select a position to edit.");
        return;
    }
    const int nPrev = nRow > 0 ? nRow - 1 : -1;
    const int nNext = nRow + 1 < static_cast<int>(m_table.size()) ? nRow + 1 : -1;
    int nStep = 0;
    const BOOL bUpdateStep = AfxMessageBox("Do you want to update the motor step?", MB_YESNO) == IDYES;
    if (bUpdateStep && (!PresentStep(nStep) || !StepFits(nStep, nPrev, nNext)))
        return;
    PelkLookupEntry& entry = m_table[static_cast<size_t>(nRow)];
    double dValue = EntryPosition(entry);
    if (!AskPosition(dValue, nPrev, nNext))
        return;
    if (static_cast<float>(dValue) != EntryPosition(entry)) {
        entry = hoistrel::MakeEntry(static_cast<float>(dValue), EntryStep(entry));
        MarkModified(TRUE);
    }
    if (bUpdateStep && nStep != EntryStep(entry)) {
        entry = hoistrel::MakeEntry(EntryPosition(entry), nStep);
        MarkModified(TRUE);
    }
    FillList();
    UpdateData(FALSE);
}

void CHoistrelProgCalPg::RemovePosition()
{
    const int nRow = SelectedRow();
    if (nRow < 0 || nRow >= static_cast<int>(m_table.size())) {
        WarnCal("Please select a position to delete.");
        return;
    }
    CString text;
    text.Format("Are you sure you want to remove position number %d (%1.2f meters)?", nRow,
                static_cast<double>(EntryPosition(m_table[static_cast<size_t>(nRow)])));
    if (AfxMessageBox(text, MB_YESNO) != IDYES)
        return;
    m_table.erase(m_table.begin() + nRow);
    FillList();
    MarkModified(TRUE);
    UpdateData(FALSE);
}

void CHoistrelProgCalPg::EraseTable()
{
    UpdateData(TRUE);
    if (AfxMessageBox("Are you sure you want to erase the whole calibration table?", MB_YESNO) != IDYES)
        return;
    m_table.assign(1, hoistrel::MakeEntry(0.0F, 0));
    FillList();
    MarkModified(TRUE);
    UpdateData(FALSE);
}

void CHoistrelProgCalPg::SaveTableToFile()
{
    UpdateData(TRUE);
    const CString path = PromptCsvFile(FALSE);
    if (path.IsEmpty() || !hoistrel::SaveCalTableFile(path, m_table)) {
        CString text;
        text.Format("Fail to open file to write '%s'.", path.GetString());
        WarnCal(text);
        return;
    }
    CString text;
    text.Format("Winch calibration table has been successfully saved to file '%s'.", path.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CHoistrelProgCalPg::LoadTableFromFile()
{
    UpdateData(TRUE);
    const CString path = PromptCsvFile(TRUE);
    hoistrel::CalTable entries;
    BOOL bOutOfOrder = FALSE;
    if (path.IsEmpty() ||
        hoistrel::LoadCalTableFile(path, entries, bOutOfOrder) == hoistrel::CalLoadResult::CannotOpen) {
        WarnCal("Fail to open file.");
        return;
    }
    if (bOutOfOrder)
        WarnCal("Out of order");
    if (entries.empty()) {
        CString text;
        text.Format("No good entry found in file '%s'.", path.GetString());
        WarnCal(text);
        return;
    }
    m_table = std::move(entries);
    FillList();
    MarkModified(TRUE);
    UpdateData(FALSE);
}

BOOL CHoistrelProgCalPg::OnApply()
{
    if (m_bModified) {
        if (AfxMessageBox("Do you want to write the winch calibratable table to the Pelk?", MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
            if (!WriteTable()) {
                WarnCal("Fail to write calibration table to the Pelk.");
                return FALSE;
            }
            AfxMessageBox("Winch calibration table has been successfully written to the Pelk.",
                          MB_OK | MB_ICONINFORMATION);
        }
        MarkModified(FALSE);
    }
    return CHoistrelMotorBasePg::OnApply();
}
