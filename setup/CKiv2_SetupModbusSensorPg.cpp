#include "setup/CKiv2_SetupModbusSensorPg.h"

#include "core/TextHelpers.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/CKiv2_SetupModbusSensorSht.h"
#include "setup/CKiv2_SetupParmSelSht.h"
#include "setup/LoggerPortRows.h"
#include "setup/SetupArgSlots.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CKiv2_SetupModbusBasePg, CKiv2_SetupParmSelPg)
IMPLEMENT_DYNCREATE(CKiv2_SetupModbusSensorPg, CKiv2_SetupModbusBasePg)
IMPLEMENT_DYNCREATE(CKiv2_SetupModbusASCIISensorPg, CKiv2_SetupModbusBasePg)
IMPLEMENT_DYNCREATE(CKiv2_SetupModbusWaveSensorPg, CKiv2_SetupModbusBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupModbusBasePg, CKiv2_SetupParmSelPg)
    ON_CBN_SELCHANGE(CKiv2_SetupModbusBasePg::IDC_PORT, OnPortChange)
    ON_BN_CLICKED(CKiv2_SetupModbusBasePg::IDC_TEST_PORT, OnTestPort)
END_MESSAGE_MAP()

namespace {

constexpr const char* kTwoBauds[] = {"9600", "19200"};
constexpr const char* kThreeBauds[] = {"9600", "19200", "38400"};
constexpr const char* kSignedDataTypes[] = {
    "2-byte Unsigned Integer",
    "4-byte Unsigned Integer (big-endian)",
    "4-byte IEEE Float (big-endian)",
    "4-byte Unsigned Integer (little-endian)",
    "4-byte IEEE Float (little-endian)",
    "2-byte Signed Integer",
    "4-byte Signed Integer (big-endian)",
    "4-byte Signed Integer (little-endian)",
};
constexpr const char* kPlainDataTypes[] = {
    "2-byte Integer",
    "4-byte Integer (big-endian)",
    "4-byte IEEE Float (big-endian)",
    "4-byte Integer (little-endian)",
    "4-byte IEEE Float (little-endian)",
};

constexpr int kFirstBaudCode = 3;

struct ListItem {
    const char* text;
    int nData;
};
constexpr ListItem kFrames[] = {{"E81", 2}, {"N81", 0}, {"O81", 3}};
constexpr ListItem kReadCommands[] = {{"0x03", 3}, {"0x04", 4}};

// The argument slots; list slots keep the choice's index. Only the Modbus
// address is shown with details hidden.
constexpr SetupArgSlot kSlots[] = {
    {2574, CKiv2_SetupModbusBasePg::IDC_BAUD, true, false},
    {2575, CKiv2_SetupModbusBasePg::IDC_FRAME, true, false},
    {2569, CKiv2_SetupModbusBasePg::IDC_MODBUS_ADDR, false, true},
    {2570, CKiv2_SetupModbusBasePg::IDC_BASE_REGISTER, false, false},
    {2571, CKiv2_SetupModbusBasePg::IDC_READ_COMMAND, true, false},
    {2572, CKiv2_SetupModbusBasePg::IDC_TIMEOUT, false, false},
    {2573, CKiv2_SetupModbusBasePg::IDC_DATA_TYPE, true, false},
    {2576, CKiv2_SetupModbusBasePg::IDC_EIGHTH_ARG, false, false},
};
constexpr int kAddressSlot = 2;
// The slots the page shows; the RTU page's eighth argument is never shown.
constexpr std::span<const SetupArgSlot> kShownSlots(kSlots, CKiv2_SetupModbusBasePg::ShownArgSlots);

constexpr CKiv2_SetupParmSelPg::CItemToolTip kModbusToolTips[] = {
    {CKiv2_SetupModbusBasePg::IDC_TEST_PORT, "Communicate with the sensor to verify your setting"},
    {CKiv2_SetupModbusBasePg::IDC_MODBUS_ADDR, "Modbus address from 1 to 247"},
};

// The order in which the W850 wave sensor reports its parameters (groups,
// first unit each).
constexpr DWORD kW850NID = 0x00100114;
constexpr WORD kW850Groups[] = {0x04AB, 0x04A9, 0x04A5, 0x0432, 0x02EC, 0x04A7, 0x02B7, 0x04A6,
                                0x02ED, 0x04A8, 0x02B8, 0x04AA, 0x04A4, 0x04B1, 0x04AC};
constexpr DWORD kGenericMvNID = 0x007E0000;

// The level/pressure sensor that reports in fixed units only.
constexpr DWORD kLevelPressureSensorNID = 0x00570000;

// Why that sensor cannot report the parameter, or null when it can.
const char* SpecialSensorRefusal(DWORD dwNID)
{
    const DWORD dwGroup = dwNID >> 16;
    const DWORD dwUnit = dwNID & 0xFFFF;
    switch (dwGroup) {
    case 60: // level
        return dwUnit <= 1 ? nullptr : "Level must be in ft or m.";
    case 3: // temperature
        return dwUnit == 0 ? nullptr : "Tempearture must be in C.";
    case 14: // pressure
        return dwUnit == 0 ? nullptr : "Pressure must be in psi.";
    default:
        return "Unrecognize parameter.  Available parameters are pressure, temperature, and level.";
    }
}

// Sensors read as a pair: a value and the generic mV signal behind it.
bool IsPairedDevice(DWORD dwNID)
{
    const DWORD dwMfg = dwNID >> 16;
    const DWORD dwDev = dwNID & 0xFFFF;
    if (dwMfg == 0x0027)
        return dwDev == 0x0006 || (dwDev >= 0x0008 && dwDev <= 0x000B);
    return dwMfg == 0x0021 && dwDev >= 0x000C && dwDev <= 0x000F;
}

void FillListItems(CComboBox& combo, std::span<const ListItem> items)
{
    combo.ResetContent();
    for (const ListItem& item : items)
        combo.SetItemData(combo.AddString(item.text), static_cast<DWORD_PTR>(item.nData));
}

bool AdvancedPortRows()
{
    return GetAppProfile().m_bAdvanceInterface != FALSE;
}

} // namespace

