// The property edit of a sensor attached to a logger: the sensor's setup
// sheet edits a working copy of its library entry; an accepted change marks
// the logger for reprogramming and reaches the entry, the logger's channel
// configurations and the logger's parameters. Every step that can fail is
// checked or undone before the project changes, so that a refused edit
// leaves the entry, the channels and the parameters as they were.

#include "project/CQuorixDoc.h"

#include "project/CParmListUndo.h"
#include "project/CPropertySheets.h"
#include "project/SensorChannelValues.h"
#include "project/QuorixDocShared.h"
#include "project/channels/ChannelBuilders.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "model/DevLibCodes.h"
#include "model/DevNIDTests.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace quorixdoc;

using sensorchannel::Slot;

constexpr int kArgTypePipeDiameter = 1;
constexpr int kTypeStringChannel = 3;
constexpr int kTypeNodeListChannel = 20;
constexpr int kSubtype3 = 3;
// The Q630 channel's first parameter of this group is its temperature.
constexpr int kQ630TemperatureGroup = 3;

// The sensor kinds, in the order they are tested.
enum class SensorKind {
    kAnalog,
    kSmart,
    kGSI,
    kZNode,
    kLoggerCalc,
    kProgramCalc,
    kModbus,
    kModbusASCII,
    kNMEA183,
    kSlaveLogger,
    kRS232,
    kOther
};

// Which setting groups of the entry decide whether the edit changed
// anything.
enum class CompareSet { kAnalog, kStandard, kCalculation, kNone };

struct SensorKindRow {
    SensorKind kind;
    CSensorSheetRequest::Sheet sheet;
    UINT nCaption;
    UINT nTitle;
    UINT nSubtitle;
    CompareSet compare;
    int bEditFlag;
};

constexpr SensorKindRow kKindRows[] = {
    {SensorKind::kAnalog, CSensorSheetRequest::kAnalog, 63021, 63025, 63018, CompareSet::kAnalog, 0},
    {SensorKind::kSmart, CSensorSheetRequest::kSmartSensor, 63022, 63019, 63020, CompareSet::kStandard, 1},
    {SensorKind::kGSI, CSensorSheetRequest::kGSI, 63066, 63064, 63065, CompareSet::kStandard, 0},
    {SensorKind::kZNode, CSensorSheetRequest::kZNode, 63061, 63062, 63063, CompareSet::kNone, 0},
    {SensorKind::kLoggerCalc, CSensorSheetRequest::kCalcParm, 63048, 63046, 63047, CompareSet::kCalculation, 0},
    {SensorKind::kModbus, CSensorSheetRequest::kModbus, 63032, 63030, 63031, CompareSet::kStandard, 0},
    {SensorKind::kModbusASCII, CSensorSheetRequest::kModbusASCII, 63072, 63070, 63071, CompareSet::kStandard, 0},
    {SensorKind::kNMEA183, CSensorSheetRequest::kNMEA183, 63057, 63055, 63056, CompareSet::kStandard, 0},
    {SensorKind::kSlaveLogger, CSensorSheetRequest::kSmartSensor, 63022, 63019, 63020, CompareSet::kStandard, 0},
    {SensorKind::kRS232, CSensorSheetRequest::kSmartSensor, 63022, 63019, 63020, CompareSet::kNone, 0},
};

