#include "protocols/CTermReceiver.h"

#include "comm/CCommBase.h"
#include "core/CTickTimer.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr const char* kHomeSequence = "\x1b[1;1H";
constexpr const char* kEraseSequence = "\x1b[2J";

} // namespace

bool CTermReceiver::EndsWithClearSequence(const CCommBase& comm, char ch)
{
    if (ch == 'H')
        return comm.GetRxRing().EndsWith(kHomeSequence) != FALSE;
    if (ch == 'J')
        return comm.GetRxRing().EndsWith(kEraseSequence) != FALSE;
    return false;
}

bool CTermReceiver::EndsWithKermitSendInit(const CCommBase& comm, char ch)
{
    return ch == 'S' && comm.GetRxRing().GetRecent(0) == 'S' && comm.GetRxRing().IsKermitInit() != FALSE;
}

int CTermReceiver::ProcessRx(CCommBase* pComm)
{
    if (pComm == nullptr)
        return 0;
    const CTickTimer pass(kPassMs);
    std::string buffer;
    buffer.reserve(kLineBufferSize);
    while (!pass.IsExpired()) {
        BYTE byte = 0;
        if (pComm->ReadCharNoWait(byte) < 0)
            break;
        m_client.CaptureByte(byte);
        const char ch = static_cast<char>(byte);
        int nCount = static_cast<int>(buffer.size());
        if (m_client.FilterRxChar(ch, &nCount) != 0) {
            // The kind may only shorten what waits.
            if (nCount >= 0 && static_cast<size_t>(nCount) < buffer.size())
                buffer.resize(static_cast<size_t>(nCount));
        } else if (!HandleControl(*pComm, ch, buffer)) {
            buffer.push_back(ch);
            if (buffer.size() >= static_cast<size_t>(kLineBufferSize) || m_chPrevious == kCarriageReturn) {
                m_client.AppendText(buffer);
                buffer.clear();
            }
        }
        m_chPrevious = ch;
    }
    if (!buffer.empty())
        m_client.AppendText(buffer);
    return 1;
}

bool CTermReceiver::HandleControl(const CCommBase& comm, char ch, std::string& buffer)
{
    if (ch == kLineFeed) {
        if (m_chPrevious != kCarriageReturn)
            buffer.push_back(kCarriageReturn);
        buffer.push_back(kLineFeed);
        m_client.AppendText(buffer);
        buffer.clear();
        return true;
    }
    if (EndsWithClearSequence(comm, ch)) {
        m_client.ClearScreen();
        buffer.clear();
        return true;
    }
    if (EndsWithKermitSendInit(comm, ch)) {
        m_client.ReceiveKermitFile();
        return true;
    }
    return false;
}
