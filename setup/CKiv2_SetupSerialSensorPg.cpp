#include "setup/CKiv2_SetupSerialSensorPg.h"

#include "comm/CCommConnection.h"
#include "core/TextHelpers.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

IMPLEMENT_DYNAMIC(CKiv2_SetupSerialSensorPg, CKiv2_SetupParmSelPg)

BEGIN_MESSAGE_MAP(CKiv2_SetupSerialSensorPg, CKiv2_SetupParmSelPg)
    ON_CBN_SELCHANGE(CKiv2_SetupSerialSensorPg::IDC_PORT, OnPortChange)
END_MESSAGE_MAP()

namespace {

using Pg = CKiv2_SetupSerialSensorPg;

const char* const kPortRowNames[Pg::PortRowCount] = {"P0", "P1", "P2", "P3", "P4", "P5", "RS-485"};
const char* const kBaudChoices[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const char* const kFrameChoices[] = {"N81", "E71", "E81", "O81"};

const int kSwitchedPowerIDs[] = {Pg::IDC_PWR_GROUP, Pg::IDC_PWR_TYPE_LABEL, Pg::IDC_PWR_TYPE,
                                 Pg::IDC_PWR_DURATION_LABEL, Pg::IDC_PWR_DURATION};

// The page's fixed tool tips; the sensor argument's own follows from the layout.
const Pg::CItemToolTip kToolTips[] = {
    {Pg::IDC_TEST_PORT, "Communicate with the sensor to verify your setting"},
    {Pg::IDC_PWR_TYPE, "Exitation voltage"},
    {Pg::IDC_PWR_DURATION, "Duration (in second) to switch ON before a reading"},
    {Pg::IDC_DETAIL, "Show/hide more settings"},
    {Pg::IDC_AVAILABLE, "Available parameter list"},
    {Pg::IDC_ADD, "Add the hightlighted parameter from the 'Available' list to the 'Selected' list"},
    {Pg::IDC_REMOVE, "Remove the highlighted parameter from the 'Selected' list"},
    {Pg::IDC_SELECTED, "Parameter in the 'Selected' list will be logged"},
    {Pg::IDC_MOVE_UP, "Move a parameter in the 'Selected' list UP"},
    {Pg::IDC_MOVE_DOWN, "Move a parameter in the 'Selected' list DOWN"},
};

CComboBox* Combo(const CWnd* pPage, int nID)
{
    return static_cast<CComboBox*>(pPage->GetDlgItem(nID));
}

void FillCombo(CComboBox* pCombo, const char* const* items, int nCount)
{
    pCombo->ResetContent();
    for (int i = 0; i < nCount; ++i)
        pCombo->SetItemData(pCombo->AddString(items[i]), static_cast<DWORD_PTR>(i));
}

bool IsSerialConn(int nConnType)
{
    return nConnType == DEVCONN_RS232 || nConnType == DEVCONN_RS485;
}

// An argument's label as the user reads it, up to its first line break.
CString FirstLine(const CString& label)
{
    CString text = UnescapeCString(label);
    const int nBreak = text.Find('\n');
    return nBreak >= 0 ? text.Left(nBreak) : text;
}

} // namespace

CKiv2_SetupSerialSensorPg::CKiv2_SetupSerialSensorPg(const SerialSensorLayout& layout,
                                                     const CRuntimeClass* pSheetClass)
    : CKiv2_SetupParmSelPg(layout.nIDTemplate, layout.nIDHeaderTitle, IDS_SUBTITLE, pSheetClass,
                           SelectedOption::kEntryRecords),
      m_layout(layout)
{
}

int CKiv2_SetupSerialSensorPg::PortRowConnType(int nRow, BOOL bAdvanced)
{
    if (nRow >= 0 && nRow <= 3)
        return DEVCONN_RS232;
    if (nRow == 4 || nRow == 5)
        return bAdvanced ? DEVCONN_RS232 : 0;
    return nRow == RS485PortRow ? DEVCONN_RS485 : 0;
}

int CKiv2_SetupSerialSensorPg::GetSerialBaudCode(int nChoice)
{
    return nChoice >= 0 && nChoice < static_cast<int>(std::size(kBaudChoices)) ? nChoice : 0;
}

int CKiv2_SetupSerialSensorPg::GetSerialFrameCode(int nChoice)
{
    return nChoice >= 0 && nChoice < static_cast<int>(std::size(kFrameChoices)) ? nChoice : 0;
}

void CKiv2_SetupSerialSensorPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupParmSelPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARGUMENT, m_fArgument);
    m_power.Exchange(pDX, true);
}

