#pragma once
// Two pseudo-terminals joined by socat, as two serial ports on a null-modem
// cable: what one end writes the other reads. Tests open one end through the
// code under test and drive the other end with CPtyPeer, plain POSIX calls
// that share nothing with that code.

#include <string>
#include <sys/types.h>

class CPtyPair {
public:
    CPtyPair() = default;
    ~CPtyPair();
    CPtyPair(const CPtyPair&) = delete;
    CPtyPair& operator=(const CPtyPair&) = delete;

    // Starts socat and waits until both ends exist. False with the reason
    // (socat missing, or its log) when that fails within a few seconds.
    bool Start(std::string& error);
    // Ends socat: both terminals hang up, as an unplugged device does.
    void Stop();

    const std::string& EndA() const { return m_endA; }
    const std::string& EndB() const { return m_endB; }

private:
    std::string m_folder;
    std::string m_endA;
    std::string m_endB;
    pid_t m_socat = -1;
};

// The far end of a pair, in raw mode.
class CPtyPeer {
public:
    CPtyPeer() = default;
    ~CPtyPeer();
    CPtyPeer(const CPtyPeer&) = delete;
    CPtyPeer& operator=(const CPtyPeer&) = delete;

    bool Open(const std::string& path, std::string& error);
    bool Write(const std::string& bytes);
    // Reads until count bytes have come or timeoutMs has passed.
    std::string Read(size_t count, int timeoutMs);

private:
    int m_fd = -1;
};

// Points "COMn" at a device path through the environment for one scope.
class CScopedComPort {
public:
    CScopedComPort(int comNumber, const std::string& path);
    ~CScopedComPort();
    CScopedComPort(const CScopedComPort&) = delete;
    CScopedComPort& operator=(const CScopedComPort&) = delete;

private:
    std::string m_name;
    std::string m_oldValue;
    bool m_hadValue = false;
};