const ModbusPageKind kModbusRTUPage = {23220, 63030, DEVTYPE_MODBUS, "This is not a modbus sensor.",
                                       kTwoBauds, kSignedDataTypes, 8, true, true, false};
const ModbusPageKind kModbusASCIIPage = {23251, 63070, DEVTYPE_MODBUSASCII, "This is not a Modbus ASCII sensor.",
                                         kThreeBauds, kPlainDataTypes, 7, false, false, false};
const ModbusPageKind kModbusWavePage = {23253, 63073, DEVTYPE_MODBUSWAVE,
                                        "This is not a Modbus based Wave Gauge System.", kTwoBauds, kPlainDataTypes,
                                        7, false, false, true};

CKiv2_SetupModbusBasePg::CKiv2_SetupModbusBasePg(const ModbusPageKind& kind, const CRuntimeClass* pSheetClass)
    : CKiv2_SetupParmSelPg(kind.nIDD, kind.nIDHeaderTitle, IDS_SUBTITLE, pSheetClass, SelectedOption::kParmNIDs),
      m_kind(kind)
{
}

CKiv2_SetupModbusSensorPg::CKiv2_SetupModbusSensorPg()
    : CKiv2_SetupModbusBasePg(kModbusRTUPage, RUNTIME_CLASS(CKiv2_SetupModbusSensorSht))
{
}

CKiv2_SetupModbusASCIISensorPg::CKiv2_SetupModbusASCIISensorPg()
    : CKiv2_SetupModbusBasePg(kModbusASCIIPage, RUNTIME_CLASS(CKiv2_SetupModbusASCIISensorSht))
{
}

