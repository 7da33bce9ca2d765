#include "platform/win/SerialPort.h"

#include "platform/win/ComPortMap.h"
#include "platform/win/MessagePump.h"
#include "platform/win/SerialLineSpeed.h"
#include "platform/win/SocketWait.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct StandardRate {
    LONG baud;
    speed_t code;
};

// Rates with a fixed termios code; any other rate goes to the device by
// number (SerialLineSpeed.h).
constexpr StandardRate kStandardRates[] = {
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200},
    {300, B300}, {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400},
    {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},
    {500000, B500000}, {576000, B576000}, {921600, B921600}, {1000000, B1000000},
    {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
};

// A UART divides a base clock, so the rate it reports can differ a little
// from the one asked for; beyond this the line would not frame reliably.
constexpr double kBaudTolerance = 0.03;

// Unix98 pseudo-terminal slaves use these majors; legacy ones use 3.
constexpr unsigned int kPtySlaveMajorFirst = 136;
constexpr unsigned int kPtySlaveMajorLast = 143;
constexpr unsigned int kLegacyPtySlaveMajor = 3;

const StandardRate* FindStandardRate(LONG baud)
{
    for (const StandardRate& rate : kStandardRates) {
        if (rate.baud == baud)
            return &rate;
    }
    return nullptr;
}

tcflag_t DataBitsFlag(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int DataBitsOf(tcflag_t cflag)
{
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

// Mark and space parity are the "stick" parity of CMSPAR: PARODD then
// selects a parity bit that is always 1 (mark) or always 0 (space).
tcflag_t ParityFlags(char parity)
{
    switch (parity) {
    case 'O': return PARENB | PARODD;
    case 'E': return PARENB;
    case 'M': return PARENB | CMSPAR | PARODD;
    case 'S': return PARENB | CMSPAR;
    default: return 0;
    }
}

char ParityOf(tcflag_t cflag)
{
    if ((cflag & PARENB) == 0)
        return 'N';
    if ((cflag & CMSPAR) != 0)
        return (cflag & PARODD) != 0 ? 'M' : 'S';
    return (cflag & PARODD) != 0 ? 'O' : 'E';
}

constexpr tcflag_t kParityMask = PARENB | PARODD | CMSPAR;

int ValidateSettings(const SerialSettings& settings, std::string& problem)
{
    if (settings.baudRate <= 0) {
        problem = "baud rate " + std::to_string(settings.baudRate) + " is not valid";
        return SERIAL_BAD_BAUD;
    }
    char parity = static_cast<char>(std::toupper(static_cast<unsigned char>(settings.parity)));
    if (std::strchr("NOEMS", parity) == nullptr || parity == '\0') {
        problem = std::string("parity '") + settings.parity + "' is not one of N, O, E, M, S";
        return SERIAL_BAD_PARITY;
    }
    if (settings.dataBits < 5 || settings.dataBits > 8) {
        problem = "data bits " + std::to_string(settings.dataBits) + " are not 5 to 8";
        return SERIAL_BAD_WORD_LENGTH;
    }
    switch (settings.stopBits) {
    case ESerialStopBits::One:
    case ESerialStopBits::OnePointFive:
    case ESerialStopBits::Two:
        return SERIAL_SUCCESS;
    }
    problem = "stop bits are not 1, 1.5 or 2";
    return SERIAL_BAD_STOP_BITS;
}

void PutFraming(termios& tio, const SerialSettings& settings)
{
    char parity = static_cast<char>(std::toupper(static_cast<unsigned char>(settings.parity)));
    tio.c_cflag &= ~(CSIZE | kParityMask | CSTOPB);
    tio.c_cflag |= DataBitsFlag(settings.dataBits) | ParityFlags(parity);
    if (settings.stopBits != ESerialStopBits::One)
        tio.c_cflag |= CSTOPB;
}

// Raw line: bytes pass unchanged both ways. Received parity errors are not
// checked, because the tty would turn such bytes into NULs. VMIN 1 makes an
// empty non-blocking read report EAGAIN, so that a read of 0 bytes can only
// mean the device hung up.
void MakeRaw(termios& tio)
{
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~CRTSCTS;
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
}

bool BaudMatches(unsigned int actual, LONG wanted)
{
    double difference = static_cast<double>(actual) - static_cast<double>(wanted);
    return std::abs(difference) <= kBaudTolerance * static_cast<double>(wanted);
}

} // namespace

CSerialPort::~CSerialPort()
{
    Close();
}

int CSerialPort::Fail(int code, const std::string& text)
{
    m_lastError = 0;
    m_lastErrorText = text;
    return code;
}

int CSerialPort::FailSystem(int code, const std::string& action, int error)
{
    m_lastError = error;
    m_lastErrorText = action + " " + m_devicePath + ": " + std::strerror(error);
    return code;
}

int CSerialPort::FailDisconnected(const std::string& action)
{
    m_lastError = EIO;
    m_lastErrorText = action + " " + m_devicePath + ": the device is gone (hung up or unplugged)";
    return SERIAL_GENERAL_ERROR;
}

int CSerialPort::FailNotOpen()
{
    return Fail(SERIAL_NOT_OPEN, "the serial port is not open");
}

int CSerialPort::Open(int comNumber, const SerialSettings& settings)
{
    std::string path = ComPortDevicePath(comNumber);
    if (path.empty()) {
        std::string name = "COM" + std::to_string(comNumber);
        return Fail(SERIAL_INVALID_PORT, name + " names no device (set QUORIX_" + name + " or map it in comports.ini)");
    }
    return OpenPath(path, settings);
}

int CSerialPort::OpenPath(const std::string& devicePath, const SerialSettings& settings)
{
    if (IsOpen())
        return Fail(SERIAL_IN_USE, "this port object already has " + m_devicePath + " open");
    std::string problem;
    int valid = ValidateSettings(settings, problem);
    if (valid != SERIAL_SUCCESS)
        return Fail(valid, problem);

    // Non-blocking from the start: without it the open itself can wait for
    // a carrier on a modem line.
    m_devicePath = devicePath;
    int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int code = errno == ENOENT || errno == ENXIO || errno == ENODEV ? SERIAL_INVALID_PORT
                 : errno == EBUSY ? SERIAL_IN_USE : SERIAL_GENERAL_ERROR;
        return FailSystem(code, "open");
    }
    if (!isatty(fd)) {
        close(fd);
        return Fail(SERIAL_INVALID_PORT, devicePath + " is not a serial device");
    }
    // TIOCEXCL refuses later opens of the tty, but not to root; the lock
    // covers that and any second opener that takes the same lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return FailSystem(SERIAL_IN_USE, "lock", EBUSY);
        return FailSystem(SERIAL_GENERAL_ERROR, "lock", error);
    }
    ioctl(fd, TIOCEXCL);
    m_fd = fd;

    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) {
        int code = FailSystem(SERIAL_GENERAL_ERROR, "read settings of");
        Close();
        return code;
    }
    MakeRaw(tio);
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        int code = FailSystem(SERIAL_GENERAL_ERROR, "set raw mode on");
        Close();
        return code;
    }
    int applied = SetSettings(settings);
    if (applied != SERIAL_SUCCESS) {
        std::string reason = m_lastErrorText;
        Close();
        m_lastErrorText = reason;
        return applied;
    }
    tcflush(m_fd, TCIOFLUSH);
    return SERIAL_SUCCESS;
}

