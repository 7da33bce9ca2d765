#include "comm/CCommOrra.h"

#include "comm/CCommTimingTable.h"

IMPLEMENT_DYNCREATE(CCommOrra, CCommKorvane)

namespace {

constexpr int kMaximumMode = 1;

} // namespace

CCommOrra::CCommOrra(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommOrra::~CCommOrra()
{
    // The link goes with the object, however many opens are outstanding.
    while (IsOpen() && Close() != 0) {
    }
}

void CCommOrra::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_ORRA, kMaximumMode);
}
