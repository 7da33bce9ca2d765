#include "protocols/CCommOrphimedes.h"

#include "comm/CCommTimingTable.h"

IMPLEMENT_DYNCREATE(CCommOrphimedes, CCommOTT)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kOrphimedesMaximumMode = 1;

} // namespace

CCommOrphimedes::CCommOrphimedes(void* pOwner)
    : CCommOTT(pOwner)
{
}

CCommOrphimedes::~CCommOrphimedes() = default;

void CCommOrphimedes::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_ORPHIMEDES, kOrphimedesMaximumMode);
}
