#include "platform/onewire/OneWireKit.h"

#include <vector>

namespace {

std::vector<int>& ErrorStack()
{
    static std::vector<int> stack;
    return stack;
}

} // namespace

// The adapter drivers are not built yet: every port refuses to open.
int owAcquireEx(const char*)
{
    owRaiseError(OWERROR_PORTNUM_ERROR);
    return -1;
}

void owRelease(int) {}
void owFamilySearchSetup(int, int) {}
BOOL owFirst(int, BOOL, BOOL) { return FALSE; }
BOOL owNext(int, BOOL, BOOL) { return FALSE; }
void owSerialNum(int, BYTE*, BOOL) {}
BOOL owAccess(int) { return FALSE; }
BOOL owBlock(int, BOOL, BYTE*, int) { return FALSE; }
BOOL owTouchReset(int) { return FALSE; }
BOOL owWriteByte(int, int) { return FALSE; }
int owReadByte(int) { return -1; }
int owTouchByte(int, int) { return -1; }

void owRaiseError(int errorNumber)
{
    ErrorStack().push_back(errorNumber);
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

const char* owGetErrorMsg(int)
{
    return "1-Wire error.";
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
