// Client mode: the connection to a serving copy, the keep-alive ping, the
// data requests and the quit, serialised computer-wide by the client
// mutex. Every wait is bounded, so a server that stops answering costs the
// GUI thread at most a few seconds and the request fails with code 6.

#include "project/CQuorixDoc.h"

#include "project/CClientMutex.h"
#include "project/ClientServerProtocol.h"
#include "project/qsckHostInfo.h"
#include "project/qsckSocket.h"
#include "project/QuorixDocShared.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <cstdio>
#include <pthread.h>
#include <vector>

namespace {

using namespace quorixdoc;

// The receive buffer; a reply longer than kClientReceiveSize is refused.
constexpr std::size_t kReceiveBuffer = 16384;

const char* TrueFalse(bool bValue)
{
    return bValue ? "true" : "false";
}

// kByAddress for four numbers in the address ranges, kByName for any other
// text; -1 for four numbers out of range.
int AddressKind(LPCTSTR address)
{
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    if (std::sscanf(address, "%d.%d.%d.%d", &a, &b, &c, &d) != 4)
        return qsckHostInfo::kByName;
    const auto inByte = [](int n) { return n >= 0 && n <= 255; };
    if (a < 1 || a > 255 || !inByte(b) || !inByte(c) || !inByte(d))
        return -1;
    return qsckHostInfo::kByAddress;
}

} // namespace

BOOL CQuorixDoc::StartClient(LPCTSTR address)
{
    const CString server = address != nullptr ? address : "";
    CDebugObj& debug = GetDebugObj();
    if (server.IsEmpty()) {
        debug.DiagPrintf("Blank server IP address.\r\n");
        return FALSE;
    }
    const int nKind = AddressKind(server);
    if (nKind < 0) {
        debug.DiagPrintf("Bad server IP address.\r\n");
        return FALSE;
    }
    qsckSocket::initialize();
    const qsckHostInfo host(server, nKind);
    // A server without a name is named by the address it was given.
    m_strServerName = host.getHostName() != nullptr ? host.getHostName() : static_cast<LPCTSTR>(server);

    m_pClientSocket.reset();
    for (int nAttempt = 0; nAttempt < kConnectAttempts; ++nAttempt) {
        // A socket whose connect failed is not used again.
        auto pSocket = std::make_unique<qsckTcpSocket>(ServerPort());
        if (!pSocket->isOpen())
            return FALSE;
        if (nAttempt == 0)
            LogSocketSettings(*pSocket);
        if (pSocket->connectToServer(server, nKind, kConnectTimeoutMs)) {
            m_pClientSocket = std::move(pSocket);
            // The tag alone is a request without command, which the server
            // does not answer: it completes a frame at once, and a server
            // drops connections that stay silent for long before the first
            // ping goes out.
            sendMessageToServer(m_strClientTag);
            return TRUE;
        }
        SleepWithMessages(kConnectRetryMs);
    }
    return FALSE;
}

int CQuorixDoc::sendMessageToServer(const CString& text)
{
    if (!m_pClientSocket)
        return -1;
    const std::vector<char> body = clientserver::TextToBody(static_cast<LPCTSTR>(text), false);
    return m_pClientSocket->sendMessage(body.data(), body.size());
}

int CQuorixDoc::receiveMessageFromServer(CString& text)
{
    text.Empty();
    if (!m_pClientSocket)
        return -1;
    std::vector<char> buffer(kReceiveBuffer);
    const int nLength = m_pClientSocket->receiveMessage(buffer.data(), kClientReceiveSize, kReplyTimeoutMs);
    if (nLength > 0)
        text = clientserver::BodyToText(buffer.data(), static_cast<std::size_t>(nLength)).c_str();
    return nLength;
}

BOOL CQuorixDoc::ExchangeWithServer(const CString& command, CString& reply, int& nResult)
{
    nResult = sendMessageToServer(m_strClientTag + command);
    if (nResult < 0)
        return FALSE;
    nResult = receiveMessageFromServer(reply);
    return nResult > 0;
}

void CQuorixDoc::SendQuit()
{
    if (!m_pClientSocket)
        return;
    sendMessageToServer(m_strClientTag + "QUIT");
    // The server ends the connection when it has read the quit; the wait
    // ends then, or after kQuitWaitMs.
    char drain[64];
    m_pClientSocket->receiveMessage(drain, sizeof(drain), static_cast<int>(kQuitWaitMs));
    m_pClientSocket.reset();
}

