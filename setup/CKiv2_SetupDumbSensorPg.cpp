#include "setup/CKiv2_SetupDumbSensorPg.h"

#include "core/CDebugObj.h"
#include "core/TextHelpers.h"
#include "drivers/korvane/loggers/LoggerChannelTable.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmDB.h"
#include "model/DevLibCodes.h"
#include "model/ParmLibServices.h"
#include "model/PelkConnectionTest.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CKiv2_SetupDumbSensorSht.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKiv2_SetupDumbSensorPg, CKiv2_SetupParmSelPg)

BEGIN_MESSAGE_MAP(CKiv2_SetupDumbSensorPg, CKiv2_SetupParmSelPg)
    ON_CBN_SELCHANGE(CKiv2_SetupDumbSensorPg::IDC_CHANNEL, OnSelChangeChannel)
    ON_BN_CLICKED(CKiv2_SetupDumbSensorPg::IDC_TEST_PORT, OnTestPort)
END_MESSAGE_MAP()

namespace {

constexpr int kSubTypeNonLinearMV = 1;
constexpr int kSubTypeWindRec = 3;

// Parameter groups of a paired-channel sensor: the first channel's and the
// second channel's.
constexpr WORD kFirstChannelGroups[] = {47, 49, 51, 53, 192, 193, 746, 195};
constexpr WORD kSecondChannelGroups[] = {48, 50, 52, 54, 1156, 196};
// Groups of the dissolved-oxygen input: the one that needs the resistor,
// and the two that share one channel.
constexpr WORD kQ630ResistorGroup = 3;
constexpr WORD kQ630SharedGroups[] = {9, 10};

constexpr int kDetailControls[] = {2313, 2506, 2222, 2505, 2223, 2429, 1941, 2477,
                                   2427, 1891, 2430, 1890, 2428, 1904, 2431, 1903};

constexpr CKiv2_SetupParmSelPg::CItemToolTip kDumbSensorToolTips[] = {
    {1881, "ADn is measured between analog chanel ADn and AGND"},
    {1352, "Read and display both raw analog and egnineering values from sensor"},
    {1941, "If your resitor is not in the drop-down list, enter its value"},
};

constexpr CSwitchedPowerFields::StoreTexts kAnalogPowerTexts = {
    "Bad SW Pwr channel (0-5).", "Bad SW Pwr duration (0-255).", "Zero SW Pwr duration."};

template <size_t N>
bool InGroups(const WORD (&groups)[N], WORD wGroup)
{
    return std::find(std::begin(groups), std::end(groups), wGroup) != std::end(groups);
}

WORD ParmGroup(const CKiv_DevParm& parm)
{
    return static_cast<WORD>(parm.m_dwNID >> 16);
}

bool IsAnalogChannelType(int nConnType)
{
    return nConnType == DEVCONN_SE || nConnType == DEVCONN_DE || nConnType == DEVCONN_ANALOG;
}

CString FormatArg(const char* format, int nPrec, float fValue)
{
    CString text;
    text.Format(format, nPrec, static_cast<double>(fValue));
    return text;
}

// The name of an input or pair, also for inputs the logger does not have.
CString InputName(int nInput, bool bPair)
{
    CString name;
    if (bPair)
        name.Format("AD%d-AD%d", nInput, nInput + 1);
    else
        name.Format("AD%d", nInput);
    return name;
}

} // namespace

CKiv2_SetupDumbSensorPg::CKiv2_SetupDumbSensorPg()
    : CKiv2_SetupDumbSensorPg(IDS_TITLE, IDS_SUBTITLE, RUNTIME_CLASS(CKiv2_SetupDumbSensorSht))
{
}

CKiv2_SetupDumbSensorPg::CKiv2_SetupDumbSensorPg(UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                                                 const CRuntimeClass* pSheetClass)
    : CKiv2_SetupParmSelPg(IDD, nIDHeaderTitle, nIDHeaderSubTitle, pSheetClass, SelectedOption::kEntryRecords)
{
}

