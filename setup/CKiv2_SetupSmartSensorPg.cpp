#include "setup/CKiv2_SetupSmartSensorPg.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CProgressDisplay.h"
#include "core/TextHelpers.h"
#include "drivers/instruments/sondes/CSmartSensorDetector.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "core/ui/FileDialogs.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "model/PelkConnectionTest.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/afx/StringTable.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CKiv2_SetupSmartSensorSht.h"
#include "setup/CScopedProgressBox.h"

#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <iterator>

IMPLEMENT_DYNAMIC(CKiv2_SetupSmartSensorPg, CKiv2_SetupParmSelPg)

BEGIN_MESSAGE_MAP(CKiv2_SetupSmartSensorPg, CKiv2_SetupParmSelPg)
    ON_CBN_SELCHANGE(CKiv2_SetupSmartSensorPg::IDC_PORT, OnPortChange)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::IDC_TEST_PORT, OnTestPort)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::IDC_DETECT, OnDetect)
    ON_EN_CHANGE(CKiv2_SetupSmartSensorPg::IDC_SENSOR_COUNT, OnSensorCountChange)
    // Only the first argument row's browse button (the temperature
    // string's profile) does anything.
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::kBrowseIDs[0], OnBrowseNothing)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::kBrowseIDs[1], OnBrowseProfile)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::kBrowseIDs[2], OnBrowseNothing)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::kBrowseIDs[3], OnBrowseNothing)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::kBrowseIDs[4], OnBrowseNothing)
    ON_BN_CLICKED(CKiv2_SetupSmartSensorPg::IDC_RAIN, OnDailyTotalRain)
END_MESSAGE_MAP()

namespace {

using Pg = CKiv2_SetupSmartSensorPg;

const char* const kSmartPortNames[] = {"P0",         "P1",     "P2",     "P3",     "P4",       "P5",
                                       "Radio Port", "RS-485", "SDI-12", "1-Wire", "SlavePelk"};
constexpr int kSmartPortTypes[] = {1, 1, 1, 1, 0, 0, 0, 3, 2, 14, 16};
constexpr int kSmartAdvancedPortTypes[] = {1, 1, 1, 1, 1, 1, 0, 3, 2, 14, 16};
// A slave logger may hang on any of the eight ports P0 to RS-485.
constexpr int kSmartSlavePortTypes[] = {16, 16, 16, 16, 16, 16, 16, 16, 0, 0, 0};

const SmartSensorLayout kSmartLayout = {
    Pg::IDD, Pg::IDS_TITLE, Pg::IDS_SUBTITLE, kSmartPortNames, kSmartPortTypes, kSmartAdvancedPortTypes,
    kSmartSlavePortTypes, 3, true};

const char* const kPowerChoices[] = {"None",
                                     "SW.A (12V,200mA)",
                                     "Analog (5V ISO, 100mA)",
                                     "5V SWPWR (100mA)",
                                     "SW.D (12V,200mA)",
                                     "Continuous SW.A"};

// Entries with their own behaviour, by device NID.
constexpr DWORD kTempStringNID = 0x00100104;
constexpr DWORD kZNodeStringNID = 0x00100108;
constexpr DWORD kTripleStringNID = 0x001F001C;
constexpr DWORD kGenericSerialNID = 0x00270002;
constexpr DWORD kSerialFixedListNID = 0x002C0000;
constexpr DWORD kFixedListNIDs[] = {kTempStringNID, kZNodeStringNID, kGenericSerialNID, kTripleStringNID,
                                    kSerialFixedListNID};
constexpr DWORD kWXTNIDs[] = {0x00130001, 0x00130010, 0x0013000F};
constexpr DWORD kRainNIDs[] = {0x00430000, 0x00430008, 0x00430002, 0x00430009};
constexpr DWORD kAveragingNID = 0x005C0000;
constexpr int kAveragingSeconds[] = {30, 60, 120, 300};

// The weather transmitters' SDI-12 output order, as group and unit.
constexpr WORD kWXTParms[][2] = {{52, 0},  {48, 0},  {54, 0},  {51, 2},  {47, 2},  {53, 2},
                                 {38, 1},  {40, 0},  {41, 2},  {45, 2},  {46, 2},  {199, 0},
                                 {97, 2},  {416, 1}, {418, 0}, {417, 1}, {1090, 2}};
constexpr WORD kRainGroup = 45;
constexpr WORD kDailyRainGroup = 46;
constexpr WORD kTotalRainGroup = 1090;
// The generated lists: string node j reads group 200 + j; the triple
// string's sensor gives these three groups.
constexpr WORD kFirstNodeGroup = 200;
constexpr WORD kTripleGroups[] = {10, 3, 9};

const Pg::CItemToolTip kSmartToolTips[] = {
    {Pg::IDC_TEST_PORT, "Communicate with the sensor to verify your setting"},
    {Pg::IDC_ADDRESS, "For unknown adress, enter ? then click Test Port to query SDI-12 sensor address"},
};

bool IsOneOf(DWORD dwNID, std::span<const DWORD> nids)
{
    return std::find(nids.begin(), nids.end(), dwNID) != nids.end();
}

bool IsWXT(const CKiv_DevLibNode& entry)
{
    return IsOneOf(entry.GetDevNID(), kWXTNIDs);
}

bool IsTextArg(int nType)
{
    return nType == ARG_STRING || nType == ARG_FILE || nType == ARG_FOLDER;
}

CString FirstLine(const CString& label)
{
    const int nBreak = label.FindOneOf("\r\n");
    return nBreak >= 0 ? label.Left(nBreak) : label;
}

// The whole text as a decimal integer.
std::optional<long> ReadDecimal(const CString& text)
{
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return std::nullopt;
    char* pEnd = nullptr;
    const long value = std::strtol(trimmed.GetString(), &pEnd, 10);
    if (pEnd == nullptr || *pEnd != '\0')
        return std::nullopt;
    return value;
}

void Tell(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK);
}

