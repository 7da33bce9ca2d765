#include "platform/onewire/SerialOneWireAdapter.h"

#include "platform/onewire/OneWireKit.h"

namespace {

// Command-mode codes of the line driver.
constexpr BYTE kDataMode = 0xE1;
constexpr BYTE kCommandMode = 0xE3; // in data mode; doubled it is a data byte
constexpr BYTE kResetCommand = 0xC1; // regular speed
constexpr BYTE kSingleBit = 0x81;    // | bit << 4, regular speed
constexpr BYTE kAcceleratorOn = 0xB1;
constexpr BYTE kAcceleratorOff = 0xA1;

// Set-up after the timing byte: slew rate 1.37 V/us, write-1 low time
// 10 us and data sample offset 8 us (the values for a long net), then a
// read of the baud rate parameter and one time slot, which show that a
// line driver (not an echo or a modem) answers.
constexpr BYTE kDetectSequence[] = {0x17, 0x45, 0x5B, 0x0F, 0x91};
constexpr BYTE kDetectEchoes[] = {0x16, 0x44, 0x5A};
constexpr BYTE kBaudCode9600 = 0x00;

// The driver answers a byte within a few milliseconds at 9600 baud; the
// allowance covers a loaded machine, so that only a silent adapter fails.
constexpr DWORD kReplyBaseMs = 1500;
constexpr DWORD kReplyPerByteMs = 4;
constexpr DWORD kBreakMs = 2;
constexpr LONG kBaudRate = 9600;

bool IsResetReply(BYTE reply)
{
    return (reply & 0xE0) == 0xC0;
}

} // namespace

CSerialOneWireAdapter::~CSerialOneWireAdapter()
{
    // Leave the driver in command mode: the next owner's timing byte would
    // otherwise go out onto the net as data.
    if (m_port.IsOpen() && m_dataMode) {
        const BYTE command = kCommandMode;
        m_port.Write(&command, 1, kReplyBaseMs);
        m_port.Drain(kReplyBaseMs);
    }
    m_port.Close();
}

