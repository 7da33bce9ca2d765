// Logger-side alarms: whole alarm objects for current firmware, condition
// and action writes one at a time for older firmware.

#include "comm/CCommKorvane.h"
#include "comm/PelkAlarmRecords.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include <cstring>

namespace {

enum : BYTE {
    CMD_LOGICCOND = 59,
    CMD_ALARMMSGFMT = 63,
    CMD_ALARMDEST = 79,
    CMD_ACKALERT = 111,
    CMD_ALARMACT = 143,
    CMD_ALARMOBJ = 154,
    CMD_ALARMINTV = 158,
};

enum : int { OP_LT = 3, OP_GT = 4, OP_LE = 7, OP_GE = 8 };
enum : int { ACT_CHANGE_SAMPLE = 17, ACT_CHANGE_LOG = 18, ACT_EMAIL = 19, ACT_SMS = 20 };

constexpr int kMaxMsgFormat = 63;
constexpr int kMaxDestination = 32;

// The reset condition the logger needs for a hysteresis: the opposite
// comparison, moved by the hysteresis.
void ResetOf(const PelkAlarmCondition& cond, int& nOperator, float& fValue)
{
    nOperator = cond.nResetOperator;
    fValue = cond.fResetValue;
    if (cond.nResetOperator != 0)
        return;
    GetDebugObj().DiagLine("Converting hysteresis to alarm reset value...");
    const float h = cond.fResetValue;
    switch (cond.nOperator) {
    case OP_LT:
        nOperator = OP_GE;
        fValue = cond.fThreshold + h;
        break;
    case OP_LE:
        nOperator = OP_GT;
        fValue = cond.fThreshold + h;
        break;
    case OP_GT:
        nOperator = OP_LE;
        fValue = cond.fThreshold - h;
        break;
    case OP_GE:
        nOperator = OP_LT;
        fValue = cond.fThreshold - h;
        break;
    default:
        GetDebugObj().DiagPrintf("Unsupported alarm cond: %d\r\n", cond.nOperator);
        break;
    }
}

void ReportNakError(const CCommKorvane& link, const CPelkPacket& packet)
{
    if (packet.IsNak() && packet.GetRespArgLen() >= 2)
        GetDebugObj().DiagPrintf("ERROR: %s\r\n", static_cast<LPCTSTR>(link.GetNakErrorText(packet)));
}

} // namespace

void BuildAlarmConditionRecord(const PelkAlarmCondition& cond, BYTE* pOut8)
{
    pOut8[0] = static_cast<BYTE>(((cond.nCombiner & 3) << 6) | (cond.nOperator & 0x3F));
    pOut8[1] = static_cast<BYTE>(cond.nActivateCount & 0x0F);
    pOut8[2] = static_cast<BYTE>(cond.nThird);
    pOut8[3] = static_cast<BYTE>(cond.nParmIndex);
    PutFloatLE(pOut8 + 4, cond.fThreshold);
}

void BuildAlarmResetRecord(const PelkAlarmCondition& cond, BYTE* pOut8)
{
    int nOperator = 0;
    float fValue = 0.0F;
    ResetOf(cond, nOperator, fValue);
    pOut8[0] = static_cast<BYTE>(((cond.nResetCombiner & 3) << 6) | (nOperator & 0x3F));
    pOut8[1] = static_cast<BYTE>(cond.nDeactivateCount & 0x0F);
    pOut8[2] = 0;
    pOut8[3] = 0;
    PutFloatLE(pOut8 + 4, fValue);
    GetDebugObj().DiagPrintf("Alarm reset: cond=%d; value=%1.3f\r\n", nOperator, static_cast<double>(fValue));
}

void BuildAlarmActionRecord(const PelkAlarmAction& act, BYTE* pOut4)
{
    const int nUnits = act.nPulseWidthMs / 10;
    pOut4[0] = static_cast<BYTE>(act.nType);
    pOut4[1] = static_cast<BYTE>(act.nTarget);
    pOut4[2] = static_cast<BYTE>(nUnits & 0xFF);
    pOut4[3] = static_cast<BYTE>((nUnits >> 8) & 0xFF);
}

BOOL CCommKorvane::InitAlarms(int nAddress)
{
    const BYTE args[2] = {2, 0};
    CPelkPacket packet;
    if (RunCommand(packet, CMD_ALARMOBJ, args, 2, nAddress, GetTimingValue(5)))
        return TRUE;
    ReportNakError(*this, packet);
    return FALSE;
}