// The wait cursor for the length of a device conversation.
struct WaitCursor {
    WaitCursor() { AfxBeginWaitCursor(); }
    ~WaitCursor() { AfxEndWaitCursor(); }
};

} // namespace

CKiv2_SetupSmartSensorPg::CKiv2_SetupSmartSensorPg()
    : CKiv2_SetupSmartSensorPg(kSmartLayout, RUNTIME_CLASS(CKiv2_SetupSmartSensorSht))
{
}

CKiv2_SetupSmartSensorPg::CKiv2_SetupSmartSensorPg(const SmartSensorLayout& layout, const CRuntimeClass* pSheetClass)
    : CKiv2_SetupParmSelPg(layout.nIDTemplate, layout.nIDHeaderTitle, layout.nIDHeaderSubTitle, pSheetClass,
                           SelectedOption::kParmNIDs),
      m_layout(layout)
{
}

DWORD CKiv2_SetupSmartSensorPg::GetWXTParmNID(WORD wGroup)
{
    for (const auto& parm : kWXTParms) {
        if (parm[0] == wGroup)
            return MakeParmNID(parm[0], parm[1]);
    }
    return MakeParmNID(wGroup, 0);
}

void CKiv2_SetupSmartSensorPg::ReorderWXTParms(const CDWordArray& in, CDWordArray& out)
{
    out.RemoveAll();
    for (const auto& parm : kWXTParms) {
        for (int i = 0; i < in.GetSize(); ++i) {
            if (GetNIDGroupIndex(in.GetAt(i)) == parm[0]) {
                out.Add(MakeParmNID(parm[0], parm[1]));
                break;
            }
        }
    }
}

std::optional<int> CKiv2_SetupSmartSensorPg::ParseSDI12Address(const CString& text)
{
    // Digits and the query character only: a code such as ':' would be
    // stored as an address no sensor can have.
    if (text.GetLength() != 1)
        return std::nullopt;
    const char c = text.GetAt(0);
    if ((c >= '0' && c <= '9') || c == '?')
        return c - '0';
    return std::nullopt;
}

// ---- Start

void CKiv2_SetupSmartSensorPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupParmSelPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
    DDV_MaxChars(pDX, m_strAddress, m_layout.nAddressChars);
    DDX_CBIndex(pDX, IDC_PWR_TYPE, m_nPwrIndex);
    DDX_Text(pDX, IDC_PWR_DURATION, m_nPwrDuration);
    DDV_MinMaxInt(pDX, m_nPwrDuration, 0, MaxDuration);
}

void CKiv2_SetupSmartSensorPg::InitPageControls()
{
    const size_t nChoices = m_layout.bContinuousPower ? std::size(kPowerChoices) : std::size(kPowerChoices) - 1;
    FillChoices(*ComboItem(IDC_PWR_TYPE), std::span<const char* const>(kPowerChoices, nChoices), 0);
    SetSectionHeader(IDC_AVAILABLE_LABEL, "Select parameter and unit to add");
    SetSectionHeader(IDC_SELECTED_LABEL, "Select parameter to remove");
    if (CWnd* pNote = GetDlgItem(IDC_CONNECT_NOTE); pNote != nullptr && pNote->m_hWnd != nullptr) {
        QFont font = pNote->m_hWnd->font();
        font.setPointSize(13);
        font.setWeight(QFont::Black);
        pNote->m_hWnd->setFont(font);
        pNote->m_hWnd->setStyleSheet("color: rgb(2, 15, 125);");
    }
}

BOOL CKiv2_SetupSmartSensorPg::OnInitDialog()
{
    CKiv2_SetupParmSelPg::OnInitDialog();
    CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return TRUE;
    m_strSensorName = pWork->m_strModel;
    if (!pWork->m_strSubModel.IsEmpty())
        m_strSensorName += "-" + pWork->m_strSubModel;
    if (IsOneOf(pWork->GetDevNID(), kRainNIDs)) {
        SetDlgItemText(IDC_RAIN, "Daily/Total Rain");
        ShowItem(IDC_RAIN, true);
    } else {
        ShowItem(IDC_RAIN, false);
    }
    EnableItem(IDC_DETECT, pWork->m_bAutoDetect != 0);
    if (const CKiv_DevLibNode* pRef = RefLib())
        m_nListType = pRef->m_nParmListType;
    LoadPortSettings();
    m_bDetail = FALSE;
    UpdateLayout();
    LoadArgFields();
    SetItemToolTips(kSmartToolTips);
    SetSensorPageToolTips();
    return TRUE;
}

