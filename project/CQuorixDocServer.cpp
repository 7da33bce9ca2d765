// Server mode: the listening socket on PORTNUM, the accept thread, one
// thread per served connection, and the removal of ended clients.
//
// The threads never touch the document: they answer from the data the GUI
// thread publishes (CServerDataBoard), and every thread is joined before
// its record, its socket or the document is freed. The server accepts
// connections on the address the settings name (every interface unless
// they name one) and asks nothing of a client; the protocol has no
// authentication.

#include "project/CQuorixDoc.h"

#include "project/CClientMutex.h"
#include "project/CServerDataBoard.h"
#include "project/ClientServerProtocol.h"
#include "project/qsckHostInfo.h"
#include "project/qsckSocket.h"
#include "project/qsckThread.h"
#include "project/QuorixDocShared.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace quorixdoc;

constexpr int kListenBacklog = 5;
// A new connection is named after its peer with this marker until its
// first request gives the client's tag.
constexpr const char* kUnnamedMarker = "~~~~~~~~";
// An accept that fails while the server runs (no descriptor free, a
// connection aborted) is tried again after this pause.
constexpr std::chrono::milliseconds kAcceptRetryPause(100);

// A new connection's name: its peer and the marker.
std::string UnnamedClient(const std::string& peer)
{
    return peer + ":" + kUnnamedMarker;
}

// What is left of a time-out started at the given moment; never below 0,
// and a wait without time-out stays one.
int TimeLeftMs(int nTimeoutMs, std::chrono::steady_clock::time_point started)
{
    if (nTimeoutMs < 0)
        return nTimeoutMs;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return static_cast<int>(std::max<long long>(0, nTimeoutMs - elapsed.count()));
}

void SendReply(qsckTcpSocket& connection, const std::string& reply, bool bUtf16)
{
    const std::vector<char> body = clientserver::TextToBody(reply, bUtf16);
    connection.sendMessage(body.data(), body.size());
}

// The first request names the client: the peer's name, a colon and the
// request's first 8 characters in place of the marker. The characters are
// the peer's own: escaped, they cannot start lines of the diagnostic output.
void NameClientOnce(qsckClientThreadData& record, std::string& name, const std::string& tag)
{
    const std::size_t marker = name.find(kUnnamedMarker);
    if (marker == std::string::npos)
        return;
    name = name.substr(0, marker) + EscapeNonPrintable(CString(tag.c_str(), static_cast<int>(tag.size()))).GetString();
    record.setName(name);
}

unsigned ClientThread(void* pArgument)
{
    auto* pRecord = static_cast<qsckClientThreadData*>(pArgument);
    if (pRecord == nullptr || pRecord->getSocket() == nullptr)
        return 0;
    qsckTcpSocket& connection = *pRecord->getSocket();
    const auto accepted = std::chrono::steady_clock::now();
    // The peer's name is looked up here rather than in the accept thread:
    // a resolver slow to answer then holds up only this connection.
    std::string name = UnnamedClient(connection.lookUpPeerName());
    pRecord->setName(name);
    std::vector<char> buffer(CQuorixDoc::kServerReceiveSize);
    // A connection earns the longer wait between frames by completing one;
    // the first is counted from the acceptance, the look-up included.
    int nTimeoutMs = TimeLeftMs(pRecord->getFirstFrameTimeoutMs(), accepted);
    for (;;) {
        // Any failure ends the connection: a reset, an orderly close, no
        // whole frame within the time-out, or a frame longer than the
        // buffer, whose unread body would otherwise be taken for the next
        // frame. Only this connection ends: others from the same address
        // go on being served.
        const int nLength = connection.receiveMessage(buffer.data(), buffer.size(), nTimeoutMs);
        if (nLength < 0)
            break;
        nTimeoutMs = pRecord->getFrameTimeoutMs();
        const bool bUtf16 = clientserver::IsUtf16Body(buffer.data(), static_cast<std::size_t>(nLength));
        const std::string text = clientserver::BodyToText(buffer.data(), static_cast<std::size_t>(nLength));
        std::string tag;
        const clientserver::RequestAnswer answer = clientserver::AnswerRequest(text, tag);
        if (!text.empty())
            NameClientOnce(*pRecord, name, tag);
        if (answer.bQuit)
            break;
        if (answer.bReply)
            SendReply(connection, answer.strReply, bUtf16);
    }
    // Marked finished before the client sees its end, so that a place it
    // held is free to the next connection from its address by then. The
    // descriptor is closed when the record is removed.
    pRecord->setFinished(true);
    connection.shutdownSocket();
    return 1;
}

// Serves one accepted connection, or closes it at once when the table is
// full or its address holds its share of places, so that its client is not
// left waiting.
void ServeConnection(qsckServerThreadData& server, std::unique_ptr<qsckTcpSocket> pConnection)
{
    if (server.getClientCount() >= qsckServerThreadData::kMaxClients ||
        server.getClientCountFrom(pConnection->getPeerAddress()) >= server.getMaxClientsPerAddress())
        return;
    // Named by its address until its thread has looked the peer up.
    const std::string name = UnnamedClient(pConnection->getPeerAddress());
    auto pRecord = std::make_unique<qsckClientThreadData>(std::move(pConnection), name.c_str());
    pRecord->setFrameTimeoutMs(server.getClientFrameTimeoutMs());
    pRecord->setFirstFrameTimeoutMs(server.getClientFirstFrameTimeoutMs());
    auto pThread = std::make_unique<qsckThread>(ClientThread, pRecord.get());
    const bool bStarted = pThread->start();
    pRecord->setThread(std::move(pThread));
    if (bStarted)
        server.addClient(pRecord);
}

