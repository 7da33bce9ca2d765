// The logger's channel program: first-generation records written in bulk or
// one at a time inside the programming critical section, read back and
// checked, one record's calibration changed, the second-generation program,
// and the temperature-string table.

#include "comm/CCommOrra.h"
#include "comm/OrraSettings.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"

#include <cstring>

namespace {

constexpr BYTE kCmdRdAdProg = 113;
constexpr BYTE kCmdWrAdProg = 114;
constexpr BYTE kCmdModAdProg = 115;
constexpr BYTE kCmdSetAdProgFlag = 118;
constexpr BYTE kCmdWrAdProgEx = 120;
constexpr BYTE kCmdTable = 150;
constexpr BYTE kCmdV2Prog = 214;

constexpr int kProgTimeoutIndex = 7;
constexpr int kTableTimeoutIndex = 6;
constexpr int kCalTimeoutMs = 1250;
// The logger holds the programming flag while it samples; it is asked again
// after a pause, a few times.
constexpr int kProgFlagTries = 7;
constexpr DWORD kProgFlagWaitMs = 5000;
constexpr int kGroupSize = 1 + PelkProgRec::Size;
constexpr int kMaxMultiParm = 54;
constexpr int kMaxStringSensors = 64;
constexpr int kKS230Block = 11;
constexpr int kV2SensPerPacket = 12;
constexpr int kV2ParmPerPacket = 6;
constexpr int kV2MaxStartPayload = 254;

bool InRange(int nValue, int nLow, int nHigh)
{
    return nValue >= nLow && nValue <= nHigh;
}

// Loggers of these firmware words take no more than 120 argument bytes.
int PayloadLimit(int nFirmware)
{
    if (InRange(nFirmware, 467, 499) || InRange(nFirmware, 567, 599) || nFirmware >= 600)
        return 120;
    return 144;
}

bool UsesCriticalSection(int nFirmware)
{
    return InRange(nFirmware, 444, 499) || InRange(nFirmware, 544, 599) || nFirmware >= 600;
}

PelkProgRec InternalRecord(const PelkInternalChannel& channel)
{
    PelkProgRec rec;
    rec.NID = channel.nid;
    rec.ADType = channel.adType;
    return rec;
}

std::vector<const PelkInternalChannel*> InternalChannels(const CPelkChannelList& list, BOOL bConfiguredOnly)
{
    std::vector<const PelkInternalChannel*> present;
    if (bConfiguredOnly)
        return present;
    if (list.bInternalTemp)
        present.push_back(&PelkInternalTemp);
    if (list.bRain)
        present.push_back(&PelkInternalRain);
    if (list.bBatteryVolt)
        present.push_back(&PelkInternalBatV);
    return present;
}

void OrraProgPutFloat(BYTE* p, double value)
{
    const float f = static_cast<float>(value);
    std::memcpy(p, &f, sizeof f); // the logger is little-endian, like us
}

float FloatOf(DWORD bits)
{
    float f = 0.0F;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Parameter NIDs of a record read back, by logger type; FALSE with the
// message for a count out of range.
BOOL ReadBackNids(const PelkProgRec& rec, int nLoggerType, std::vector<DWORD>& nids, BYTE& sensorKind)
{
    CString text;
    switch (nLoggerType) {
    case 9:
    case 11:
    case 12:
    case 13:
    case 23:
    case 24:
    case 25: {
        const int count = rec.wParam & 0xFF;
        if (count < 1 || count > kMaxMultiParm) {
            text.Format("Bad number of parameter: %d", count);
            ShowWarningBox(text);
            return FALSE;
        }
        sensorKind = static_cast<BYTE>(rec.wParam >> 8);
        for (int i = 0; i < count; ++i)
            nids.push_back(static_cast<DWORD>(500 + i) << 16);
        return TRUE;
    }
    case 3:
    case 16:
        nids = {0x00030000, 0x00090000, 0x000A0000};
        return TRUE;
    case 8:
    case 22:
    case 29: {
        const int count = rec.wParam;
        if (count > kMaxStringSensors) {
            text.Format(nLoggerType == 29 ? "Bad number of parameter for RDOString: %d"
                                          : "Bad number of parameter for KS230 sensor: %d",
                        count);
            ShowWarningBox(text);
            return FALSE;
        }
        for (int i = 0; i < count; ++i)
            nids.push_back(static_cast<DWORD>(200 + i) << 16);
        return TRUE;
    }
    default:
        nids.push_back(rec.NID);
        return TRUE;
    }
}

} // namespace

// ---------------------------------------------------------------- first generation

BOOL CCommOrra::WrProgRecs(CPelkChannelList& list, int nAddress, int nFirmware, BOOL bConfiguredOnly)
{
    CPelkProgBuilder& builder = m_progBuilder;
    COrraSettings& settings = GetOrraSettings();
    builder.m_bAlwaysProgSinglePelkRec = settings.IsAlwaysProgSinglePelkRec();
    builder.m_nSlavePelkMeasMode = settings.GetSlavePelkMeasMode();
    const auto internals = InternalChannels(list, bConfiguredOnly);
    const int n = list.GetSize();
    const int total = n + static_cast<int>(internals.size());
    const int payload = kGroupSize * total + 2;
    const int timeout = GetTimingValue(kProgTimeoutIndex);

    BOOL bSingle = FALSE;
    if (builder.m_bAlwaysProgSinglePelkRec) {
        GetDebugObj().DiagPrintf("Force program 1 rec at a time.\r\n");
        bSingle = TRUE;
    } else if (payload > PayloadLimit(nFirmware) || payload > CPelkPacket::MaxArgs) {
        GetDebugObj().DiagPrintf("Too many prog rec..  Program 1 at a time.\r\n");
        bSingle = TRUE;
    }

    const bool bCritical = UsesCriticalSection(nFirmware);
    if (bCritical && !EnterProgCriticalSection(nAddress))
        return FALSE;

    builder.Reset();
    builder.MarkPowerConflicts(list);
    BOOL bResult = bSingle ? WrProgRecsSingle(list, internals, total, nAddress, nFirmware, timeout)
                           : WrProgRecsBulk(list, internals, total, nAddress, nFirmware, timeout);

    if (bResult && builder.GetLookupChannel() != nullptr)
        bResult = wrCalcParmLookupTable(&builder.GetLookupChannel()->lookupTable, nAddress);

    if (bCritical && !LeaveProgCriticalSection(nAddress))
        bResult = FALSE;
    return bResult;
}

BOOL CCommOrra::EnterProgCriticalSection(int nAddress)
{
    GetDebugObj().DiagPrintf("Entering Prog critical section...\r\n");
    const BYTE args[2] = {0, 1};
    for (int attempt = 0; attempt < kProgFlagTries; ++attempt) {
        CPelkPacket packet;
        if (RunCommand(packet, kCmdSetAdProgFlag, args, 2, nAddress)) {
            GetDebugObj().DiagPrintf("Got it!\r\n");
            return TRUE;
        }
        if (IsUserCancelled())
            break;
        GetDebugObj().DiagPrintf("Waiting...\r\n");
        SleepWithMessages(kProgFlagWaitMs);
    }
    GetDebugObj().DiagPrintf("Fail!\r\n");
    return FALSE;
}

BOOL CCommOrra::LeaveProgCriticalSection(int nAddress)
{
    GetDebugObj().DiagPrintf("Exiting Prog critical section...\r\n");
    const BYTE args[2] = {0, 0};
    for (int attempt = 0; attempt < 2; ++attempt) {
        CPelkPacket packet;
        if (RunCommand(packet, kCmdSetAdProgFlag, args, 2, nAddress))
            return TRUE;
    }
    return FALSE;
}

BOOL CCommOrra::WrProgRecsSingle(CPelkChannelList& list, const std::vector<const PelkInternalChannel*>& internals,
                                 int total, int nAddress, int nFirmware, int nTimeoutMs)
{
    // Every record is built before the first is sent, so that a channel the
    // builder refuses leaves the logger's program as it was.
    const int n = list.GetSize();
    std::vector<PelkProgRec> recs(static_cast<size_t>(n));
    std::vector<PelkProgRecEx> exts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!m_progBuilder.BuildProgRecord(recs[static_cast<size_t>(i)], exts[static_cast<size_t>(i)], *list.GetAt(i),
                                           nFirmware))
            return FALSE;
        m_progBuilder.CountRecord(list.GetAt(i)->GetParmCount());
    }
    BYTE args[3 + PelkProgRec::Size];
    args[0] = static_cast<BYTE>(total);
    args[1] = 1;
    for (int i = 0; i < n; ++i) {
        GetDebugObj().DiagPrintf("Program prog rec '%d'...\r\n", i);
        args[2] = static_cast<BYTE>(i);
        recs[static_cast<size_t>(i)].Pack(args + 3);
        CPelkPacket packet;
        const BOOL bRec = RunCommand(packet, kCmdWrAdProg, args, sizeof args, nAddress, nTimeoutMs);
        exts[static_cast<size_t>(i)].Pack(args + 3);
        const BOOL bExt = RunCommand(packet, kCmdWrAdProgEx, args, sizeof args, nAddress, nTimeoutMs);
        if (!bRec || !bExt)
            return FALSE;
    }
    int index = n;
    for (const PelkInternalChannel* pChannel : internals) {
        GetDebugObj().DiagPrintf("%s\r\n", pChannel->singleText);
        args[2] = static_cast<BYTE>(index++);
        InternalRecord(*pChannel).Pack(args + 3);
        CPelkPacket packet;
        if (!RunCommand(packet, kCmdWrAdProg, args, sizeof args, nAddress, nTimeoutMs))
            return FALSE;
        m_progBuilder.CountRecord(1);
    }
    return TRUE;
}