void CKiv2_SetupSmartSensorPg::LoadPortSettings()
{
    CKiv_DevLibNode& work = *WorkLib();
    SetDlgItemText(IDC_SENSOR_NAME, m_strSensorName);
    const int nType = work.GetConnType();
    const bool bSlave = nType == DEVCONN_SLAVEPELK && !m_layout.slavePortTypes.empty();
    if (nType != DEVCONN_SDI12 && nType != DEVCONN_1WIRE && nType != DEVCONN_RS232 && nType != DEVCONN_RS485 &&
        !bSlave) {
        Tell("Fatal error: this is not a serial interface device.");
        return;
    }
    if (!FillPortList())
        return;
    CComboBox& ports = *ComboItem(IDC_PORT);
    for (int i = 0; i < ports.GetCount(); ++i) {
        const int nItemType = PortType(static_cast<int>(ports.GetItemData(i)));
        const int nItemData = static_cast<int>(ports.GetItemData(i));
        const bool bMatch = (nType == DEVCONN_SDI12 && nItemType == DEVCONN_SDI12) ||
                            (nType == DEVCONN_1WIRE && nItemType == DEVCONN_1WIRE) ||
                            (bSlave && i == work.GetCurPort()) ||
                            ((nType == DEVCONN_RS232 || nType == DEVCONN_RS485) && nItemData == work.GetDevAddr());
        if (bMatch) {
            ports.SetCurSel(i);
            break;
        }
    }
    if (nType == DEVCONN_SDI12)
        m_strAddress = CString(static_cast<char>(work.GetDevAddr() + '0'));
    else if (bSlave)
        m_strAddress.Format("%d", work.GetDevAddr());
    if (!LoadPowerSettings())
        return;
    UpdateData(FALSE);
    OnPortChange();
}

BOOL CKiv2_SetupSmartSensorPg::LoadPowerSettings()
{
    const CKiv_DevLibNode& work = *WorkLib();
    const int nChannel = work.m_nPwrChannel;
    const bool bContinuous = m_layout.bContinuousPower && nChannel == ContinuousChannel;
    if ((nChannel < 0 || nChannel > 5) && !bContinuous) {
        Tell("Bad SW Pwr channel.");
        return FALSE;
    }
    if (work.m_nPwrDuration < 0 || work.m_nPwrDuration > MaxDuration) {
        Tell("Bad SW Pwr duration.");
        return FALSE;
    }
    m_nPwrIndex = bContinuous ? 5 : nChannel;
    m_nPwrDuration = work.m_nPwrDuration;
    EnableItem(IDC_PWR_TYPE, work.m_bPwrEditable != 0);
    EnableItem(IDC_PWR_DURATION, work.m_bPwrEditable != 0);
    return TRUE;
}

int CKiv2_SetupSmartSensorPg::PortType(int nNameIndex) const
{
    const CKiv_DevLibNode* pWork = WorkLib();
    std::span<const int> types = IsAdvanceInterfaceOn() ? m_layout.advancedPortTypes : m_layout.portTypes;
    // The slave-logger table replaces the others whenever the entry is one.
    if (pWork != nullptr && pWork->GetConnType() == DEVCONN_SLAVEPELK && !m_layout.slavePortTypes.empty())
        types = m_layout.slavePortTypes;
    if (nNameIndex < 0 || nNameIndex >= static_cast<int>(types.size()))
        return 0;
    return types[static_cast<size_t>(nNameIndex)];
}

BOOL CKiv2_SetupSmartSensorPg::FillPortList()
{
    const CKiv_DevLibNode& work = *WorkLib();
    CComboBox& ports = *ComboItem(IDC_PORT);
    ports.ResetContent();
    const bool bAdvanced = IsAdvanceInterfaceOn() != FALSE;
    const CKiv_DevConn& sec = work.m_Conn[1];
    const CKiv_DevConn& alt = work.m_Conn[2];
    for (int i = 0; i < static_cast<int>(m_layout.portNames.size()); ++i) {
        const int nType = PortType(i);
        if (nType == 0 || (IsWXT(work) && nType == DEVCONN_RS232))
            continue;
        const bool bOffered = (nType == sec.m_nConnType && (sec.m_bAdvOnly == 0 || bAdvanced)) ||
                              (nType == alt.m_nConnType && (alt.m_bAdvOnly == 0 || bAdvanced));
        if (!bOffered)
            continue;
        const int nItem = ports.AddString(m_layout.portNames[static_cast<size_t>(i)]);
        if (nItem < 0)
            return FALSE;
        ports.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
    return TRUE;
}

int CKiv2_SetupSmartSensorPg::SelectedPortType() const
{
    CComboBox* pPorts = ComboItem(IDC_PORT);
    const int nSel = pPorts != nullptr ? pPorts->GetCurSel() : -1;
    return nSel >= 0 ? PortType(static_cast<int>(pPorts->GetItemData(nSel))) : 0;
}

bool CKiv2_SetupSmartSensorPg::IsRS232AltConn(int nType) const
{
    const CKiv_DevLibNode* pWork = WorkLib();
    return pWork != nullptr && nType == DEVCONN_RS232 && nType == pWork->m_Conn[2].m_nConnType;
}

bool CKiv2_SetupSmartSensorPg::ShowsAddress(int nType) const
{
    return nType == DEVCONN_SDI12 || nType == DEVCONN_SLAVEPELK;
}

void CKiv2_SetupSmartSensorPg::LoadArgFields()
{
    const CKiv_DevLibNode& work = *WorkLib();
    const CKiv_DevArgArray& args = work.GetArgList();
    const int nRows = std::min(args.GetSize(), ArgRowCount);
    for (int i = 0; i < ArgRowCount; ++i) {
        const bool bPresent = i < nRows;
        const CKiv_DevArg* pArg = bPresent ? args.GetAt(i) : nullptr;
        const bool bEditable = pArg != nullptr && pArg->m_bEditable != 0;
        if (pArg != nullptr) {
            SetDlgItemText(kArgLabelIDs[i], UnescapeCString(pArg->m_strLabel));
            CString value;
            if (IsTextArg(pArg->m_nType))
                value = pArg->m_strValue;
            else
                value.Format("%1.*f", pArg->m_nPrec, static_cast<double>(pArg->m_fValue));
            SetDlgItemText(kArgEditIDs[i], value);
        }
        ShowItem(kArgLabelIDs[i], bEditable);
        ShowItem(kArgEditIDs[i], bEditable);
        EnableItem(kArgEditIDs[i], bEditable);
        ShowItem(kBrowseIDs[i], pArg != nullptr && (pArg->m_nType == ARG_FILE || pArg->m_nType == ARG_FOLDER));
    }
    // The count of an existing triple string is what the logger holds.
    if (work.GetDevNID() == kTripleStringNID && m_bExistingSensor)
        EnableItem(IDC_SENSOR_COUNT, false);
    ShowNote();
    // Filling the count is a change of it, as typing would be.
    if (nRows > 0)
        OnSensorCountChange();
}

void CKiv2_SetupSmartSensorPg::UpdateLayout()
{
    static constexpr int kPowerIDs[] = {IDC_PWR_GROUP, IDC_PWR_TYPE_LABEL, IDC_PWR_TYPE, IDC_PWR_DURATION_LABEL,
                                        IDC_PWR_DURATION};
    for (int nID : kPowerIDs)
        ShowItem(nID, m_bDetail != FALSE);
    SetDetailText();
}

// ---- The list model's hooks

bool CKiv2_SetupSmartSensorPg::ListButtonsAllowed() const
{
    const CKiv_DevLibNode* pWork = WorkLib();
    return pWork != nullptr && pWork->m_bParmListEditable != 0 && !IsOneOf(pWork->GetDevNID(), kFixedListNIDs);
}

BOOL CKiv2_SetupSmartSensorPg::CheckNewNID(DWORD dwNID)
{
    (void)dwNID;
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork != nullptr && pWork->IsSDI12Conn() && m_selectedNIDs.GetSize() >= MaxSDI12Parms) {
        CString text;
        text.Format("Only %d parameters are allowed per SDI-12 sensor.", MaxSDI12Parms);
        Tell(text);
        return FALSE;
    }
    return TRUE;
}

