#include "setup/CKiv2_SetupSerialSensorPg.h"

#include "comm/CCommConnection.h"
#include "core/TextHelpers.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/CKiv2_SetupSerialSensorSht.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

IMPLEMENT_DYNAMIC(CKiv2_SetupSerialSensorPg, CKiv2_SetupBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupSerialSensorPg, CKiv2_SetupBasePg)
    ON_CBN_SELCHANGE(CKiv2_SetupSerialSensorPg::IDC_PORT, OnPortChange)
    ON_CBN_SELCHANGE(CKiv2_SetupSerialSensorPg::IDC_PWR_TYPE, OnPwrTypeChange)
    ON_BN_CLICKED(CKiv2_SetupSerialSensorPg::IDC_DETAIL, OnToggleDetail)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxPwrChannel = 5;
constexpr int kMaxPwrDuration = 255;

const char* const kPortRowNames[CKiv2_SetupSerialSensorPg::PortRowCount] = {"P0", "P1", "P2", "P3",
                                                                            "P4", "P5", "RS-485"};
const char* const kBaudChoices[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const char* const kFrameChoices[] = {"N81", "E71", "E81", "O81"};

const int kSwitchedPowerIDs[] = {
    CKiv2_SetupSerialSensorPg::IDC_PWR_GROUP, CKiv2_SetupSerialSensorPg::IDC_PWR_TYPE_LABEL,
    CKiv2_SetupSerialSensorPg::IDC_PWR_TYPE, CKiv2_SetupSerialSensorPg::IDC_PWR_DURATION_LABEL,
    CKiv2_SetupSerialSensorPg::IDC_PWR_DURATION};

struct ToolTip {
    int nID;
    const char* text;
};

// The page's fixed tool tips; the sensor argument's own follows from the layout.
const ToolTip kToolTips[] = {
    {CKiv2_SetupSerialSensorPg::IDC_TEST_PORT, "Communicate with the sensor to verify your setting"},
    {CKiv2_SetupSerialSensorPg::IDC_PWR_TYPE, "Exitation voltage"},
    {CKiv2_SetupSerialSensorPg::IDC_PWR_DURATION, "Duration (in second) to switch ON before a reading"},
    {CKiv2_SetupSerialSensorPg::IDC_DETAIL, "Show/hide more settings"},
    {CKiv2_SetupSerialSensorPg::IDC_AVAILABLE, "Available parameter list"},
    {CKiv2_SetupSerialSensorPg::IDC_ADD,
     "Add the hightlighted parameter from the 'Available' list to the 'Selected' list"},
    {CKiv2_SetupSerialSensorPg::IDC_REMOVE, "Remove the highlighted parameter from the 'Selected' list"},
    {CKiv2_SetupSerialSensorPg::IDC_SELECTED, "Parameter in the 'Selected' list will be logged"},
    {CKiv2_SetupSerialSensorPg::IDC_MOVE_UP, "Move a parameter in the 'Selected' list UP"},
    {CKiv2_SetupSerialSensorPg::IDC_MOVE_DOWN, "Move a parameter in the 'Selected' list DOWN"},
};

CComboBox* Combo(const CWnd* pPage, int nID)
{
    return static_cast<CComboBox*>(pPage->GetDlgItem(nID));
}

CListBox* List(const CWnd* pPage, int nID)
{
    return static_cast<CListBox*>(pPage->GetDlgItem(nID));
}

void ShowItem(CWnd* pPage, int nID, bool bShow)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void EnableItem(CWnd* pPage, int nID, bool bEnable)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void SetToolTip(CWnd* pPage, int nID, const char* text)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID); pItem != nullptr && pItem->m_hWnd != nullptr)
        pItem->m_hWnd->setToolTip(QString::fromUtf8(text));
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

struct CKiv2_SetupSerialSensorPg::CheckedSettings {
    bool bWritePwr = false;
    int nPwrChannel = 0;
    int nPwrDuration = 0;
    const CKiv_DevConn* pConn = nullptr;
    int nPortRow = 0;
    std::vector<float> args;
};

CKiv2_SetupSerialSensorPg::CKiv2_SetupSerialSensorPg(const SerialSensorLayout& layout)
    : CKiv2_SetupBasePg(layout.nIDTemplate, 0, layout.nIDHeaderTitle, IDS_SUBTITLE), m_layout(layout)
{
}