unsigned ServerThread(void* pArgument)
{
    auto* pServer = static_cast<qsckServerThreadData*>(pArgument);
    if (pServer == nullptr || pServer->getSocket() == nullptr)
        return 0;
    qsckTcpSocket& listener = *pServer->getSocket();
    while (!pServer->isStopping()) {
        std::unique_ptr<qsckTcpSocket> pConnection = listener.acceptClient();
        if (pConnection) {
            ServeConnection(*pServer, std::move(pConnection));
        } else if (!pServer->isStopping()) {
            std::this_thread::sleep_for(kAcceptRetryPause);
        }
    }
    return 1;
}

std::vector<CServerDataBoard::Entry> BoardEntries(const CQuorixDoc& doc)
{
    std::vector<CServerDataBoard::Entry> entries;
    for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = doc.GetDataSrc(i);
        if (pDataSrc == nullptr)
            break;
        CServerDataBoard::Entry entry;
        entry.nDeviceID = pDataSrc->GetDeviceID();
        entry.dwDevType = pDataSrc->GetDevType();
        entry.strData = static_cast<LPCTSTR>(CQuorixDoc::BuildDataReply(pDataSrc));
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

BOOL CQuorixDoc::StartServer()
{
    qsckSocket::initialize();
    const qsckHostInfo local;
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("my localhost (server) information:\n");
    debug.DiagPrintf("\tName:    %s\n", local.getHostName() != nullptr ? local.getHostName() : "");
    debug.DiagPrintf("\tAddress: %s\n", local.getHostIPAddress() != nullptr ? local.getHostIPAddress() : "");

    // A listener left from an earlier start is stopped first; its served
    // clients stay in the record and go on being answered.
    CloseServerSocket();
    auto pSocket = std::make_unique<qsckTcpSocket>(ServerPort());
    if (!pSocket->isOpen())
        return FALSE;
    pSocket->setReuseAddrOption(true);
    const CString listenAddress = ServerListenAddress();
    if (!pSocket->setLocalAddress(listenAddress)) {
        debug.DiagPrintf("Cannot listen on %s: no such address\n", static_cast<LPCTSTR>(listenAddress));
        return FALSE;
    }
    if (!pSocket->bindSocket() || !pSocket->listenToClient(kListenBacklog)) {
        debug.DiagPrintf("Cannot listen on TCP port %d%s%s: %s\n", ServerPort(), listenAddress.IsEmpty() ? "" : " of ",
                         static_cast<LPCTSTR>(listenAddress), std::strerror(pSocket->getLastError()));
        return FALSE;
    }
    const char* name = local.getHostName() != nullptr ? local.getHostName() : "";
    if (m_pServerData)
        m_pServerData->setName(name);
    else
        m_pServerData = std::make_unique<qsckServerThreadData>(nullptr, name);
    m_pServerData->setSocket(pSocket.get());
    m_pServerData->setStopping(false);
    auto pThread = std::make_unique<qsckThread>(ServerThread, m_pServerData.get());
    if (!pThread->start()) {
        m_pServerData->setSocket(nullptr);
        return FALSE;
    }
    m_pServerData->setThread(std::move(pThread));
    m_pServerSocket = std::move(pSocket);
    CServerDataBoard::Get().Publish(this, BoardEntries(*this));
    LogSocketSettings(*m_pServerSocket);
    return TRUE;
}

BOOL CQuorixDoc::IsServerListening() const
{
    return m_pServerSocket != nullptr && m_pServerSocket->isOpen();
}

void CQuorixDoc::CloseServerSocket()
{
    if (!m_pServerSocket)
        return;
    if (m_pServerData) {
        m_pServerData->setStopping(true);
        m_pServerSocket->shutdownSocket();
        m_pServerData->endThread();
        m_pServerData->setSocket(nullptr);
    }
    m_pServerSocket.reset();
}

void CQuorixDoc::StopServer()
{
    CloseServerSocket();
}

void CQuorixDoc::ReapClients()
{
    if (!IsServerListening() || !m_pServerData)
        return;
    for (auto& pRecord : m_pServerData->takeFinishedClients()) {
        pRecord->setReaped(true);
        GetDebugObj().DiagPrintf("==> Client %s has disconnected\n", pRecord->getName().c_str());
    }
}

void CQuorixDoc::PublishServerData()
{
    CServerDataBoard& board = CServerDataBoard::Get();
    if (board.IsServing(this))
        board.Refresh(this, BoardEntries(*this));
}

CBaseDataSrc* CQuorixDoc::FindDataSrcByDeviceID(int nDeviceID) const
{
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc == nullptr)
            return nullptr;
        if (pDataSrc->GetDeviceID() == nDeviceID)
            return pDataSrc;
    }
    return nullptr;
}

CString CQuorixDoc::BuildDataReply(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return CString();
    std::vector<CTimeStampData> samples;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        const CTimeStampData* pLast = pParm != nullptr ? pParm->GetLastRec() : nullptr;
        samples.push_back(pLast != nullptr ? *pLast : CTimeStampData());
    }
    return CString(clientserver::FormatDataText(samples).c_str());
}

void CQuorixDoc::EndClientServer()
{
    CServerDataBoard::Get().Withdraw(this);
    CloseServerSocket();
    // Joins every client thread and closes their connections.
    m_pServerData.reset();
    m_pClientSocket.reset();
    m_pClientMutex.reset();
}