CKiv2_SetupModbusWaveSensorPg::CKiv2_SetupModbusWaveSensorPg()
    : CKiv2_SetupModbusBasePg(kModbusWavePage, RUNTIME_CLASS(CKiv2_SetupModbusWaveSensorSht))
{
}

void CKiv2_SetupModbusBasePg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupParmSelPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MODBUS_ADDR, m_nModbusAddr);
    DDV_MinMaxInt(pDX, m_nModbusAddr, MinModbusAddr, MaxModbusAddr);
    m_power.Exchange(pDX, true);
}

BOOL CKiv2_SetupModbusBasePg::OnInitDialog()
{
    CKiv2_SetupParmSelPg::OnInitDialog();
    if (WorkLib() == nullptr)
        return FALSE;
    InitSensorControls();
    LoadArgFields();
    UpdateLayout();
    SetItemToolTips(kModbusToolTips);
    SetSensorPageToolTips();
    return FALSE;
}

void CKiv2_SetupModbusBasePg::InitPageControls()
{
    FillComboLists();
    SetSectionHeader(IDC_AVAILABLE_LABEL, "Select parameter and unit to add");
    SetSectionHeader(IDC_SELECTED_LABEL, "Select parameter to remove");
    SetSectionHeader(IDC_SETTINGS_LABEL, "Modbus setting");
}

bool CKiv2_SetupModbusBasePg::ListButtonsAllowed() const
{
    const CKiv_DevLibNode* pRef = RefLib();
    return !(m_kind.bFixedListWithType0 && pRef != nullptr && pRef->m_nParmListType == 0);
}

BOOL CKiv2_SetupModbusBasePg::CheckNewNID(DWORD dwNID)
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (!m_kind.bSpecialSensorChecks || pWork == nullptr || pWork->GetDevNID() != kLevelPressureSensorNID)
        return TRUE;
    const char* refusal = SpecialSensorRefusal(dwNID);
    if (refusal == nullptr)
        return TRUE;
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CKiv2_SetupModbusBasePg::FillComboLists()
{
    FillChoices(*ComboItem(IDC_BAUD), m_kind.baudTexts, kFirstBaudCode);
    FillListItems(*ComboItem(IDC_FRAME), kFrames);
    FillChoices(*ComboItem(IDC_DATA_TYPE), m_kind.dataTypeTexts, 0);
    FillListItems(*ComboItem(IDC_READ_COMMAND), kReadCommands);
}