CKiv2_SetupDumbSensorPg::SensorKind CKiv2_SetupDumbSensorPg::GetSensorKind() const
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return SensorKind::kOther;
    switch (pWork->GetConnType()) {
    case DEVCONN_SE:
    case DEVCONN_DE:
    case DEVCONN_ANALOG:
        return pWork->m_nSubType == kSubTypeNonLinearMV ? SensorKind::kNonLinear : SensorKind::kScaling;
    case DEVCONN_RAINCOUNTER:
        return SensorKind::kRain;
    case DEVCONN_VBAT:
        return SensorKind::kVBat;
    case DEVCONN_Q630:
        return SensorKind::kQ630;
    case DEVCONN_THERMISTER:
        return pWork->m_nType == DEVTYPE_GENTHERMISTER ? SensorKind::kGenThermistor : SensorKind::kThermistor;
    default:
        return SensorKind::kOther;
    }
}

bool CKiv2_SetupDumbSensorPg::IsAnalogChannelConn() const
{
    const CKiv_DevLibNode* pWork = WorkLib();
    return pWork != nullptr && IsAnalogChannelType(pWork->GetConnType());
}

bool CKiv2_SetupDumbSensorPg::IsCodeMappedChannel() const
{
    const SensorKind kind = GetSensorKind();
    return kind == SensorKind::kThermistor || kind == SensorKind::kQ630;
}

CComboBox* CKiv2_SetupDumbSensorPg::ChannelCombo() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_CHANNEL));
}

void CKiv2_SetupDumbSensorPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupParmSelPg::DoDataExchange(pDX);
    DDX_CBStringExact(pDX, IDC_RESISTOR, m_strResistor);
    DDX_Text(pDX, IDC_RAW1, m_strRaw1);
    DDX_Text(pDX, IDC_RAW2, m_strRaw2);
    DDX_Text(pDX, IDC_ENG1, m_strEng1);
    DDX_Text(pDX, IDC_ENG2, m_strEng2);
    m_power.Exchange(pDX, true);
}

BOOL CKiv2_SetupDumbSensorPg::OnInitDialog()
{
    CKiv2_SetupParmSelPg::OnInitDialog();
    if (WorkLib() == nullptr)
        return FALSE;
    UpdateLayout();
    SetDetailText();
    OnSelChangeChannel();
    return FALSE;
}

void CKiv2_SetupDumbSensorPg::InitPageControls()
{
    SetSectionHeader(IDC_AVAILABLE_LABEL, "Click a parameter on this list to add");
    SetSectionHeader(IDC_SELECTED_LABEL, "Click on a parameter to see its settings");
    SetSectionHeader(IDC_SCALING_LABEL, "Parameter scaling");
    const CItemToolTip resistorTip[] = {{IDC_RESISTOR_LABEL, "If your resitor is not in the drop-down list, enter its value"}};
    SetItemToolTips(resistorTip);
    SetPageToolTips();
    InitSensorControls();
}

void CKiv2_SetupDumbSensorPg::SetPageToolTips()
{
    SetItemToolTips(kDumbSensorToolTips);
    SetSensorPageToolTips();
}

// ---- Sensor controls

bool CKiv2_SetupDumbSensorPg::IsPageSensor(const CKiv_DevLibNode& entry) const
{
    switch (entry.m_nType) {
    case DEVTYPE_4_20MA:
    case DEVTYPE_0_20MA:
    case DEVTYPE_GENMA:
    case DEVTYPE_GENMV:
    case DEVTYPE_RAIN:
    case DEVTYPE_PULSECOUNT:
    case DEVTYPE_THERMISTER:
    case DEVTYPE_GENTHERMISTER:
        return true;
    default:
        return entry.GetConnType() == DEVCONN_Q630;
    }
}

bool CKiv2_SetupDumbSensorPg::OffersConnection(int nConnType, int nDevType) const
{
    (void)nDevType;
    switch (nConnType) {
    case DEVCONN_RAINCOUNTER:
    case DEVCONN_SE:
    case DEVCONN_DE:
    case DEVCONN_ANALOG:
    case DEVCONN_THERMISTER:
    case DEVCONN_Q630:
    case DEVCONN_VBAT:
        return true;
    default:
        return false;
    }
}

