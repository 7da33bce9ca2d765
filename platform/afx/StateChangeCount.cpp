#include "platform/afx/StateChangeCount.h"

#include <atomic>

namespace {

// Readers and acquisitions on worker threads note changes too.
std::atomic<unsigned long long> g_nStateChanges{0};
thread_local int t_nQuietDepth = 0;

} // namespace

void AfxNoteStateChange()
{
    if (t_nQuietDepth > 0)
        return;
    g_nStateChanges.fetch_add(1, std::memory_order_relaxed);
}

unsigned long long AfxGetStateChangeCount()
{
    return g_nStateChanges.load(std::memory_order_relaxed);
}

CQuietStateChanges::CQuietStateChanges()
{
    ++t_nQuietDepth;
}

CQuietStateChanges::~CQuietStateChanges()
{
    --t_nQuietDepth;
}