void CKiv2_SetupSerialSensorPg::InitPageControls()
{
    FillCombo(Combo(this, IDC_BAUD), kBaudChoices, static_cast<int>(std::size(kBaudChoices)));
    FillCombo(Combo(this, IDC_FRAME), kFrameChoices, static_cast<int>(std::size(kFrameChoices)));
    SetSectionHeader(IDC_AVAILABLE_LABEL, "Select parameter and unit to add");
    SetSectionHeader(IDC_SELECTED_LABEL, "Select parameter to remove");
    SetSectionHeader(m_layout.nSettingsHeaderID, m_layout.settingsTip);
}

BOOL CKiv2_SetupSerialSensorPg::OnInitDialog()
{
    CKiv2_SetupParmSelPg::OnInitDialog();
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return FALSE;
    LabelParmItems();
    InitSensorControls(*pWork);
    LoadArgFields(*pWork);
    ShowDetail();
    ShowItem(IDC_TEST_PORT, false);
    SetItemToolTips(kToolTips);
    const CItemToolTip argumentTip[] = {{IDC_ARGUMENT, m_layout.argumentTip}};
    SetItemToolTips(argumentTip);
    return FALSE;
}

CString CKiv2_SetupSerialSensorPg::GetParmItemText(const CKiv_DevParm& parm) const
{
    return parm.GetParmName();
}

void CKiv2_SetupSerialSensorPg::LabelParmItems()
{
    std::vector<CListBox*> lists = {SelectedList()};
    if (GetListMode() == ListMode::kList)
        lists.push_back(AvailableList());
    for (CListBox* pList : lists) {
        const int nSel = pList->GetCurSel();
        for (int i = 0; i < pList->GetCount(); ++i) {
            auto* pParm = static_cast<CKiv_DevParm*>(pList->GetItemDataPtr(i));
            pList->DeleteString(static_cast<UINT>(i));
            pList->InsertString(i, GetParmItemText(*pParm));
            pList->SetItemDataPtr(i, pParm);
        }
        pList->SetCurSel(nSel);
    }
}

void CKiv2_SetupSerialSensorPg::InitSensorControls(const CKiv_DevLibNode& work)
{
    CString name = work.m_strModel;
    if (!work.m_strSubModel.IsEmpty())
        name += "-" + work.m_strSubModel;
    SetDlgItemText(IDC_SENSOR_NAME, name);
    if (work.GetType() != m_layout.nDevType) {
        AfxMessageBox(m_layout.wrongType, MB_OK);
        return;
    }
    if (!IsSerialConn(work.GetConnType())) {
        AfxMessageBox(m_layout.wrongConn, MB_OK);
        return;
    }
    if (!FillPortList(work))
        return;
    SelectPort(work.GetDevAddr());
    if (!m_power.Load(work, *this))
        return;
    UpdateData(FALSE);
    OnPortChange();
}

BOOL CKiv2_SetupSerialSensorPg::FillPortList(const CKiv_DevLibNode& entry)
{
    CComboBox* pPorts = Combo(this, IDC_PORT);
    pPorts->ResetContent();
    const BOOL bAdvanced = IsAdvanceInterfaceOn();
    const int nSecType = entry.GetSecConn().m_nConnType;
    const int nAltType = entry.m_Conn[2].m_nConnType;
    for (int nRow = 0; nRow < PortRowCount; ++nRow) {
        const int nType = PortRowConnType(nRow, bAdvanced);
        m_nPortTypes[nRow] = nType;
        if (nType == 0 || (nType != nSecType && nType != nAltType))
            continue;
        const int nItem = pPorts->AddString(kPortRowNames[nRow]);
        if (nItem < 0 || pPorts->SetItemData(nItem, static_cast<DWORD_PTR>(nRow)) < 0)
            return FALSE;
    }
    return TRUE;
}