void CKiv2_SetupDumbSensorPg::InitSensorControls()
{
    CKiv_DevLibNode& work = *WorkLib();
    CString name = work.m_strModel;
    if (!work.m_strSubModel.IsEmpty())
        name += "-" + work.m_strSubModel;
    if (CWnd* pGroup = GetDlgItem(IDC_SENSOR_GROUP))
        pGroup->SetWindowText(name);
    if (!IsPageSensor(work)) {
        AfxMessageBox("Fatal error: unrecognize sensor type.", MB_OK);
        return;
    }
    if (!m_power.Load(work, *this))
        return;
    if (work.IsGenmVType()) {
        m_bResistor = false;
        ShowItem(IDC_RESISTOR, false);
        ShowItem(IDC_RESISTOR_LABEL, false);
    } else {
        m_bResistor = true;
        ShowItem(IDC_RESISTOR, m_bDetail != FALSE);
        ShowItem(IDC_RESISTOR_LABEL, m_bDetail != FALSE);
        m_strResistor.Format("%1.1f", static_cast<double>(work.m_fResistor));
        EnableItem(IDC_RESISTOR, work.m_bResistorEditable != 0);
    }
    FillChannelCombo();
    UpdateData(FALSE);
}

BOOL CKiv2_SetupDumbSensorPg::FillChannelCombo()
{
    const CKiv_DevLibNode& work = *WorkLib();
    CComboBox* pCombo = ChannelCombo();
    if (pCombo == nullptr)
        return FALSE;
    const int nConnType = work.GetConnType();
    if (!OffersConnection(nConnType, work.m_nType)) {
        AfxMessageBox("Invalid analog connection type.", MB_OK);
        return FALSE;
    }
    pCombo->ResetContent();
    if (nConnType == DEVCONN_RAINCOUNTER) {
        pCombo->AddString("Rain");
    } else if (nConnType == DEVCONN_VBAT) {
        pCombo->AddString("VBat");
    } else {
        AppendChannels(*pCombo, nConnType == DEVCONN_Q630 ? DEVCONN_THERMISTER : nConnType, work.m_nType);
    }
    const int nAltType = work.m_Conn[2].m_nConnType;
    if (OffersConnection(nAltType, work.m_nType))
        AppendChannels(*pCombo, nAltType, work.m_nType);
    return TRUE;
}

void CKiv2_SetupDumbSensorPg::AppendChannels(CComboBox& combo, int nConnType, int nDevType)
{
    auto add = [&combo](const char* name, BYTE code) {
        const int nItem = combo.AddString(name);
        if (nItem < 0)
            return FALSE;
        combo.SetItemData(nItem, code);
        return TRUE;
    };
    switch (nConnType) {
    case DEVCONN_SE:
        AddChannelRange(SingleEndedChannels, add);
        break;
    case DEVCONN_DE:
        AddChannelRange(DifferentialChannels, add);
        break;
    case DEVCONN_ANALOG:
        AddChannelRange(AnalogChannels, add);
        break;
    case DEVCONN_THERMISTER:
        // A generic thermistor names no thermistor input of its own.
        if (nDevType != DEVTYPE_GENTHERMISTER)
            AddChannelRange(ThermistorChannels, add);
        break;
    default:
        break;
    }
}

// ---- Paired channels

void CKiv2_SetupDumbSensorPg::AdjustNewParms()
{
    CKiv_DevLibNode& work = *WorkLib();
    if (OptionFlag() == 0 || !IsAnalogChannelType(work.GetConnType()) || work.m_nSubType != kSubTypeWindRec)
        return;
    CKiv_DevParmArray& parms = work.m_DefParmList;
    int nFirstAddr = -1;
    for (int i = 0; i < parms.GetSize() && nFirstAddr < 0; ++i) {
        if (InGroups(kFirstChannelGroups, ParmGroup(*parms.GetAt(i))))
            nFirstAddr = parms.GetAt(i)->m_nDevAddr;
    }
    for (int i = 0; i < parms.GetSize(); ++i) {
        CKiv_DevParm& parm = *parms.GetAt(i);
        if (InGroups(kFirstChannelGroups, ParmGroup(parm)))
            parm.m_nDevAddr = nFirstAddr;
        else if (InGroups(kSecondChannelGroups, ParmGroup(parm)))
            parm.m_nDevAddr = nFirstAddr >= 0 ? nFirstAddr + 1 : 0;
    }
}

