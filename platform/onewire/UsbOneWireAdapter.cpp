#include "platform/onewire/UsbOneWireAdapter.h"

#include "platform/onewire/OneWireKit.h"
#include "platform/win/SocketWait.h"

#include <libusb.h>

#include <algorithm>

namespace {

constexpr uint16_t kVendorId = 0x04FA;
constexpr uint16_t kProductId = 0x2490;
constexpr int kInterface = 0;
constexpr int kAltSetting = 3; // 64-byte bulk pipes, 1 ms status polling

constexpr unsigned char kStatusPipe = 0x81;
constexpr unsigned char kDataOutPipe = 0x02;
constexpr unsigned char kDataInPipe = 0x83;

// Vendor requests.
constexpr int kControlCmd = 0x00;
constexpr int kCommCmd = 0x01;
constexpr int kModeCmd = 0x02;

constexpr int kCtlResetDevice = 0x0000;
constexpr int kModSpeed = 0x0002;
constexpr int kSpeedRegular = 0;

// Communication commands and their flags.
constexpr int kCommBitIo = 0x0020;
constexpr int kCommReset = 0x0042;
constexpr int kCommByteIo = 0x0052;
constexpr int kCommBlockIo = 0x0074;
constexpr int kFlagImmediate = 0x0001; // IM: run now
constexpr int kFlagBitValue = 0x0008;  // D: the bit of a bit I/O
constexpr int kFlagSpeed = 0x0008;     // SE: the reset carries the speed
constexpr int kFlagResetFirst = 0x0100;
constexpr int kFlagFlushOnError = 0x0800; // F: drop queued commands after a failure

// Status packet: 16 bytes of state, then one result byte per command.
constexpr int kStatusFlagsByte = 8;
constexpr int kCommBufferByte = 11;
constexpr int kStatusLength = 16;
constexpr int kStatusIdle = 0x20;
constexpr int kResultDetect = 0xA5; // a device came on the net: not an error
constexpr int kResultNoPresence = 0x01;
constexpr int kResultShort = 0x02;

constexpr unsigned int kTransferTimeoutMs = 1000;
constexpr DWORD kIdleDeadlineMs = 3000;
constexpr int kMaxChunk = 64;

} // namespace

CUsbOneWireAdapter::~CUsbOneWireAdapter()
{
    Close();
}

void CUsbOneWireAdapter::Close()
{
    if (m_device) {
        if (m_claimed)
            libusb_release_interface(m_device, kInterface);
        libusb_close(m_device);
    }
    m_device = nullptr;
    m_claimed = false;
    if (m_context)
        libusb_exit(m_context);
    m_context = nullptr;
}

