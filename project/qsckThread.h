#pragma once
// The server's worker threads and the records that tie them to their
// sockets: one server record per started server (the listening socket and
// its accept thread) holding up to 100 client records (an accepted
// connection and the thread that answers it).
//
// Every thread is joined before its record is freed. A record's thread is
// woken by shutting its socket down first, so joining never waits on a
// blocked accept or receive.

#include "project/qsckSocket.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class qsckThread {
public:
    using Function = unsigned (*)(void* pArgument);

    qsckThread(Function function, void* pArgument);
    ~qsckThread();
    qsckThread(const qsckThread&) = delete;
    qsckThread& operator=(const qsckThread&) = delete;

    // Starts the thread; false when the system could not make one.
    bool start();
    // Waits for the thread to end; nothing when it never started.
    void join();
    // The function's result once joined, -1 before.
    long getExitCode() const { return m_nExitCode; }

private:
    Function m_function;
    void* m_pArgument;
    std::thread m_thread;
    std::atomic<long> m_nExitCode{-1};
};

class qsckThreadData {
public:
    enum : unsigned char { kKindServer = 0, kKindClient = 1 };

    qsckThreadData(qsckTcpSocket* pSocket, const char* name);
    virtual ~qsckThreadData();
    qsckThreadData(const qsckThreadData&) = delete;
    qsckThreadData& operator=(const qsckThreadData&) = delete;

    qsckTcpSocket* getSocket() const { return m_pSocket; }
    void setSocket(qsckTcpSocket* pSocket) { m_pSocket = pSocket; }
    // The name is read by the GUI thread while the record's thread may set
    // it, so both go through a lock.
    std::string getName() const;
    void setName(const std::string& name);
    unsigned char getKind() const { return m_nKind; }
    qsckThread* getThread() const { return m_pThread.get(); }
    void setThread(std::unique_ptr<qsckThread> pThread) { m_pThread = std::move(pThread); }
    // Joins the record's thread and frees it.
    void endThread();
    bool isReaped() const { return m_bReaped; }
    void setReaped(bool bReaped) { m_bReaped = bReaped; }

protected:
    unsigned char m_nKind = kKindServer;

private:
    qsckTcpSocket* m_pSocket;
    mutable std::mutex m_nameLock;
    std::string m_strName;
    std::unique_ptr<qsckThread> m_pThread;
    bool m_bReaped = false;
};

// An accepted connection, which the record owns, and its thread.
class qsckClientThreadData : public qsckThreadData {
public:
    qsckClientThreadData(std::unique_ptr<qsckTcpSocket> pConnection, const char* name);
    // Shuts the connection down, joins the thread, closes the connection.
    ~qsckClientThreadData() override;

    bool isFinished() const { return m_bFinished.load(); }
    void setFinished(bool bFinished) { m_bFinished.store(bFinished); }
    // How long the thread waits for the client's next whole frame.
    int getFrameTimeoutMs() const { return m_nFrameTimeoutMs; }
    void setFrameTimeoutMs(int nTimeoutMs) { m_nFrameTimeoutMs = nTimeoutMs; }
    // How long it waits for the first one, counted from the acceptance.
    int getFirstFrameTimeoutMs() const { return m_nFirstFrameTimeoutMs; }
    void setFirstFrameTimeoutMs(int nTimeoutMs) { m_nFirstFrameTimeoutMs = nTimeoutMs; }
    // The dotted address the connection came from.
    const std::string& getPeerAddress() const { return m_strPeerAddress; }

private:
    std::unique_ptr<qsckTcpSocket> m_pConnection;
    const std::string m_strPeerAddress;
    std::atomic<bool> m_bFinished{false};
    int m_nFrameTimeoutMs = qsckTcpSocket::kWaitForever;
    int m_nFirstFrameTimeoutMs = qsckTcpSocket::kWaitForever;
};