void CKiv2_SetupDumbSensorPg::OnParmStored(CKiv_DevParm& parm)
{
    CKiv_DevLibNode& work = *WorkLib();
    if (!IsAnalogChannelConn() || work.m_nSubType != kSubTypeWindRec)
        return;
    const bool bFirst = InGroups(kFirstChannelGroups, ParmGroup(parm));
    const bool bSecond = InGroups(kSecondChannelGroups, ParmGroup(parm));
    if (!bFirst && !bSecond)
        return;
    for (int i = 0; i < work.m_DefParmList.GetSize(); ++i) {
        CKiv_DevParm& other = *work.m_DefParmList.GetAt(i);
        const bool bSameChannel = bFirst ? InGroups(kFirstChannelGroups, ParmGroup(other))
                                         : InGroups(kSecondChannelGroups, ParmGroup(other));
        if (&other == &parm || !bSameChannel)
            continue;
        if (StoreParmSettings(other))
            StoreParmChannel(other);
    }
}

// ---- Showing and storing a parameter

void CKiv2_SetupDumbSensorPg::SetScalingValue(int nField, const CKiv_DevArg& arg, int nPrec)
{
    CString* const fields[] = {&m_strRaw1, &m_strEng1, &m_strRaw2, &m_strEng2};
    static constexpr int kIDs[] = {IDC_RAW1, IDC_ENG1, IDC_RAW2, IDC_ENG2};
    *fields[nField] = FormatArg("%1.*f", nPrec, arg.m_fValue);
    EnableItem(kIDs[nField], arg.m_bEditable != 0);
}

void CKiv2_SetupDumbSensorPg::ShowScaling(const CKiv_DevParm& parm)
{
    const CKiv_DevArgArray& args = parm.m_ArgList;
    if (args.GetSize() != 4) {
        AfxMessageBox("Bad number of argument for mV/mA device.", MB_OK);
        return;
    }
    const char* rawUnit = WorkLib()->IsGenmVType() ? "mV =" : "mA =";
    const CString engUnit = GetParmDB().GetShortUnitName(parm.m_dwNID);
    SetDlgItemText(IDC_RAW1_UNIT, rawUnit);
    SetDlgItemText(IDC_RAW2_UNIT, rawUnit);
    SetDlgItemText(IDC_ENG1_UNIT, engUnit);
    SetDlgItemText(IDC_ENG2_UNIT, engUnit);
    for (int i = 0; i < 4; ++i)
        SetScalingValue(i, *args.GetAt(i), args.GetAt(i)->m_nPrec);
    // A scaling row is shown whole or not at all.
    const bool bRow1 = args.GetAt(0)->m_bEditable != 0 || args.GetAt(1)->m_bEditable != 0;
    const bool bRow2 = args.GetAt(2)->m_bEditable != 0 || args.GetAt(3)->m_bEditable != 0;
    m_bScaleShown[0] = m_bScaleShown[1] = bRow1;
    m_bScaleShown[2] = m_bScaleShown[3] = bRow2;
}

void CKiv2_SetupDumbSensorPg::ShowRain(const CKiv_DevParm& parm)
{
    const CKiv_DevArgArray& args = parm.m_ArgList;
    if (args.GetSize() != 1) {
        AfxMessageBox("Bad number of argument for rain device.", MB_OK);
        return;
    }
    const CKiv_DevArg& arg = *args.GetAt(0);
    m_strRaw1 = "1";
    EnableItem(IDC_RAW1, false);
    SetDlgItemText(IDC_RAW1_UNIT, UnescapeCString(arg.m_strLabel));
    SetDlgItemText(IDC_ENG1_UNIT, GetParmDB().GetShortUnitName(parm.m_dwNID));
    // An amount per count needs its decimals even when the entry gives none.
    SetScalingValue(1, arg, arg.m_nPrec == 0 ? 2 : arg.m_nPrec);
    m_bScaleShown[0] = m_bScaleShown[1] = arg.m_bEditable != 0;
    m_bScaleShown[2] = m_bScaleShown[3] = false;
    m_bResistor = false;
}

