// KS230 temperature strings and Z-Node strings on a logger port.

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"
#include "core/CStatisticObj.h"
#include "core/SleepWithMessages.h"

#include <cstring>

namespace {

enum : BYTE {
    CMD_DETTHERMOSTR = 90,
    CMD_RDTHERMOSTRID = 91,
    CMD_RDTHERMOSTRTEMP = 95,
    CMD_SET_ADPROG_FLAG = 118,
    CMD_TABLE = 150,
    CMD_ZNODE = 164,
};

constexpr int kEnterTries = 7;
constexpr DWORD kEnterWaitMs = 5000;
constexpr int kIdSize = 8;
constexpr int kZNodeRecord = 32;
constexpr int kCompensatedModelLimit = 613;

} // namespace

BOOL CCommKorvane::SetAdProgFlag(BYTE which, BYTE value, int nAddress)
{
    const BYTE args[2] = {which, value};
    CPelkPacket packet;
    return RunCommand(packet, CMD_SET_ADPROG_FLAG, args, 2, nAddress);
}

namespace {

// Reads ids from nStart on in replies of command 91; the size is fixed by
// the first valid reply when nSize is 255. Returns the number of ids read.
template <class Korvane, class Run>
int ReadStringIds(Korvane& link, Run run, std::vector<CCommKorvane::KS230Sensor>& sensors, int nSize, int nAddress)
{
    (void)link;
    int nStart = 0;
    int nRead = 0;
    bool bSizeKnown = nSize != 255;
    do {
        const BYTE args[2] = {static_cast<BYTE>(nStart), static_cast<BYTE>(nSize)};
        CPelkPacket packet;
        if (!run(packet, args, nAddress))
            break;
        const int nLength = packet.GetRespArgLen();
        if (nLength < 3 || (bSizeKnown && packet.GetRespArg(0) != nSize) || packet.GetRespArg(1) != nStart)
            break;
        if (!bSizeKnown) {
            nSize = packet.GetRespArg(0);
            bSizeKnown = true;
        }
        const int k = packet.GetRespArg(2);
        if (k == 0 || nLength != kIdSize * k + 3)
            break;
        for (int i = 0; i < k; ++i) {
            GetDebugObj().DiagPrintf("%d,", nRead);
            CCommKorvane::KS230Sensor sensor;
            sensor.nPosition = -nRead;
            std::memcpy(sensor.id, packet.GetRespArgs() + 3 + kIdSize * i, kIdSize);
            if (static_cast<int>(sensors.size()) <= nRead)
                sensors.resize(static_cast<size_t>(nRead) + 1);
            sensors[static_cast<size_t>(nRead)] = sensor;
            ++nRead;
        }
        nStart += k;
    } while (nStart < nSize);
    return nRead == nSize ? nRead : -1;
}

} // namespace

BOOL CCommKorvane::DetectKS230(std::vector<KS230Sensor>& sensors, BOOL bUpdateEeprom, int nPort, int nAddress)
{
    GetDebugObj().DiagLine("Entering ADProg critical section...");
    bool bEntered = false;
    for (int i = 0; i < kEnterTries && !bEntered; ++i) {
        bEntered = EnterADProgCritical(nAddress) != FALSE;
        if (bEntered)
            break;
        if (IsUserCancelled())
            break;
        GetDebugObj().DiagLine("Waiting...");
        SleepWithMessages(kEnterWaitMs);
    }
    if (!bEntered) {
        GetDebugObj().DiagLine("Fail!");
        return FALSE;
    }
    GetDebugObj().DiagLine("Got it!");
    sensors.clear();
    BOOL bResult = FALSE;
    const BYTE args[2] = {static_cast<BYTE>(nPort), static_cast<BYTE>(bUpdateEeprom ? 1 : 0)};
    const int nTimeout = bUpdateEeprom ? GetTimingValue(6) * 3 / 2 : GetTimingValue(6);
    GetDebugObj().DiagPrintf("Detecting KS230 on port '%d', update EEPROM '%s'...\r\n", nPort, bUpdateEeprom ? "YES" : "NO");
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_DETTHERMOSTR, args, 2, nAddress, nTimeout)) {
        GetDebugObj().DiagLine("Fail sending KS230 detect cmd.");
    } else if (packet.GetRespArgLen() < 1) {
        GetDebugObj().DiagLine("Bad resp arg size.");
    } else {
        const int nSize = packet.GetRespArg(0);
        GetDebugObj().DiagPrintf("Detected KS230 string of size '%d'.\r\n", nSize);
        sensors.resize(static_cast<size_t>(nSize));
        GetDebugObj().DiagLine("Reading KS230 string ID...");
        auto run = [this](CPelkPacket& p, const BYTE* a, int nAddr) {
            return RunCommand(p, CMD_RDTHERMOSTRID, a, 2, nAddr, GetTimingValue(6));
        };
        if (ReadStringIds(*this, run, sensors, nSize, nAddress) == nSize) {
            GetDebugObj().DiagPrintf("\r\nSuccessfully read ALL IDs.\r\n");
            bResult = TRUE;
        } else {
            GetDebugObj().DiagPrintf("\r\nFail reading ALL IDs.\r\n");
            sensors.clear();
        }
    }
    // The critical section is always left, so that the logger samples again.
    GetDebugObj().DiagLine("Exiting ADProg critical section...");
    if (!LeaveADProgCritical(nAddress) && !LeaveADProgCritical(nAddress))
        bResult = FALSE;
    return bResult;
}

