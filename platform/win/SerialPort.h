#pragma once
// A serial port over a POSIX tty, for the communication objects that talk to
// instruments. One owner per port: the open is exclusive, so a second opener
// (in this process or another) is refused rather than sharing the line.
//
// Every call returns a result code (SERIAL_SUCCESS or a negative code below;
// byte reads return the byte 0..255 instead of SERIAL_SUCCESS) and never
// throws. After a failure GetLastErrorText() says what went wrong, with the
// system's reason where there is one. The codes follow the serial library the
// communication objects were written against, so the link layer can hand
// them on unchanged: a read that timed out is SERIAL_BUFFER_EMPTY, a write
// that could not be taken without waiting is SERIAL_BUFFER_FULL.
//
// Waits block in the message pump (platform/win/MessagePump.h) and end at a
// deadline. A time-out of 0 never waits: it takes what is there.
//
// What Linux does not offer, and is reported as SERIAL_NOT_SUPPORTED:
//  - DTR/DSR flow control (turning it off succeeds);
//  - modem lines and break on a pseudo-terminal, which has no such lines.
// A pseudo-terminal (the stand-in for a device in tests) passes bytes as they
// are: its driver keeps 8 data bits without parity whatever is set, so those
// two settings are taken without being checked there and GetSettings()
// reports what the driver keeps.
// 1.5 stop bits select the two-stop-bit setting; UARTs send 1.5 stop bits
// with it when the word has 5 data bits, as on the original hardware.

#include "platform/afx/AfxTypes.h"

#include <cerrno>
#include <cstddef>
#include <string>

class CWaitDeadline;

enum : int {
    SERIAL_SUCCESS = 0,
    SERIAL_GENERAL_ERROR = -1,      // system failure; see GetLastErrorText()
    SERIAL_INVALID_PORT = -2,       // no such COM port or device, or not a tty
    SERIAL_IN_USE = -3,             // another owner has the port open
    SERIAL_NOT_OPEN = -6,           // the port is not open
    SERIAL_INVALID_PARAMETER = -7,  // bad argument (null buffer, zero capacity)
    SERIAL_BUFFER_EMPTY = -8,       // read time-out: fewer bytes than asked arrived
    SERIAL_BUFFER_FULL = -9,        // write without waiting: output queue full
    SERIAL_TIMEOUT = -10,           // write or drain did not finish in time
    SERIAL_NOT_SUPPORTED = -24,     // the device or the platform lacks the feature
    SERIAL_BAD_BAUD = -25,
    SERIAL_BAD_PARITY = -26,
    SERIAL_BAD_WORD_LENGTH = -27,
    SERIAL_BAD_STOP_BITS = -28,
    SERIAL_OVERFLOW = -31,          // a line did not fit into the caller's buffer
};

// Modem status bits, as the 8250 modem status register lays them out.
constexpr DWORD MS_CTS_ON = 0x10;
constexpr DWORD MS_DSR_ON = 0x20;
constexpr DWORD MS_RING_ON = 0x40;
constexpr DWORD MS_RLSD_ON = 0x80; // carrier detect

enum class ESerialStopBits { One, OnePointFive, Two };

struct SerialSettings {
    LONG baudRate = 9600;    // any rate the device takes, 110 to 921600 and beyond
    char parity = 'N';       // 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space
    int dataBits = 8;        // 5 to 8
    ESerialStopBits stopBits = ESerialStopBits::One;
};

class CSerialPort {
public:
    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens "COMn" through the COM port map (platform/win/ComPortMap.h).
    int Open(int comNumber, const SerialSettings& settings);
    // Opens a device path. The line is raw (no echo, no character
    // translation), with no flow control, and pending input is discarded.
    int OpenPath(const std::string& devicePath, const SerialSettings& settings);
    // Releases the port; closing a closed port succeeds.
    int Close();
    BOOL IsOpen() const { return m_fd >= 0 ? TRUE : FALSE; }
    // The device this port has open, or last tried to open.
    const std::string& GetDevicePath() const { return m_devicePath; }
    // The tty descriptor, for waiting on it; -1 when closed.
    int GetHandle() const { return m_fd; }

    // Baud rate, parity, data bits and stop bits. The device is asked what it
    // took; when it did not take every value the old settings stay.
    int SetSettings(const SerialSettings& settings);
    // What the device currently uses.
    int GetSettings(SerialSettings& settings);

    int SetRtsCtsFlowControl(BOOL on);
    int SetXonXoffFlowControl(BOOL on);
    int SetDtrDsrFlowControl(BOOL on);

    // Writes all count bytes, or fails: SERIAL_TIMEOUT when the time-out
    // passed (SERIAL_BUFFER_FULL with time-out 0) with bytes still unsent.
    // *written, when given, receives how many bytes went out.
    int Write(const void* data, size_t count, DWORD timeoutMs, size_t* written = nullptr);
    int WriteChar(BYTE value, DWORD timeoutMs);

    // Reads count bytes, waiting at most timeoutMs in total. When fewer
    // arrived the result is SERIAL_BUFFER_EMPTY and bytesRead tells how many.
    int Read(void* buffer, size_t count, DWORD timeoutMs, size_t& bytesRead);
    // The byte read (0..255) or a negative code.
    int ReadChar(DWORD timeoutMs);
    // Reads up to the terminator, which is consumed but not stored, and puts
    // a NUL after the text. SERIAL_OVERFLOW when capacity - 1 characters
    // came without a terminator (the rest stays unread); on a time-out the
    // text read so far is in the buffer.
    int ReadLine(char* buffer, size_t capacity, char terminator, DWORD timeoutMs);
    // Received bytes waiting to be read, or a negative code.
    int BytesAvailable();

    int PurgeInput();
    int PurgeOutput();
    // Waits until every written byte has left the port.
    int Drain(DWORD timeoutMs);

    int SetDTR(BOOL on);
    int SetRTS(BOOL on);
    int SetBreak(BOOL on);
    // Holds a break condition on the line for durationMs.
    int SendBreak(DWORD durationMs);
    // Every break asked of the port since it was made, and the length of
    // the last one, whether the line could carry it or not (a
    // pseudo-terminal cannot): what a test of a wake-up can check.
    int GetBreakRequestCount() const { return m_breakRequests; }
    DWORD GetLastBreakMs() const { return m_lastBreakMs; }
    // MS_CTS_ON, MS_DSR_ON, MS_RING_ON and MS_RLSD_ON as the lines stand.
    int GetModemStatus(DWORD& status);

    // errno of the last failure (0 when it had no system cause).
    int GetLastError() const { return m_lastError; }
    const std::string& GetLastErrorText() const { return m_lastErrorText; }

private:
    int Fail(int code, const std::string& text);
    // error defaults to errno as it stands at the call.
    int FailSystem(int code, const std::string& action, int error = errno);
    int FailDisconnected(const std::string& action);
    int FailNotOpen();
    int ReadBytes(BYTE* out, size_t count, const CWaitDeadline& deadline, size_t& bytesRead);
    int ApplyFlowFlag(unsigned int iflagBits, unsigned int cflagBits, BOOL on, const char* what);
    int SetModemLine(int line, BOOL on, const char* what);
    BOOL IsPseudoTerminal() const;

    int m_fd = -1;
    std::string m_devicePath;
    int m_lastError = 0;
    std::string m_lastErrorText;
    int m_breakRequests = 0;
    DWORD m_lastBreakMs = 0;
};