void CKiv2_SetupDumbSensorPg::ShowParmSettings(CKiv_DevParm& parm)
{
    switch (GetSensorKind()) {
    case SensorKind::kNonLinear:
        if (parm.m_ArgList.GetSize() == 0) {
            AfxMessageBox("Bad number of argument non-linear device.", MB_OK);
            return;
        }
        ShowArgRows(parm.m_ArgList, "%1.*f");
        return;
    case SensorKind::kScaling:
        ShowScaling(parm);
        return;
    case SensorKind::kRain:
        ShowRain(parm);
        return;
    case SensorKind::kGenThermistor:
        if (parm.m_ArgList.GetSize() != 3) {
            AfxMessageBox("Bad number of argument for generic thermistor device.", MB_OK);
            return;
        }
        ShowArgRows(parm.m_ArgList, "%1.*e");
        return;
    default:
        return;
    }
}

BOOL CKiv2_SetupDumbSensorPg::ReadScalingField(const CString& text, const char* name, float& value)
{
    if (ReadFloat(text, value))
        return TRUE;
    CString shown(text);
    shown.Trim();
    CString message;
    message.Format("Invalid parameter argument: the %s '%s' is not a number a 32-bit float can hold.", name,
                   shown.GetString());
    AfxMessageBox(message, MB_OK);
    return FALSE;
}

BOOL CKiv2_SetupDumbSensorPg::StoreScaling(CKiv_DevParm& parm)
{
    CKiv_DevArgArray& args = parm.m_ArgList;
    if (args.GetSize() != 4) {
        AfxMessageBox("Bad number of argument for mV/mA device parm.", MB_OK);
        return FALSE;
    }
    // Every field is read before any is stored, so a refused one leaves the
    // parameter's scaling as it was.
    const CString* const texts[] = {&m_strRaw1, &m_strEng1, &m_strRaw2, &m_strEng2};
    const char* const names[] = {"low input", "low output", "high input", "high output"};
    float values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ReadScalingField(*texts[i], names[i], values[i]))
            return FALSE;
    }
    for (int i = 0; i < 4; ++i)
        args.GetAt(i)->m_fValue = values[i];
    return TRUE;
}

BOOL CKiv2_SetupDumbSensorPg::StoreRain(CKiv_DevParm& parm)
{
    CKiv_DevArgArray& args = parm.m_ArgList;
    if (args.GetSize() != 1) {
        AfxMessageBox("Bad number of argument for rain device parm.", MB_OK);
        return FALSE;
    }
    return ReadScalingField(m_strEng1, "rain resolution", args.GetAt(0)->m_fValue);
}

BOOL CKiv2_SetupDumbSensorPg::StoreParmSettings(CKiv_DevParm& parm)
{
    switch (GetSensorKind()) {
    case SensorKind::kScaling:
        return StoreScaling(parm);
    case SensorKind::kNonLinear:
        if (parm.m_ArgList.GetSize() == 0) {
            AfxMessageBox("Bad number of argument for mV/mA device parm.", MB_OK);
            return FALSE;
        }
        return StoreArgRows(parm.m_ArgList);
    case SensorKind::kRain:
        return StoreRain(parm);
    case SensorKind::kGenThermistor:
        if (parm.m_ArgList.GetSize() != 3) {
            AfxMessageBox("Bad number of argument for generic thermistor device.", MB_OK);
            return FALSE;
        }
        return StoreArgRows(parm.m_ArgList);
    default:
        return TRUE;
    }
}

