#pragma once
// The Modbus ASCII line link: writes one prepared request line and receives
// one response line (":" ... CR LF), counting requests, good responses and
// failed responses. It neither builds nor checks the frame inside the line;
// the register objects (CModbusObj) do that and hand it finished text.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommModbus : public CCommKorvane {
    DECLARE_DYNCREATE(CCommModbus)
public:
    // Both waits start at a second and a half: long enough for a sonde
    // behind an adapter that answers only after its own sensor poll.
    static constexpr int DefaultCharTimeoutMs = 1500;
    static constexpr int DefaultRespTimeoutMs = 1500;
    // The longest line Modbus ASCII allows, ":" and CR LF included.
    static constexpr int MaxLineLength = 513;
    // The most bytes one receive reads: a whole line behind as much noise.
    // A device that keeps sending would otherwise hold the receive for
    // ever, each byte restarting the response timer.
    static constexpr int MaxRecvBytes = 2 * MaxLineLength;

    // Result codes of RecvFrame, kept as the link's last result on failure.
    enum ERecvError : int {
        RECV_OK = 0,
        RECV_NO_CHAR = 4,      // no byte within the character time-out
        RECV_BAD_LINE_END = 6, // the byte after CR was not LF
        RECV_TIMEOUT = 7,      // the response timer expired
        RECV_TOO_LONG = 8,     // MaxRecvBytes came without a whole line
    };

    explicit CCommModbus(void* pOwner = nullptr);
    ~CCommModbus() override;

    // The longest wait for each byte of a response.
    void SetCharTimeout(int nMs) { m_nCharTimeout = nMs; }
    // The write time-out of a request, and the longest gap between two
    // iterations of the receive loop.
    void SetRespTimeout(int nMs) { m_nRespTimeout = nMs; }
    int GetCharTimeout() const { return m_nCharTimeout; }
    int GetRespTimeout() const { return m_nRespTimeout; }

    // Counts a request, drops unread input and writes the whole line. TRUE
    // when the write succeeded; a failed write is not counted as a failed
    // response.
    BOOL SendFrame(const CString& line);
    // Receives one response line into `line`: bytes before the first ":"
    // are skipped, the line ends with CR LF. On failure `line` holds what
    // arrived so far, the failure is counted and logged, and the last
    // result holds the ERecvError code.
    BOOL RecvFrame(CString& line);

    int GetNumRequests() const { return m_nNumRequests; }
    int GetNumGoodResp() const { return m_nNumGoodResp; }
    int GetNumFailResp() const { return m_nNumFailResp; }

private:
    // Ends a receive with a code: counts and logs a failure, or a success.
    BOOL FinishRecv(int nCode);

    int m_nCharTimeout = DefaultCharTimeoutMs;
    int m_nRespTimeout = DefaultRespTimeoutMs;
    int m_nNumRequests = 0;
    int m_nNumGoodResp = 0;
    int m_nNumFailResp = 0;
};

// The link class of the Ax485 adapter: the Modbus ASCII link as it stands.
class CCommax485 : public CCommModbus {
    DECLARE_DYNCREATE(CCommax485)
public:
    explicit CCommax485(void* pOwner = nullptr) : CCommModbus(pOwner) {}
};
