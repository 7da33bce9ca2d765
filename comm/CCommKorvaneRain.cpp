// The rain or pulse counter of a logger or smart rain gauge.

#include "comm/CCommKorvane.h"
#include "comm/CPelkPacket.h"

namespace {

constexpr BYTE CMD_CLEARRAIN = 33;

} // namespace

BOOL CCommKorvane::ClearRainCounter(int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_CLEARRAIN, nullptr, 0, nAddress);
}