void CKiv2_SetupDumbSensorPg::ShowParmChannel(const CKiv_DevParm& parm)
{
    CComboBox* pCombo = ChannelCombo();
    if (pCombo == nullptr)
        return;
    if (!IsCodeMappedChannel()) {
        pCombo->SetCurSel(parm.m_nDevAddr);
        return;
    }
    const int nCode = ChannelCodeFromIndex(parm.m_nDevAddr);
    int nFound = -1;
    for (int i = 0; nCode >= 0 && i < pCombo->GetCount() && nFound < 0; ++i) {
        if (static_cast<int>(pCombo->GetItemData(i)) == nCode)
            nFound = i;
    }
    pCombo->SetCurSel(nFound);
}

void CKiv2_SetupDumbSensorPg::StoreParmChannel(CKiv_DevParm& parm)
{
    CComboBox* pCombo = ChannelCombo();
    const int nSel = pCombo != nullptr ? pCombo->GetCurSel() : -1;
    if (nSel < 0)
        return;
    if (!IsCodeMappedChannel()) {
        parm.m_nDevAddr = nSel;
        return;
    }
    const int nIndex = ChannelIndexFromCode(static_cast<int>(pCombo->GetItemData(nSel)) & 0x9F);
    if (nIndex >= 0)
        parm.m_nDevAddr = nIndex;
}

// ---- Channel change

void CKiv2_SetupDumbSensorPg::ShowResistorForChannel()
{
    CComboBox* pCombo = ChannelCombo();
    const int nCode = static_cast<int>(pCombo->GetItemData(pCombo->GetCurSel()));
    const bool bThermistorInput = nCode >= 152 && nCode <= 155;
    ShowItem(IDC_RESISTOR, !bThermistorInput);
    ShowItem(IDC_RESISTOR_LABEL, !bThermistorInput);
}

void CKiv2_SetupDumbSensorPg::OnSelChangeChannel()
{
    CComboBox* pCombo = ChannelCombo();
    if (WorkLib() == nullptr || !IsCodeMappedChannel() || pCombo == nullptr || pCombo->GetCurSel() < 0)
        return;
    if (GetSensorKind() == SensorKind::kThermistor) {
        ShowResistorForChannel();
        return;
    }
    CListBox* pSelected = SelectedList();
    const CKiv_DevParm* pShown = SelectedParm(pSelected != nullptr ? pSelected->GetCurSel() : -1);
    if (pShown == nullptr)
        return;
    const WORD wGroup = ParmGroup(*pShown);
    if (wGroup == kQ630ResistorGroup) {
        ShowResistorForChannel();
        return;
    }
    if (InGroups(kQ630SharedGroups, wGroup)) {
        for (int i = 0; i < SelectedCount(); ++i) {
            if (InGroups(kQ630SharedGroups, ParmGroup(*SelectedParm(i))))
                StoreParmChannel(*SelectedParm(i));
        }
    }
    ShowItem(IDC_RESISTOR, false);
    ShowItem(IDC_RESISTOR_LABEL, false);
}

// ---- Layout

void CKiv2_SetupDumbSensorPg::HideDetailControls()
{
    for (int nID : kDetailControls)
        ShowItem(nID, false);
}

void CKiv2_SetupDumbSensorPg::LayoutScaling()
{
    HideArgRows();
    const bool bDetail = m_bDetail != FALSE;
    for (int nID : kDetailControls)
        ShowItem(nID, bDetail);
    if (!m_bResistor) {
        ShowItem(IDC_RESISTOR, false);
        ShowItem(IDC_RESISTOR_LABEL, false);
    }
    if (bDetail)
        return;
    static constexpr int kFields[4][2] = {
        {IDC_RAW1, IDC_RAW1_UNIT}, {IDC_ENG1, IDC_ENG1_UNIT}, {IDC_RAW2, IDC_RAW2_UNIT}, {IDC_ENG2, IDC_ENG2_UNIT}};
    bool bAny = false;
    for (int i = 0; i < 4; ++i) {
        ShowItem(kFields[i][0], m_bScaleShown[i]);
        ShowItem(kFields[i][1], m_bScaleShown[i]);
        bAny = bAny || m_bScaleShown[i];
    }
    ShowItem(IDC_SCALING_LABEL, bAny);
}

