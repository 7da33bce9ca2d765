#include "setup/CKiv2_ProjSetup_SensorPg.h"

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "project/channels/ChannelBuilders.h"
#include "project/channels/LoggerSensorNode.h"
#include "project/channels/SensorChannelAdder.h"
#include "setup/CSetupSheetPictures.h"
#include "setup/SensorDataSrcMaker.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "setup/ProjSetupNodes.h"

#include <algorithm>
#include <memory>
#include <type_traits>

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_SensorPg, CKiv2_ProjSetup_BasePg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_SensorPg, CKiv2_ProjSetup_BasePg)
    ON_BN_CLICKED(CKiv2_ProjSetup_SensorPg::IDC_ADD, OnAdd)
END_MESSAGE_MAP()

namespace {

using SheetChoice = CKiv2_ProjSetup_SensorPg::SheetChoice;

constexpr LPCTSTR kSensorPgUnit = "kiv2_projsetup_sensorpg";
using ProjSetupNodes::kComputerNID;
constexpr DWORD kFirstLoggerNID = 0x00100001;
constexpr DWORD kLastLoggerNID = 0x001000FF;
constexpr DWORD kKS230StringNID = 0x00100104;
constexpr DWORD kZNodeStringNID = 0x00100108;
constexpr DWORD kDevice1F1CNID = 0x001F001C;
constexpr DWORD kNMEA183SonarNID = 0x00240000;
constexpr int kLogPCSubType = 2;
// A sensor setup sheet marks a sensor being added.
constexpr int kAddingSensorOption = 1;
// What a PC-logged sensor logs at first.
constexpr int kLogPCLogSeconds = 60;

// The logger sheets, in the order the first fitting row wins.
constexpr SheetChoice kModbusSheet{SensorSheetKind::kModbus, 63032, 63030, 63031};
constexpr SheetChoice kModbusWaveSheet{SensorSheetKind::kModbusWave, 63075, 63073, 63074};
constexpr SheetChoice kModbusASCIISheet{SensorSheetKind::kModbusASCII, 63072, 63070, 63071};
constexpr SheetChoice k420maWaveSheet{SensorSheetKind::k420maWave, 63080, 63078, 63079};
constexpr SheetChoice kAnalogSheet{SensorSheetKind::kAnalog, 63021, 63017, 63018};
constexpr SheetChoice kNMEA183Sheet{SensorSheetKind::kNMEA183, 63057, 63055, 63056};
constexpr SheetChoice kGSISheet{SensorSheetKind::kGSI, 63066, 63064, 63065};
constexpr SheetChoice kZNodeSheet{SensorSheetKind::kZNode, 63061, 63062, 63063};
constexpr SheetChoice kSmartSheet{SensorSheetKind::kSmartSensor, 63022, 63019, 63020};
constexpr SheetChoice kCalcParmSheet{SensorSheetKind::kCalcParm, 63048, 63046, 63047};
constexpr SheetChoice kQuorixCalcParmSheet{SensorSheetKind::kQuorixCalcParm, 63069, 63067, 63068};
constexpr SheetChoice kDirectPCSheet{SensorSheetKind::kDirectPC, 63041, 63042, 63043};

struct LogPCSheet {
    DWORD dwNID;
    SheetChoice choice;
};

constexpr LogPCSheet kLogPCSheets[] = {
    {0x00130001, {SensorSheetKind::kLogPC, 63037, 63038, 63039}},
    {0x001C0000, {SensorSheetKind::kLogPC, 63058, 63059, 63060}},
    {0x0010010E, {SensorSheetKind::kLogPC, 63083, 63084, 63085}},
    {0x001D001D, {SensorSheetKind::kLogPC, 63086, 63087, 63088}},
};

template <class T>
bool IsOneOf(T value, std::initializer_list<std::type_identity_t<T>> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Sensors with an address or a string of nodes of their own on a logger
// port, set up in the record-form sheets.
bool IsSpecialSensor(const CKiv_DevLibNode& entry)
{
    return IsOneOf(entry.GetType(), {DEVTYPE_SDI12, DEVTYPE_NMEA183, DEVTYPE_GSI}) ||
           entry.GetConnType() == DEVCONN_SLAVEPELK ||
           IsOneOf(entry.GetDevNID(), {kKS230StringNID, kZNodeStringNID, kDevice1F1CNID});
}

// Sensors the logger reads through its own channels.
bool IsChannelSensor(const CKiv_DevLibNode& entry)
{
    const int nType = entry.GetType();
    return (nType >= DEVTYPE_4_20MA && nType <= DEVTYPE_GENMV) ||
           IsOneOf(nType, {DEVTYPE_420MAWAVE, DEVTYPE_MODBUS, DEVTYPE_MODBUSWAVE, DEVTYPE_MODBUSASCII, DEVTYPE_GSI,
                           DEVTYPE_NMEA183}) ||
           IsOneOf(entry.GetConnType(),
                   {DEVCONN_SDI12, DEVCONN_RAINCOUNTER, DEVCONN_THERMISTER, DEVCONN_SLAVEPELK, DEVCONN_Q630}) ||
           IsOneOf(entry.GetDevNID(), {kKS230StringNID, kZNodeStringNID, kDevice1F1CNID});
}

// A serial device on a logger port that the PC reads through the logger:
// its sheet left it on RS-232 and it is none of the kinds the logger reads.
bool IsPortSerialSensor(const CKiv_DevLibNode& entry)
{
    return entry.GetConnType() == DEVCONN_RS232 &&
           !IsOneOf(entry.GetType(),
                    {DEVTYPE_MODBUS, DEVTYPE_MODBUSWAVE, DEVTYPE_MODBUSASCII, DEVTYPE_NMEA183, DEVTYPE_GSI}) &&
           !IsOneOf(entry.GetDevNID(), {kKS230StringNID, kZNodeStringNID, kDevice1F1CNID});
}

const char* const kNoLoggerQuestion =
    "No data logger exists in the project.  If you want to add a new data logger to the project, select 'Yes' "
    "then follow the instruction on top of the wizard.\n\nDo you want to go back and add data logger to the "
    "project?";
const char* const kNoSensorQuestion =
    "No sensor exists in the project.  If you want to add a new sensor, select 'Yes' then follow the instruction "
    "on top of this wizard.\n\nDo you want to go back and add sensor to the project?";

void Tell(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CKiv2_ProjSetup_SensorPg::CKiv2_ProjSetup_SensorPg() : CKiv2_ProjSetup_BasePg(kLook) {}

BOOL CKiv2_ProjSetup_SensorPg::OnInitDialog()
{
    CKiv2_ProjSetup_BasePg::OnInitDialog();
    SetToolTips();
    return TRUE;
}

void CKiv2_ProjSetup_SensorPg::SetToolTips()
{
    CString documentTip;
    documentTip.LoadString(IDS_DOCUMENT_TIP);
    const CItemToolTip kTips[] = {
        {IDC_NAME_LABEL, "Optional sensor name"},
        {IDC_DESC_LABEL, "Optional sensor description"},
        {IDC_PROJECT_MAP, "Project Map"},
        {IDC_ADD, "Add new sensor to the selected data logger on the Project Map"},
        {IDC_DELETE, "Remove the selected site, data logger or sensor"},
        {IDC_UP, "Move the selected site, data logger or sensor up"},
        {IDC_DOWN, "Move the selected site, data logger or sensor down"},
        {IDC_NAME, "Optional sensor name"},
        {IDC_DESC, "Optional sensor description"},
        {IDC_MFG, "Click the down arrow for a list of sensor manufacturer"},
        {IDC_DEVICES, "Select a sensor to add to the highlighted data logger on the Project Map"},
        {IDC_DOCUMENT, documentTip},
    };
    SetItemToolTips(kTips);
}

BOOL CKiv2_ProjSetup_SensorPg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    const BOOL bActive = CKiv2_ProjSetup_BasePg::OnSetActive();
    SelectFirstPrimaryDevice();
    return bActive;
}

void CKiv2_ProjSetup_SensorPg::OnAdd()
{
    AddSensor();
}

// ---- Add

BOOL CKiv2_ProjSetup_SensorPg::AddSensor()
{
    UpdateData(TRUE);
    const CKiv_DevLibNode* pEntry = GetSelectedLibNode();
    if (pEntry == nullptr) {
        Tell("Please select a sensor to add.");
        return FALSE;
    }
    if (GetDocument() == nullptr)
        return FALSE;
    const HTREEITEM hSelected = m_siteTree.GetSelectedItem();
    const DWORD_PTR selectedData = hSelected != nullptr ? m_siteTree.GetItemData(hSelected) : 0;
    const CKiv2_SiteObj* pSite = nullptr;
    int nDevIdx = -1;
    CKiv_DevNode* pParent = FindParent(*pEntry, pSite, nDevIdx);
    if (pParent == nullptr)
        return FALSE;

    // The node is this Add's own until an add operation hangs it under
    // its parent; a cancelled or failed Add deletes it.
    std::unique_ptr<CKiv_DevNode> pNode = loggersensornode::MakeSensorNode(*pParent, *pEntry);
    if (!Dispatch({nDevIdx, *pParent, *pNode, *pEntry}))
        return FALSE;
    CKiv_DevNode& node = *pNode.release();
    if (pParent->GetDataSrcIdx() != -1)
        AfterLoggerSensorAdded(*pParent, node);
    ClearNameField();
    RebuildTree();
    if (hSelected != nullptr)
        m_siteTree.SelectTreeItem(static_cast<int>(selectedData));
    return TRUE;
}

CKiv_DevNode* CKiv2_ProjSetup_SensorPg::FindParent(const CKiv_DevLibNode& entry, const CKiv2_SiteObj*& pSite,
                                                   int& nDevIdx)
{
    const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetSelectedItem() != nullptr ? m_siteTree.GetSelItemAddr() : nullptr;
    if (pAddr == nullptr || !pAddr->IsDeviceItemAddr()) {
        Tell("Please select a data logger to add sensor to.");
        return nullptr;
    }
    pSite = GetDocument()->m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    if (pSite == nullptr) {
        GetDebugObj().DiagSourceMsg("Corrupt data structure", kSensorPgUnit, __LINE__);
        Tell("Bad site.");
        return nullptr;
    }
    nDevIdx = pAddr->m_nDevIdx;
    CKiv_DevNode* pParent = pSite->GetDev(nDevIdx);
    if (pParent == nullptr) {
        CString text;
        text.Format("Null primary dev at index '%d', site '%s'", nDevIdx, static_cast<LPCTSTR>(pSite->GetName()));
        ReportInconsistency(text, kSensorPgUnit, __LINE__);
        return nullptr;
    }
    const BOOL bFits = pParent->GetDataSrcIdx() == -1 ? CheckComputerParent(*pParent, entry)
                                                      : CheckLoggerParent(*pParent, entry, *pSite);
    return bFits ? pParent : nullptr;
}

BOOL CKiv2_ProjSetup_SensorPg::CheckComputerParent(const CKiv_DevNode& parent, const CKiv_DevLibNode& entry) const
{
    if (parent.GetDevNID() != kComputerNID) {
        Tell("Unsupported data logger device.");
        return FALSE;
    }
    if (entry.GetSubType() != kLogPCSubType && entry.GetCategory() != CAT_BIFUNCTION &&
        entry.GetCategory() != CAT_PRIMARY) {
        CString text;
        text.Format("The '%s' sensor can not be added to '%s' device.", static_cast<LPCTSTR>(entry.m_strModel),
                    static_cast<LPCTSTR>(parent.GetLibNode().m_strModel));
        Tell(text);
        return FALSE;
    }
    return TRUE;
}

BOOL CKiv2_ProjSetup_SensorPg::CheckLoggerParent(const CKiv_DevNode& parent, const CKiv_DevLibNode& entry,
                                                 const CKiv2_SiteObj& site)
{
    if (entry.GetCategory() == CAT_PRIMARY) {
        Tell("Can't add primary device only as sensor.  Please add it to 'Quorix Computer' or as data logger.");
        return FALSE;
    }
    if (LoggerDataSrc(parent) == nullptr) {
        CString text;
        text.Format("Null data src obj at index '%d', site '%s'", parent.GetDataSrcIdx(),
                    static_cast<LPCTSTR>(site.GetName()));
        ReportInconsistency(text, kSensorPgUnit, __LINE__);
        return FALSE;
    }
    if (parent.GetDevNID() < kFirstLoggerNID || parent.GetDevNID() > kLastLoggerNID) {
        Tell("The selected device is not an Pelk data logger.  Sensors can only be added to Pelk data logger.");
        return FALSE;
    }
    return TRUE;
}

BOOL CKiv2_ProjSetup_SensorPg::Dispatch(const AddTarget& target)
{
    const CKiv_DevLibNode& copy = target.node.GetLibNode();
    if (target.parent.GetDataSrcIdx() == -1) {
        if (copy.GetSubType() == kLogPCSubType)
            return AddLogPCSensor(target);
        return AddDirectPCSensor(target);
    }
    if (IsChannelSensor(copy))
        return AddLoggerSensor(target);
    if (IsOneOf(copy.GetConnType(), {DEVCONN_RS232, DEVCONN_RS485}))
        return AddSerialSmartSensor(target);
    if (IsOneOf(copy.GetConnType(), {DEVCONN_CALCPARAMETER, DEVCONN_CALCQUORIXPARAMETER}))
        return AddCalcParmSensor(target);
    Tell("Unsupported sensor.");
    return FALSE;
}

void CKiv2_ProjSetup_SensorPg::AfterLoggerSensorAdded(CKiv_DevNode& parent, CKiv_DevNode& node)
{
    CBaseDataSrc* pDataSrc = LoggerDataSrc(parent);
    pDataSrc->SetReprogramRequired(TRUE);
    GetDocument()->ClearFlagBit(1);
    loggersensornode::GiveSensorUID(*pDataSrc, node);
}

// ---- The add operations

CKiv2_ProjSetup_SensorPg::SheetChoice CKiv2_ProjSetup_SensorPg::LoggerSensorSheet(const CKiv_DevLibNode& entry)
{
    if (!IsSpecialSensor(entry)) {
        switch (entry.GetType()) {
        case DEVTYPE_MODBUS:
            return kModbusSheet;
        case DEVTYPE_MODBUSWAVE:
            return kModbusWaveSheet;
        case DEVTYPE_MODBUSASCII:
            return kModbusASCIISheet;
        case DEVTYPE_420MAWAVE:
            return k420maWaveSheet;
        default:
            return kAnalogSheet;
        }
    }
    if (entry.GetType() == DEVTYPE_NMEA183 && entry.GetDevNID() != kNMEA183SonarNID)
        return kNMEA183Sheet;
    if (entry.GetType() == DEVTYPE_GSI)
        return kGSISheet;
    if (entry.GetDevNID() == kZNodeStringNID)
        return kZNodeSheet;
    return kSmartSheet;
}

BOOL CKiv2_ProjSetup_SensorPg::AddLoggerSensor(const AddTarget& target)
{
    if (!RunSheet(LoggerSensorSheet(target.node.GetLibNode()), target, target.parent))
        return FALSE;
    CKiv_DevLibNode& copy = target.node.GetLibNode();
    if (IsPortSerialSensor(copy)) {
        if (const CCommPortInfo* pLoggerPort = LoggerDataSrc(target.parent)->GetPortInfo())
            copy.GetCurPortInfo().Copy(*pLoggerPort);
        return AddOwnDataSrc(target, FALSE);
    }
    return AddSensorChannels(target);
}

BOOL CKiv2_ProjSetup_SensorPg::AddSerialSmartSensor(const AddTarget& target)
{
    if (!RunSheet(kSmartSheet, target, target.parent))
        return FALSE;
    if (target.node.GetLibNode().GetConnType() != DEVCONN_SDI12)
        return AddOwnDataSrc(target, TRUE);
    return AddSensorChannels(target);
}

BOOL CKiv2_ProjSetup_SensorPg::AddCalcParmSensor(const AddTarget& target)
{
    const DWORD dwNID = target.node.GetLibNode().GetDevNID();
    SheetChoice choice = kCalcParmSheet;
    if (dwNID == kQuorixCalcParmNID) {
        choice = kQuorixCalcParmSheet;
    } else if (dwNID < 0x002F0000 || dwNID > 0x002F000A) {
        Tell("Unsupported calculated parameter.");
        return FALSE;
    }
    return RunSheet(choice, target, target.parent, LoggerDataSrc(target.parent)) && AddSensorChannels(target);
}

BOOL CKiv2_ProjSetup_SensorPg::AddLogPCSensor(const AddTarget& target)
{
    const DWORD dwNID = target.node.GetLibNode().GetDevNID();
    for (const LogPCSheet& sheet : kLogPCSheets) {
        if (sheet.dwNID == dwNID)
            return RunSheet(sheet.choice, target, target.parent) && AddPCSensor(target, TRUE);
    }
    Tell("Unsupported sensor.");
    return FALSE;
}

BOOL CKiv2_ProjSetup_SensorPg::AddDirectPCSensor(const AddTarget& target)
{
    // The device is its own logger on the PC's port.
    return RunSheet(kDirectPCSheet, target, target.node) && AddPCSensor(target, FALSE);
}

BOOL CKiv2_ProjSetup_SensorPg::AddPCSensor(const AddTarget& target, BOOL bLogToPC)
{
    CBaseDataSrc* pDataSrc = nullptr;
    if (!AddOwnDataSrc(target, bLogToPC, &pDataSrc))
        return FALSE;
    pDataSrc->SetReprogramRequired(FALSE);
    GetDocument()->ClearFlagBit(1);
    pDataSrc->SetName(target.node.GetDisplayName());
    if (bLogToPC) {
        // The PC logs it on its own interval; nothing interrogates it.
        if (auto* pSchedule = dynamic_cast<CInterrogateSch*>(pDataSrc->GetInterrogateSch()))
            pSchedule->Disable();
        pDataSrc->setLogInterval(kLogPCLogSeconds);
        pDataSrc->setSampleInterval(0);
    }
    return TRUE;
}

// ---- Steps the add operations share

BOOL CKiv2_ProjSetup_SensorPg::RunSheet(const SheetChoice& choice, const AddTarget& target, CKiv_DevNode& sheetLogger,
                                        CBaseDataSrc* pCalcDataSrc)
{
    CSetupSheetPictures pictures;
    SetupShtArgs args;
    args.pLoggerNode = &sheetLogger;
    args.pSensorNode = &target.node;
    args.pWorkLibNode = &target.node.GetLibNode();
    args.pRefLibNode = &target.entry;
    args.nIDCaption = choice.nIDCaption;
    args.pParentWnd = this;
    args.iSelectPage = 0;
    args.hbmWatermark = &pictures.m_watermark;
    args.hbmHeader = &pictures.m_header;
    args.nIDHeaderTitle = choice.nIDHeaderTitle;
    args.nIDHeaderSubTitle = choice.nIDHeaderSubTitle;
    if (pCalcDataSrc != nullptr) {
        args.pDataSrc = pCalcDataSrc;
        args.nParmOffset = pCalcDataSrc->GetParmObjCount();
    }
    const INT_PTR nResult = RunSensorSetupSheet(choice.kind, args, kAddingSensorOption);
    if (nResult == kSheetUnavailable) {
        CString caption;
        caption.LoadString(choice.nIDCaption);
        CString text;
        text.Format("%s is not available yet.", static_cast<LPCTSTR>(caption));
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return nResult == ID_WIZFINISH;
}

BOOL CKiv2_ProjSetup_SensorPg::AddSensorChannels(const AddTarget& target)
{
    CSensorChannelAdder adder(target.parent.GetDataSrcIdx(), *LoggerDataSrc(target.parent), target.node);
    if (!adder.AddSensorChannels())
        return FALSE;
    AttachNode(target, target.parent.GetDataSrcIdx());
    return TRUE;
}

BOOL CKiv2_ProjSetup_SensorPg::AddOwnDataSrc(const AddTarget& target, BOOL bLogToPC, CBaseDataSrc** ppDataSrc)
{
    CQuorixDoc& doc = *GetDocument();
    CSensorDataSrcMaker maker(doc, this);
    CBaseDataSrc* pDataSrc = maker.CreateSensorDataSrc(target.nDevIdx, target.node, bLogToPC, m_strName);
    if (pDataSrc == nullptr)
        return FALSE;
    const int nDataSrcIdx = static_cast<int>(doc.m_DataSrcArray.Add(pDataSrc));
    doc.JoinDefaultSite(nDataSrcIdx);
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i)
        target.node.AddParmAddr(nDataSrcIdx, i);
    AttachNode(target, nDataSrcIdx);
    if (ppDataSrc != nullptr)
        *ppDataSrc = pDataSrc;
    return TRUE;
}

void CKiv2_ProjSetup_SensorPg::AttachNode(const AddTarget& target, int nDataSrcIdx)
{
    loggersensornode::AttachSensorNode(target.parent, target.node, nDataSrcIdx, m_strName, m_strDesc);
}

CBaseDataSrc* CKiv2_ProjSetup_SensorPg::LoggerDataSrc(const CKiv_DevNode& parent) const
{
    return GetDocument()->GetDataSrc(parent.GetDataSrcIdx());
}

// ---- Leaving the page

BOOL CKiv2_ProjSetup_SensorPg::ScanSites(const std::function<SiteAnswer(const CKiv2_SiteObj&)>& test)
{
    const CQuorixDoc& doc = *GetDocument();
    for (int i = 0; i < doc.m_SiteArray.GetSize(); ++i) {
        const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(i);
        if (pSite == nullptr) {
            CString text;
            text.Format("Corrupt data structure.  NULL site object at index '%d'.", i);
            ReportInconsistency(text, kSensorPgUnit, __LINE__);
            return FALSE;
        }
        const SiteAnswer answer = test(*pSite);
        if (answer != SiteAnswer::kGoOn)
            return answer == SiteAnswer::kFound;
    }
    return FALSE;
}

BOOL CKiv2_ProjSetup_SensorPg::ProjectHasLogger()
{
    return ScanSites([](const CKiv2_SiteObj& site) {
        return site.GetDevCount() > 0 ? SiteAnswer::kFound : SiteAnswer::kGoOn;
    });
}

BOOL CKiv2_ProjSetup_SensorPg::ProjectHasSensor()
{
    return ScanSites([](const CKiv2_SiteObj& site) {
        for (int j = 0; j < site.GetDevCount(); ++j) {
            const CKiv_DevNode* pDev = site.GetDev(j);
            if (pDev == nullptr) {
                CString text;
                text.Format("NULL primary device object at site '%s' index '%d'.", static_cast<LPCTSTR>(site.GetName()),
                            j);
                ReportInconsistency(text, kSensorPgUnit, __LINE__);
                return SiteAnswer::kStop;
            }
            if (pDev->GetChildCount() > 0)
                return SiteAnswer::kFound;
        }
        return SiteAnswer::kGoOn;
    });
}

LRESULT CKiv2_ProjSetup_SensorPg::OnWizardNext()
{
    if (GetDocument() == nullptr)
        return -1;
    if (!ProjectHasLogger()) {
        if (AfxMessageBox(kNoLoggerQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            GetSheet()->PressButton(PSBTN_BACK);
            return -1;
        }
        return CKiv2_ProjSetup_BasePg::OnWizardNext();
    }
    if (!ProjectHasSensor() && AfxMessageBox(kNoSensorQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return -1;
    return CKiv2_ProjSetup_BasePg::OnWizardNext();
}