CKiv_DevLibNode* CKiv2_SetupSerialSensorPg::GetWorkLibNode() const
{
    CKiv2_SetupSerialSensorSht* pSheet = GetSetupSheet();
    return pSheet != nullptr ? pSheet->GetWorkLibNode() : nullptr;
}

const CKiv_DevLibNode* CKiv2_SetupSerialSensorPg::GetRefLibNode() const
{
    CKiv2_SetupSerialSensorSht* pSheet = GetSetupSheet();
    return pSheet != nullptr ? pSheet->GetRefLibNode() : nullptr;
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
    CKiv2_SetupBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARGUMENT, m_fArgument);
    DDX_CBIndex(pDX, IDC_PWR_TYPE, m_nPwrType);
    DDX_Text(pDX, IDC_PWR_DURATION, m_nPwrDuration);
    DDV_MinMaxInt(pDX, m_nPwrDuration, 0, kMaxPwrDuration);
}

BOOL CKiv2_SetupSerialSensorPg::OnInitDialog()
{
    CKiv2_SetupBasePg::OnInitDialog();
    FillCombo(Combo(this, IDC_BAUD), kBaudChoices, static_cast<int>(std::size(kBaudChoices)));
    FillCombo(Combo(this, IDC_FRAME), kFrameChoices, static_cast<int>(std::size(kFrameChoices)));
    CKiv_DevLibNode* pWork = GetWorkLibNode();
    if (pWork == nullptr || GetRefLibNode() == nullptr)
        return FALSE;
    SetSectionHeaders();
    FillParmLists();
    UpdateData(FALSE);
    UpdateListButtons();
    InitSensorControls(*pWork);
    LoadArgFields(*pWork);
    ShowDetail();
    ShowItem(this, IDC_TEST_PORT, false);
    SetToolTips();
    return FALSE;
}

BOOL CKiv2_SetupSerialSensorPg::OnSetActive()
{
    return CKiv2_SetupBasePg::OnSetActive();
}

void CKiv2_SetupSerialSensorPg::SetSectionHeaders()
{
    const ToolTip headers[] = {{IDC_AVAILABLE_HEADER, "Select parameter and unit to add"},
                               {IDC_SELECTED_HEADER, "Select parameter to remove"},
                               {m_layout.nSettingsHeaderID, m_layout.settingsTip}};
    for (const ToolTip& header : headers) {
        CWnd* pHeader = GetDlgItem(header.nID);
        if (pHeader == nullptr || pHeader->m_hWnd == nullptr)
            continue;
        pHeader->m_hWnd->setStyleSheet("color: white; background-color: rgb(130, 170, 232);");
        pHeader->m_hWnd->setAutoFillBackground(true);
        if (GetAppProfile().m_bEnableTooltip)
            SetToolTip(this, header.nID, header.text);
    }
}

void CKiv2_SetupSerialSensorPg::SetToolTips()
{
    if (!GetAppProfile().m_bEnableTooltip)
        return;
    for (const ToolTip& tip : kToolTips)
        SetToolTip(this, tip.nID, tip.text);
    SetToolTip(this, IDC_ARGUMENT, m_layout.argumentTip);
}

void CKiv2_SetupSerialSensorPg::InitSensorControls(CKiv_DevLibNode& work)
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
    if (!LoadPwrSettings(work))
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

BOOL CKiv2_SetupSerialSensorPg::LoadPwrSettings(const CKiv_DevLibNode& work)
{
    if (work.GetPwrChannel() < 0 || work.GetPwrChannel() > kMaxPwrChannel) {
        m_bKeepEntryPwr = true;
        AfxMessageBox("Bad SW Pwr channel.", MB_OK);
        return FALSE;
    }
    if (work.GetPwrDuration() < 0 || work.GetPwrDuration() > kMaxPwrDuration) {
        AfxMessageBox("Bad SW Pwr duration.", MB_OK);
        return FALSE;
    }
    m_nPwrType = work.GetPwrChannel();
    m_nPwrDuration = work.GetPwrDuration();
    EnableItem(this, IDC_PWR_TYPE, work.m_bPwrEditable != 0);
    EnableItem(this, IDC_PWR_DURATION, work.m_bPwrEditable != 0);
    return TRUE;
}