int CSerialPort::Close()
{
    if (!IsOpen())
        return SERIAL_SUCCESS;
    ioctl(m_fd, TIOCNXCL);
    int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && errno != EINTR && errno != EIO)
        return FailSystem(SERIAL_GENERAL_ERROR, "close");
    return SERIAL_SUCCESS;
}

int CSerialPort::SetSettings(const SerialSettings& settings)
{
    if (!IsOpen())
        return FailNotOpen();
    std::string problem;
    int valid = ValidateSettings(settings, problem);
    if (valid != SERIAL_SUCCESS)
        return Fail(valid, problem);

    termios before{};
    if (tcgetattr(m_fd, &before) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "read settings of");
    termios wanted = before;
    PutFraming(wanted, settings);
    const StandardRate* standard = FindStandardRate(settings.baudRate);
    // Input speed bits cleared: "same as output", so that a rate set by
    // number before cannot linger on the receiving side.
    wanted.c_cflag &= ~CIBAUD;
    if (standard != nullptr)
        cfsetspeed(&wanted, standard->code);
    if (tcsetattr(m_fd, TCSANOW, &wanted) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "set framing of");
    if (standard == nullptr) {
        int error = SetLineSpeed(m_fd, static_cast<unsigned int>(settings.baudRate));
        if (error != 0) {
            tcsetattr(m_fd, TCSANOW, &before);
            return FailSystem(SERIAL_BAD_BAUD, "set " + std::to_string(settings.baudRate) + " baud on", error);
        }
    }

    // Drivers quietly replace what they cannot do; ask what they took. A
    // pseudo-terminal has no wire to frame: its driver always reports 8 data
    // bits without parity, so only the rest can be checked there.
    SerialSettings taken;
    int readBack = GetSettings(taken);
    bool hasFraming = !IsPseudoTerminal();
    int code = SERIAL_SUCCESS;
    if (readBack != SERIAL_SUCCESS)
        code = readBack;
    else if (!BaudMatches(static_cast<unsigned int>(taken.baudRate), settings.baudRate))
        code = Fail(SERIAL_BAD_BAUD, m_devicePath + " does not take " + std::to_string(settings.baudRate) + " baud");
    else if (hasFraming && taken.parity != static_cast<char>(std::toupper(static_cast<unsigned char>(settings.parity))))
        code = Fail(SERIAL_BAD_PARITY, m_devicePath + " does not take parity " + settings.parity);
    else if (hasFraming && taken.dataBits != settings.dataBits)
        code = Fail(SERIAL_BAD_WORD_LENGTH, m_devicePath + " does not take " + std::to_string(settings.dataBits) + " data bits");
    else if ((taken.stopBits == ESerialStopBits::One) != (settings.stopBits == ESerialStopBits::One))
        code = Fail(SERIAL_BAD_STOP_BITS, m_devicePath + " does not take the stop bits");
    if (code != SERIAL_SUCCESS)
        tcsetattr(m_fd, TCSANOW, &before);
    return code;
}