void CKiv2_SetupDumbSensorPg::LayoutRain()
{
    HideDetailControls();
    const bool bDetail = m_bDetail != FALSE;
    const bool bRaw = m_bScaleShown[0] || bDetail;
    const bool bEng = m_bScaleShown[1] || bDetail;
    ShowItem(IDC_RAW1_UNIT, bRaw);
    ShowItem(IDC_RAW1, bRaw);
    ShowItem(IDC_ENG1_UNIT, bEng);
    ShowItem(IDC_ENG1, bEng);
    ShowItem(IDC_SCALING_LABEL, bRaw || bEng);
}

void CKiv2_SetupDumbSensorPg::UpdateLayout()
{
    const bool bDetail = m_bDetail != FALSE;
    switch (GetSensorKind()) {
    case SensorKind::kNonLinear: {
        HideDetailControls();
        CSwitchedPowerFields::Show(*this, bDetail);
        ShowItem(IDC_RESISTOR, bDetail && m_bResistor);
        ShowItem(IDC_RESISTOR_LABEL, bDetail && m_bResistor);
        ShowItem(IDC_SCALING_LABEL, LayoutArgRows());
        break;
    }
    case SensorKind::kScaling:
        LayoutScaling();
        break;
    case SensorKind::kRain:
        LayoutRain();
        break;
    case SensorKind::kGenThermistor:
    case SensorKind::kThermistor: {
        HideDetailControls();
        ShowItem(IDC_RESISTOR, true);
        ShowItem(IDC_RESISTOR_LABEL, true);
        const bool bAnyRow = LayoutArgRows();
        ShowItem(IDC_SCALING_LABEL, bAnyRow);
        if (!bAnyRow)
            ShowItem(IDC_NOTE, false);
        break;
    }
    case SensorKind::kVBat:
        HideDetailControls();
        ShowItem(IDC_DETAIL, false);
        return;
    case SensorKind::kQ630: {
        HideDetailControls();
        CListBox* pSelected = SelectedList();
        const CKiv_DevParm* pShown = SelectedParm(pSelected != nullptr ? pSelected->GetCurSel() : -1);
        const bool bResistor = pShown != nullptr && ParmGroup(*pShown) == kQ630ResistorGroup;
        ShowItem(IDC_RESISTOR, bResistor);
        ShowItem(IDC_RESISTOR_LABEL, bResistor);
        ShowItem(IDC_DETAIL, false);
        return;
    }
    default:
        HideDetailControls();
        return;
    }
    SetDetailText();
}

// ---- Finish

BOOL CKiv2_SetupDumbSensorPg::ValidatePageSettings()
{
    CKiv_DevLibNode& work = *WorkLib();
    if (!m_power.Store(work, kAnalogPowerTexts))
        return FALSE;
    if (work.IsGenmVType())
        return TRUE;
    float fResistor = 0.0f;
    if (!ReadFloat(m_strResistor, fResistor) || fResistor < 1.0f) {
        AfxMessageBox("Bad resistor value.", MB_OK);
        return FALSE;
    }
    work.m_fResistor = fResistor;
    return TRUE;
}

BOOL CKiv2_SetupDumbSensorPg::CheckPageOnFinish()
{
    if (CheckChannels())
        return TRUE;
    if (CWnd* pCombo = ChannelCombo())
        pCombo->SetFocus();
    return FALSE;
}

BOOL CKiv2_SetupDumbSensorPg::ReportTakenInput(int nParmIndex, const CString& channelName)
{
    (void)nParmIndex;
    CString text;
    text.Format("Chanel '%s' is not free.", channelName.GetString());
    AfxMessageBox(text, MB_OK);
    return FALSE;
}

BOOL CKiv2_SetupDumbSensorPg::TakeInput(BOOL* pFree, int nInput, int nParmIndex, const CString& channelName)
{
    if (!pFree[nInput])
        return ReportTakenInput(nParmIndex, channelName);
    pFree[nInput] = FALSE;
    return TRUE;
}