BOOL CCommOrra::WrProgRecsBulk(CPelkChannelList& list, const std::vector<const PelkInternalChannel*>& internals,
                               int total, int nAddress, int nFirmware, int nTimeoutMs)
{
    const size_t length = static_cast<size_t>(kGroupSize * total + 2);
    // The extension payload announces every record but only the configured
    // channels have one: what follows them is sent as zeros.
    std::vector<BYTE> recs(length, 0);
    std::vector<BYTE> exts(length, 0);
    recs[0] = recs[1] = exts[0] = exts[1] = static_cast<BYTE>(total);
    const int n = list.GetSize();
    for (int i = 0; i < n; ++i) {
        GetDebugObj().DiagPrintf("Setup progrec '%d'...\r\n", i);
        PelkProgRec rec;
        PelkProgRecEx ext;
        if (!m_progBuilder.BuildProgRecord(rec, ext, *list.GetAt(i), nFirmware))
            return FALSE;
        BYTE* pRec = &recs[static_cast<size_t>(2 + kGroupSize * i)];
        BYTE* pExt = &exts[static_cast<size_t>(2 + kGroupSize * i)];
        pRec[0] = pExt[0] = static_cast<BYTE>(i);
        rec.Pack(pRec + 1);
        ext.Pack(pExt + 1);
        m_progBuilder.CountRecord(list.GetAt(i)->GetParmCount());
    }
    int index = n;
    for (const PelkInternalChannel* pChannel : internals) {
        GetDebugObj().DiagPrintf("%s\r\n", pChannel->bulkText);
        BYTE* pRec = &recs[static_cast<size_t>(2 + kGroupSize * index)];
        pRec[0] = static_cast<BYTE>(index++);
        InternalRecord(*pChannel).Pack(pRec + 1);
        m_progBuilder.CountRecord(1);
    }
    CPelkPacket packet;
    GetDebugObj().DiagPrintf("WrADProg...\r\n");
    if (!RunCommand(packet, kCmdWrAdProg, recs.data(), static_cast<int>(length), nAddress, nTimeoutMs))
        return FALSE;
    GetDebugObj().DiagPrintf("WrADProgEx...\r\n");
    return RunCommand(packet, kCmdWrAdProgEx, exts.data(), static_cast<int>(length), nAddress, nTimeoutMs);
}