const SensorKindRow* RowOf(SensorKind kind)
{
    for (const SensorKindRow& row : kKindRows) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

BOOL IsAnalogEntry(const CKiv_DevLibNode& e)
{
    const int nType = e.GetType();
    return (nType >= DEVTYPE_4_20MA && nType <= DEVTYPE_GENMV) || e.IsRainCounterConn() || e.IsThermistorConn() ||
           e.IsQ630Conn();
}

SensorKind KindOf(const CKiv_DevLibNode& e)
{
    const DWORD dwNID = e.GetDevNID();
    if (IsAnalogEntry(e))
        return SensorKind::kAnalog;
    if (e.IsSDI12Conn() || dwNID == MakeDevNID(0x001F, 0x001C) || dwNID == MakeDevNID(0x0010, 0x0104))
        return SensorKind::kSmart;
    if (e.IsGSIType())
        return SensorKind::kGSI;
    if (dwNID == MakeDevNID(0x0010, 0x0108))
        return SensorKind::kZNode;
    if ((dwNID >= MakeDevNID(0x002F, 0x0000) && dwNID <= MakeDevNID(0x002F, 0x0004)) ||
        (dwNID >= MakeDevNID(0x002F, 0x0007) && dwNID <= MakeDevNID(0x002F, 0x000A)))
        return SensorKind::kLoggerCalc;
    if (dwNID >= MakeDevNID(0x002F, 0x0100) && dwNID <= MakeDevNID(0x002F, 0x01FF))
        return SensorKind::kProgramCalc;
    if (e.IsModbusType())
        return SensorKind::kModbus;
    if (e.IsModbusASCIIType())
        return SensorKind::kModbusASCII;
    if (e.IsNMEA183Type() && dwNID != MakeDevNID(0x0024, 0x0000))
        return SensorKind::kNMEA183;
    if (e.IsSlavePelkConn())
        return SensorKind::kSlaveLogger;
    if (e.IsRS232Conn() && ((dwNID >= MakeDevNID(0x0014, 0x0000) && dwNID <= MakeDevNID(0x0014, 0x007F)) ||
                            dwNID == MakeDevNID(0x0010, 0x0111)))
        return SensorKind::kRS232;
    return SensorKind::kOther;
}

BOOL IsChannelShapeCalc(DWORD dwNID)
{
    return dwNID == MakeDevNID(0x002F, 0x0003) ||
           (dwNID >= MakeDevNID(0x002F, 0x0007) && dwNID <= MakeDevNID(0x002F, 0x000A));
}

BOOL IsSame(const CKiv_DevLibNode& e, const CKiv_DevLibNode& w, CompareSet set)
{
    switch (set) {
    case CompareSet::kAnalog:
        return e.IsSameAnalogSettings(w);
    case CompareSet::kStandard:
        return e.IsSameSensorSettings(w);
    case CompareSet::kCalculation:
        return e.IsSameCalcSettings(w);
    default:
        return FALSE;
    }
}

void CopyStringConfigs(const CKiv_DevLibNode& from, CKiv_DevLibNode& to)
{
    to.GetKS230Profile().GetSensorArray().Copy(from.GetKS230Profile().GetSensorArray());
}

int ChannelNumberOf(const CKiv_DevLibNode& e)
{
    return e.GetDevNID() == MakeDevNID(0x001F, 0x001C) ? e.GetDevAddr() - 1 : e.GetDevAddr();
}

void FillPowerAndChannel(C420maConfig& c, const CKiv_DevLibNode& e)
{
    c.m_dwOutputSelector = static_cast<DWORD>(e.GetPwrChannel());
    c.m_dwOutputTime = static_cast<DWORD>(e.GetPwrDuration());
    c.SetChannel(ChannelNumberOf(e));
}

// A slave logger's sensor is reached through the port of its connection.
void FillSlaveLoggerChannel(C420maConfig& c, const CKiv_DevLibNode& e)
{
    c.m_dwOutputSelector = static_cast<DWORD>(e.GetPwrChannel());
    c.m_dwOutputTime = static_cast<DWORD>(e.GetPwrDuration());
    c.SetChannel(e.GetCurPort());
    Slot(c, 1) = static_cast<double>(e.GetDevAddr());
}

} // namespace

// The reversible steps of a list rebuild: parameters added, then moves;
// Undo takes them back, last first.
class CBlockPlacement {
public:
    explicit CBlockPlacement(CBaseDataSrc& dataSrc) : m_undo(dataSrc) {}

