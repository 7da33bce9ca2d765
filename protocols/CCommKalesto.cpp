#include "protocols/CCommKalesto.h"

#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CCommKalesto, CCommOTT)

namespace {

struct KalestoCommand {
    BYTE command[CCommKalesto::PairLength];
    BYTE expected[CCommKalesto::PairLength];
    DWORD nTimeoutMs;
};

constexpr KalestoCommand kWake = {{0x75, 0x00}, {0x81, 0x00}, 4000};
constexpr KalestoCommand kCommand3A = {{0x3A, 0x00}, {0xC5, 0x00}, 4000};
// A measurement takes the sensor a while before it answers.
constexpr KalestoCommand kMeasure = {{0x8A, 0x00}, {0x7E, 0x00}, 60000};

// How long one sent command waits for its answer before it is sent again.
constexpr DWORD kPairWaitMs = 10;
// A gap this long ends the measurement reply.
constexpr DWORD kReplyByteTimeoutMs = 512;
// The pause after a failed measure try or wake-up cycle.
constexpr DWORD kRetryPauseMs = 2500;
constexpr int kWakeCycles = 2;
constexpr int kMeasureTries = 2;
// The checked words of a reply: bytes 2 to 25; the value is bytes 12-13.
constexpr int kCheckedOffset = 2;
constexpr int kCheckedWords = 12;
constexpr int kValueOffset = 12;

} // namespace

CCommKalesto::CCommKalesto(void* pOwner)
    : CCommOTT(pOwner)
{
}

CCommKalesto::~CCommKalesto() = default;

BOOL CCommKalesto::SendKalestoCmd(const BYTE* pCommand, const BYTE* pExpected, DWORD nTimeoutMs)
{
    CDebugObj& debug = GetDebugObj();
    ResetProgressCancel();
    CTickTimer timer(nTimeoutMs);
    ClearRxBuffer();
    while (!timer.IsExpired()) {
        if (CCommKorvane::WriteBuffer(pCommand, PairLength, 0) != 0) {
            debug.DiagPrintf("Fail sending cmd: 0x%02x 0x%02x\r\n", pCommand[0], pCommand[1]);
            return FALSE;
        }
        ResetLine();
        const BYTE* pReply = getBytes(PairLength, kPairWaitMs);
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        // A quit request ends every wait at once: sending on would only spin.
        if (pReply == nullptr && GetShellServices().IsQuitPending())
            return FALSE;
        if (pReply == nullptr)
            continue;
        debug.DiagPrintf("Send: 0x%02x 0x%02x;  RECV: 0x%02x 0x%02x\r\n", pCommand[0], pCommand[1], pReply[0],
                         pReply[1]);
        if (std::memcmp(pReply, pExpected, PairLength) == 0) {
            debug.DiagLine("Command successfull");
            return TRUE;
        }
    }
    debug.DiagPrintf("Timeout sending cmd: 0x%02x 0x%02x\r\n", pCommand[0], pCommand[1]);
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

BOOL CCommKalesto::KalestoWake() { return SendKalestoCmd(kWake.command, kWake.expected, kWake.nTimeoutMs); }

BOOL CCommKalesto::SendKalestoCmd3A()
{
    return SendKalestoCmd(kCommand3A.command, kCommand3A.expected, kCommand3A.nTimeoutMs);
}

BOOL CCommKalesto::KalestoMeasure(BYTE* pBuffer)
{
    for (int nCycle = 0; nCycle < kWakeCycles; ++nCycle) {
        if (KalestoWake()) {
            for (int nTry = 0; nTry < kMeasureTries; ++nTry) {
                if (MeasureOnce(pBuffer))
                    return TRUE;
                if (SleepWithMessages(kRetryPauseMs) == 0)
                    return FALSE;
            }
        }
        if (SleepWithMessages(kRetryPauseMs) == 0)
            return FALSE;
    }
    return FALSE;
}

BOOL CCommKalesto::MeasureOnce(BYTE* pBuffer)
{
    if (!SendKalestoCmd(kMeasure.command, kMeasure.expected, kMeasure.nTimeoutMs))
        return FALSE;
    // Only a reply of exactly the right length counts, however good its
    // first bytes look.
    if (ReadReply(pBuffer) != ReplyLength)
        return FALSE;
    return CheckKalestoXor(pBuffer + kCheckedOffset, kCheckedWords);
}

int CCommKalesto::ReadReply(BYTE* pBuffer)
{
    int nReceived = 0;
    BYTE byte = 0;
    // One byte more than a reply already fails the try: reading stops
    // there, or a sensor that kept sending would hold the read for ever.
    // The next command purges whatever follows.
    while (nReceived <= ReplyLength && ReadByteWithin(byte, kReplyByteTimeoutMs) >= 0) {
        if (nReceived < ReplyLength)
            pBuffer[nReceived] = byte;
        ++nReceived;
    }
    return nReceived;
}

BOOL CCommKalesto::RdKalestoValue(CDWordArray& values)
{
    BYTE reply[ReplyLength] = {};
    if (!KalestoMeasure(reply))
        return FALSE;
    const WORD nRaw = static_cast<WORD>((reply[kValueOffset] << 8) | reply[kValueOffset + 1]);
    const float fValue = static_cast<float>(nRaw);
    DWORD bits = 0;
    static_assert(sizeof(bits) == sizeof(fValue));
    std::memcpy(&bits, &fValue, sizeof(bits));
    values.SetSize(1);
    values[0] = bits;
    return TRUE;
}

BOOL CCommKalesto::CheckKalestoXor(const BYTE* pWords, int nCount)
{
    WORD nXor = 0;
    for (int i = 0; i < nCount; ++i)
        nXor ^= static_cast<WORD>((pWords[2 * i] << 8) | pWords[2 * i + 1]);
    return nXor == 0;
}
