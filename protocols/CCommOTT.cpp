#include "protocols/CCommOTT.h"

#include "comm/CCommTimingTable.h"

IMPLEMENT_DYNCREATE(CCommOTT, CCommKorvane)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kMaximumMode = 1;

} // namespace

CCommOTT::CCommOTT(void* pOwner)
    : CCommKorvane(pOwner)
{
    // The OTT replies are read from their first byte: nothing a previous
    // reader held back belongs to them.
    ClearHeldByte();
}

CCommOTT::~CCommOTT()
{
    // The link goes with the object, however many opens are outstanding.
    while (IsOpen() && Close() != 0) {
    }
}

void CCommOTT::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_OTT, kMaximumMode);
}
