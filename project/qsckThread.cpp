// Worker threads of server mode and their records.

#include "project/qsckThread.h"

#include <algorithm>
#include <system_error>

// ---- qsckThread

qsckThread::qsckThread(Function function, void* pArgument) : m_function(function), m_pArgument(pArgument) {}

qsckThread::~qsckThread()
{
    join();
}

bool qsckThread::start()
{
    if (m_thread.joinable())
        return false;
    try {
        m_thread = std::thread([this] { m_nExitCode.store(static_cast<long>(m_function(m_pArgument))); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void qsckThread::join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

// ---- qsckThreadData

qsckThreadData::qsckThreadData(qsckTcpSocket* pSocket, const char* name)
    : m_pSocket(pSocket), m_strName(name != nullptr ? name : "")
{
}

qsckThreadData::~qsckThreadData()
{
    endThread();
}

std::string qsckThreadData::getName() const
{
    std::lock_guard<std::mutex> lock(m_nameLock);
    return m_strName;
}

void qsckThreadData::setName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_nameLock);
    m_strName = name;
}

void qsckThreadData::endThread()
{
    if (m_pThread)
        m_pThread->join();
    m_pThread.reset();
}

// ---- qsckClientThreadData

qsckClientThreadData::qsckClientThreadData(std::unique_ptr<qsckTcpSocket> pConnection, const char* name)
    : qsckThreadData(pConnection.get(), name),
      m_pConnection(std::move(pConnection)),
      m_strPeerAddress(m_pConnection ? m_pConnection->getPeerAddress() : std::string())
{
    m_nKind = kKindClient;
}

qsckClientThreadData::~qsckClientThreadData()
{
    if (m_pConnection)
        m_pConnection->shutdownSocket();
    endThread();
}

// ---- qsckServerThreadData

qsckServerThreadData::qsckServerThreadData(qsckTcpSocket* pSocket, const char* name) : qsckThreadData(pSocket, name)
{
}

qsckServerThreadData::~qsckServerThreadData()
{
    // No client is added once the accept thread has ended.
    endThread();
    std::lock_guard<std::mutex> lock(m_tableLock);
    for (auto& pRecord : m_clients)
        pRecord.reset();
    m_nClientCount = 0;
}

int qsckServerThreadData::getClientCount() const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_nClientCount;
}

int qsckServerThreadData::getClientCountFrom(const std::string& address) const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [&address](const auto& pRecord) {
        return pRecord && !pRecord->isFinished() && pRecord->getPeerAddress() == address;
    }));
}

qsckClientThreadData* qsckServerThreadData::getClient(int nIndex) const
{
    if (nIndex < 0 || nIndex >= kTableSize)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_clients[static_cast<std::size_t>(nIndex)].get();
}

bool qsckServerThreadData::addClient(std::unique_ptr<qsckClientThreadData>& pRecord)
{
    if (!pRecord)
        return false;
    std::lock_guard<std::mutex> lock(m_tableLock);
    for (auto& entry : m_clients) {
        if (!entry) {
            entry = std::move(pRecord);
            ++m_nClientCount;
            return true;
        }
    }
    return false;
}

bool qsckServerThreadData::removeClient(qsckClientThreadData* pRecord)
{
    if (pRecord == nullptr)
        return false;
    std::unique_ptr<qsckClientThreadData> pRemoved;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        for (auto& entry : m_clients) {
            if (entry.get() == pRecord) {
                pRemoved = std::move(entry);
                if (m_nClientCount > 0)
                    --m_nClientCount;
                break;
            }
        }
    }
    // Freed outside the lock: joining its thread must not hold up the
    // accept thread.
    return pRemoved != nullptr;
}

std::vector<std::unique_ptr<qsckClientThreadData>> qsckServerThreadData::takeFinishedClients()
{
    std::vector<std::unique_ptr<qsckClientThreadData>> finished;
    std::lock_guard<std::mutex> lock(m_tableLock);
    for (auto& entry : m_clients) {
        if (entry && entry->isFinished()) {
            finished.push_back(std::move(entry));
            if (m_nClientCount > 0)
                --m_nClientCount;
        }
    }
    return finished;
}