void CQuorixDoc::SendPing()
{
    if (!m_pClientSocket)
        return;
    WaitClientMutex(kMutexTimeoutMs);
    CString reply;
    int nResult = 0;
    if (!ExchangeWithServer("PING", reply, nResult))
        SendQuit();
    ReleaseClientMutex();
}

int CQuorixDoc::RequestDevDataByType(int& nCount, CTimeStampData* pSamples, int nCapacity, CBaseDataSrc* pDataSrc)
{
    CDebugObj& debug = GetDebugObj();
    if (!m_pClientSocket) {
        debug.DiagPrintf("Socket has been closed.\r\n");
        return clientserver::kReplyNoServer;
    }
    if (pDataSrc == nullptr || pSamples == nullptr)
        return clientserver::kReplyNotOK;
    WaitClientMutex(kMutexTimeoutMs);
    CString command;
    command.Format("DATA FROM DEVTYPE=0x%08X;UNIQUEID=%d", static_cast<unsigned>(pDataSrc->GetDevType()),
                   static_cast<int>(pDataSrc->GetDeviceID()));
    CString reply;
    int nResult = 0;
    if (!ExchangeWithServer(command, reply, nResult)) {
        debug.DiagPrintf("ERROR - server has exited\n");
        debug.DiagPrintf("==> Server [%s] has exited\r\n", static_cast<LPCTSTR>(m_strServerName));
        SendQuit();
        ReleaseClientMutex();
        return clientserver::kReplyNoServer;
    }
    debug.DiagPrintf("%s\r\n", static_cast<LPCTSTR>(reply));
    const int nCode = clientserver::ParseDataReply(static_cast<LPCTSTR>(reply), pSamples, nCapacity, nCount);
    ReleaseClientMutex();
    return nCode;
}

BOOL CQuorixDoc::OpenClientMutex()
{
    m_pClientMutex = std::make_unique<CClientMutex>();
    if (!m_pClientMutex->Open()) {
        GetDebugObj().DiagPrintf("ERROR:  CreateMutex failed\n");
        m_pClientMutex.reset();
        return FALSE;
    }
    return TRUE;
}

BOOL CQuorixDoc::WaitClientMutex(DWORD timeoutMs)
{
    if (!m_pClientMutex)
        return FALSE;
    if (m_pClientMutex->Wait(timeoutMs))
        return TRUE;
    GetDebugObj().DiagPrintf("TIMEOUT for thread %X -----\n", static_cast<unsigned>(pthread_self() & 0xFFFFFFFFu));
    return FALSE;
}

BOOL CQuorixDoc::ReleaseClientMutex()
{
    if (m_pClientMutex)
        m_pClientMutex->Release();
    return TRUE;
}

void CQuorixDoc::LogSocketSettings(qsckTcpSocket& socket)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("Summary of socket settings:\r\n");
    debug.DiagPrintf("    Socket Id: %u     \r\n", static_cast<unsigned>(socket.getSocketId()));
    debug.DiagPrintf("    port #: %u        \r\n", static_cast<unsigned>(socket.getPort()));
    debug.DiagPrintf("    debug: %s         \r\n", TrueFalse(socket.getDebugOption() != 0));
    debug.DiagPrintf("    reuse addr: %s    \r\n", TrueFalse(socket.getReuseAddrOption() != 0));
    debug.DiagPrintf("    keep alive: %s    \r\n", TrueFalse(socket.getKeepAliveOption() != 0));
    debug.DiagPrintf("    send buf size: %u \r\n", static_cast<unsigned>(socket.getSendBufSize()));
    debug.DiagPrintf("    recv buf size: %u \r\n", static_cast<unsigned>(socket.getReceiveBufSize()));
    debug.DiagPrintf("    blocking: %s      \r\n", TrueFalse(socket.isBlocking()));
    debug.DiagPrintf("    linger on: %s     \r\n", TrueFalse(socket.getLingerOnOff()));
    debug.DiagPrintf("    linger seconds: %u\r\n", static_cast<unsigned>(socket.getLingerSeconds()));
    debug.DiagPrintf(" \r\n");
}

void CQuorixDoc::MarkServedDevices()
{
    for (int i = 0; i < m_DataSrcArray.GetSize(); ++i) {
        CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(i);
        if (pDataSrc != nullptr && pDataSrc->GetParmSrc() != nullptr)
            pDataSrc->GetParmSrc()->SetServedBy(this);
    }
}

void CQuorixDoc::BeginServedDevices()
{
    MarkServedDevices();
    GetDebugObj().DiagLine("Client mode: the server reads every device of this project; no device port is opened "
                           "here.");
}