    void Added(CParmObj* pParm) { m_undo.Added(pParm); }

    // The block from nFirst on takes the order given, the leaving
    // parameters after it.
    BOOL PutInOrder(const std::vector<CParmObj*>& order, const std::vector<CParmObj*>& leaving, int nFirst)
    {
        std::vector<CParmObj*> all = order;
        all.insert(all.end(), leaving.begin(), leaving.end());
        for (int j = 0; j < static_cast<int>(all.size()); ++j) {
            const int nAt = all[j]->GetPosition();
            const int nTo = nFirst + j;
            if (nAt == nTo)
                continue;
            if (nAt < nTo || !m_undo.Move(nAt, nTo))
                return FALSE;
        }
        return TRUE;
    }

    void Undo() { m_undo.Undo(); }

private:
    CParmListUndo m_undo;
};

// One edit: the nodes and the data source it works on, the working and
// reference copies, and the steps of the common frame.
class CQuorixDoc::CSensorEdit {
public:
    CSensorEdit(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr) : m_doc(doc), m_addr(addr) {}

    int Run()
    {
        if (!FindNodes())
            return 0;
        CKiv_DevLibNode& e = Entry();
        m_nFirst = FirstParmIndex();
        m_working.CopyFrom(e);
        m_reference.CopyFrom(e);
        m_kind = KindOf(e);
        if (m_kind == SensorKind::kOther)
            return 1;
        if (m_kind == SensorKind::kProgramCalc) {
            m_doc.DocMessageBox("Calculated parameter properties is not available.  Please remove and readd the "
                                "parameter with new properties.",
                                MB_OK | MB_ICONINFORMATION);
            return 1;
        }
        const SensorKindRow& row = *RowOf(m_kind);
        if (!RunSheet(row))
            return 0;
        if (m_kind == SensorKind::kRS232)
            return FinishRS232();
        if (row.compare != CompareSet::kNone && IsSame(e, m_working, row.compare))
            return 0;
        if (m_kind == SensorKind::kNMEA183 && !BuildNMEA183FieldCodes(m_nmeaCodes, m_working))
            return 0;
        if (m_kind == SensorKind::kLoggerCalc && SharedChannel() == nullptr)
            return 0;
        if (!CanRebuildInPlace(e))
            return 0;

        m_pDataSrc->SetReprogramRequired(TRUE);
        m_doc.m_dwFlags &= ~kFlagParmsUnedited;
        const BOOL bDone = e.HasSameParmNIDs(m_working) ? UpdateSettings() : RebuildList();
        if (!bDone)
            return 0;
        m_doc.DocMessageBox("The Pelk must be reprogrammed for the change to take effect.",
                            MB_OK | MB_ICONINFORMATION);
        return 1;
    }

private:
    BOOL FindNodes()
    {
        CKiv2_SiteObj* pSite = m_doc.m_SiteArray.GetSiteAt(m_addr.m_nSiteIdx);
        m_pLogger = pSite != nullptr ? pSite->GetDev(m_addr.m_nDevIdx) : nullptr;
        m_pDataSrc = m_pLogger != nullptr ? m_doc.GetDataSrc(m_pLogger->GetDataSrcIdx()) : nullptr;
        CBaseParmSrc* pParmSrc = m_pDataSrc != nullptr ? m_pDataSrc->GetParmSrc() : nullptr;
        // Only the maker's loggers keep channel configurations; any other
        // parameter source has no channel to change.
        m_pParmSrc = dynamic_cast<CKorvaneParmSrc*>(pParmSrc);
        m_pSensor = pParmSrc != nullptr ? m_pLogger->GetChild(m_addr.m_nSensorIdx) : nullptr;
        return m_pSensor != nullptr;
    }

    CKiv_DevLibNode& Entry() { return m_pSensor->GetLibNode(); }