BOOL CUsbOneWireAdapter::Open(int adapterNumber)
{
    if (libusb_init(&m_context) != 0) {
        m_context = nullptr;
        owRaiseError(OWERROR_USB_FAILED);
        return FALSE;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &list);
    int seen = 0;
    for (ssize_t i = 0; i < count && !m_device; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0)
            continue;
        if (descriptor.idVendor != kVendorId || descriptor.idProduct != kProductId)
            continue;
        if (seen++ == adapterNumber && libusb_open(list[i], &m_device) != 0)
            m_device = nullptr;
    }
    if (list)
        libusb_free_device_list(list, 1);
    if (!m_device) {
        // No such adapter (or no permission to open it).
        Close();
        owRaiseError(OWERROR_PORTNUM_ERROR);
        return FALSE;
    }

    libusb_set_auto_detach_kernel_driver(m_device, 1);
    m_claimed = libusb_claim_interface(m_device, kInterface) == 0;
    int results = 0;
    const bool ready = m_claimed && libusb_set_interface_alt_setting(m_device, kInterface, kAltSetting) == 0
        && SendCommand(kControlCmd, kCtlResetDevice, 0) && SendCommand(kModeCmd, kModSpeed, kSpeedRegular)
        && WaitIdle(results);
    if (!ready) {
        Close();
        owRaiseError(OWERROR_ADAPTER_ERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CUsbOneWireAdapter::SendCommand(int request, int value, int index)
{
    constexpr uint8_t requestType = static_cast<uint8_t>(LIBUSB_REQUEST_TYPE_VENDOR)
        | static_cast<uint8_t>(LIBUSB_RECIPIENT_DEVICE) | static_cast<uint8_t>(LIBUSB_ENDPOINT_OUT);
    const int sent = libusb_control_transfer(m_device, requestType, static_cast<uint8_t>(request), static_cast<uint16_t>(value),
        static_cast<uint16_t>(index), nullptr, 0, kTransferTimeoutMs);
    if (sent < 0) {
        owRaiseError(OWERROR_USB_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CUsbOneWireAdapter::WaitIdle(int& results)
{
    const CWaitDeadline deadline(kIdleDeadlineMs);
    while (!deadline.HasExpired()) {
        unsigned char packet[32] = {};
        int got = 0;
        const int status = libusb_interrupt_transfer(m_device, kStatusPipe, packet, sizeof(packet), &got,
            kTransferTimeoutMs);
        if (status != 0 && status != LIBUSB_ERROR_TIMEOUT) {
            owRaiseError(OWERROR_USB_FAILED);
            return FALSE;
        }
        if (got < kStatusLength)
            continue;
        for (int i = kStatusLength; i < got; ++i)
            if (packet[i] != kResultDetect)
                results |= packet[i];
        if ((packet[kStatusFlagsByte] & kStatusIdle) && packet[kCommBufferByte] == 0)
            return TRUE;
    }
    owRaiseError(OWERROR_ADAPTER_ERROR);
    return FALSE;
}

BOOL CUsbOneWireAdapter::ReadData(BYTE* data, int length)
{
    int got = 0;
    if (libusb_bulk_transfer(m_device, kDataInPipe, data, length, &got, kTransferTimeoutMs) != 0 || got != length) {
        owRaiseError(OWERROR_READCOM_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CUsbOneWireAdapter::WriteData(const BYTE* data, int length)
{
    int sent = 0;
    if (libusb_bulk_transfer(m_device, kDataOutPipe, const_cast<BYTE*>(data), length, &sent, kTransferTimeoutMs)
            != 0
        || sent != length) {
        owRaiseError(OWERROR_WRITECOM_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CUsbOneWireAdapter::TouchReset()
{
    int results = 0;
    if (!SendCommand(kCommCmd, kCommReset | kFlagFlushOnError | kFlagImmediate | kFlagSpeed, kSpeedRegular)
        || !WaitIdle(results)) {
        owRaiseError(OWERROR_RESET_FAILED);
        return FALSE;
    }
    if (results & (kResultNoPresence | kResultShort)) {
        owRaiseError(OWERROR_RESET_FAILED);
        return FALSE;
    }
    return TRUE;
}

int CUsbOneWireAdapter::TouchBit(int bit)
{
    int results = 0;
    BYTE reply = 0;
    if (!SendCommand(kCommCmd, kCommBitIo | kFlagImmediate | ((bit & 1) ? kFlagBitValue : 0), 0)
        || !WaitIdle(results) || !ReadData(&reply, 1))
        return -1;
    return reply & 0x01;
}

int CUsbOneWireAdapter::TouchByte(int value)
{
    int results = 0;
    BYTE reply = 0;
    if (!SendCommand(kCommCmd, kCommByteIo | kFlagImmediate, value & 0xFF) || !WaitIdle(results)
        || !ReadData(&reply, 1))
        return -1;
    return reply;
}

BOOL CUsbOneWireAdapter::Block(BOOL doReset, BYTE* buffer, int length)
{
    if (length < 0 || length > OW_MAX_BLOCK) {
        owRaiseError(OWERROR_BLOCK_TOO_BIG);
        return FALSE;
    }
    for (int done = 0; done < length || (doReset && done == 0);) {
        const int chunk = std::min(kMaxChunk, length - done);
        const int flags = kFlagImmediate | (doReset && done == 0 ? kFlagResetFirst : 0);
        int results = 0;
        if ((chunk > 0 && !WriteData(buffer + done, chunk)) || !SendCommand(kCommCmd, kCommBlockIo | flags, chunk)
            || !WaitIdle(results) || (chunk > 0 && !ReadData(buffer + done, chunk))) {
            owRaiseError(OWERROR_BLOCK_FAILED);
            return FALSE;
        }
        if (results & (kResultNoPresence | kResultShort)) {
            owRaiseError(OWERROR_RESET_FAILED);
            return FALSE;
        }
        if (chunk == 0)
            break;
        done += chunk;
    }
    return TRUE;
}
