#pragma once
// A 1-Wire adapter of the DS2480B kind on a serial port: a line driver that
// takes commands (reset, single time slots, configuration, the search
// accelerator) in its command mode and passes bytes to the 1-Wire net in its
// data mode, where the byte 0xE3 switches back and is doubled to be sent.

#include "platform/onewire/OneWireAdapter.h"
#include "platform/win/SerialPort.h"

#include <vector>

class CSerialOneWireAdapter : public COneWireAdapter {
public:
    CSerialOneWireAdapter() = default;
    ~CSerialOneWireAdapter() override;

    // Opens COMn at 9600 baud and detects the line driver.
    BOOL Open(int comNumber) override;

    BOOL TouchReset() override;
    int TouchBit(int bit) override;
    int TouchByte(int value) override;
    BOOL Block(BOOL doReset, BYTE* buffer, int length) override;

protected:
    BOOL SearchPass(BYTE command, const BYTE directions[8], BYTE rom[8], uint64_t& discrepancies) override;

private:
    BOOL Detect();
    // One try: the error number it failed with, or OWERROR_NO_ERROR_SET.
    int DetectOnce(bool leaveDataMode);
    // Queue the switch to a mode (nothing when the driver is in it already).
    void ToCommandMode(std::vector<BYTE>& out);
    void ToDataMode(std::vector<BYTE>& out);
    static void AppendData(std::vector<BYTE>& out, const BYTE* data, int length);
    // Writes out and reads exactly replyCount bytes within a deadline that
    // grows with the traffic.
    BOOL Exchange(const std::vector<BYTE>& out, BYTE* reply, int replyCount);

    CSerialPort m_port;
    bool m_dataMode = false;
};