int CSerialPort::GetSettings(SerialSettings& settings)
{
    if (!IsOpen())
        return FailNotOpen();
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "read settings of");
    unsigned int baud = 0;
    int error = GetLineSpeed(m_fd, baud);
    if (error != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "read the bit rate of", error);
    settings.baudRate = static_cast<LONG>(baud);
    settings.parity = ParityOf(tio.c_cflag);
    settings.dataBits = DataBitsOf(tio.c_cflag);
    settings.stopBits = (tio.c_cflag & CSTOPB) != 0 ? ESerialStopBits::Two : ESerialStopBits::One;
    return SERIAL_SUCCESS;
}

int CSerialPort::ApplyFlowFlag(unsigned int iflagBits, unsigned int cflagBits, BOOL on, const char* what)
{
    if (!IsOpen())
        return FailNotOpen();
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "read settings of");
    if (on) {
        tio.c_iflag |= iflagBits;
        tio.c_cflag |= cflagBits;
    } else {
        tio.c_iflag &= ~iflagBits;
        tio.c_cflag &= ~cflagBits;
    }
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, std::string("set ") + what + " flow control on");
    termios taken{};
    if (tcgetattr(m_fd, &taken) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "read settings of");
    bool iflagOk = (taken.c_iflag & iflagBits) == (tio.c_iflag & iflagBits);
    bool cflagOk = (taken.c_cflag & cflagBits) == (tio.c_cflag & cflagBits);
    if (!iflagOk || !cflagOk)
        return Fail(SERIAL_NOT_SUPPORTED, m_devicePath + " does not take " + what + " flow control");
    return SERIAL_SUCCESS;
}

int CSerialPort::SetRtsCtsFlowControl(BOOL on)
{
    return ApplyFlowFlag(0, CRTSCTS, on, "RTS/CTS");
}

int CSerialPort::SetXonXoffFlowControl(BOOL on)
{
    return ApplyFlowFlag(IXON | IXOFF, 0, on, "XON/XOFF");
}

int CSerialPort::SetDtrDsrFlowControl(BOOL on)
{
    if (!IsOpen())
        return FailNotOpen();
    if (on)
        return Fail(SERIAL_NOT_SUPPORTED, "DTR/DSR flow control is not available on Linux");
    return SERIAL_SUCCESS;
}

