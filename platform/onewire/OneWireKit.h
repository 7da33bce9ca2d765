#pragma once
// The 1-Wire bus master: adapters that put a 1-Wire net on a serial port (a
// DS2480B-kind line driver) or on USB, driven through a small set of calls
// that the device links share. A port is acquired by its port text "{n,t}":
// type 5 is a serial adapter on COMn (the COM number mapped to a device path
// as for every serial port), type 6 USB adapter number n.
//
// Every call takes the handle owAcquireEx gave. Failures return FALSE (or -1)
// and push an error number onto one process-wide error stack, which the
// caller may pop (owGetErrorNum) to report it. All calls block the calling
// thread; waits pump messages.

#include "platform/afx/AfxTypes.h"

// Error numbers kept on the error stack.
enum : int {
    OWERROR_NO_ERROR_SET = 0,
    OWERROR_NO_DEVICES_ON_NET = 1,
    OWERROR_RESET_FAILED = 2,
    OWERROR_SEARCH_ERROR = 3,
    OWERROR_ACCESS_FAILED = 4,
    OWERROR_DS2480_NOT_DETECTED = 5,
    OWERROR_DS2480_WRONG_BAUD = 6,
    OWERROR_DS2480_BAD_RESPONSE = 7,
    OWERROR_OPENCOM_FAILED = 8,
    OWERROR_WRITECOM_FAILED = 9,
    OWERROR_READCOM_FAILED = 10,
    OWERROR_BLOCK_TOO_BIG = 11,
    OWERROR_BLOCK_FAILED = 12,
    OWERROR_PORTNUM_ERROR = 13,
    OWERROR_ADAPTER_ERROR = 14,
    OWERROR_WRITE_BYTE_FAILED = 15,
    OWERROR_READ_BYTE_FAILED = 16,
    OWERROR_CRC_FAILED = 17,
    OWERROR_USB_FAILED = 18,
};

// Port types of the port text.
constexpr int OW_PORT_SERIAL = 5;
constexpr int OW_PORT_USB = 6;

// Acquires the adapter the port text names and resets its 1-Wire net; the
// handle (0 or more), or -1 with the reason on the error stack.
int owAcquireEx(const char* portText);
// Releases an acquired adapter; the handle is free for reuse afterwards.
void owRelease(int handle);

// Makes the next owNext search start with devices of the family.
void owFamilySearchSetup(int handle, int family);
// Searches from the start of the net, or on from the last device found; the
// device found becomes the current device. FALSE when no (further) device
// answered.
BOOL owFirst(int handle, BOOL doReset, BOOL alarmOnly);
BOOL owNext(int handle, BOOL doReset, BOOL alarmOnly);
// doRead TRUE copies the current device's 8-byte ROM id into romID; FALSE
// makes the ROM id in romID the current device.
void owSerialNum(int handle, BYTE* romID, BOOL doRead);
// Resets the net and selects the current device (match ROM); FALSE when no
// device answered the reset.
BOOL owAccess(int handle);

// Sends the bytes and replaces each with what the net gave back in its
// time slots (0xFF bytes read); with doReset the net is reset first. At most
// OW_MAX_BLOCK bytes.
constexpr int OW_MAX_BLOCK = 160;
BOOL owBlock(int handle, BOOL doReset, BYTE* buffer, int length);
// Resets the net; TRUE when a device answered with a presence pulse.
BOOL owTouchReset(int handle);
BOOL owWriteByte(int handle, int value);
// The byte read, or -1.
int owReadByte(int handle);
// Sends the byte and gives what came back, or -1.
int owTouchByte(int handle, int value);

// The error stack.
void owRaiseError(int errorNumber);
BOOL owHasErrors();
// Pops the last error number; OWERROR_NO_ERROR_SET when the stack is empty.
int owGetErrorNum();
void owClearErrors();
// A line of text for an error number.
const char* owGetErrorMsg(int errorNumber);

// The 1-Wire CRCs: the 8-bit CRC of ROM ids (polynomial x^8 + x^5 + x^4 + 1,
// a whole ROM id gives 0) and the 16-bit CRC of memory pages (x^16 + x^15 +
// x^2 + 1 from the given start value; data followed by its inverted CRC
// leaves 0xB001).
BYTE OneWireCrc8(const BYTE* data, int length, BYTE seed = 0);
WORD OneWireCrc16(const BYTE* data, int length, WORD seed = 0);