    // The sensors before this one hold the logger's parameters from 0 on.
    int FirstParmIndex() const
    {
        int nFirst = 0;
        for (int i = 0; i < m_addr.m_nSensorIdx; ++i) {
            if (const CKiv_DevNode* pChild = m_pLogger->GetChild(i))
                nFirst += pChild->GetParmAddrCount();
        }
        return nFirst;
    }

    BOOL RunSheet(const SensorKindRow& row)
    {
        CSensorSheetRequest request(row.sheet, *m_pLogger, *m_pSensor, m_working, m_reference);
        request.nCaptionID = row.nCaption;
        request.nTitleID = row.nTitle;
        request.nSubtitleID = row.nSubtitle;
        request.bEditFlag = row.bEditFlag;
        if (m_kind == SensorKind::kLoggerCalc || m_kind == SensorKind::kNMEA183)
            request.pDataSrc = m_pDataSrc;
        if (m_kind == SensorKind::kLoggerCalc)
            request.nFirstParm = m_nFirst;
        const INT_PTR nResult = GetPropertySheets().RunSensorSheet(m_doc, request);
        if (nResult == CPropertySheets::kUnavailable)
            m_doc.ShowUnavailable("The sensor property sheet");
        return nResult == CPropertySheets::kFinish;
    }

