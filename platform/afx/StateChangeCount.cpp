#include "platform/afx/StateChangeCount.h"

namespace {

// Readers and acquisitions on worker threads note changes too.
std::atomic<unsigned long long> g_nStateChanges{0};
std::atomic<unsigned long long> g_nUnattributedChanges{0};
std::atomic<unsigned long long> g_nOwnerStamps{0};
thread_local int t_nQuietDepth = 0;
thread_local CStateChangeOwner* t_pChangeOwner = nullptr;

unsigned long long NextOwnerStamp()
{
    return g_nOwnerStamps.fetch_add(1, std::memory_order_acq_rel) + 1;
}

} // namespace

void AfxNoteStateChange()
{
    if (t_nQuietDepth > 0)
        return;
    if (t_pChangeOwner != nullptr)
        t_pChangeOwner->Mark();
    else
        g_nUnattributedChanges.fetch_add(1, std::memory_order_acq_rel);
    g_nStateChanges.fetch_add(1, std::memory_order_acq_rel);
}

unsigned long long AfxGetStateChangeCount()
{
    return g_nStateChanges.load(std::memory_order_acquire);
}

unsigned long long AfxGetUnattributedStateChangeCount()
{
    return g_nUnattributedChanges.load(std::memory_order_acquire);
}

CStateChangeOwner::CStateChangeOwner() : m_nStamp(NextOwnerStamp()) {}

CStateChangeOwner::CStateChangeOwner(const CStateChangeOwner&) : m_nStamp(NextOwnerStamp()) {}

CStateChangeOwner& CStateChangeOwner::operator=(const CStateChangeOwner&)
{
    Mark();
    return *this;
}

void CStateChangeOwner::Mark()
{
    m_nStamp.store(NextOwnerStamp(), std::memory_order_release);
}

CStateChangesOf::CStateChangesOf(CStateChangeOwner* pOwner) : m_pOuter(t_pChangeOwner)
{
    if (pOwner != nullptr)
        pOwner->Mark();
    t_pChangeOwner = pOwner;
}

CStateChangesOf::~CStateChangesOf()
{
    t_pChangeOwner = m_pOuter;
}

CQuietStateChanges::CQuietStateChanges()
{
    ++t_nQuietDepth;
}

CQuietStateChanges::~CQuietStateChanges()
{
    --t_nQuietDepth;
}
