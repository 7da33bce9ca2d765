#include "platform/win/COXInstanceManager.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

void COXInstanceManager::SetMaxAllowedInstances(int nMax, BOOL bCheckNow)
{
    m_nMax = nMax;
    if (bCheckNow)
        CheckMaxAllowedInstances(FALSE);
}

std::string COXInstanceManager::SlotPath(int nSlot) const
{
    return m_strFolder + m_strName + "." + std::to_string(nSlot) + ".lock";
}

std::string COXInstanceManager::GuardPath() const
{
    return m_strFolder + m_strName + ".lock";
}

BOOL COXInstanceManager::Fail(const std::string& what)
{
    m_strError = what + ": " + std::strerror(errno);
    m_nCount = 0;
    return FALSE;
}

BOOL COXInstanceManager::CheckMaxAllowedInstances(BOOL bRegister)
{
    m_strError.clear();
    if (m_slot.IsLocked()) {
        // Already counted: only the others are counted again.
        m_slot.Unlock();
        bRegister = TRUE;
    }
    if (::mkdir(m_strFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail("cannot make the folder " + m_strFolder);
    // The guard is waited for: another copy holds it only while it counts.
    CFileLock guard;
    CFileLock::Result taken = CFileLock::Result::Busy;
    for (int nTry = 0; nTry < 200 && taken == CFileLock::Result::Busy; ++nTry) {
        taken = guard.Lock(GuardPath(), true);
        if (taken == CFileLock::Result::Busy) {
            struct timespec step {0, 10 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
    }
    if (taken != CFileLock::Result::Locked)
        return Fail("cannot lock " + GuardPath());

    int nRunning = 0;
    int nFree = 0;
    for (int nSlot = 1; nSlot <= kMaxSlots; ++nSlot) {
        if (CFileLock::IsHeld(SlotPath(nSlot)))
            ++nRunning;
        else if (nFree == 0)
            nFree = nSlot;
    }
    m_nCount = nRunning + 1;
    if (m_nMax > 0 && m_nCount > m_nMax)
        return TRUE;
    if (bRegister && nFree != 0 && m_slot.Lock(SlotPath(nFree), true) != CFileLock::Result::Locked)
        m_strError = "cannot lock " + SlotPath(nFree) + ": " + std::strerror(errno);
    return FALSE;
}