// ---------------------------------------------------------------- read back

BOOL CCommOrra::RdProgRecs(CPelkChannelList& list, int nAddress)
{
    if (!ReadProgRecs(list, nAddress)) {
        list.RemoveAll();
        return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::ReadProgRecs(CPelkChannelList& list, int nAddress)
{
    int processed = 0;
    bool bFirst = true;
    CString text;
    for (;;) {
        CPelkPacket packet;
        const BYTE start = static_cast<BYTE>(processed);
        if (!RunCommand(packet, kCmdRdAdProg, &start, 1, nAddress))
            return FALSE;
        const BYTE* pArgs = packet.GetRespArgs();
        const int argLen = packet.GetRespArgLen();
        if (argLen < 2)
            return RejectLength(packet);
        const int total = pArgs[0];
        const int count = pArgs[1];
        if (argLen < 2 + count * kGroupSize)
            return RejectLength(packet);
        if (bFirst) {
            bFirst = false;
            if (list.GetSize() == 0) {
                list.channels.resize(static_cast<size_t>(total));
            } else if (list.GetSize() != total) {
                text.Format("Pelk returns inconsistent total ADProgRec:  '%d' vs '%d'.", list.GetSize(), total);
                ShowWarningBox(text);
                return FALSE;
            }
        }
        for (int g = 0; g < count; ++g) {
            if (!StoreReadBackRecord(list, pArgs + 2 + g * kGroupSize, total))
                return FALSE;
        }
        processed += count;
        if (processed > total) {
            text.Format("Total ADProgRecProcessed > Total ADProgRec: '%d' and '%d'", processed, total);
            ShowWarningBox(text);
            return FALSE;
        }
        if (processed == total)
            return TRUE;
        if (count == 0)
            return FALSE; // a logger that sends nothing more would be asked forever
    }
}

BOOL CCommOrra::StoreReadBackRecord(CPelkChannelList& list, const BYTE* pGroup, int total)
{
    CString text;
    const int index = pGroup[0];
    if (index >= total) {
        text.Format("Pelk returns Bad record index: '%d'.", index);
        ShowWarningBox(text);
        return FALSE;
    }
    const PelkProgRec rec = PelkProgRec::Unpack(pGroup + 1);
    GetDebugObj().DiagPrintf("NID=0x%08x; ADCh=0x%02x; ADType=0x%02x; wParam=0x%04x; lParam1=0x%08x; lParam2=0x%08x\r\n",
                       rec.NID, static_cast<unsigned>(rec.ADCh), static_cast<unsigned>(rec.ADType),
                       static_cast<unsigned>(rec.wParam), rec.lParam1, rec.lParam2);
    const int loggerType = rec.ADType & 0x1F;
    const int adType = PelkSensorTypeToAdType(loggerType);
    if (adType < 0) {
        text.Format("Unrecognize Pelk sensor TYPE: %d", loggerType);
        ShowWarningBox(text);
        return FALSE;
    }
    auto cfg = std::make_unique<CPelkChannelCfg>();
    if (!ReadBackNids(rec, loggerType, cfg->nids, cfg->sensorKind))
        return FALSE;
    cfg->channelCode = rec.ADCh;
    cfg->adType = adType;
    cfg->resolution = rec.wParam / 100.0;
    cfg->const1 = FloatOf(rec.lParam1);
    cfg->const2 = FloatOf(rec.lParam2);
    if (list.channels[static_cast<size_t>(index)]) {
        text.Format("Duplicate record at idx '%d'", index);
        ShowWarningBox(text);
        return FALSE;
    }
    list.channels[static_cast<size_t>(index)] = std::move(cfg);
    return TRUE;
}

// ---------------------------------------------------------------- calibration

BOOL CCommOrra::WrSensorCal(const CPelkChannelCfg& cfg, int nIndex, int nAddress)
{
    BYTE args[17] = {};
    args[0] = static_cast<BYTE>(nIndex);
    const DWORD nid = cfg.GetNID();
    for (int i = 0; i < 4; ++i)
        args[1 + i] = static_cast<BYTE>(nid >> (8 * i));
    args[5] = cfg.channelCode;
    double offset = 0.0;
    double slope = 1.0;
    cfg.GetScaling(offset, slope);
    switch (cfg.adType) {
    case 0:
        args[6] = 1;
        break;
    case 1:
        args[6] = 4;
        break;
    case 16:
        args[6] = 18;
        break;
    default:
        // Only these channels carry a calibration the logger can change.
        GetDebugObj().DiagPrintf("No calibration for AD type %d.\r\n", cfg.adType);
        return FALSE;
    }
    if (cfg.adType == 0 || cfg.adType == 16) {
        const int res = static_cast<int>(cfg.resolution * 100);
        args[7] = static_cast<BYTE>(res);
        args[8] = static_cast<BYTE>(res >> 8);
    }
    OrraProgPutFloat(args + 9, cfg.adType == 0 ? cfg.const1 : offset);
    OrraProgPutFloat(args + 13, cfg.adType == 0 ? cfg.const2 : slope);
    CPelkPacket packet;
    return RunCommand(packet, kCmdModAdProg, args, sizeof args, nAddress, kCalTimeoutMs);
}

// ---------------------------------------------------------------- temperature string

BOOL CCommOrra::WrKS230Table(const std::vector<PelkStringSensor>& sensors, int nAddress)
{
    const int count = static_cast<int>(sensors.size());
    const BYTE prepare[4] = {1, 0, static_cast<BYTE>(count), static_cast<BYTE>(count >> 8)};
    const int timeout = GetTimingValue(kTableTimeoutIndex);
    CPelkPacket packet;
    BOOL bPrepared = RunCommand(packet, kCmdTable, prepare, 4, nAddress, timeout);
    if (!bPrepared && !IsUserCancelled())
        bPrepared = RunCommand(packet, kCmdTable, prepare, 4, nAddress, timeout);

    BOOL bWritten = bPrepared;
    for (int start = 0; bWritten && start < count; start += kKS230Block) {
        const int block = std::min(kKS230Block, count - start);
        std::vector<BYTE> args(6 + static_cast<size_t>(block) * PelkStringSensor::EntrySize);
        args[0] = 5;
        args[1] = 0;
        args[2] = static_cast<BYTE>(start);
        args[3] = static_cast<BYTE>(start >> 8);
        args[4] = static_cast<BYTE>(block);
        args[5] = static_cast<BYTE>(block >> 8);
        for (int i = 0; i < block; ++i)
            sensors[static_cast<size_t>(start + i)].Pack(&args[6 + static_cast<size_t>(i) * PelkStringSensor::EntrySize]);
        bWritten = RunCommand(packet, kCmdTable, args.data(), static_cast<int>(args.size()), nAddress, timeout);
    }

    const BYTE unlock[2] = {3, 0};
    if (RunCommand(packet, kCmdTable, unlock, 2, nAddress))
        return bWritten;
    if (IsUserCancelled())
        return bWritten;
    if (RunCommand(packet, kCmdTable, unlock, 2, nAddress))
        return bWritten;
    ShowWarningBox("Fail Unlocking table.");
    return FALSE;
}

// ---------------------------------------------------------------- second generation

BOOL CCommOrra::WrV2ProgRecs(const std::vector<PelkV2SensRec>& records, int nAddress, int nFirmware)
{
    if (nFirmware < 800)
        return FALSE;
    return StartV2Prog(records, nAddress) && WrV2SensRecs(records, nAddress) && WrV2ParmRecs(records, nAddress) &&
           EndV2Prog(nAddress);
}

BOOL CCommOrra::RunV2Command(const std::vector<BYTE>& args, const char* logFormat, int nAddress)
{
    CPelkPacket packet;
    const BOOL bAck = RunCommand(packet, kCmdV2Prog, args.data(), static_cast<int>(args.size()), nAddress,
                                 GetTimingValue(kProgTimeoutIndex));
    if (!bAck)
        return FALSE;
    if (packet.GetRespArgLen() != 2)
        return RejectLength(packet);
    const int code = packet.GetRespArg(0) | (packet.GetRespArg(1) << 8);
    GetDebugObj().DiagPrintf(logFormat, code);
    return code == 0 ? TRUE : FALSE;
}

BOOL CCommOrra::StartV2Prog(const std::vector<PelkV2SensRec>& records, int nAddress)
{
    const int s = static_cast<int>(records.size());
    if (2 * s + 4 > kV2MaxStartPayload) {
        ShowWarningBox("Too many sensor.");
        return FALSE;
    }
    std::vector<BYTE> args{1, 0, static_cast<BYTE>(s), static_cast<BYTE>(s >> 8)};
    for (const PelkV2SensRec& rec : records) {
        const size_t count = rec.parms.size();
        args.push_back(static_cast<BYTE>(count));
        args.push_back(static_cast<BYTE>(count >> 8));
    }
    return RunV2Command(args, "Start V2Prog: Ecode=%d\r\n", nAddress);
}

BOOL CCommOrra::WrV2SensRecs(const std::vector<PelkV2SensRec>& records, int nAddress)
{
    for (size_t start = 0; start < records.size(); start += kV2SensPerPacket) {
        std::vector<BYTE> args{2, 0, PelkV2SensRec::SensSize, 0};
        const size_t end = std::min(records.size(), start + kV2SensPerPacket);
        for (size_t i = start; i < end; ++i)
            args.insert(args.end(), records[i].sens.begin(), records[i].sens.end());
        if (!RunV2Command(args, "Sens V2Prog: Ecode=%d\r\n", nAddress))
            return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::WrV2ParmRecs(const std::vector<PelkV2SensRec>& records, int nAddress)
{
    std::vector<const std::array<BYTE, PelkV2SensRec::ParmSize>*> all;
    for (const PelkV2SensRec& rec : records) {
        for (const auto& parm : rec.parms)
            all.push_back(&parm);
    }
    for (size_t start = 0; start < all.size(); start += kV2ParmPerPacket) {
        std::vector<BYTE> args{3, 0, PelkV2SensRec::ParmSize, 0};
        const size_t end = std::min(all.size(), start + kV2ParmPerPacket);
        for (size_t i = start; i < end; ++i)
            args.insert(args.end(), all[i]->begin(), all[i]->end());
        if (!RunV2Command(args, "Parm V2Prog: Ecode=%d\r\n", nAddress))
            return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::EndV2Prog(int nAddress)
{
    return RunV2Command({4, 1}, "Parm V2Prog: Ecode=%d\r\n", nAddress);
}
