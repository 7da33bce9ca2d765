#pragma once
// A 1-Wire adapter of the DS2490 kind on USB, through libusb: commands go as
// vendor control requests, data through the bulk pipes, and the chip's state
// and results come on its status pipe. Adapter n is the n-th such device
// (from 0) in libusb's list.

#include "platform/onewire/OneWireAdapter.h"

struct libusb_context;
struct libusb_device_handle;

class CUsbOneWireAdapter : public COneWireAdapter {
public:
    CUsbOneWireAdapter() = default;
    ~CUsbOneWireAdapter() override;

    BOOL Open(int adapterNumber) override;

    BOOL TouchReset() override;
    int TouchBit(int bit) override;
    int TouchByte(int value) override;
    BOOL Block(BOOL doReset, BYTE* buffer, int length) override;

private:
    void Close();
    BOOL SendCommand(int request, int value, int index);
    // Polls the status pipe until the chip is idle; the result codes of
    // the commands since the last poll are or-ed into results.
    BOOL WaitIdle(int& results);
    BOOL ReadData(BYTE* data, int length);
    BOOL WriteData(const BYTE* data, int length);

    libusb_context* m_context = nullptr;
    libusb_device_handle* m_device = nullptr;
    bool m_claimed = false;
};