void CKiv2_SetupSerialSensorPg::OnPwrTypeChange()
{
    m_bKeepEntryPwr = false;
}

void CKiv2_SetupSerialSensorPg::OnPortChange()
{
    if (GetWorkLibNode() == nullptr || !UpdateData(TRUE))
        return;
    if (Combo(this, IDC_PORT)->GetCurSel() >= 0)
        ShowItem(this, IDC_TEST_PORT, false);
    UpdateData(FALSE);
}

void CKiv2_SetupSerialSensorPg::LoadArgFields(const CKiv_DevLibNode& entry)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    const int nShown = std::min(static_cast<int>(args.GetSize()), m_layout.nSlots);
    for (int i = 0; i < m_layout.nSlots; ++i) {
        const SerialArgSlot& slot = m_layout.argSlots[i];
        if (i >= nShown) {
            ShowItem(this, slot.nLabelID, false);
            ShowItem(this, slot.nValueID, false);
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
            ShowItem(this, slot.nLabelID, arg.m_bEditable != 0);
            ShowItem(this, slot.nValueID, arg.m_bEditable != 0);
        }
        EnableItem(this, slot.nValueID, arg.m_bEditable != 0);
    }
    const CString note = UnescapeCString(entry.m_strNote);
    SetDlgItemText(IDC_NOTE, "Note: " + note);
    ShowItem(this, IDC_NOTE, !note.IsEmpty());
}

void CKiv2_SetupSerialSensorPg::ShowDetail()
{
    for (int nID : kSwitchedPowerIDs)
        ShowItem(this, nID, m_bDetail != 0);
    if (const CKiv_DevLibNode* pWork = GetWorkLibNode()) {
        const int nShown = std::min(static_cast<int>(pWork->GetArgList().GetSize()), m_layout.nSlots);
        for (int i = 0; i < nShown; ++i) {
            const SerialArgSlot& slot = m_layout.argSlots[i];
            const bool bShow = m_bDetail != 0 || slot.bShownWithoutDetail;
            ShowItem(this, slot.nLabelID, bShow);
            ShowItem(this, slot.nValueID, bShow);
        }
    }
    SetDlgItemText(IDC_DETAIL, m_bDetail ? "Hide Detail" : "Show Detail");
}

void CKiv2_SetupSerialSensorPg::OnToggleDetail()
{
    if (GetWorkLibNode() == nullptr)
        return;
    m_bDetail = !m_bDetail;
    ShowDetail();
}

BOOL CKiv2_SetupSerialSensorPg::CheckPwrSettings(const CKiv_DevLibNode& work, CheckedSettings& out)
{
    if (m_nPwrType < 0 || m_nPwrType > kMaxPwrChannel) {
        AfxMessageBox("Bad SW Pwr channel.", MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_PWR_TYPE));
        return FALSE;
    }
    if (m_nPwrDuration < 0 || m_nPwrDuration > kMaxPwrDuration) {
        AfxMessageBox("Bad SW Pwr duration.", MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_PWR_DURATION));
        return FALSE;
    }
    // The power list offers no continuous supply: an entry's continuous
    // channel stays as it was until the user picks a type.
    out.bWritePwr = !m_bKeepEntryPwr;
    out.nPwrChannel = out.bWritePwr ? m_nPwrType : work.GetPwrChannel();
    out.nPwrDuration = out.bWritePwr ? m_nPwrDuration : work.GetPwrDuration();
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::CheckPort(const CKiv_DevLibNode& work, CheckedSettings& out)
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

BOOL CKiv2_SetupSerialSensorPg::ReadSettings(CheckedSettings& out)
{
    // A field that does not read has shown its message and holds the
    // focus; nothing of this Finish may reach the working copy.
    if (!UpdateData(TRUE))
        return FALSE;
    const CKiv_DevLibNode* pWork = GetWorkLibNode();
    return pWork != nullptr && CheckPwrSettings(*pWork, out) && CheckPort(*pWork, out) &&
           CheckArguments(*pWork, out);
}

BOOL CKiv2_SetupSerialSensorPg::StoreSettings()
{
    CheckedSettings checked;
    if (!ReadSettings(checked))
        return FALSE;
    WriteSettings(*GetWorkLibNode(), checked);
    UpdateData(FALSE);
    return TRUE;
}

