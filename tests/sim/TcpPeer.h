#pragma once
// The far end of a TCP link for tests: a listener on the loopback interface
// that the test drives step by step from its own thread (accept, send, read,
// close) with plain POSIX calls that share nothing with the code under test.
// A client's connect completes in the listen backlog, so the code under test
// can connect before the test accepts.

#include <cstddef>
#include <string>

class CTcpPeer {
public:
    CTcpPeer() = default;
    ~CTcpPeer();
    CTcpPeer(const CTcpPeer&) = delete;
    CTcpPeer& operator=(const CTcpPeer&) = delete;

    // Listens on 127.0.0.1 at a port the system picks.
    bool Listen(std::string& error);
    int Port() const { return m_port; }

    // Takes the next connection, waiting at most timeoutMs.
    bool Accept(int timeoutMs);
    bool Send(const std::string& bytes);
    // Reads until count bytes have come, the peer closed, or timeoutMs passed.
    std::string Read(size_t count, int timeoutMs);
    // True when the other side closed its sending direction within timeoutMs
    // (anything it sent before is read and dropped).
    bool WaitEndOfStream(int timeoutMs);
    // Closes the accepted connection; with reset, abortively (RST).
    void CloseConnection(bool reset = false);
    // Stops listening: later connects are refused.
    void StopListening();

private:
    int m_listener = -1;
    int m_connection = -1;
    int m_port = 0;
};
