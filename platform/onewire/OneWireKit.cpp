#include "platform/onewire/OneWireKit.h"

#include "platform/onewire/SerialOneWireAdapter.h"
#include "platform/onewire/UsbOneWireAdapter.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Adapters open at one time; a handle indexes this table.
constexpr int kMaxHandles = 16;
// The stack keeps the latest errors when nobody pops them.
constexpr size_t kMaxStackedErrors = 64;

std::array<std::unique_ptr<COneWireAdapter>, kMaxHandles>& Adapters()
{
    static std::array<std::unique_ptr<COneWireAdapter>, kMaxHandles> adapters;
    return adapters;
}

std::vector<int>& ErrorStack()
{
    static std::vector<int> stack;
    return stack;
}

// The adapter behind a handle, or nullptr with the error raised.
COneWireAdapter* AdapterOf(int handle)
{
    if (handle < 0 || handle >= kMaxHandles || !Adapters()[handle]) {
        owRaiseError(OWERROR_PORTNUM_ERROR);
        return nullptr;
    }
    return Adapters()[handle].get();
}

// "{n,t}": the port or adapter number and the port type.
bool ParsePortText(const char* portText, int& number, int& type)
{
    if (!portText)
        return false;
    char end = 0;
    return std::sscanf(portText, " { %d , %d %c", &number, &type, &end) == 3 && end == '}';
}

std::unique_ptr<COneWireAdapter> MakeAdapter(int type)
{
    if (type == OW_PORT_SERIAL)
        return std::make_unique<CSerialOneWireAdapter>();
    if (type == OW_PORT_USB)
        return std::make_unique<CUsbOneWireAdapter>();
    return nullptr;
}

constexpr const char* kErrorTexts[] = {
    "No error.",
    "No devices on the 1-Wire net.",
    "1-Wire reset failed.",
    "1-Wire search error.",
    "Device access failed.",
    "Serial 1-Wire adapter not detected.",
    "Serial 1-Wire adapter at the wrong baud rate.",
    "Serial 1-Wire adapter gave a bad response.",
    "Could not open the COM port.",
    "Could not write to the COM port.",
    "Could not read from the COM port.",
    "Block too big.",
    "Block transfer failed.",
    "Bad port number or port text.",
    "1-Wire adapter error.",
    "Byte write failed.",
    "Byte read failed.",
    "CRC check failed.",
    "USB communication failed.",
};

} // namespace

int owAcquireEx(const char* portText)
{
    int number = 0;
    int type = 0;
    if (!ParsePortText(portText, number, type)) {
        owRaiseError(OWERROR_PORTNUM_ERROR);
        return -1;
    }
    std::unique_ptr<COneWireAdapter> adapter = MakeAdapter(type);
    if (!adapter || number < 0) {
        owRaiseError(OWERROR_PORTNUM_ERROR);
        return -1;
    }
    auto& adapters = Adapters();
    int handle = 0;
    while (handle < kMaxHandles && adapters[handle])
        ++handle;
    if (handle == kMaxHandles) {
        owRaiseError(OWERROR_PORTNUM_ERROR);
        return -1;
    }
    if (!adapter->Open(number))
        return -1;
    // An empty net is no reason to refuse the adapter: the callers look
    // for their devices next and say what they miss. The reset only puts
    // the net into a known state.
    const std::vector<int> errorsBefore = ErrorStack();
    adapter->TouchReset();
    ErrorStack() = errorsBefore;
    adapters[handle] = std::move(adapter);
    return handle;
}

void owRelease(int handle)
{
    if (handle >= 0 && handle < kMaxHandles)
        Adapters()[handle].reset();
}

void owFamilySearchSetup(int handle, int family)
{
    if (COneWireAdapter* adapter = AdapterOf(handle))
        adapter->FamilySearchSetup(family);
}

BOOL owFirst(int handle, BOOL doReset, BOOL alarmOnly)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    return adapter ? adapter->First(doReset, alarmOnly) : FALSE;
}

BOOL owNext(int handle, BOOL doReset, BOOL alarmOnly)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    return adapter ? adapter->Next(doReset, alarmOnly) : FALSE;
}

void owSerialNum(int handle, BYTE* romID, BOOL doRead)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    if (!adapter || !romID)
        return;
    if (doRead)
        adapter->GetSerialNum(romID);
    else
        adapter->SetSerialNum(romID);
}

BOOL owAccess(int handle)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    return adapter ? adapter->Access() : FALSE;
}

BOOL owBlock(int handle, BOOL doReset, BYTE* buffer, int length)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    if (!adapter)
        return FALSE;
    if (!buffer || length < 0 || length > OW_MAX_BLOCK) {
        owRaiseError(OWERROR_BLOCK_TOO_BIG);
        return FALSE;
    }
    return adapter->Block(doReset, buffer, length);
}

BOOL owTouchReset(int handle)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    return adapter ? adapter->TouchReset() : FALSE;
}

BOOL owWriteByte(int handle, int value)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    if (!adapter)
        return FALSE;
    // A byte written comes back unchanged unless the net is broken.
    if (adapter->TouchByte(value) != (value & 0xFF)) {
        owRaiseError(OWERROR_WRITE_BYTE_FAILED);
        return FALSE;
    }
    return TRUE;
}

int owReadByte(int handle)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    if (!adapter)
        return -1;
    const int value = adapter->TouchByte(0xFF);
    if (value < 0)
        owRaiseError(OWERROR_READ_BYTE_FAILED);
    return value;
}

int owTouchByte(int handle, int value)
{
    COneWireAdapter* adapter = AdapterOf(handle);
    return adapter ? adapter->TouchByte(value) : -1;
}

void owRaiseError(int errorNumber)
{
    auto& stack = ErrorStack();
    if (stack.size() >= kMaxStackedErrors)
        stack.erase(stack.begin());
    stack.push_back(errorNumber);
}

BOOL owHasErrors()
{
    return ErrorStack().empty() ? FALSE : TRUE;
}

int owGetErrorNum()
{
    auto& stack = ErrorStack();
    if (stack.empty())
        return OWERROR_NO_ERROR_SET;
    const int errorNumber = stack.back();
    stack.pop_back();
    return errorNumber;
}

void owClearErrors()
{
    ErrorStack().clear();
}

const char* owGetErrorMsg(int errorNumber)
{
    constexpr int count = static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]));
    if (errorNumber < 0 || errorNumber >= count)
        return "Unknown 1-Wire error.";
    return kErrorTexts[errorNumber];
}

BYTE OneWireCrc8(const BYTE* data, int length, BYTE seed)
{
    BYTE crc = seed;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<BYTE>((crc >> 1) ^ 0x8C) : static_cast<BYTE>(crc >> 1);
    }
    return crc;
}

WORD OneWireCrc16(const BYTE* data, int length, WORD seed)
{
    WORD crc = seed;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    }
    return crc;
}
