#pragma once
// The blocking TCP sockets of client and server mode, IPv4 only, with the
// one message framing both sides speak: six ASCII decimal digits giving the
// body length ("%06d"), then the body.
//
// Failing socket calls are silent to the user: an operation returns its
// failure value and keeps the system's error number for whoever wants it.
// A socket object is used by one thread at a time; another thread may only
// shut it down (to wake a thread blocked in accept or recv) before joining
// that thread.

#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The layer's error record: the system error number of the failed call and
// a text of what was being done. Kept for a debugger; never shown.
class qsckException {
public:
    qsckException(unsigned int nErrorCode, int nLine, const char* message, const char* file);
    virtual ~qsckException() = default;
    virtual void report() const;

    unsigned int GetErrorCode() const { return m_nErrorCode; }
    const std::string& GetMessage() const { return m_strMessage; }

private:
    unsigned int m_nErrorCode;
    int m_nLine;
    std::string m_strMessage;
    std::string m_strFile;
};

class qsckSocket {
public:
    explicit qsckSocket(int nPort);
    virtual ~qsckSocket();
    qsckSocket(const qsckSocket&) = delete;
    qsckSocket& operator=(const qsckSocket&) = delete;

    // Nothing to start on this platform; kept so that every start of client
    // or server mode reads the same.
    static bool initialize() { return true; }

    void closeSocket();
    // Wakes a thread blocked in accept or recv on this socket: both
    // directions are shut down, the handle stays until closeSocket.
    void shutdownSocket();
    bool isOpen() const { return m_nSocket >= 0; }
    int getSocketId() const { return m_nSocket; }
    int getPort() const { return m_nPort; }
    bool isBlocking() const { return m_bBlocking; }
    void setSocketId(int nSocket) { m_nSocket = nSocket; }
    // The system error number of the last failed call, 0 when none failed.
    int getLastError() const { return m_nLastError; }

    bool setReuseAddrOption(bool bOn);
    int getDebugOption();
    int getReuseAddrOption();
    int getKeepAliveOption();
    bool getLingerOnOff();
    int getLingerSeconds();
    int getSendBufSize();
    int getReceiveBufSize();

protected:
    int IntOption(int nOption, const char* prefix);
    // Records the failed call's error and hands the report to the trace.
    void Fail(const char* prefix, int nLine);

    int m_nPort;
    int m_nSocket = -1;
    bool m_bBlocking = true;
    int m_nLastError = 0;
};

class qsckTcpSocket : public qsckSocket {
public:
    // The largest body the six-digit header can announce.
    static constexpr std::size_t kMaxBody = 999999;
    static constexpr int kHeaderLength = 6;
    // receiveMessage's failures. Zero is a frame with an empty body.
    enum : int {
        kRecvError = -1,
        kRecvTimeout = -2,
        // The frame is longer than the caller's buffer; its body is left
        // unread, so the connection can carry no further frame.
        kRecvTooLong = -3,
        // The peer closed the connection in an orderly way.
        kRecvClosed = -98,
        kRecvReset = -99,
    };
    // Waits without a time-out.
    static constexpr int kWaitForever = -1;

    // A new IPv4 stream socket for the port; no handle when the system
    // refuses one.
    explicit qsckTcpSocket(int nPort);
    ~qsckTcpSocket() override = default;

    // The local address bindSocket uses: a dotted IPv4 address or a host
    // name (its first IPv4 address); empty or null for every interface,
    // which is where a new socket starts. false when the text names no
    // address (the record then stays as it was).
    bool setLocalAddress(const char* address);
    bool bindSocket();
    bool listenToClient(int nBacklog);
    // Connects to the first IPv4 address of the host (kind 0: a host name,
    // kind 1: a dotted address) at the stored port, waiting at most
    // timeoutMs; false when the look-up or the connection failed.
    virtual bool connectToServer(const char* address, int nKind, int timeoutMs);
    // Waits for the next connection; null when accept failed (or the socket
    // was shut down). The peer's name is not looked up here: a resolver
    // that is slow to answer would hold up every connection behind it.
    std::unique_ptr<qsckTcpSocket> acceptClient();
    // An accepted connection's peer as a dotted address; empty for any
    // other socket.
    const std::string& getPeerAddress() const { return m_strPeerAddress; }
    // An accepted connection's peer by its host name, or its dotted
    // address when it has none; waits on the resolver.
    std::string lookUpPeerName() const;

    // One frame with the bytes as its body; the number of bytes sent
    // (length + 6), or -1.
    int sendMessage(const void* bytes, std::size_t nLength);
    // One frame into the buffer: the number of body bytes, or one of the
    // kRecv failures. timeoutMs bounds the whole frame's wait.
    int receiveMessage(void* buffer, std::size_t nSize, int timeoutMs = kWaitForever);

private:
    struct AcceptedTag {};
    qsckTcpSocket(AcceptedTag, int nSocket);
    bool SendAll(const char* bytes, std::size_t nLength);
    // Reads exactly nCount bytes; 0 when they came, else a kRecv failure.
    int ReceiveExactly(char* buffer, std::size_t nCount, int timeoutMs, long long deadlineMs);

    std::string m_strPeerAddress;
    // Both in network byte order; a local address of 0 is every interface.
    std::uint32_t m_nPeerAddress = 0;
    std::uint32_t m_nLocalAddress = 0;
};