BOOL CSerialOneWireAdapter::Open(int comNumber)
{
    SerialSettings settings;
    settings.baudRate = kBaudRate;
    if (m_port.Open(comNumber, settings) != SERIAL_SUCCESS) {
        owRaiseError(OWERROR_OPENCOM_FAILED);
        return FALSE;
    }
    if (!Detect()) {
        m_port.Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialOneWireAdapter::Detect()
{
    // A break puts the driver into command mode, waiting for its timing
    // byte; a line that cannot carry a break (a pseudo-terminal) goes on.
    m_port.SendBreak(kBreakMs);
    const int error = DetectOnce(false);
    if (error == OWERROR_NO_ERROR_SET)
        return TRUE;
    // A driver that took no break may still be in data mode, where an
    // owner that ended without leaving it put it: the escape byte ends it.
    // A silent line gets no second try.
    if (error != OWERROR_DS2480_NOT_DETECTED && DetectOnce(true) == OWERROR_NO_ERROR_SET)
        return TRUE;
    owRaiseError(error);
    return FALSE;
}

int CSerialOneWireAdapter::DetectOnce(bool leaveDataMode)
{
    m_port.PurgeInput();
    m_dataMode = false;

    // The timing byte gets no answer from a driver fresh from the break;
    // one that was already timed takes it as a reset and answers that.
    std::vector<BYTE> out;
    if (leaveDataMode)
        out.push_back(kCommandMode);
    out.push_back(kResetCommand);
    for (BYTE command : kDetectSequence)
        out.push_back(command);
    if (m_port.Write(out.data(), out.size(), kReplyBaseMs) != SERIAL_SUCCESS)
        return OWERROR_WRITECOM_FAILED;
    constexpr int replyCount = sizeof(kDetectSequence);
    BYTE reply[replyCount];
    const int first = m_port.ReadChar(kReplyBaseMs);
    if (first < 0)
        return OWERROR_DS2480_NOT_DETECTED;
    int offset = 0;
    if (!IsResetReply(static_cast<BYTE>(first))) {
        reply[0] = static_cast<BYTE>(first);
        offset = 1;
    }
    size_t got = 0;
    m_port.Read(reply + offset, replyCount - offset, kReplyBaseMs, got);
    if (static_cast<int>(got) != replyCount - offset)
        return OWERROR_DS2480_BAD_RESPONSE;
    for (size_t i = 0; i < sizeof(kDetectEchoes); ++i)
        if (reply[i] != kDetectEchoes[i])
            return OWERROR_DS2480_BAD_RESPONSE;
    // The parameter read answers its value in bits 1 to 3, the rest clear.
    if ((reply[3] & 0xF1) != 0)
        return OWERROR_DS2480_BAD_RESPONSE;
    if ((reply[3] & 0x0E) != kBaudCode9600)
        return OWERROR_DS2480_WRONG_BAUD;
    if ((reply[4] & 0xFC) != (kDetectSequence[4] & 0xFC))
        return OWERROR_DS2480_BAD_RESPONSE;
    return OWERROR_NO_ERROR_SET;
}

void CSerialOneWireAdapter::ToCommandMode(std::vector<BYTE>& out)
{
    if (m_dataMode)
        out.push_back(kCommandMode);
    m_dataMode = false;
}

void CSerialOneWireAdapter::ToDataMode(std::vector<BYTE>& out)
{
    if (!m_dataMode)
        out.push_back(kDataMode);
    m_dataMode = true;
}

void CSerialOneWireAdapter::AppendData(std::vector<BYTE>& out, const BYTE* data, int length)
{
    for (int i = 0; i < length; ++i) {
        out.push_back(data[i]);
        if (data[i] == kCommandMode)
            out.push_back(kCommandMode);
    }
}

BOOL CSerialOneWireAdapter::Exchange(const std::vector<BYTE>& out, BYTE* reply, int replyCount)
{
    const DWORD timeoutMs = kReplyBaseMs + kReplyPerByteMs * static_cast<DWORD>(out.size() + replyCount);
    if (m_port.Write(out.data(), out.size(), timeoutMs) != SERIAL_SUCCESS) {
        owRaiseError(OWERROR_WRITECOM_FAILED);
        return FALSE;
    }
    if (replyCount == 0)
        return TRUE;
    size_t got = 0;
    if (m_port.Read(reply, static_cast<size_t>(replyCount), timeoutMs, got) != SERIAL_SUCCESS
        || static_cast<int>(got) != replyCount) {
        // What comes late would be taken for the next answer.
        m_port.PurgeInput();
        owRaiseError(OWERROR_READCOM_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialOneWireAdapter::TouchReset()
{
    std::vector<BYTE> out;
    ToCommandMode(out);
    out.push_back(kResetCommand);
    BYTE reply = 0;
    if (!Exchange(out, &reply, 1)) {
        owRaiseError(OWERROR_RESET_FAILED);
        return FALSE;
    }
    if (!IsResetReply(reply)) {
        owRaiseError(OWERROR_DS2480_BAD_RESPONSE);
        owRaiseError(OWERROR_RESET_FAILED);
        return FALSE;
    }
    // Low two bits: 01 presence, 10 presence of a device in alarm,
    // 00 a shorted net, 11 no presence.
    const int presence = reply & 0x03;
    if (presence == 0x01 || presence == 0x02)
        return TRUE;
    owRaiseError(OWERROR_RESET_FAILED);
    return FALSE;
}

int CSerialOneWireAdapter::TouchBit(int bit)
{
    std::vector<BYTE> out;
    ToCommandMode(out);
    const BYTE command = static_cast<BYTE>(kSingleBit | ((bit & 1) << 4));
    out.push_back(command);
    BYTE reply = 0;
    if (!Exchange(out, &reply, 1))
        return -1;
    if ((reply & 0xFC) != (command & 0xFC)) {
        owRaiseError(OWERROR_DS2480_BAD_RESPONSE);
        return -1;
    }
    return reply & 0x01;
}

int CSerialOneWireAdapter::TouchByte(int value)
{
    BYTE byte = static_cast<BYTE>(value);
    return Block(FALSE, &byte, 1) ? byte : -1;
}

BOOL CSerialOneWireAdapter::Block(BOOL doReset, BYTE* buffer, int length)
{
    if (length < 0 || length > OW_MAX_BLOCK) {
        owRaiseError(OWERROR_BLOCK_TOO_BIG);
        return FALSE;
    }
    if (doReset && !TouchReset())
        return FALSE;
    if (length == 0)
        return TRUE;
    std::vector<BYTE> out;
    ToDataMode(out);
    AppendData(out, buffer, length);
    if (!Exchange(out, buffer, length)) {
        owRaiseError(OWERROR_BLOCK_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialOneWireAdapter::SearchPass(BYTE command, const BYTE directions[8], BYTE rom[8], uint64_t& discrepancies)
{
    // The accelerator takes the 64 directions in the odd bits of 16 bytes
    // and gives back, per ROM bit, the discrepancy flag (even bit) and the
    // branch taken (odd bit).
    BYTE request[16] = {};
    for (int i = 0; i < 64; ++i) {
        const int bit = (directions[i / 8] >> (i % 8)) & 1;
        request[i / 4] = static_cast<BYTE>(request[i / 4] | (bit << (2 * (i % 4) + 1)));
    }
    std::vector<BYTE> out;
    ToDataMode(out);
    out.push_back(command);
    ToCommandMode(out);
    out.push_back(kAcceleratorOn);
    ToDataMode(out);
    AppendData(out, request, sizeof(request));
    ToCommandMode(out);
    out.push_back(kAcceleratorOff);

    BYTE reply[1 + sizeof(request)];
    if (!Exchange(out, reply, sizeof(reply)))
        return FALSE;
    if (reply[0] != command)
        return FALSE;
    discrepancies = 0;
    for (int i = 0; i < 8; ++i)
        rom[i] = 0;
    for (int i = 0; i < 64; ++i) {
        const BYTE pair = reply[1 + i / 4] >> (2 * (i % 4));
        if (pair & 0x01)
            discrepancies |= uint64_t{1} << i;
        if (pair & 0x02)
            rom[i / 8] = static_cast<BYTE>(rom[i / 8] | (1U << (i % 8)));
    }
    return TRUE;
}
