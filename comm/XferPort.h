#pragma once
// The byte channel a file-transfer engine works through, and its two forms:
// the open COM port of a communication object, read and written in blocks,
// and the communication object's own byte operations, which the Kermit
// receive uses over a TCP link.

#include "platform/afx/AfxTypes.h"

class CCommBase;
class CSerialPort;

class CXferPort {
public:
    // Results besides byte counts and 0 (done).
    enum : int {
        PORT_TIMEOUT = -1, // nothing arrived, or the bytes were not taken, in time
        PORT_LOST = -2,    // the line is gone: hung up, unplugged, peer closed
        PORT_ERROR = -3,   // any other failure of the link
        PORT_FULL = -9,    // a write without waiting found the output queue full
    };

    virtual ~CXferPort() = default;

    // Reads what has arrived, up to nMax bytes, waiting at most nTimeoutMs
    // for the first: the count, or PORT_TIMEOUT, PORT_LOST, PORT_ERROR.
    virtual int Read(BYTE* buffer, int nMax, DWORD nTimeoutMs) = 0;
    // Writes all bytes, pausing the character delay after each one when
    // there is one: 0, or PORT_TIMEOUT, PORT_LOST, PORT_ERROR.
    virtual int Write(const BYTE* bytes, int nCount, DWORD nTimeoutMs) = 0;
    // One byte without waiting: 0, PORT_FULL, or another failure.
    virtual int WriteByteNoWait(BYTE byte) = 0;
    // Drops what has arrived and not been read.
    virtual void ClearInput() = 0;
    // The link's own code of the last failure, for diagnostic lines.
    virtual int GetLastCode() const = 0;
};

// An open COM port. Reads take whatever has arrived in one system call;
// waits block in the message pump on the port's descriptor.
class CSerialXferPort : public CXferPort {
public:
    CSerialXferPort(CSerialPort& port, DWORD nCharDelayMs);

    int Read(BYTE* buffer, int nMax, DWORD nTimeoutMs) override;
    int Write(const BYTE* bytes, int nCount, DWORD nTimeoutMs) override;
    int WriteByteNoWait(BYTE byte) override;
    void ClearInput() override;
    int GetLastCode() const override { return m_nLastCode; }

private:
    int MapFailure(int nCode);

    CSerialPort& m_port;
    DWORD m_nCharDelayMs;
    int m_nLastCode = 0;
};

// The byte operations of a communication object (its virtual ReadChar,
// WriteBuffer, WriteCharNoWait and ClearRxBuffer), as its TCP link offers
// them. A peer that has closed the connection reads as a lost line.
class CCommXferPort : public CXferPort {
public:
    CCommXferPort(CCommBase& comm, DWORD nCharDelayMs);

    int Read(BYTE* buffer, int nMax, DWORD nTimeoutMs) override;
    int Write(const BYTE* bytes, int nCount, DWORD nTimeoutMs) override;
    int WriteByteNoWait(BYTE byte) override;
    void ClearInput() override;
    int GetLastCode() const override { return m_nLastCode; }

private:
    BOOL IsPeerGone() const;

    CCommBase& m_comm;
    DWORD m_nCharDelayMs;
    int m_nLastCode = 0;
};