BOOL CCommKorvane::RdKS230IDs(std::vector<KS230Sensor>& sensors, int nAddress)
{
    sensors.clear();
    GetDebugObj().DiagLine("Reading KS230 string ID...");
    auto run = [this](CPelkPacket& p, const BYTE* a, int nAddr) {
        return RunCommand(p, CMD_RDTHERMOSTRID, a, 2, nAddr, GetTimingValue(6));
    };
    const int nRead = ReadStringIds(*this, run, sensors, 255, nAddress);
    if (nRead > 0) {
        GetDebugObj().DiagPrintf("\r\nSuccessfully read ALL IDs.\r\n");
        return TRUE;
    }
    GetDebugObj().DiagPrintf("\r\nFail reading ALL IDs.\r\n");
    sensors.clear();
    return FALSE;
}

BOOL CCommKorvane::RdKS230Readings(const std::vector<KS230Sensor>& sensors, std::vector<float>& values, BOOL bProcessed,
                                   int nAddress)
{
    WORD id = 0, model = 0, firmware = 0, hardware = 0;
    int nAddr = nAddress;
    if (!RdDeviceID(id, model, firmware, hardware, nAddr)) {
        GetDebugObj().DiagPrintf("Fail reading firmware version\r\n");
        return FALSE;
    }
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDTHERMOSTRTEMP, nullptr, 0, nAddress, GetTimingValue(6)))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (nLength < 1)
        return RejectLength(packet);
    const int n = packet.GetRespArg(0);
    if (nLength != 2 * n + 1 || n != static_cast<int>(sensors.size()))
        return RejectLength(packet);
    std::vector<float> result(static_cast<size_t>(n));
    const bool bCompensate = model < kCompensatedModelLimit;
    CStatisticObj rawStats;
    CStatisticObj compStats;
    CStatisticObj processedStats;
    for (int i = 0; i < n; ++i) {
        const short word = static_cast<short>(packet.GetRespArg(1 + 2 * i) | (packet.GetRespArg(2 + 2 * i) << 8));
        const double raw = word / 100.0;
        if (!bCompensate) {
            result[static_cast<size_t>(i)] = static_cast<float>(raw);
            continue;
        }
        const KS230Sensor& sensor = sensors[static_cast<size_t>(i)];
        const double comp = raw * raw * sensor.fQuadratic + raw * sensor.fLinear + sensor.fConstant;
        const double processed = raw - comp;
        GetDebugObj().DiagPrintf("%2d: Raw=%1.2f, Comp=%1.3f, Processed=%1.2f\r\n", sensor.nPosition, raw, comp, processed);
        rawStats.AddValue(CTimeStampData(0, CTime(), raw));
        compStats.AddValue(CTimeStampData(0, CTime(), comp));
        processedStats.AddValue(CTimeStampData(0, CTime(), processed));
        result[static_cast<size_t>(i)] = static_cast<float>(bProcessed ? processed : raw);
    }
    if (bCompensate) {
        GetDebugObj().DiagPrintf("\r\n");
        CStatisticObj* stats[3] = {&rawStats, &compStats, &processedStats};
        const char* formats[3] = {"Raw: Min=%1.2f, Max=%1.2f, Mean=%1.2f, Std=%1.3f\r\n",
                                  "Comp: Min=%1.2f, Max=%1.2f, Mean=%1.2f, Std=%1.3f\r\n",
                                  "Processed: Min=%1.2f, Max=%1.2f, Mean=%1.2f, Std=%1.3f\r\n"};
        for (int k = 0; k < 3; ++k) {
            CStatisticObj& stat = *stats[k];
            stat.Calculate();
            GetDebugObj().DiagPrintf(formats[k], stat.GetMin().GetValue(), stat.GetMax().GetValue(), stat.GetMean(),
                               stat.GetStdDev());
        }
    }
    values = result;
    return TRUE;
}