    int FinishRS232()
    {
        if (!m_working.IsRS232Conn()) {
            m_doc.DocMessageBox("The selected port is not RS-232.", MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        CBaseDataSrc* pOwn = m_doc.GetDataSrc(m_pSensor->GetDataSrcIdx());
        if (pOwn == nullptr) {
            m_doc.DocMessageBox("Invalid data source.", MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        pOwn->SetCommOption(m_pSensor->GetCommOption());
        return 1;
    }

    C420maConfig* ChannelOfParm(int nIndex) const
    {
        int nFirst = 0;
        int nEntry = 0;
        return m_pParmSrc != nullptr ? m_pParmSrc->findSensorConfigOfParm(nIndex, nFirst, nEntry) : nullptr;
    }
    C420maConfig* SharedChannel() const { return ChannelOfParm(m_nFirst); }

    // ---- Settings update: the parameters stay; the entry and the
    // channels take the new settings.
    BOOL UpdateSettings()
    {
        switch (m_kind) {
        case SensorKind::kAnalog:
            Entry().CopyAnalogSettings(m_working);
            RebuildAnalogChannels();
            return TRUE;
        case SensorKind::kZNode:
            return UpdateZNode();
        case SensorKind::kLoggerCalc:
            return UpdateCalc();
        default:
            return UpdateSharedChannel();
        }
    }

    void RebuildAnalogChannels()
    {
        const CKiv_DevLibNode& e = Entry();
        const int nCount = static_cast<int>(ParmNIDs(e).size());
        for (int i = 0; i < nCount; ++i) {
            C420maConfig* pChannel = ChannelOfParm(m_nFirst + i);
            if (pChannel == nullptr)
                continue;
            // A builder that fails leaves the channel as it was.
            if (e.IsRainCounterConn()) {
                BuildRainChannel(e, pChannel);
            } else if (e.IsGenThermistorType()) {
                BuildThermistorChannel(e, pChannel);
            } else if (e.IsThermistorConn()) {
                BuildThermistorTempChannel(e, pChannel);
            } else if (e.IsQ630Conn()) {
                if (CParmGroupOf(pChannel->GetParmNID()) == kQ630TemperatureGroup)
                    BuildThermistorTempChannel(e, pChannel);
                else
                    BuildMultiParmChannel(e, pChannel);
                ++i; // the one channel holds both parameters
            } else if (e.GetSubType() == kSubtype3) {
                BuildWindRecordChannel(e, pChannel);
            } else {
                BuildAnalogChannel(e, i, pChannel);
            }
        }
    }

    static int CParmGroupOf(DWORD dwParmNID) { return static_cast<int>(dwParmNID >> 16); }

    BOOL UpdateSharedChannel()
    {
        C420maConfig* pChannel = SharedChannel();
        if (pChannel == nullptr)
            return FALSE;
        CKiv_DevLibNode& e = Entry();
        e.CopySensorSettings(m_working);
        if (m_kind == SensorKind::kSmart || m_kind == SensorKind::kGSI || m_kind == SensorKind::kSlaveLogger)
            CopyStringConfigs(m_working, e);
        FillSharedChannel(*pChannel, FALSE);
        return TRUE;
    }

    // The shared channel from the entry. bRebuilt: after a list rebuild,
    // where a smart sensor's channel takes no GSI mapping and a GSI
    // channel of a string type takes the string setup.
    void FillSharedChannel(C420maConfig& c, BOOL bRebuilt)
    {
        const CKiv_DevLibNode& e = Entry();
        const CSensorArgs args = CSensorArgs::Of(e);
        const BOOL bStringChannel = c.m_nType == kTypeStringChannel || c.m_nType == kTypeNodeListChannel;
        switch (m_kind) {
        case SensorKind::kSmart:
            if (bStringChannel)
                c.GetStringSetup().Copy(e.GetKS230Profile().GetSensorArray());
            else if (e.IsGSIType() && !bRebuilt)
                sensorchannel::MapGSI(c, e.GetDevNID(), args);
            else
                sensorchannel::MapPlainArgs(c, args);
            break;
        case SensorKind::kGSI:
            if (bRebuilt && bStringChannel)
                c.GetStringSetup().Copy(e.GetKS230Profile().GetSensorArray());
            else
                sensorchannel::MapGSI(c, e.GetDevNID(), args);
            break;
        case SensorKind::kModbus:
            sensorchannel::MapModbusRTU(c, e.GetDevNID(), args);
            break;
        case SensorKind::kModbusASCII:
            sensorchannel::MapModbusASCII(c, e.GetDevNID(), args);
            break;
        case SensorKind::kNMEA183:
            sensorchannel::MapNMEA183(c, args, m_nmeaCodes);
            break;
        case SensorKind::kSlaveLogger:
            FillSlaveLoggerChannel(c, e);
            return;
        default:
            return;
        }
        FillPowerAndChannel(c, e);
    }

    BOOL UpdateZNode()
    {
        C420maConfig* pChannel = SharedChannel();
        if (pChannel == nullptr)
            return FALSE;
        CKiv_DevLibNode& e = Entry();
        e.CopySensorSettings(m_working);
        e.m_dwValueList.Copy(m_working.m_dwValueList);
        pChannel->m_NodeList.Copy(e.m_dwValueList);
        pChannel->SetChannel(e.GetDevAddr());
        return TRUE;
    }

    // The channel-shape flows' arguments are checked on the working copy
    // before anything is copied.
    BOOL CheckCalcArgs()
    {
        if (!IsChannelShapeCalc(m_working.GetDevNID()))
            return TRUE;
        const CKiv_DevArgArray& args = m_working.GetArgList();
        if (args.GetSize() < 1) {
            m_doc.DocMessageBox("Number of argument is less than 1.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (args.GetAt(0) == nullptr || args.GetAt(0)->m_nType != kArgTypePipeDiameter) {
            m_doc.DocMessageBox("Bad pipe diameter argument type.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        return TRUE;
    }

    void FillCalcChannel(C420maConfig& c)
    {
        const CKiv_DevLibNode& e = Entry();
        Slot(c, 1) = static_cast<double>(e.m_nCalcSrc1);
        c.SetChannel(e.GetDevAddr());
        c.m_LookupTable.CopyFrom(e.m_LookupTable);
        if (!IsChannelShapeCalc(e.GetDevNID()))
            return;
        Slot(c, 2) = e.GetArgList().GetAt(0)->m_fValue;
        sensorchannel::PackCodes(c, 1, {static_cast<BYTE>(e.m_nCalcSrc1), static_cast<BYTE>(e.m_nCalcSrc2), 0, 0});
    }

    BOOL UpdateCalc()
    {
        C420maConfig* pChannel = SharedChannel();
        if (pChannel == nullptr || !CheckCalcArgs())
            return FALSE;
        Entry().CopyCalcSettings(m_working);
        FillCalcChannel(*pChannel);
        return TRUE;
    }

    // ---- List rebuild: the sensor's parameters follow the working copy's
    // list.
    BOOL RebuildList()
    {
        if (ParmNIDs(m_working).empty()) {
            m_doc.DocMessageBox("No parameter is defined for the sensor.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (m_kind == SensorKind::kLoggerCalc)
            return RebuildCalc();
        if (m_kind != SensorKind::kAnalog && SharedChannel() == nullptr)
            return FALSE;
        if (!PlaceParms())
            return FALSE;
        Entry().CopyFrom(m_working);
        FillChannelsAfterRebuild();
        m_doc.RefreshSiteTree();
        return TRUE;
    }

    BOOL RebuildCalc()
    {
        C420maConfig* pChannel = SharedChannel();
        const CKiv_ParmAddr* pFirst = m_pSensor->GetParmAddr(0);
        if (pChannel == nullptr || pFirst == nullptr || !CheckCalcArgs())
            return FALSE;
        if (m_pDataSrc->GetParmObj(pFirst->m_nParmIdx) == nullptr)
            return FALSE;
        Entry().CopyCalcSettings(m_working);
        FillCalcChannel(*pChannel);
        m_pDataSrc->ChangeParmNID(pFirst->m_nParmIdx, ParmNIDs(Entry()).front());
        Entry().CopyFrom(m_working);
        m_doc.RefreshSiteTree();
        return TRUE;
    }

    void FillChannelsAfterRebuild()
    {
        if (m_kind == SensorKind::kAnalog || m_kind == SensorKind::kModbus || m_kind == SensorKind::kModbusASCII)
            return;
        C420maConfig* pChannel = SharedChannel();
        if (pChannel == nullptr)
            return;
        if (m_kind == SensorKind::kZNode) {
            pChannel->SetChannel(Entry().GetDevAddr());
            return;
        }
        if (m_kind == SensorKind::kGSI && Entry().IsDevNID120003()) {
            sensorchannel::MapPlainArgs(*pChannel, CSensorArgs::Of(Entry()));
            FillPowerAndChannel(*pChannel, Entry());
            return;
        }
        FillSharedChannel(*pChannel, TRUE);
    }

    // A new parameter list is laid out in the sensor's block of the
    // logger's parameters: a sensor whose parameters are not one block is
    // refused, with the reason, before the logger is marked for
    // reprogramming.
    BOOL CanRebuildInPlace(const CKiv_DevLibNode& e)
    {
        if (e.HasSameParmNIDs(m_working) || m_kind == SensorKind::kLoggerCalc || ParmNIDs(m_working).empty())
            return TRUE;
        if (CheckOwnBlock(ParmNIDs(e)))
            return TRUE;
        m_doc.DocMessageBox("The sensor's parameters are not one block of the logger's parameters, so its parameter "
                            "list cannot be changed.  Please remove and readd the sensor.",
                            MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    // The sensor's parameters must be the block h, h + 1, ... of the
    // logger's data source, one address each, for the block to be
    // rebuilt in place.
    BOOL CheckOwnBlock(const std::vector<DWORD>& current) const
    {
        if (m_pSensor->GetParmAddrCount() != static_cast<int>(current.size()))
            return FALSE;
        for (int i = 0; i < m_pSensor->GetParmAddrCount(); ++i) {
            const CKiv_ParmAddr* pAddr = m_pSensor->GetParmAddr(i);
            if (pAddr->m_nDataSrcIdx != m_pLogger->GetDataSrcIdx() || pAddr->m_nParmIdx != m_nFirst + i ||
                m_pDataSrc->GetParmObj(m_nFirst + i) == nullptr)
                return FALSE;
        }
        return TRUE;
    }

    // New parameters go in first, the block is then put in the working
    // copy's order with the leaving parameters behind it; both steps are
    // undone when one fails. Only then do the leaving parameters go, and
    // every address of the logger follows.
    BOOL PlaceParms()
    {
        const std::vector<DWORD> current = ParmNIDs(Entry());
        const std::vector<DWORD> wanted = ParmNIDs(m_working);
        if (!CheckOwnBlock(current))
            return FALSE;
        const int nOldCount = static_cast<int>(current.size());
        std::vector<CParmObj*> kept(nOldCount);
        std::map<const CParmObj*, BOOL> enabled;
        for (int i = 0; i < nOldCount; ++i) {
            kept[i] = m_pDataSrc->GetParmObj(m_nFirst + i);
            enabled[kept[i]] = m_pSensor->GetParmAddr(i)->IsEnabled();
        }
        std::vector<CParmObj*> order;
        std::vector<bool> used(kept.size(), false);
        std::vector<DWORD> added;
        for (DWORD dwNID : wanted) {
            CParmObj* pFound = nullptr;
            for (int i = 0; i < nOldCount && pFound == nullptr; ++i) {
                if (!used[i] && current[i] == dwNID) {
                    used[i] = true;
                    pFound = kept[i];
                }
            }
            order.push_back(pFound);
        }
        std::vector<CParmObj*> leaving;
        for (int i = 0; i < nOldCount; ++i) {
            if (!used[i])
                leaving.push_back(kept[i]);
        }
        if (!CheckNewNIDs(wanted, order))
            return FALSE;

        CBlockPlacement placement(*m_pDataSrc);
        if (!AddNewParms(placement, wanted, order, nOldCount) || !placement.PutInOrder(order, leaving, m_nFirst)) {
            placement.Undo();
            return FALSE;
        }
        for (CParmObj* pParm : leaving)
            m_doc.RemoveParm(pParm);
        ReaddressLogger(static_cast<int>(wanted.size()) - nOldCount, nOldCount, order, enabled);
        if (m_kind == SensorKind::kAnalog) {
            for (int t = 0; t < static_cast<int>(wanted.size()); ++t) {
                if (C420maConfig* pChannel = ChannelOfParm(m_nFirst + t))
                    BuildAnalogChannel(m_working, t, pChannel);
            }
        }
        return TRUE;
    }

    // A new parameter must be one the parameter library knows: the logger
    // takes no other.
    BOOL CheckNewNIDs(const std::vector<DWORD>& wanted, const std::vector<CParmObj*>& order)
    {
        for (std::size_t t = 0; t < wanted.size(); ++t) {
            if (order[t] != nullptr || GetParmDB().IsValidNID(wanted[t]))
                continue;
            CString text;
            text.Format("The parameter 0x%08X is not in the parameter library.", static_cast<unsigned>(wanted[t]));
            m_doc.DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        return TRUE;
    }

    // Each new parameter goes in after the block as it stands, analog ones
    // with a channel of their own, the others into the shared channel.
    void DiscardNewChannel(C420maConfig* pChannel);
    BOOL AddNewParms(CBlockPlacement& placement, const std::vector<DWORD>& wanted,
                     std::vector<CParmObj*>& order, int nOldCount);

    // The addresses of the logger and its sensors behind the block move by
    // nShift; the sensor's own addresses name the block in its new order.
    void ReaddressLogger(int nShift, int nOldCount, const std::vector<CParmObj*>& order,
                         const std::map<const CParmObj*, BOOL>& enabled)
    {
        const int nDataSrc = m_pLogger->GetDataSrcIdx();
        auto shift = [&](CKiv_DevNode& node) {
            for (int i = 0; i < node.GetParmAddrCount(); ++i) {
                CKiv_ParmAddr* pAddr = node.GetParmAddr(i);
                if (pAddr->m_nDataSrcIdx == nDataSrc && pAddr->m_nParmIdx >= m_nFirst + nOldCount)
                    pAddr->m_nParmIdx += nShift;
            }
        };
        shift(*m_pLogger);
        for (int c = 0; c < m_pLogger->GetChildCount(); ++c) {
            if (c != m_addr.m_nSensorIdx)
                shift(*m_pLogger->GetChild(c));
        }
        m_pSensor->m_ParmAddrs.DeleteAll();
        for (int t = 0; t < static_cast<int>(order.size()); ++t) {
            CKiv_ParmAddr* pAddr = m_pSensor->AddParmAddr(nDataSrc, m_nFirst + t);
            const auto found = enabled.find(order[t]);
            pAddr->SetEnabled(found != enabled.end() ? found->second : TRUE);
        }
    }

    CQuorixDoc& m_doc;
    const CKiv2_SiteTreeAddr m_addr;
    CKiv_DevNode* m_pLogger = nullptr;
    CKiv_DevNode* m_pSensor = nullptr;
    CBaseDataSrc* m_pDataSrc = nullptr;
    CKorvaneParmSrc* m_pParmSrc = nullptr;
    int m_nFirst = 0;
    CKiv_DevLibNode m_working;
    CKiv_DevLibNode m_reference;
    SensorKind m_kind = SensorKind::kOther;
    std::array<DWORD, 3> m_nmeaCodes{};
};

BOOL CQuorixDoc::CSensorEdit::AddNewParms(CBlockPlacement& placement, const std::vector<DWORD>& wanted,
                                         std::vector<CParmObj*>& order, int nOldCount)
{
    int nEnd = m_nFirst + nOldCount;
    for (int t = 0; t < static_cast<int>(wanted.size()); ++t) {
        if (order[t] != nullptr)
            continue;
        BOOL bAdded = FALSE;
        if (m_kind == SensorKind::kAnalog) {
            C420maConfig* pNew = nullptr;
            if (m_working.IsRainCounterConn())
                pNew = BuildRainChannel(m_working, nullptr);
            else if (m_working.IsThermistorConn())
                pNew = BuildThermistorTempChannel(m_working, nullptr);
            else
                pNew = BuildAnalogChannel(m_working, t, nullptr);
            if (pNew == nullptr)
                return FALSE;
            bAdded = m_pDataSrc->InsertSensorConfigParm(wanted[t], nEnd, pNew);
            if (!bAdded)
                DiscardNewChannel(pNew);
        } else {
            C420maConfig* pShared = SharedChannel();
            const int nBefore = pShared->GetNumParm();
            bAdded = m_pDataSrc->InsertSensorParm(wanted[t], nEnd, pShared);
            // The logger may have taken the NID into the channel before the
            // parameter was refused.
            if (!bAdded && pShared->GetNumParm() > nBefore)
                pShared->GetParmIDs().RemoveAt(std::min(nEnd - m_nFirst, pShared->GetNumParm() - 1));
        }
        if (!bAdded)
            return FALSE;
        order[t] = m_pDataSrc->GetParmObj(nEnd);
        placement.Added(order[t]);
        ++nEnd;
    }
    return TRUE;
}

// A refused channel leaves the logger's list before it is deleted: the
// logger may have taken it before the parameter was refused.
void CQuorixDoc::CSensorEdit::DiscardNewChannel(C420maConfig* pChannel)
{
    C420maConfigPtrArray& channels = m_pParmSrc->GetKorvaneConfig()->Get420maConfigs();
    for (int i = 0; i < channels.GetSize(); ++i) {
        if (channels.GetAt(i) == pChannel) {
            channels.DeleteAt(i);
            return;
        }
    }
    delete pChannel;
}

int CQuorixDoc::EditSensorProperty(const CKiv2_SiteTreeAddr& addr)
{
    CSensorEdit edit(*this, addr);
    return edit.Run();
}
