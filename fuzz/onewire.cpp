// The serial 1-Wire adapter's replies: the input is what the line driver
// answers. The adapter is opened on a pseudo-terminal, the real path of a
// serial port, and each time it waits for the driver the harness writes the
// input's next answer (a length byte and that many bytes) to the other end.
// Once the answers are used up the other end hangs up, so every later read
// fails at once instead of waiting out its time-out.
//
// The first byte picks the operation on the acquired adapter: a search of
// the whole net (or of the devices in alarm), a family search, selecting a
// device and a block exchange with it, or single bytes; the second byte is
// the family, the ROM id's seed or the block length.
//
// Every device a search finds has a ROM id whose CRC holds.

#include "FuzzSupport.h"

#include "platform/onewire/OneWireKit.h"
#include "platform/win/MessagePump.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

enum EOperation : int {
    OP_SEARCH,
    OP_ALARM_SEARCH,
    OP_FAMILY_SEARCH,
    OP_ACCESS_BLOCK,
    OP_BYTES,
    NUM_OPERATIONS,
};

constexpr int kComNumber = 9;
constexpr int kMaxDevices = 8;
// How long the harness gives the terminal to pass an answer across.
constexpr int kDeliveryMs = 1000;

// The line driver's end of the pseudo-terminal. Every wait of the
// adapter's port comes here: a read wait gets the next answer, written to
// this end, and returns once the answer can be read; any other wait takes
// what the adapter wrote off this end and sleeps as asked.
class CLineDriverEnd : public CMessagePump {
public:
    // Opens a new terminal pair for an input and names its other end COMn.
    bool Begin(const uint8_t* data, size_t size)
    {
        m_answers = fuzz::CInput(data, size);
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        const char* slave = ::ptsname(m_master);
        return slave != nullptr && ::setenv(("QUORIX_COM" + std::to_string(kComNumber)).c_str(), slave, 1) == 0;
    }
    void End() { HangUp(); }

    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        Drain();
        if (fd < 0) {
            SleepOnMaster(timeoutMs);
            return FALSE;
        }
        if (m_master < 0)
            return TRUE;
        if (m_answers.Empty()) {
            HangUp();
            return TRUE;
        }
        const auto answer = m_answers.TakeCounted();
        if (!answer.empty() && ::write(m_master, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
            std::abort();
        pollfd ready{fd, POLLIN, 0};
        return ::poll(&ready, 1, answer.empty() ? 0 : kDeliveryMs) > 0 ? TRUE : FALSE;
    }

private:
    void Drain()
    {
        char bytes[512];
        while (m_master >= 0 && ::read(m_master, bytes, sizeof bytes) > 0) {
        }
    }
    void SleepOnMaster(DWORD timeoutMs)
    {
        pollfd ready{m_master, POLLIN, 0};
        ::poll(m_master >= 0 ? &ready : nullptr, m_master >= 0 ? 1 : 0, static_cast<int>(std::min<DWORD>(timeoutMs, 10)));
        Drain();
    }
    void HangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    fuzz::CInput m_answers{nullptr, 0};
    int m_master = -1;
};

CLineDriverEnd g_driver;

void CheckFoundDevice(int handle)
{
    BYTE rom[8] = {};
    owSerialNum(handle, rom, TRUE);
    if (OneWireCrc8(rom, 8) != 0 || rom[0] == 0)
        std::abort();
}

void Search(int handle, BOOL alarmOnly)
{
    BOOL found = owFirst(handle, TRUE, alarmOnly);
    for (int i = 0; found && i < kMaxDevices; ++i) {
        CheckFoundDevice(handle);
        found = owNext(handle, TRUE, alarmOnly);
    }
}

void Run(int handle, int operation, uint8_t detail)
{
    switch (operation) {
    case OP_SEARCH:
    case OP_ALARM_SEARCH:
        Search(handle, operation == OP_ALARM_SEARCH ? TRUE : FALSE);
        break;
    case OP_FAMILY_SEARCH:
        owFamilySearchSetup(handle, detail);
        if (owNext(handle, TRUE, FALSE))
            CheckFoundDevice(handle);
        break;
    case OP_ACCESS_BLOCK: {
        BYTE rom[8] = {detail, 1, 2, 3, 4, 5, 6, 0};
        rom[7] = OneWireCrc8(rom, 7);
        owSerialNum(handle, rom, FALSE);
        BYTE block[OW_MAX_BLOCK + 1] = {};
        std::fill(block, block + sizeof block, static_cast<BYTE>(0xE3 - detail % 2));
        if (owAccess(handle))
            owBlock(handle, FALSE, block, detail % (OW_MAX_BLOCK + 2));
        break;
    }
    default:
        owTouchReset(handle);
        owWriteByte(handle, 0xCC);
        owReadByte(handle);
        owTouchByte(handle, detail);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    AfxSetMessagePump(&g_driver);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int operation = input.TakeByte() % NUM_OPERATIONS;
    const uint8_t detail = input.TakeByte();
    if (!g_driver.Begin(input.Data(), input.Size()))
        std::abort();
    const std::string port = "{" + std::to_string(kComNumber) + "," + std::to_string(OW_PORT_SERIAL) + "}";
    const int handle = owAcquireEx(port.c_str());
    if (handle >= 0) {
        Run(handle, operation, detail);
        owRelease(handle);
    }
    while (owHasErrors())
        if (owGetErrorMsg(owGetErrorNum()) == nullptr)
            std::abort();
    g_driver.End();
    return 0;
}