BOOL CKiv2_SetupDumbSensorPg::CheckChannels()
{
    const SensorKind kind = GetSensorKind();
    const bool bAnalogChannel = kind == SensorKind::kScaling || kind == SensorKind::kNonLinear;
    if (kind == SensorKind::kOther || !OffersConnection(WorkLib()->GetConnType(), WorkLib()->m_nType))
        return FALSE;
    const CKiv_DevNode* pLogger = LoggerNode();
    if (pLogger == nullptr) {
        CString text("NULL primary device object.");
        CString where;
        where.Format("%s.cpp", SourceName());
        GetDebugObj().DiagSourceMsg(text, where, __LINE__);
        AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    BOOL bFree[AnalogInputCount];
    // An existing sensor may keep the inputs it had when the sheet opened.
    if (!pLogger->GetFreeAnalogInputs(bFree, AnalogInputCount, OptionFlag() == 0 ? RefLib() : nullptr))
        return FALSE;
    if (!bAnalogChannel)
        return TRUE;
    const CKiv_DevLibNode& work = *WorkLib();
    const bool bWindRec = work.m_nSubType == kSubTypeWindRec;
    bool bFirstChecked = false;
    bool bSecondChecked = false;
    for (int i = 0; i < work.m_DefParmList.GetSize(); ++i) {
        const CKiv_DevParm& parm = *work.m_DefParmList.GetAt(i);
        if (bWindRec) {
            // A paired-channel sensor counts each of its two inputs once.
            bool& bChecked = InGroups(kFirstChannelGroups, ParmGroup(parm)) ? bFirstChecked : bSecondChecked;
            if (bChecked)
                continue;
            bChecked = true;
        }
        const int nInput = parm.GetChannelIndex();
        const bool bPair = parm.IsDiffChannel() != FALSE;
        const int nLast = bPair ? nInput + 1 : nInput;
        if (nInput < 0 || nLast >= AnalogInputCount) {
            // Inputs appended from the alternate connection can number past
            // the logger's sixteen; nothing may be marked for them.
            CString text;
            text.Format("Channel '%s' of '%s' is not one of the logger's analog inputs AD0 to AD15.",
                        InputName(nInput, bPair).GetString(), parm.GetParmName().GetString());
            AfxMessageBox(text, MB_OK);
            return FALSE;
        }
        const CString name = parm.GetChannelName();
        if (!TakeInput(bFree, nInput, i, name))
            return FALSE;
        if (bPair && !TakeInput(bFree, nLast, i, name))
            return FALSE;
    }
    return TRUE;
}

// ---- Test Port

int CKiv2_SetupDumbSensorPg::TestKind() const
{
    const CKiv_DevLibNode& work = *WorkLib();
    if (IsAnalogChannelConn())
        return CPelkConnectionTest::KIND_ANALOG;
    if (work.GetConnType() == DEVCONN_VBAT)
        return CPelkConnectionTest::KIND_BATTERY;
    if (work.m_nType == DEVTYPE_GENTHERMISTER)
        return CPelkConnectionTest::KIND_GENERIC_THERMISTOR;
    if (work.GetConnType() == DEVCONN_THERMISTER)
        return CPelkConnectionTest::KIND_THERMISTOR_10K;
    if (work.GetConnType() == DEVCONN_RAINCOUNTER)
        return work.m_nType == DEVTYPE_PULSECOUNT ? CPelkConnectionTest::KIND_PULSE : CPelkConnectionTest::KIND_RAIN;
    return -1;
}

void CKiv2_SetupDumbSensorPg::OnTestPort()
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    if (WorkLib() == nullptr || pSheet == nullptr || !UpdateData(TRUE))
        return;
    if (!ValidatePageSettings() || !StoreParmLists())
        return;
    SelChangeSelected();
    ReleaseCreatedParms();
    PrepareTestEntry();
    const int nKind = TestKind();
    if (nKind < 0) {
        AfxMessageBox("Unknown sensor type.", MB_OK);
        return;
    }
    CKiv2_TestPelkConnectionDlg dlg(nKind, pSheet->GetLoggerCommOption(), pSheet->GetLoggerPortInfo(), WorkLib());
    dlg.DoModal();
    UpdateData(FALSE);
}