void CKiv2_SetupSmartSensorPg::ShowUnitRadios(WORD wGroup)
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || !IsWXT(*pWork)) {
        CKiv2_SetupParmSelPg::ShowUnitRadios(wGroup);
        return;
    }
    // The transmitter reports each quantity in one unit only.
    HideUnitRadios();
    m_nUnit = GetNIDItemIndex(GetWXTParmNID(wGroup));
}

CString CKiv2_SetupSmartSensorPg::ArgOutOfRangeMessage(const CString& label, const CKiv_DevArg& arg) const
{
    CString text;
    text.Format("Out of range argument '%s'.  Value must be between %1.*f and %1.*f.", label.GetString(), arg.m_nPrec,
                static_cast<double>(arg.m_fMin), arg.m_nPrec, static_cast<double>(arg.m_fMax));
    return text;
}

void CKiv2_SetupSmartSensorPg::RebuildSelectedList()
{
    CListBox* pSelected = SelectedList();
    if (pSelected == nullptr)
        return;
    pSelected->ResetContent();
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        const int nItem = pSelected->AddString(GetParmDB().GetNIDLabel(m_selectedNIDs.GetAt(i)));
        if (nItem < 0)
            break;
        pSelected->SetItemData(nItem, m_selectedNIDs.GetAt(i));
        pSelected->SetCurSel(nItem);
    }
}

// ---- Handlers

void CKiv2_SetupSmartSensorPg::OnPortChange()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    CComboBox& ports = *ComboItem(IDC_PORT);
    if (ports.GetCurSel() < 0)
        return;
    const int nType = SelectedPortType();
    const bool bAddress = ShowsAddress(nType);
    ShowItem(IDC_ADDRESS_LABEL, bAddress);
    ShowItem(IDC_ADDRESS, bAddress);
    ShowItem(IDC_TEST_PORT, bAddress && nType != DEVCONN_SLAVEPELK);
    SetDlgItemText(IDC_ADDRESS_LABEL, nType == DEVCONN_SLAVEPELK ? "Slave Pelk Address" : "SDI-12 Address");
    // A sensor the logger only passes through reports nothing to choose.
    const bool bParms = !IsRS232AltConn(nType);
    static constexpr int kParmIDs[] = {IDC_AVAILABLE_LABEL, IDC_AVAILABLE, IDC_DETECT,         IDC_ADD,      IDC_REMOVE,
                                       IDC_SELECTED_LABEL,  IDC_SELECTED,  IDC_MOVE_UP, IDC_MOVE_DOWN};
    for (int nID : kParmIDs)
        ShowItem(nID, bParms);
    if (bParms) {
        SelChangeAvailable();
        ShowItem(IDC_CONNECT_NOTE, false);
        ShowItem(IDC_DETAIL, true);
    } else {
        HideUnitRadios();
        CString note;
        AfxFormatString1(note, IDS_CONNECT_NOTE, m_strSensorName);
        SetDlgItemText(IDC_CONNECT_NOTE, note);
        ShowItem(IDC_CONNECT_NOTE, true);
        ShowItem(IDC_DETAIL, false);
    }
    UpdateData(FALSE);
}