void CKiv2_SetupSerialSensorPg::SelectPort(int nAddr)
{
    CComboBox* pPorts = Combo(this, IDC_PORT);
    for (int i = 0; i < pPorts->GetCount(); ++i) {
        if (static_cast<int>(pPorts->GetItemData(i)) == nAddr) {
            pPorts->SetCurSel(i);
            return;
        }
    }
}

void CKiv2_SetupSerialSensorPg::OnPortChange()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    if (Combo(this, IDC_PORT)->GetCurSel() >= 0)
        ShowItem(IDC_TEST_PORT, false);
    UpdateData(FALSE);
}

void CKiv2_SetupSerialSensorPg::LoadArgFields(const CKiv_DevLibNode& entry)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    const int nShown = std::min(static_cast<int>(args.GetSize()), m_layout.nSlots);
    for (int i = 0; i < m_layout.nSlots; ++i) {
        const SerialArgSlot& slot = m_layout.argSlots[i];
        if (i >= nShown) {
            ShowItem(slot.nLabelID, false);
            ShowItem(slot.nValueID, false);
            continue;
        }
        const CKiv_DevArg& arg = *args.GetAt(i);
        SetDlgItemText(slot.nLabelID, UnescapeCString(arg.m_strLabel));
        if (slot.bList) {
            Combo(this, slot.nValueID)->SetCurSel(static_cast<int>(arg.m_fValue));
        } else {
            CString value;
            value.Format("%1.*f", arg.m_nPrec, static_cast<double>(arg.m_fValue));
            SetDlgItemText(slot.nValueID, value);
        }
        if (m_layout.bOnlyEditableArgsShown) {
            ShowItem(slot.nLabelID, arg.m_bEditable != 0);
            ShowItem(slot.nValueID, arg.m_bEditable != 0);
        }
        EnableItem(slot.nValueID, arg.m_bEditable != 0);
    }
    ShowNote();
}

void CKiv2_SetupSerialSensorPg::ShowDetail()
{
    for (int nID : kSwitchedPowerIDs)
        ShowItem(nID, m_bDetail != 0);
    if (const CKiv_DevLibNode* pWork = WorkLib()) {
        const int nShown = std::min(static_cast<int>(pWork->GetArgList().GetSize()), m_layout.nSlots);
        for (int i = 0; i < nShown; ++i) {
            const SerialArgSlot& slot = m_layout.argSlots[i];
            const bool bShow = m_bDetail != 0 || slot.bShownWithoutDetail;
            ShowItem(slot.nLabelID, bShow);
            ShowItem(slot.nValueID, bShow);
        }
    }
    SetDetailText();
}

void CKiv2_SetupSerialSensorPg::UpdateLayout()
{
    ShowDetail();
}