void CKiv2_SetupModbusBasePg::InitSensorControls()
{
    CKiv_DevLibNode* pEntry = WorkLib();
    if (pEntry == nullptr)
        return;
    CString name = pEntry->m_strModel;
    if (!pEntry->m_strSubModel.IsEmpty())
        name += "-" + pEntry->m_strSubModel;
    SetDlgItemText(IDC_SENSOR_NAME, name);
    if (pEntry->GetType() != m_kind.nDevType) {
        AfxMessageBox(m_kind.kindMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (pEntry->GetConnType() != DEVCONN_RS232 && pEntry->GetConnType() != DEVCONN_RS485) {
        AfxMessageBox("Fatal error: unrecognized modbus sensor interface.  Only RS-232 and RS-485 interfaces are "
                      "supported.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    FillLoggerPortList(*ComboItem(IDC_PORT), *pEntry, AdvancedPortRows());
    SelectLoggerPortRow(*ComboItem(IDC_PORT), pEntry->GetDevAddr());
    if (!m_power.Load(*pEntry, *this))
        return;
    UpdateData(FALSE);
    OnPortChange();
}

void CKiv2_SetupModbusBasePg::OnPortChange()
{
    if (!UpdateData(TRUE))
        return;
    if (ComboItem(IDC_PORT)->GetCurSel() >= 0) {
        ShowItem(kSlots[kAddressSlot].nLabelID, true);
        ShowItem(IDC_MODBUS_ADDR, true);
        ShowItem(IDC_TEST_PORT, false);
    }
    UpdateData(FALSE);
}

void CKiv2_SetupModbusBasePg::LoadArgFields()
{
    const CKiv_DevLibNode* pEntry = WorkLib();
    if (pEntry == nullptr)
        return;
    LoadArgSlots(*this, kShownSlots, pEntry->GetArgList());
    // The eighth argument keeps the entry's value and is never shown.
    if (m_kind.nArgSlots > ShownArgSlots) {
        ShowItem(kSlots[ShownArgSlots].nLabelID, false);
        ShowItem(kSlots[ShownArgSlots].nValueID, false);
    }
    ShowNote();
}

void CKiv2_SetupModbusBasePg::UpdateLayout()
{
    CSwitchedPowerFields::Show(*this, m_bDetail != FALSE);
    const CKiv_DevLibNode* pEntry = WorkLib();
    const int nShown = pEntry != nullptr ? FilledArgSlots(kShownSlots, pEntry->GetArgList()) : 0;
    LayoutArgSlots(*this, kShownSlots, nShown, m_bDetail != FALSE);
    SetDetailText();
}

const CKiv_DevConn* CKiv2_SetupModbusBasePg::ChosenConnection(const CKiv_DevLibNode& entry, int& nRow) const
{
    nRow = ChosenLoggerPortRow(*ComboItem(IDC_PORT));
    return LoggerPortConnection(entry, LoggerPortRowConnType(nRow, AdvancedPortRows()));
}

BOOL CKiv2_SetupModbusBasePg::ReadArgValues(const CKiv_DevLibNode& entry, float* pValues, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const SetupArgSlot& slot = kSlots[i];
        const CKiv_DevArg& arg = *entry.GetArgList().GetAt(i);
        CString text;
        float fValue = 0.0f;
        if (!ReadArgSlot(*this, slot, fValue, text)) {
            RefuseArgSlot(*this, slot, arg, text);
            return FALSE;
        }
        // A list's index is its own range.
        if (!slot.bList && arg.m_fMin != arg.m_fMax && (fValue < arg.m_fMin || fValue > arg.m_fMax)) {
            CString label;
            GetDlgItemText(slot.nLabelID, label);
            CString question;
            question.Format(
                "Out of range argument '%s'.  Value must be between %1.*f and %1.*f.\n\nDo you want to accept it "
                "anyway?",
                ArgLabelFirstLine(label).GetString(), arg.m_nPrec, static_cast<double>(arg.m_fMin), arg.m_nPrec,
                static_cast<double>(arg.m_fMax));
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                GotoDlgCtrl(GetDlgItem(slot.nValueID));
                return FALSE;
            }
        }
        pValues[i] = fValue;
    }
    return TRUE;
}

BOOL CKiv2_SetupModbusBasePg::ReadSettings(Settings& settings)
{
    // A field that does not read has told the user and holds the focus.
    if (!UpdateData(TRUE))
        return FALSE;
    const CKiv_DevLibNode* pEntry = WorkLib();
    if (pEntry == nullptr)
        return FALSE;
    settings.pConn = ChosenConnection(*pEntry, settings.nPortRow);
    if (settings.pConn == nullptr)
        return FALSE;
    settings.nArgs = FilledArgSlots(kShownSlots, pEntry->GetArgList());
    return ReadArgValues(*pEntry, settings.args, settings.nArgs);
}

BOOL CKiv2_SetupModbusBasePg::WriteSettings(const Settings& settings)
{
    CKiv_DevLibNode* pEntry = WorkLib();
    if (!m_power.Store(*pEntry, CSwitchedPowerFields::kPlainTexts))
        return FALSE;
    CKiv_DevConn& conn = pEntry->GetCurConn();
    conn.CopyFrom(*settings.pConn);
    if (conn.m_nConnType == DEVCONN_RS232 || conn.m_nConnType == DEVCONN_RS485)
        conn.m_nDevAddr = settings.nPortRow;
    // The connection's second address is the sensor's Modbus address.
    conn.m_nPort = m_nModbusAddr;
    for (int i = 0; i < settings.nArgs; ++i)
        pEntry->GetArgList().GetAt(i)->m_fValue = settings.args[i];
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKiv2_SetupModbusBasePg::StoreSettings()
{
    Settings settings;
    return ReadSettings(settings) && WriteSettings(settings);
}

BOOL CKiv2_SetupModbusBasePg::CheckParmList(const CKiv_DevLibNode& entry)
{
    const CListBox* pSelected = SelectedList();
    if (pSelected->GetCount() == 0 || m_selectedNIDs.GetSize() == 0) {
        AfxMessageBox("Empty parameter list.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_kind.bFinishPairChecks)
        return TRUE;
    if (pSelected->GetCount() != m_selectedNIDs.GetSize()) {
        AfxMessageBox("Mismatch parameter selection list.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (IsPairedDevice(entry.GetDevNID()) && m_selectedNIDs.GetSize() == 2 && m_selectedNIDs[1] != kGenericMvNID) {
        AfxMessageBox("Second parameter must be generic mV.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CKiv2_SetupModbusBasePg::OrderW850Parms(CKiv_DevLibNode& entry)
{
    AfxMessageBox("The parameter list will be sorted so parameters order is the same as that of the sensor",
                  MB_OK | MB_ICONINFORMATION);
    CKiv_DevParmArray& parms = entry.GetDefParmList();
    std::vector<CKiv_DevParm*> order;
    for (int i = 0; i < parms.GetSize(); ++i)
        order.push_back(parms.GetAt(i));
    DWORD dwMask = 0;
    size_t nNext = 0;
    for (size_t j = 0; j < std::size(kW850Groups); ++j) {
        const DWORD dwNID = static_cast<DWORD>(kW850Groups[j]) << 16;
        auto found = std::find_if(order.begin() + static_cast<std::ptrdiff_t>(nNext), order.end(),
                                  [dwNID](const CKiv_DevParm* pParm) { return pParm->m_dwNID == dwNID; });
        if (found == order.end())
            continue;
        std::rotate(order.begin() + static_cast<std::ptrdiff_t>(nNext), found, found + 1);
        dwMask |= 1u << j;
        ++nNext;
    }
    for (int i = 0; i < parms.GetSize(); ++i)
        parms.SetAt(i, order[static_cast<size_t>(i)]);
    // The mask travels as raw bits in the last argument's value.
    CKiv_DevArgArray& args = entry.GetArgList();
    if (args.GetSize() > 0)
        std::memcpy(&args.GetAt(args.GetSize() - 1)->m_fValue, &dwMask, sizeof dwMask);
}

// Everything of the page is read and checked before the base stores the
// list, so that a refusal leaves the working copy as it was.
BOOL CKiv2_SetupModbusBasePg::ValidatePageSettings()
{
    Settings settings;
    return ReadSettings(settings) && CheckParmList(*WorkLib()) && WriteSettings(settings);
}

BOOL CKiv2_SetupModbusBasePg::CheckPageOnFinish()
{
    CKiv_DevLibNode* pEntry = WorkLib();
    if (m_kind.bFinishPairChecks && pEntry->GetDevNID() == kW850NID)
        OrderW850Parms(*pEntry);
    return TRUE;
}

void CKiv2_SetupModbusBasePg::OnTestPort()
{
    if (!StoreSettings())
        return;
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    CKiv2_TestPelkConnectionDlg dlg(8, pSheet->GetLoggerCommOption(), pSheet->GetLoggerPortInfo(),
                                    pSheet->GetWorkLibNode(), this);
    dlg.DoModal();
    UpdateData(FALSE);
}