void CKiv2_SetupSmartSensorPg::OnSensorCountChange()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return;
    const DWORD dwNID = pWork->GetDevNID();
    const int nArgs = pWork->GetArgList().GetSize();
    const bool bCounted = ((dwNID == kTempStringNID || dwNID == kTripleStringNID) && nArgs >= 2) ||
                          (dwNID == kZNodeStringNID && nArgs >= 1);
    if (!bCounted || pWork->GetArgList().GetAt(0)->m_nType != ARG_NUMERIC)
        return;
    CString text;
    GetDlgItemText(IDC_SENSOR_COUNT, text);
    const std::optional<long> count = ReadDecimal(text);
    if (!count)
        return;
    const CKiv_DevArg& arg = *pWork->GetArgList().GetAt(0);
    if (arg.m_fMin != arg.m_fMax && (*count < arg.m_fMin || *count > arg.m_fMax)) {
        CString message;
        message.Format("Number of sensor must be from %1.0f to %1.0f.", static_cast<double>(arg.m_fMin),
                       static_cast<double>(arg.m_fMax));
        Tell(message);
        return;
    }
    // An unbounded count still makes one list line per sensor; keep it to
    // what a list can show.
    ApplySensorCount(static_cast<int>(std::clamp(*count, 0L, 10000L)));
}

void CKiv2_SetupSmartSensorPg::ApplySensorCount(int nCount)
{
    const DWORD dwNID = WorkLib()->GetDevNID();
    m_selectedNIDs.RemoveAll();
    for (int j = 0; j < nCount; ++j) {
        if (dwNID == kTripleStringNID) {
            for (WORD wGroup : kTripleGroups)
                m_selectedNIDs.Add(MakeParmNID(wGroup, 0));
        } else {
            m_selectedNIDs.Add(MakeParmNID(static_cast<WORD>(kFirstNodeGroup + j), 0));
        }
    }
    RebuildSelectedList();
    UpdateListButtons();
}

void CKiv2_SetupSmartSensorPg::OnBrowseNothing() {}

void CKiv2_SetupSmartSensorPg::OnBrowseProfile()
{
    CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || !UpdateData(TRUE))
        return;
    const CKiv_DevArgArray& args = pWork->GetArgList();
    if (pWork->GetDevNID() != kTempStringNID || args.GetSize() < 2 || args.GetAt(1)->m_nType != ARG_FILE)
        return;
    const CString path = PromptKS1ProfileFile(TRUE, IDS_PROFILE_TITLE);
    if (path.IsEmpty())
        return;
    args.GetAt(1)->m_strValue = path;
    SetDlgItemText(IDC_PROFILE, path);
    CKS230Profile profile;
    if (LoadKS1Profile(path, profile))
        pWork->GetKS230Profile().m_Sensors.Copy(profile.m_Sensors);
    UpdateData(FALSE);
}

BOOL CKiv2_SetupSmartSensorPg::LoadKS1Profile(const CString& path, CKS230Profile& profile)
{
    if (!profile.LoadFile(path, CKS230Profile::PlaceInFileOrder)) {
        Tell("Fail loading KS230 profile.");
        return FALSE;
    }
    return CheckKS1SensorCount(profile);
}

BOOL CKiv2_SetupSmartSensorPg::CheckKS1SensorCount(const CKS230Profile& profile)
{
    const int nSensors = profile.m_Sensors.GetSize();
    if (nSensors == 0) {
        Tell("No sensor were read from the KS1 profile.");
        return FALSE;
    }
    if (nSensors == m_selectedNIDs.GetSize())
        return TRUE;
    if (AfxMessageBox("The number of sensors specified does not match the number of sensors read from the KS1 "
                      "profile\n\nWould you like to correct it?",
                      MB_YESNO) != IDYES)
        return FALSE;
    CString count;
    count.Format("%d", nSensors);
    SetDlgItemText(IDC_SENSOR_COUNT, count);
    OnSensorCountChange();
    return TRUE;
}

BOOL CKiv2_SetupSmartSensorPg::CheckTextArgument(const CString& text, std::shared_ptr<CKS230Profile>& profile)
{
    (void)text;
    const CKiv_DevLibNode& work = *WorkLib();
    if (work.GetDevNID() != kTempStringNID)
        return TRUE;
    const CKiv_DevArgArray& args = work.GetArgList();
    if (args.GetSize() < 2 || args.GetAt(1)->m_nType != ARG_FILE)
        return FALSE;
    CString path;
    GetDlgItemText(kArgEditIDs[1], path);
    if (path.IsEmpty())
        return FALSE;
    auto pLoaded = std::make_shared<CKS230Profile>();
    if (!LoadKS1Profile(path, *pLoaded))
        return FALSE;
    profile = std::move(pLoaded);
    return TRUE;
}

void CKiv2_SetupSmartSensorPg::OnDailyTotalRain()
{
    CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || !UpdateData(TRUE))
        return;
    if (!IsOneOf(pWork->GetDevNID(), kRainNIDs)) {
        Tell("No rain sensor.");
        return;
    }
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        const DWORD dwNID = m_selectedNIDs.GetAt(i);
        const WORD wGroup = GetNIDGroupIndex(dwNID);
        if (wGroup != kDailyRainGroup && wGroup != kTotalRainGroup)
            continue;
        const WORD wOther = wGroup == kDailyRainGroup ? kTotalRainGroup : kDailyRainGroup;
        m_selectedNIDs.SetAt(i, MakeParmNID(wOther, GetNIDItemIndex(dwNID)));
        RebuildSelectedList();
        SelectedList()->SetCurSel(i);
        UpdateListButtons();
        UpdateData(FALSE);
        return;
    }
    Tell("No daily rain or total rain parameter found.");
}