BOOL CKiv2_SetupSerialSensorPg::CheckPwrSettings(const CKiv_DevLibNode& work, CheckedSettings& out)
{
    // The power fields store into a scratch entry, so that a refusal
    // further on leaves the working copy's power as it was.
    CKiv_DevLibNode scratch;
    scratch.m_nPwrChannel = work.m_nPwrChannel;
    scratch.m_nPwrDuration = work.m_nPwrDuration;
    if (!m_power.Store(scratch, CSwitchedPowerFields::kPlainTexts)) {
        GotoDlgCtrl(GetDlgItem(scratch.m_nPwrChannel == m_power.m_nChannel ? IDC_PWR_DURATION : IDC_PWR_TYPE));
        return FALSE;
    }
    out.nPwrChannel = scratch.m_nPwrChannel;
    out.nPwrDuration = scratch.m_nPwrDuration;
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::CheckPort(const CKiv_DevLibNode& work, CheckedSettings& out) const
{
    CComboBox* pPorts = Combo(this, IDC_PORT);
    const int nItem = pPorts->GetCurSel();
    if (nItem < 0)
        return FALSE;
    const int nRow = static_cast<int>(pPorts->GetItemData(nItem));
    if (nRow < 0 || nRow >= PortRowCount)
        return FALSE;
    const int nType = m_nPortTypes[nRow];
    if (nType != 0 && nType == work.GetSecConn().m_nConnType)
        out.pConn = &work.GetSecConn();
    else if (nType != 0 && nType == work.m_Conn[2].m_nConnType)
        out.pConn = &work.m_Conn[2];
    else
        return FALSE;
    out.nPortRow = nRow;
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::CheckArguments(const CKiv_DevLibNode& work, CheckedSettings& out)
{
    const CKiv_DevArgArray& args = work.GetArgList();
    const int nShown = std::min(static_cast<int>(args.GetSize()), m_layout.nSlots);
    for (int i = 0; i < nShown; ++i) {
        const SerialArgSlot& slot = m_layout.argSlots[i];
        const CKiv_DevArg& arg = *args.GetAt(i);
        float fValue = 0.0f;
        if (slot.bList) {
            fValue = static_cast<float>(Combo(this, slot.nValueID)->GetCurSel());
        } else {
            CString text;
            GetDlgItemText(slot.nValueID, text);
            if (std::sscanf(text.GetString(), "%f", &fValue) != 1) {
                CString message;
                message.Format("Invalid argument '%s'.", text.GetString());
                AfxMessageBox(message, MB_OK);
                GotoDlgCtrl(GetDlgItem(slot.nValueID));
                return FALSE;
            }
        }
        if (arg.m_fMin != arg.m_fMax && (fValue < arg.m_fMin || fValue > arg.m_fMax)) {
            CString message;
            message.Format("Out of range argument '%s'.  Value must be between %1.*f and %1.*f.",
                           FirstLine(arg.m_strLabel).GetString(), arg.m_nPrec, static_cast<double>(arg.m_fMin),
                           arg.m_nPrec, static_cast<double>(arg.m_fMax));
            AfxMessageBox(message, MB_OK);
            GotoDlgCtrl(GetDlgItem(slot.nValueID));
            return FALSE;
        }
        out.args.push_back(fValue);
    }
    return TRUE;
}

void CKiv2_SetupSerialSensorPg::WriteSettings(CKiv_DevLibNode& work, const CheckedSettings& in) const
{
    work.m_nPwrChannel = in.nPwrChannel;
    work.m_nPwrDuration = in.nPwrDuration;
    work.GetCurConn().CopyFrom(*in.pConn);
    if (in.pConn->m_nConnType == DEVCONN_RS232 || in.pConn->m_nConnType == DEVCONN_RS485)
        work.SetDevAddr(in.nPortRow);
    for (size_t i = 0; i < in.args.size(); ++i)
        work.GetArgList().GetAt(static_cast<int>(i))->m_fValue = in.args[i];
}

BOOL CKiv2_SetupSerialSensorPg::StoreSettings()
{
    // A field that does not read has shown its message and holds the
    // focus; nothing of this Finish may reach the working copy.
    CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || !UpdateData(TRUE))
        return FALSE;
    CheckedSettings checked;
    if (!CheckPwrSettings(*pWork, checked) || !CheckPort(*pWork, checked) || !CheckArguments(*pWork, checked))
        return FALSE;
    WriteSettings(*pWork, checked);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::ValidatePageSettings()
{
    return StoreSettings();
}

BOOL CKiv2_SetupSerialSensorPg::CheckPageOnFinish()
{
    CKiv_DevLibNode& work = *WorkLib();
    std::vector<CKiv_DevParm*> parms;
    for (int i = 0; i < work.m_DefParmList.GetSize(); ++i)
        parms.push_back(work.m_DefParmList.GetAt(i));
    if (!OrderParmList(parms)) {
        GotoDlgCtrl(SelectedList());
        return FALSE;
    }
    // The same records in the page's order.
    work.m_DefParmList.RemoveAll();
    for (CKiv_DevParm* pParm : parms)
        work.m_DefParmList.Add(pParm);
    OnParmListStored(work);
    return TRUE;
}