BOOL CCommKorvane::StartAlarms(int nAddress)
{
    const BYTE args[2] = {3, 0};
    CPelkPacket packet;
    if (RunCommand(packet, CMD_ALARMOBJ, args, 2, nAddress, GetTimingValue(5)))
        return TRUE;
    ReportNakError(*this, packet);
    return FALSE;
}

BOOL CCommKorvane::ProgramAlarms(const PelkAlarmProgram& alarm, int nAddress)
{
    if (alarm.conditions.empty() || alarm.actions.empty()) {
        GetDebugObj().DiagLine("No alarm condition or alarm action has been defined.");
        return FALSE;
    }
    BYTE args[CPelkPacket::MaxArgs] = {1, 255, 0, 0};
    int n = 4;
    int nConds = 0;
    int nActs = 0;
    for (size_t i = 0; i < alarm.conditions.size(); ++i) {
        GetDebugObj().DiagPrintf("Copying alarm cond '%d'...\r\n", static_cast<int>(i));
        const PelkAlarmCondition* pCond = alarm.conditions[i];
        if (pCond == nullptr) {
            GetDebugObj().DiagPrintf("NULL PelkAlarmCond object at idx '%d'\r\n", static_cast<int>(i));
            continue;
        }
        if (n + 16 > CPelkPacket::MaxArgs) {
            GetDebugObj().DiagLine("The alarm has more conditions and actions than one command can carry.");
            return FALSE;
        }
        BuildAlarmConditionRecord(*pCond, args + n);
        BuildAlarmResetRecord(*pCond, args + n + 8);
        n += 16;
        ++nConds;
    }
    if (nConds == 0) {
        GetShellServices().MessageBox("Bad alarm condition.", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    for (size_t i = 0; i < alarm.actions.size(); ++i) {
        GetDebugObj().DiagPrintf("Copying alarm act '%d'...\r\n", static_cast<int>(i));
        const PelkAlarmAction* pAct = alarm.actions[i];
        if (pAct == nullptr) {
            GetDebugObj().DiagPrintf("NULL PelkAlarmAct object at idx '%d'\r\n", static_cast<int>(i));
            continue;
        }
        if (n + 4 > CPelkPacket::MaxArgs) {
            GetDebugObj().DiagLine("The alarm has more conditions and actions than one command can carry.");
            return FALSE;
        }
        BuildAlarmActionRecord(*pAct, args + n);
        n += 4;
        ++nActs;
    }
    if (nActs == 0) {
        GetShellServices().MessageBox("Bad alarm action.", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    args[2] = static_cast<BYTE>(nConds);
    args[3] = static_cast<BYTE>(nActs);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ALARMOBJ, args, n, nAddress)) {
        ReportNakError(*this, packet);
        return FALSE;
    }
    for (size_t i = 0; i < alarm.actions.size(); ++i) {
        const PelkAlarmAction* pAct = alarm.actions[i];
        GetDebugObj().DiagPrintf("Checking alarm act '%d'for msg...\r\n", static_cast<int>(i));
        if (pAct == nullptr)
            continue;
        if ((pAct->nType == ACT_EMAIL || pAct->nType == ACT_SMS) && !pAct->msgFormat.IsEmpty()
            && !pAct->destination.IsEmpty()) {
            GetDebugObj().DiagLine("Setting AlarmMsgFmt...");
            if (!WrAlarmMsgFmt(*pAct, nAddress))
                return FALSE;
            GetDebugObj().DiagLine("Setting AlarmMsgDst...");
            if (!WrAlarmDest(*pAct, nAddress))
                return FALSE;
        } else if (pAct->nType == ACT_CHANGE_SAMPLE || pAct->nType == ACT_CHANGE_LOG) {
            GetDebugObj().DiagLine("Setting alarm samp and log intv...");
            if (!SetAlarmIntervals(pAct->nAlarmSampleIntervalSec, pAct->nAlarmLogIntervalSec, nAddress)) {
                GetDebugObj().DiagLine("Fail setting alarm samp and log intv...");
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CCommKorvane::SetAlarmIntervals(long nSampleSec, long nLogSec, int nAddress)
{
    BYTE args[8];
    PutLE32(args, nSampleSec);
    PutLE32(args + 4, nLogSec);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ALARMINTV, args, 8, nAddress))
        return FALSE;
    return packet.GetRespArgLen() >= 8 ? TRUE : RejectLength(packet);
}

BOOL CCommKorvane::WrAlarmCond(int nIndex, const PelkAlarmCondition& cond, int nAddress, BOOL bWithoutIndex)
{
    BYTE args[9] = {static_cast<BYTE>(nIndex)};
    const int nOffset = bWithoutIndex ? 0 : 1;
    BuildAlarmConditionRecord(cond, args + nOffset);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_LOGICCOND, args, 8 + nOffset, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() < 8 + nOffset) {
        GetDebugObj().DiagPrintf("PelkAlarmCond no %d NOT set.\r\n", nIndex);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommKorvane::WrAlarmAct(int nIndex, const PelkAlarmAction& act, int nAddress)
{
    BYTE args[5] = {static_cast<BYTE>(nIndex)};
    BuildAlarmActionRecord(act, args + 1);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ALARMACT, args, 5, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() < 5) {
        GetDebugObj().DiagPrintf("PelkAlarmAct no %d NOT set.\r\n", nIndex);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommKorvane::WrAlarmMsgFmt(const PelkAlarmAction& act, int nAddress)
{
    const int n = act.msgFormat.GetLength();
    if (n > kMaxMsgFormat) {
        GetDebugObj().DiagLine("Message format string is too long.");
        return FALSE;
    }
    BYTE args[kMaxMsgFormat + 1] = {static_cast<BYTE>(n)};
    std::memcpy(args + 1, static_cast<LPCTSTR>(act.msgFormat), static_cast<size_t>(n));
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ALARMMSGFMT, args, n + 1, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() != n + 1) {
        GetDebugObj().DiagLine("AlertFmtStr not set.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommKorvane::WrAlarmDest(const PelkAlarmAction& act, int nAddress)
{
    BYTE args[kMaxDestination + 4] = {0};
    int nLength = 1;
    if (act.nType == ACT_EMAIL || act.nType == ACT_SMS) {
        const int n = act.destination.GetLength();
        if (n > kMaxDestination) {
            GetDebugObj().DiagLine("Destination phoneno/email address string too long.");
            return FALSE;
        }
        args[0] = static_cast<BYTE>(n + 3);
        args[1] = 0x5C;
        args[2] = act.nType == ACT_EMAIL ? 0x45 : 0x53;
        args[3] = 0x3A;
        std::memcpy(args + 4, static_cast<LPCTSTR>(act.destination), static_cast<size_t>(n));
        nLength = n + 4;
    }
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ALARMDEST, args, nLength, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() != nLength) {
        GetDebugObj().DiagLine("AlertAction not set.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommKorvane::AckAlert(int nAddress, BOOL bUnacknowledge)
{
    const BYTE arg = bUnacknowledge ? 2 : 1;
    CPelkPacket packet;
    return RunCommand(packet, CMD_ACKALERT, &arg, 1, nAddress, GetTimingValue(5));
}

BOOL CCommKorvane::WrAlarmConfig(const PelkAlarmProgram& alarm, int nAddress)
{
    if (alarm.conditions.empty() || alarm.actions.empty()) {
        GetDebugObj().DiagLine("Num Pelk alarm cond or act = 0.");
        return FALSE;
    }
    BOOL bOk = TRUE;
    for (size_t j = 0; j < alarm.conditions.size() && bOk; ++j) {
        GetDebugObj().DiagPrintf("Setting alarm cond '%d'...\r\n", static_cast<int>(j));
        if (alarm.conditions[j] == nullptr)
            GetDebugObj().DiagPrintf("NULL PelkAlarmCond object at idx '%d'\r\n", static_cast<int>(j));
        else
            bOk = WrAlarmCond(static_cast<int>(j), *alarm.conditions[j], nAddress, TRUE);
    }
    for (size_t i = 0; i < alarm.actions.size() && bOk; ++i) {
        GetDebugObj().DiagPrintf("Setting alarm act '%d'...\r\n", static_cast<int>(i));
        const PelkAlarmAction* pAct = alarm.actions[i];
        if (pAct == nullptr) {
            GetDebugObj().DiagPrintf("NULL PelkAlarmAct object at idx '%d'\r\n", static_cast<int>(i));
            continue;
        }
        bOk = WrAlarmAct(static_cast<int>(i), *pAct, nAddress);
        if (bOk) {
            GetDebugObj().DiagLine("Setting AlarmMsgFmt...");
            bOk = WrAlarmMsgFmt(*pAct, nAddress);
        }
        if (bOk) {
            GetDebugObj().DiagLine("Setting AlarmMsgDst...");
            bOk = WrAlarmDest(*pAct, nAddress);
        }
    }
    if (bOk) {
        GetDebugObj().DiagLine("UnACK Alert condition...");
        AckAlert(nAddress, TRUE);
        return TRUE;
    }
    GetDebugObj().DiagLine("Fail setting alarm.  Reset PelkAlarm...");
    return WrAlarmCond(0, PelkAlarmCondition{0, 0, 10, 0, 0, 0.0F, 0.0F, 0, 0, 0}, nAddress, TRUE);
}