// ---- Storing the settings

BOOL CKiv2_SetupSmartSensorPg::CheckPower(CheckedSettings& out)
{
    if (m_nPwrIndex < 0 || m_nPwrIndex > 5) {
        Tell("Bad SW Pwr channel.");
        return FALSE;
    }
    if (m_nPwrDuration < 0 || m_nPwrDuration > MaxDuration) {
        Tell("Bad SW Pwr duration.");
        return FALSE;
    }
    out.nPwrChannel = m_layout.bContinuousPower && m_nPwrIndex == 5 ? ContinuousChannel : m_nPwrIndex;
    return TRUE;
}

BOOL CKiv2_SetupSmartSensorPg::CheckPort(CheckedSettings& out)
{
    const CKiv_DevLibNode& work = *WorkLib();
    CComboBox& ports = *ComboItem(IDC_PORT);
    const int nSel = ports.GetCurSel();
    if (nSel < 0)
        return FALSE;
    out.nPortIndex = static_cast<int>(ports.GetItemData(nSel));
    out.nType = PortType(out.nPortIndex);
    if (out.nType != 0 && work.m_Conn[1].m_nConnType == out.nType)
        out.pConn = &work.m_Conn[1];
    else if (out.nType != 0 && work.m_Conn[2].m_nConnType == out.nType)
        out.pConn = &work.m_Conn[2];
    return out.pConn != nullptr;
}

BOOL CKiv2_SetupSmartSensorPg::CheckAddress(CheckedSettings& out)
{
    switch (out.nType) {
    case DEVCONN_RS232:
    case DEVCONN_RS485:
        out.nDevAddr = out.nPortIndex;
        return TRUE;
    case DEVCONN_1WIRE:
        out.nDevAddr = OneWireAddress;
        return TRUE;
    case DEVCONN_SLAVEPELK: {
        const std::optional<long> address = ReadDecimal(m_strAddress);
        if (!address || *address < 0 || *address > MaxSlaveAddress) {
            Tell("Invalid Pelk address.  The address must be from 0 to 249");
            return FALSE;
        }
        out.nDevAddr = static_cast<int>(*address);
        return TRUE;
    }
    default: {
        const std::optional<int> address = ParseSDI12Address(m_strAddress);
        if (!address) {
            Tell("Invalid SDI-12 address.");
            return FALSE;
        }
        out.nDevAddr = *address;
        return TRUE;
    }
    }
}

BOOL CKiv2_SetupSmartSensorPg::CheckArguments(CheckedSettings& out)
{
    const CKiv_DevArgArray& args = WorkLib()->GetArgList();
    const int nRows = std::min(args.GetSize(), ArgRowCount);
    auto readNumber = [&](int i, float& fValue) {
        const CKiv_DevArg& arg = *args.GetAt(i);
        CString text;
        GetDlgItemText(kArgEditIDs[i], text);
        if (!ReadFloat(text, fValue)) {
            CString message;
            message.Format("Invalid argument '%s'.", text.GetString());
            Tell(message);
            return false;
        }
        if (arg.m_fMin != arg.m_fMax && (fValue < arg.m_fMin || fValue > arg.m_fMax)) {
            Tell(ArgOutOfRangeMessage(FirstLine(UnescapeCString(arg.m_strLabel)), arg));
            return false;
        }
        return true;
    };
    out.values.assign(static_cast<size_t>(nRows), 0.0f);
    out.texts.assign(static_cast<size_t>(nRows), CString());
    for (int i = 0; i < nRows; ++i) {
        const CKiv_DevArg& arg = *args.GetAt(i);
        if (arg.m_nType == ARG_NUMERIC || arg.m_nType == ARG_BOOL) {
            if (!readNumber(i, out.values[static_cast<size_t>(i)]))
                return FALSE;
        } else if (IsTextArg(arg.m_nType)) {
            CString text;
            GetDlgItemText(kArgEditIDs[i], text);
            if (text.IsEmpty()) {
                Tell("Invalid argument ''.");
                return FALSE;
            }
            out.texts[static_cast<size_t>(i)] = text;
            if (!CheckTextArgument(text, out.profile))
                return FALSE;
        } else {
            Tell("Unknown argument type.");
            return FALSE;
        }
    }
    // A profile may have corrected the sensor count in the first row.
    if (out.profile != nullptr && nRows > 0 && args.GetAt(0)->m_nType == ARG_NUMERIC)
        return readNumber(0, out.values[0]) ? TRUE : FALSE;
    return TRUE;
}

void CKiv2_SetupSmartSensorPg::WriteSettings(const CheckedSettings& in)
{
    CKiv_DevLibNode& work = *WorkLib();
    work.m_nPwrChannel = in.nPwrChannel;
    work.m_nPwrDuration = m_nPwrDuration;
    work.GetCurConn().CopyFrom(*in.pConn);
    work.SetDevAddr(in.nDevAddr);
    if (in.nType == DEVCONN_SLAVEPELK)
        work.GetCurConn().m_nPort = in.nPortIndex;
    const bool bPortSensor = in.nType == DEVCONN_RS232 || in.nType == DEVCONN_RS485;
    work.SetLogChoice(bPortSensor ? 3 : 1);
    const CKiv_DevArgArray& args = work.GetArgList();
    for (size_t i = 0; i < in.values.size(); ++i) {
        CKiv_DevArg& arg = *args.GetAt(static_cast<int>(i));
        if (IsTextArg(arg.m_nType))
            arg.m_strValue = in.texts[i];
        else
            arg.m_fValue = in.values[i];
    }
    if (in.profile != nullptr)
        work.GetKS230Profile().m_Sensors.Copy(in.profile->m_Sensors);
    if (bPortSensor)
        SetRelayConnection();
}

