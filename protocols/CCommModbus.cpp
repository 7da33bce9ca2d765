#include "protocols/CCommModbus.h"

#include "core/CLogFile.h"
#include "core/CTickTimer.h"
#include "core/ShellServices.h"

IMPLEMENT_DYNCREATE(CCommModbus, CCommKorvane)
IMPLEMENT_DYNCREATE(CCommax485, CCommModbus)

namespace {

// The states of the response receiver.
enum class ERecvState { Hunting, Body, End };

constexpr char kFrameStart = ':';
constexpr char kCR = '\r';
constexpr char kLF = '\n';

} // namespace

CCommModbus::CCommModbus(void* pOwner) : CCommKorvane(pOwner) {}

CCommModbus::~CCommModbus() = default;

BOOL CCommModbus::SendFrame(const CString& line)
{
    ++m_nNumRequests;
    ClearRxBuffer();
    const int nResult = WriteBuffer(reinterpret_cast<const BYTE*>(line.GetString()), line.GetLength(),
                                    static_cast<DWORD>(m_nRespTimeout));
    return nResult == 0 ? TRUE : FALSE;
}

BOOL CCommModbus::RecvFrame(CString& line)
{
    line.Empty();
    ERecvState state = ERecvState::Hunting;
    CTickTimer respTimer(static_cast<DWORD>(m_nRespTimeout));
    for (int nRead = 0;; ++nRead) {
        if (respTimer.IsExpired())
            return FinishRecv(RECV_TIMEOUT);
        if (nRead >= MaxRecvBytes)
            return FinishRecv(RECV_TOO_LONG);
        BYTE byte = 0;
        if (ReadChar(byte, static_cast<DWORD>(m_nCharTimeout)) < 0)
            return FinishRecv(RECV_NO_CHAR);
        respTimer.Restart();
        const char ch = static_cast<char>(byte);
        switch (state) {
        case ERecvState::Hunting:
            if (ch == kFrameStart) {
                line = CString(kFrameStart);
                state = ERecvState::Body;
            }
            break;
        case ERecvState::Body:
            line.AppendChar(ch);
            if (ch == kCR)
                state = ERecvState::End;
            break;
        case ERecvState::End:
            if (ch != kLF)
                return FinishRecv(RECV_BAD_LINE_END);
            line.AppendChar(ch);
            return FinishRecv(RECV_OK);
        }
    }
}

BOOL CCommModbus::FinishRecv(int nCode)
{
    SetLastResult(nCode);
    if (nCode == RECV_OK) {
        ++m_nNumGoodResp;
        return TRUE;
    }
    ++m_nNumFailResp;
    GetLogFile().LogPrintf("Error receiving Modbus respond.  ECODE=%d", nCode);
    return FALSE;
}