int CSerialPort::Write(const void* data, size_t count, DWORD timeoutMs, size_t* written)
{
    size_t sent = 0;
    if (written != nullptr)
        *written = 0;
    if (!IsOpen())
        return FailNotOpen();
    if (data == nullptr && count > 0)
        return Fail(SERIAL_INVALID_PARAMETER, "no data to write");
    const BYTE* bytes = static_cast<const BYTE*>(data);
    CWaitDeadline deadline(timeoutMs);
    int result = SERIAL_SUCCESS;
    while (sent < count) {
        ssize_t done = write(m_fd, bytes + sent, count - sent);
        if (done > 0) {
            sent += static_cast<size_t>(done);
            continue;
        }
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && errno != EAGAIN) {
            result = errno == EIO ? FailDisconnected("write to") : FailSystem(SERIAL_GENERAL_ERROR, "write to");
            break;
        }
        if (timeoutMs == 0) {
            result = Fail(SERIAL_BUFFER_FULL, "the output queue of " + m_devicePath + " is full");
            break;
        }
        if (!WaitWritable(m_fd, deadline)) {
            result = Fail(SERIAL_TIMEOUT, "writing to " + m_devicePath + " timed out after " + std::to_string(timeoutMs) + " ms");
            break;
        }
    }
    if (written != nullptr)
        *written = sent;
    return result;
}

int CSerialPort::WriteChar(BYTE value, DWORD timeoutMs)
{
    return Write(&value, 1, timeoutMs);
}

int CSerialPort::ReadBytes(BYTE* out, size_t count, const CWaitDeadline& deadline, size_t& bytesRead)
{
    bytesRead = 0;
    bool woken = false;
    while (bytesRead < count) {
        ssize_t got = read(m_fd, out + bytesRead, count - bytesRead);
        if (got > 0) {
            bytesRead += static_cast<size_t>(got);
            woken = false;
            continue;
        }
        if (got == 0)
            return FailDisconnected("read from");
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return errno == EIO ? FailDisconnected("read from") : FailSystem(SERIAL_GENERAL_ERROR, "read from");
        // Woken as readable yet nothing to read: only a dead line does that.
        if (woken && IsHungUp(m_fd))
            return FailDisconnected("read from");
        if (deadline.HasExpired())
            return Fail(SERIAL_BUFFER_EMPTY, "no data from " + m_devicePath + " in time");
        woken = WaitReadable(m_fd, deadline) != FALSE;
    }
    return SERIAL_SUCCESS;
}

int CSerialPort::Read(void* buffer, size_t count, DWORD timeoutMs, size_t& bytesRead)
{
    bytesRead = 0;
    if (!IsOpen())
        return FailNotOpen();
    if (buffer == nullptr && count > 0)
        return Fail(SERIAL_INVALID_PARAMETER, "no buffer to read into");
    CWaitDeadline deadline(timeoutMs);
    return ReadBytes(static_cast<BYTE*>(buffer), count, deadline, bytesRead);
}

int CSerialPort::ReadChar(DWORD timeoutMs)
{
    BYTE value = 0;
    size_t got = 0;
    int result = Read(&value, 1, timeoutMs, got);
    return result == SERIAL_SUCCESS ? value : result;
}

int CSerialPort::ReadLine(char* buffer, size_t capacity, char terminator, DWORD timeoutMs)
{
    if (!IsOpen())
        return FailNotOpen();
    if (buffer == nullptr || capacity == 0)
        return Fail(SERIAL_INVALID_PARAMETER, "no room for a line");
    CWaitDeadline deadline(timeoutMs);
    size_t stored = 0;
    buffer[0] = '\0';
    // One byte at a time, so that nothing after the terminator is taken.
    while (stored + 1 < capacity) {
        BYTE value = 0;
        size_t got = 0;
        int result = ReadBytes(&value, 1, deadline, got);
        if (result != SERIAL_SUCCESS) {
            buffer[stored] = '\0';
            return result;
        }
        if (static_cast<char>(value) == terminator) {
            buffer[stored] = '\0';
            return SERIAL_SUCCESS;
        }
        buffer[stored++] = static_cast<char>(value);
    }
    buffer[stored] = '\0';
    return Fail(SERIAL_OVERFLOW, "a line from " + m_devicePath + " is longer than " + std::to_string(capacity - 1) + " characters");
}

int CSerialPort::BytesAvailable()
{
    if (!IsOpen())
        return FailNotOpen();
    int waiting = 0;
    if (ioctl(m_fd, FIONREAD, &waiting) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "count input of");
    return waiting;
}

int CSerialPort::PurgeInput()
{
    if (!IsOpen())
        return FailNotOpen();
    if (tcflush(m_fd, TCIFLUSH) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "discard input of");
    return SERIAL_SUCCESS;
}

int CSerialPort::PurgeOutput()
{
    if (!IsOpen())
        return FailNotOpen();
    if (tcflush(m_fd, TCOFLUSH) != 0)
        return FailSystem(SERIAL_GENERAL_ERROR, "discard output of");
    return SERIAL_SUCCESS;
}