BOOL CKiv2_SetupSmartSensorPg::SetRelayConnection()
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    if (pSheet == nullptr || pSheet->GetSensorNode() == nullptr)
        return FALSE;
    return SetSensorRelayConnection(&pSheet->GetSensorNode()->GetCommOption(), WorkLib());
}

BOOL CKiv2_SetupSmartSensorPg::StoreSettings()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return FALSE;
    CheckedSettings checked;
    if (!CheckPower(checked) || !CheckPort(checked) || !CheckAddress(checked) || !CheckArguments(checked))
        return FALSE;
    WriteSettings(checked);
    UpdateData(FALSE);
    return TRUE;
}

// ---- Finish

BOOL CKiv2_SetupSmartSensorPg::OnWizardFinish()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE) || !StoreSettings())
        return FALSE;
    if (!FinishList())
        return FALSE;
    // The lists are the page's own; the parameter-selection steps of the
    // base have nothing more to store.
    return CKiv2_SetupBasePg::OnWizardFinish();
}

BOOL CKiv2_SetupSmartSensorPg::FinishList()
{
    CKiv_DevLibNode& work = *WorkLib();
    if (!IsRS232AltConn(work.GetConnType()) && (SelectedCount() == 0 || m_selectedNIDs.GetSize() == 0)) {
        Tell("Empty parameter list.");
        return FALSE;
    }
    const int nMax = work.m_nMaxNumParmAllow;
    if (nMax != 0 && nMax < SelectedCount()) {
        CString text;
        text.Format("Only %d parameters %s allowed.", nMax, nMax < 2 ? "is" : "are");
        Tell(text);
        return FALSE;
    }
    if (IsWXT(work) && !CheckWXTOnFinish())
        return FALSE;
    if (work.GetDevNID() == kAveragingNID) {
        if (work.GetArgList().GetSize() < 2) {
            Tell("Invalid argument.");
            return FALSE;
        }
        const int nSeconds = static_cast<int>(work.GetArgList().GetAt(0)->m_fValue);
        if (std::find(std::begin(kAveragingSeconds), std::end(kAveragingSeconds), nSeconds) ==
            std::end(kAveragingSeconds)) {
            Tell("Average interval MUST be 30, 60, 120, or 300");
            return FALSE;
        }
    }
    work.SetParmNIDList(m_selectedNIDs);
    return TRUE;
}

BOOL CKiv2_SetupSmartSensorPg::CheckWXTOnFinish()
{
    int nRain = -1;
    int nDaily = -1;
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        const WORD wGroup = GetNIDGroupIndex(m_selectedNIDs.GetAt(i));
        if (wGroup == kRainGroup)
            nRain = i;
        else if (wGroup == kDailyRainGroup)
            nDaily = i;
    }
    if (nRain >= 0 && nDaily >= 0) {
        CString text;
        text.Format("Both '%s' and '%s' can not be selected at the same time.  Please remove one of them.",
                    GetParmDB().GetGroupName(kRainGroup).GetString(),
                    GetParmDB().GetGroupName(kDailyRainGroup).GetString());
        Tell(text);
        return FALSE;
    }
    AfxMessageBox("Quorix will reorder the selected parameter list to match the WXT510/WMT50 SDI-12 output.",
                  MB_OK | MB_ICONINFORMATION);
    CDWordArray reordered;
    ReorderWXTParms(m_selectedNIDs, reordered);
    if (reordered.GetSize() < m_selectedNIDs.GetSize())
        Tell("Unrecognize WXT510/WMT50 parameters have been removed.");
    m_selectedNIDs.Copy(reordered);
    if (m_selectedNIDs.GetSize() == 0) {
        Tell("Empty parameter list due to the removal of unrecognized WXT510/WMT50 parameters.");
        return FALSE;
    }
    return TRUE;
}

// ---- Talking to the sensor through the logger

BOOL CKiv2_SetupSmartSensorPg::CheckCommSettings(CCommOption*& pOption, CCommPortInfo*& pPortInfo)
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    pOption = pSheet != nullptr ? pSheet->GetLoggerCommOption() : nullptr;
    pPortInfo = pSheet != nullptr ? pSheet->GetLoggerPortInfo() : nullptr;
    if (pOption == nullptr || pPortInfo == nullptr) {
        Tell("Invalid communication settings.");
        return FALSE;
    }
    return TRUE;
}

void CKiv2_SetupSmartSensorPg::OnTestPort()
{
    if (!StoreSettings())
        return;
    CCommOption* pOption = nullptr;
    CCommPortInfo* pPortInfo = nullptr;
    if (!CheckCommSettings(pOption, pPortInfo))
        return;
    CKiv_DevLibNode& work = *WorkLib();
    const bool bSerial = work.GetConnType() == DEVCONN_RS232 || work.GetConnType() == DEVCONN_RS485;
    const int nMode = bSerial ? CPelkConnectionTest::KIND_SERIAL : CPelkConnectionTest::KIND_SDI12;
    CKiv2_TestPelkConnectionDlg dialog(nMode, pOption, pPortInfo, &work, this);
    dialog.DoModal();
    if (nMode == CPelkConnectionTest::KIND_SDI12) {
        m_strAddress = CString(static_cast<char>(work.GetDevAddr() + '0'));
        const int nCount = dialog.m_nSdi12ParmCount;
        if (nCount == 0)
            Tell("No parameter detected.");
        else if (nCount > 0 && nCount != ListLineCount())
            Tell("Mismatched numbers of parameters.");
    }
    UpdateData(FALSE);
}