// The listening socket (not owned) and the accept thread, with the table
// of client records, which the record owns. The accept thread adds to the
// table while the GUI thread removes from it: every access takes the lock.
class qsckServerThreadData : public qsckThreadData {
public:
    static constexpr int kTableSize = 100;
    // Clients served at a time; a connection beyond them is closed at once.
    static constexpr int kMaxClients = 99;
    // Clients served at a time from one address, so that a single peer
    // cannot take every place; a connection beyond them is closed at once.
    static constexpr int kMaxClientsPerAddress = 8;
    // A client that completes no frame within this time is dropped, so
    // that connections which send part of a frame, or nothing, and then
    // stop cannot hold every place. A client copy of the program pings
    // every few seconds, far within it.
    static constexpr int kClientFrameTimeoutMs = 30000;
    // A connection that has not completed its first frame within this time
    // is dropped, so that connections which never speak (a port scan, a
    // peer gone without a word, a flood of idle connections) free their
    // places within seconds rather than the frame time-out. A client copy
    // of the program sends its tag as soon as it has connected; an older
    // copy that does not first writes at its first ping, 26 ticks of
    // 200 ms after connecting, and the time-out leaves it about twice that.
    static constexpr int kClientFirstFrameTimeoutMs = 10000;

    qsckServerThreadData(qsckTcpSocket* pSocket, const char* name);
    // Joins the accept thread (its socket must have been shut down), then
    // ends every client.
    ~qsckServerThreadData() override;

    int getClientCount() const;
    // The clients in the table that came from the address and are still
    // served: one whose connection has ended waits for its removal by the
    // GUI thread, and until then must not hold a place of its address
    // that another connection from there could take.
    int getClientCountFrom(const std::string& address) const;
    // The record at a table index; null for an empty entry or an index
    // outside the table. Only the GUI thread removes records, so the
    // pointer stays valid in that thread.
    qsckClientThreadData* getClient(int nIndex) const;
    // false for a null record or a full table.
    bool addClient(std::unique_ptr<qsckClientThreadData>& pRecord);
    // false for a null record or one not in the table; else the record is
    // freed (its thread joined).
    bool removeClient(qsckClientThreadData* pRecord);
    // Takes every finished record out of the table, in table order.
    std::vector<std::unique_ptr<qsckClientThreadData>> takeFinishedClients();
    // Set before the listening socket is shut down: a failing accept then
    // ends the accept thread instead of being tried again.
    void setStopping(bool bStopping) { m_bStopping.store(bStopping); }
    bool isStopping() const { return m_bStopping.load(); }
    // The frame time-out given to clients accepted from now on.
    int getClientFrameTimeoutMs() const { return m_nClientFrameTimeoutMs.load(); }
    void setClientFrameTimeoutMs(int nTimeoutMs) { m_nClientFrameTimeoutMs.store(nTimeoutMs); }
    // The first-frame time-out given to clients accepted from now on.
    int getClientFirstFrameTimeoutMs() const { return m_nClientFirstFrameTimeoutMs.load(); }
    void setClientFirstFrameTimeoutMs(int nTimeoutMs) { m_nClientFirstFrameTimeoutMs.store(nTimeoutMs); }
    // The places one address may hold from now on.
    int getMaxClientsPerAddress() const { return m_nMaxClientsPerAddress.load(); }
    void setMaxClientsPerAddress(int nMax) { m_nMaxClientsPerAddress.store(nMax); }

private:
    std::atomic<bool> m_bStopping{false};
    std::atomic<int> m_nClientFrameTimeoutMs{kClientFrameTimeoutMs};
    std::atomic<int> m_nClientFirstFrameTimeoutMs{kClientFirstFrameTimeoutMs};
    std::atomic<int> m_nMaxClientsPerAddress{kMaxClientsPerAddress};
    mutable std::mutex m_tableLock;
    int m_nClientCount = 0;
    std::array<std::unique_ptr<qsckClientThreadData>, kTableSize> m_clients;
};