BOOL CCommKorvane::BeginKS230Table(int nCount, int nAddress)
{
    const BYTE args[4] = {1, 0, static_cast<BYTE>(nCount & 0xFF), static_cast<BYTE>((nCount >> 8) & 0xFF)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_TABLE, args, 4, nAddress, GetTimingValue(6));
}

BOOL CCommKorvane::LockKS230Table(BYTE table, int nAddress, BOOL bLock)
{
    const BYTE args[2] = {static_cast<BYTE>(bLock ? 2 : 3), table};
    CPelkPacket packet;
    return RunCommand(packet, CMD_TABLE, args, 2, nAddress);
}

BOOL CCommKorvane::RdZNodeCount(int& nCount, int nPort, int nAddress)
{
    GetDebugObj().DiagPrintf("Detecting number of Z-Node on port '%d'...\r\n", nPort);
    const BYTE args[3] = {0, static_cast<BYTE>(nPort), 0};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ZNODE, args, 3, nAddress, GetTimingValue(6))) {
        GetDebugObj().DiagLine("Fail sending Num Z-Node cmd.");
        return FALSE;
    }
    if (packet.GetRespArgLen() < 1) {
        GetDebugObj().DiagLine("Bad resp arg size.");
        return FALSE;
    }
    nCount = packet.GetRespArg(0);
    GetDebugObj().DiagPrintf("Detected '%d' Z-Node on port '%d'.\r\n", nCount, nPort);
    return TRUE;
}

BOOL CCommKorvane::DetectZNodeSN(std::vector<DWORD>& serials, int nPort, int nAddress)
{
    GetDebugObj().DiagPrintf("Detecting Z-Node SN on port '%d'...\r\n", nPort);
    const BYTE args[3] = {1, static_cast<BYTE>(nPort), 0};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ZNODE, args, 3, nAddress, GetTimingValue(6))) {
        GetDebugObj().DiagLine("Fail sending Z-Node SN detect cmd.");
        return FALSE;
    }
    const int nLength = packet.GetRespArgLen();
    const int n = packet.GetRespArg(0);
    if (nLength < 3 || nLength != 4 * n + 3) {
        GetDebugObj().DiagLine("Bad resp arg size.");
        return FALSE;
    }
    serials.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const BYTE* p = packet.GetRespArgs() + 3 + 4 * i;
        serials[static_cast<size_t>(i)] = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8)
                                          | (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
    }
    GetDebugObj().DiagPrintf("Detected '%d' Z-Node SN.\r\n", n);
    return TRUE;
}

BOOL CCommKorvane::RdZNodeInfoRec(BYTE* pRecord32, int nIndex, int nPort, int nAddress)
{
    GetDebugObj().DiagPrintf("Reading Z-Node info on port '%d'; idx=%d...\r\n", nPort, nIndex);
    const BYTE args[3] = {2, static_cast<BYTE>(nPort), static_cast<BYTE>(nIndex)};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ZNODE, args, 3, nAddress, GetTimingValue(6))) {
        GetDebugObj().DiagLine("Fail sending Z-Node info cmd.");
        return FALSE;
    }
    if (packet.GetRespArgLen() != 2 + kZNodeRecord) {
        GetDebugObj().DiagLine("Bad resp arg size.");
        return FALSE;
    }
    std::memcpy(pRecord32, packet.GetRespArgs() + 2, kZNodeRecord);
    GetDebugObj().DiagPrintf("Read Z-Node Idx '%d' of '%d'\r\n", nIndex, packet.GetRespArg(0));
    return TRUE;
}

BOOL CCommKorvane::RdZNodeInfo(std::vector<std::vector<BYTE>>& nodes, int nPort, int nAddress)
{
    int nCount = 0;
    if (!RdZNodeCount(nCount, nPort, nAddress)) {
        GetDebugObj().DiagLine("Fail reading number of ZNode.");
        return FALSE;
    }
    GetDebugObj().DiagPrintf("Found %d ZNodes on channel %d.\r\n", nCount, nPort);
    nodes.clear();
    for (int i = 0; i < nCount; ++i) {
        std::vector<BYTE> record(kZNodeRecord);
        if (!RdZNodeInfoRec(record.data(), i, nPort, nAddress)) {
            GetDebugObj().DiagPrintf("Fail reading ZNodeInfo idx '%d'.\r\n", i);
            nodes.clear();
            return FALSE;
        }
        GetDebugObj().DiagPrintf("Successfully read ZNodeInfo idx '%d'.\r\n", i);
        nodes.push_back(record);
    }
    return TRUE;
}
