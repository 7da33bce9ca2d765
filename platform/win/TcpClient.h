#pragma once
// A TCP client connection for the links that reach a device over a network
// (a logger's cellular or Ethernet module, a radio bridge).
//
// Every call returns TCP_SUCCESS or a negative code below and never throws;
// after a failure GetLastError() holds the system's error number (for
// TCP_RESOLVE_FAILED the resolver's code) and GetLastErrorText() says what
// went wrong. Waits block in the message pump (platform/win/MessagePump.h)
// and end at a deadline; a time-out of 0 never waits.
//
// Host names are resolved with getaddrinfo(), IPv4 and IPv6 alike; a dotted
// or colon address never touches the resolver. Resolving a name can take as
// long as the system resolver allows, outside the connect time-out.

#include "platform/afx/AfxTypes.h"

#include <cerrno>
#include <cstddef>
#include <string>

class CWaitDeadline;
struct addrinfo;

enum : int {
    TCP_SUCCESS = 0,
    TCP_SYSTEM_ERROR = -1,      // the system refused; GetLastError() says why
    TCP_TIMEOUT = -2,           // nothing happened within the time-out
    TCP_PEER_CLOSED = -3,       // the peer closed its side, or reset the connection
    TCP_NOT_CONNECTED = -4,
    TCP_RESOLVE_FAILED = -5,    // the host name has no address
    TCP_INVALID_PARAMETER = -6,
};

class CTcpClient {
public:
    CTcpClient() = default;
    ~CTcpClient();
    CTcpClient(const CTcpClient&) = delete;
    CTcpClient& operator=(const CTcpClient&) = delete;

    // Connects to host:port, trying each address of the host in turn until
    // one answers or the time-out, which covers all of them, has passed. An
    // open connection is closed first.
    int Connect(const std::string& host, int port, DWORD timeoutMs);
    BOOL IsConnected() const { return m_fd >= 0 ? TRUE : FALSE; }

    // Sends all count bytes, or fails; *sent, when given, receives how many
    // bytes the connection took.
    int Send(const void* data, size_t count, DWORD timeoutMs, size_t* sent = nullptr);

    // Waits at most timeoutMs for data, then takes what has arrived, up to
    // maxCount bytes. TCP_TIMEOUT when nothing came; TCP_PEER_CLOSED once the
    // peer has closed and everything it sent has been read.
    int Receive(void* buffer, size_t maxCount, DWORD timeoutMs, size_t& received);

    // Received bytes waiting to be read, or a negative code.
    int BytesAvailable();

    // TRUE once the peer has closed its sending side or the connection broke.
    // Bytes it sent before closing can still be waiting to be read.
    BOOL IsPeerClosed();

    // Sends each write at once instead of gathering small ones (Nagle).
    int SetNoDelay(BOOL on);

    // Tells the peer that nothing more will be sent; receiving goes on.
    int Shutdown();
    // Drops the connection; closing a closed client does nothing.
    void Close();

    // The socket descriptor, for waiting on it; -1 when not connected.
    int GetHandle() const { return m_fd; }
    // How many send() calls the connection has made, for checking that a
    // message leaves in as few writes as it should.
    long GetSendCallCount() const { return m_nSendCalls; }
    int GetLastError() const { return m_lastError; }
    const std::string& GetLastErrorText() const { return m_lastErrorText; }

private:
    int Fail(int code, int error, const std::string& text);
    int FailSystem(int code, const std::string& action, int error = errno);
    int FailNotConnected();
    int ConnectAddress(const addrinfo& address, const CWaitDeadline& deadline);

    int m_fd = -1;
    long m_nSendCalls = 0;
    std::string m_peerName;
    bool m_peerClosed = false;
    int m_lastError = 0;
    std::string m_lastErrorText;
};