int CSerialPort::Drain(DWORD timeoutMs)
{
    if (!IsOpen())
        return FailNotOpen();
    // tcdrain() has no time limit, and a line held by flow control never
    // drains; wait on the output queue instead, and leave only the last
    // character in the transmitter to tcdrain().
    CWaitDeadline deadline(timeoutMs);
    for (;;) {
        int queued = 0;
        if (ioctl(m_fd, TIOCOUTQ, &queued) != 0)
            return FailSystem(SERIAL_GENERAL_ERROR, "count output of");
        if (queued == 0)
            break;
        if (deadline.HasExpired())
            return Fail(SERIAL_TIMEOUT, std::to_string(queued) + " bytes still queued for " + m_devicePath);
        AfxGetMessagePump().WaitEvents(-1, std::min<DWORD>(deadline.RemainingMs(), 10));
    }
    if (tcdrain(m_fd) != 0)
        return errno == EIO ? FailDisconnected("drain") : FailSystem(SERIAL_GENERAL_ERROR, "drain");
    return SERIAL_SUCCESS;
}

BOOL CSerialPort::IsPseudoTerminal() const
{
    struct stat info {};
    if (fstat(m_fd, &info) != 0 || !S_ISCHR(info.st_mode))
        return FALSE;
    unsigned int deviceMajor = major(info.st_rdev);
    bool unix98 = deviceMajor >= kPtySlaveMajorFirst && deviceMajor <= kPtySlaveMajorLast;
    return unix98 || deviceMajor == kLegacyPtySlaveMajor ? TRUE : FALSE;
}

int CSerialPort::SetModemLine(int line, BOOL on, const char* what)
{
    if (!IsOpen())
        return FailNotOpen();
    if (ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0)
        return SERIAL_SUCCESS;
    if (errno == ENOTTY || errno == EINVAL)
        return Fail(SERIAL_NOT_SUPPORTED, m_devicePath + " has no " + what + " line");
    return FailSystem(SERIAL_GENERAL_ERROR, std::string("set ") + what + " on");
}

int CSerialPort::SetDTR(BOOL on)
{
    return SetModemLine(TIOCM_DTR, on, "DTR");
}

int CSerialPort::SetRTS(BOOL on)
{
    return SetModemLine(TIOCM_RTS, on, "RTS");
}

int CSerialPort::SetBreak(BOOL on)
{
    if (!IsOpen())
        return FailNotOpen();
    // A pseudo-terminal accepts the request and does nothing; say so.
    if (IsPseudoTerminal())
        return Fail(SERIAL_NOT_SUPPORTED, m_devicePath + " is a pseudo-terminal and cannot send a break");
    if (ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) == 0)
        return SERIAL_SUCCESS;
    if (errno == ENOTTY || errno == EINVAL)
        return Fail(SERIAL_NOT_SUPPORTED, m_devicePath + " cannot send a break");
    return FailSystem(SERIAL_GENERAL_ERROR, "set break on");
}

int CSerialPort::SendBreak(DWORD durationMs)
{
    ++m_breakRequests;
    m_lastBreakMs = durationMs;
    int started = SetBreak(TRUE);
    if (started != SERIAL_SUCCESS)
        return started;
    CWaitDeadline deadline(durationMs);
    while (!deadline.HasExpired())
        AfxGetMessagePump().WaitEvents(-1, deadline.RemainingMs());
    return SetBreak(FALSE);
}

int CSerialPort::GetModemStatus(DWORD& status)
{
    status = 0;
    if (!IsOpen())
        return FailNotOpen();
    int lines = 0;
    if (ioctl(m_fd, TIOCMGET, &lines) != 0) {
        if (errno == ENOTTY || errno == EINVAL)
            return Fail(SERIAL_NOT_SUPPORTED, m_devicePath + " has no modem lines");
        return FailSystem(SERIAL_GENERAL_ERROR, "read modem lines of");
    }
    if ((lines & TIOCM_CTS) != 0)
        status |= MS_CTS_ON;
    if ((lines & TIOCM_DSR) != 0)
        status |= MS_DSR_ON;
    if ((lines & TIOCM_RI) != 0)
        status |= MS_RING_ON;
    if ((lines & TIOCM_CD) != 0)
        status |= MS_RLSD_ON;
    return SERIAL_SUCCESS;
}