CString CKiv2_SetupSerialSensorPg::GetParmItemText(const CKiv_DevParm& parm) const
{
    return parm.GetParmName();
}

void CKiv2_SetupSerialSensorPg::FillParmLists()
{
    CKiv_DevLibNode* pWork = GetWorkLibNode();
    const CKiv_DevLibNode* pRef = GetRefLibNode();
    pWork->m_AltParmList.CopyFrom(pRef->m_AltParmList);
    pWork->m_DefParmList.CopyFrom(pRef->m_DefParmList);
    CListBox* pAvailable = List(this, IDC_AVAILABLE);
    CListBox* pSelected = List(this, IDC_SELECTED);
    pAvailable->ResetContent();
    pSelected->ResetContent();
    for (int i = 0; i < pWork->m_AltParmList.GetSize(); ++i) {
        CKiv_DevParm* pParm = pWork->m_AltParmList.GetAt(i);
        const int nItem = pAvailable->AddString(GetParmItemText(*pParm));
        if (nItem < 0)
            return;
        pAvailable->SetItemDataPtr(nItem, pParm);
    }
    for (int i = 0; i < pWork->m_DefParmList.GetSize(); ++i) {
        CKiv_DevParm* pParm = pWork->m_DefParmList.GetAt(i);
        const int nItem = pSelected->AddString(GetParmItemText(*pParm));
        if (nItem < 0)
            return;
        pSelected->SetItemDataPtr(nItem, pParm);
    }
    if (pSelected->GetCount() > 0)
        pSelected->SetCurSel(0);
    GotoDlgCtrl(pSelected);
}

void CKiv2_SetupSerialSensorPg::UpdateListButtons()
{
    const CKiv_DevLibNode* pRef = GetRefLibNode();
    const bool bLocked = m_layout.bFixedListLocksButtons && pRef != nullptr && pRef->m_nParmListType == 0;
    CListBox* pAvailable = List(this, IDC_AVAILABLE);
    CListBox* pSelected = List(this, IDC_SELECTED);
    const int nSel = pSelected->GetCurSel();
    EnableItem(this, IDC_ADD, !bLocked && pAvailable->GetCurSel() >= 0);
    EnableItem(this, IDC_REMOVE, !bLocked && nSel >= 0);
    EnableItem(this, IDC_MOVE_UP, !bLocked && nSel > 0);
    EnableItem(this, IDC_MOVE_DOWN, !bLocked && nSel >= 0 && nSel < pSelected->GetCount() - 1);
}

BOOL CKiv2_SetupSerialSensorPg::CheckParmList(std::vector<CKiv_DevParm*>& parms)
{
    CListBox* pSelected = List(this, IDC_SELECTED);
    if (pSelected->GetCount() == 0) {
        AfxMessageBox("Empty parameter list.", MB_OK);
        GotoDlgCtrl(pSelected);
        return FALSE;
    }
    for (int i = 0; i < pSelected->GetCount(); ++i)
        parms.push_back(static_cast<CKiv_DevParm*>(pSelected->GetItemDataPtr(i)));
    if (OrderParmList(parms))
        return TRUE;
    GotoDlgCtrl(pSelected);
    return FALSE;
}

void CKiv2_SetupSerialSensorPg::StoreParmLists(CKiv_DevLibNode& work, const std::vector<CKiv_DevParm*>& parms) const
{
    // The records are the working copy's own: the list only changes order.
    work.m_DefParmList.RemoveAll();
    for (CKiv_DevParm* pParm : parms) {
        if (pParm->m_nConnType <= 0)
            pParm->m_nConnType = work.GetConnType();
        work.m_DefParmList.Add(pParm);
    }
}

BOOL CKiv2_SetupSerialSensorPg::OnWizardFinish()
{
    CKiv_DevLibNode* pWork = GetWorkLibNode();
    CheckedSettings checked;
    std::vector<CKiv_DevParm*> parms;
    if (pWork == nullptr || !ReadSettings(checked) || !CheckParmList(parms))
        return FALSE;
    WriteSettings(*pWork, checked);
    StoreParmLists(*pWork, parms);
    OnParmListStored(*pWork);
    return CKiv2_SetupBasePg::OnWizardFinish();
}

void CKiv2_SetupSerialSensorPg::OnCancel()
{
    CKiv2_SetupBasePg::OnCancel();
}