void CKiv2_SetupSmartSensorPg::OnDetect()
{
    if (!StoreSettings() || WorkLib() == nullptr)
        return;
    DetectParms();
}

void CKiv2_SetupSmartSensorPg::DetectParms()
{
    CCommOption* pOption = nullptr;
    CCommPortInfo* pPortInfo = nullptr;
    if (!CheckCommSettings(pOption, pPortInfo))
        return;
    BOOL bDetected = FALSE;
    switch (CSmartSensorDetector::ProcedureFor(*WorkLib())) {
    case CSmartSensorDetector::Procedure::SondeSDI12:
        bDetected = DetectSondeSDI12Parms(*pOption, *pPortInfo);
        break;
    case CSmartSensorDetector::Procedure::SondeRS232:
        bDetected = DetectSondeRS232Parms(*pOption, *pPortInfo);
        break;
    case CSmartSensorDetector::Procedure::None:
        Tell("No parameter detection procedure is defined.");
        return;
    }
    if (bDetected) {
        UpdateListButtons();
        if (CListBox* pAvail = AvailableList())
            pAvail->SetFocus();
    }
    UpdateData(FALSE);
}

BOOL CKiv2_SetupSmartSensorPg::OpenLoggerLink(CCommKorvane& link, CCommOption& option, CCommPortInfo& portInfo,
                                              int& nRelay)
{
    return CSmartSensorDetector::OpenLoggerLink(link, option, portInfo, nRelay, Tell);
}

void CKiv2_SetupSmartSensorPg::CloseLoggerLink(CCommKorvane& link, CCommOption& option)
{
    CSmartSensorDetector::CloseLoggerLink(link, option);
}

BOOL CKiv2_SetupSmartSensorPg::DetectSondeSDI12Parms(CCommOption& option, CCommPortInfo& portInfo)
{
    WaitCursor wait;
    CScopedProgressBox progress(this, portInfo);
    CProgressDisplay* pBox = progress.GetDisplay();
    if (pBox != nullptr) {
        progress.SetCaption("Detect Sonde Parameter");
        pBox->SetMsg(2, "Open connection.");
        pBox->SetMsg(1, "Please wait.");
    }
    CSmartSensorDetector detector(*WorkLib(), Tell);
    CDWordArray nids;
    bool bLocked = false;
    BOOL bResult = detector.DetectSondeSDI12(option, portInfo, pBox, nids, [&] {
        EnableWindow(FALSE);
        bLocked = true;
    });
    if (bLocked)
        EnableWindow(TRUE);
    return bResult && ApplyDetectedParms(nids);
}

BOOL CKiv2_SetupSmartSensorPg::DetectSondeRS232Parms(CCommOption& option, CCommPortInfo& portInfo)
{
    WaitCursor wait;
    CDWordArray nids;
    return CSmartSensorDetector(*WorkLib(), Tell).DetectSondeRS232(option, portInfo, nids) && ApplyDetectedParms(nids);
}

BOOL CKiv2_SetupSmartSensorPg::ApplyDetectedParms(const CDWordArray& nids)
{
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    if (pAvail == nullptr || pSelected == nullptr)
        return FALSE;
    // Every line goes back, as by Remove, last first.
    while (pSelected->GetCount() > 0) {
        const int nLast = pSelected->GetCount() - 1;
        pSelected->SetCurSel(nLast);
        const DWORD dwNID = static_cast<DWORD>(pSelected->GetItemData(nLast));
        pSelected->DeleteString(nLast);
        if (nLast < m_selectedNIDs.GetSize())
            m_selectedNIDs.RemoveAt(nLast);
        const WORD wGroup = GetNIDGroupIndex(dwNID);
        if (wGroup != 0) {
            const int nItem = pAvail->AddString(GetParmDB().GetGroupName(wGroup));
            if (nItem >= 0) {
                pAvail->SetItemData(nItem, wGroup);
                m_offeredGroups.Add(wGroup);
            }
        }
    }
    for (int i = 0; i < nids.GetSize(); ++i) {
        const DWORD dwNID = nids.GetAt(i);
        const WORD wGroup = GetNIDGroupIndex(dwNID);
        for (int j = 0; j < pAvail->GetCount(); ++j) {
            const DWORD_PTR data = pAvail->GetItemData(j);
            if (data == static_cast<DWORD_PTR>(-1) || static_cast<int>(data) == -1) {
                Tell("Invalid PID in the available parameter list.");
                return FALSE;
            }
            if (static_cast<WORD>(data) != wGroup)
                continue;
            if (pAvail->DeleteString(j) < 0) {
                Tell("Fail removing item from available parameter list.");
                return FALSE;
            }
            for (int k = 0; k < m_offeredGroups.GetSize(); ++k) {
                if (m_offeredGroups.GetAt(k) == wGroup) {
                    m_offeredGroups.RemoveAt(k);
                    break;
                }
            }
            break;
        }
        const int nItem = pSelected->AddString(GetParmDB().GetNIDLabel(dwNID));
        if (nItem >= 0) {
            pSelected->SetItemData(nItem, dwNID);
            pSelected->SetCurSel(nItem);
            m_selectedNIDs.Add(dwNID);
        }
    }
    pAvail->SetCurSel(pAvail->GetCount() > 0 ? 0 : -1);
    SelChangeAvailable();
    return TRUE;
}
