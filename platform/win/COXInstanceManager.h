#pragma once
// The count of the running copies of a program that share one folder, and
// the limit on it. Each running copy holds one slot: an advisory lock on a
// slot file "<name>.<n>.lock" in the lock folder (the program folder's
// temporary folder), taken at start-up and let go when the copy ends,
// however it ends. The count is the number of slots held. A guard lock
// "<name>.lock" lets one starting copy count and take its slot at a time,
// so two copies started together cannot both slip under the limit.
//
// A copy that is over the limit counts without taking a slot: it makes no
// file when the running copies have made theirs.

#include "platform/afx/AfxTypes.h"
#include "platform/win/CFileLock.h"

#include <string>

class COXInstanceManager {
public:
    // The most copies of one folder that are counted.
    static constexpr int kMaxSlots = 64;

    explicit COXInstanceManager(const char* name) : m_strName(name) {}

    // The folder of the lock files (with its trailing '/'); made when
    // missing.
    void SetLockFolder(const std::string& folder) { m_strFolder = folder; }

    // nMax 0 or less: no limit. bCheckNow checks at once.
    void SetMaxAllowedInstances(int nMax, BOOL bCheckNow);
    int GetMaxAllowedInstances() const { return m_nMax; }
    // The running copies counted at the last check, this one included.
    int GetNumberOfInstances() const { return m_nCount; }

    // TRUE when starting this copy would exceed the limit; then it holds no
    // slot. Otherwise, with bRegister, this copy takes its slot. A lock
    // folder that cannot be used counts nothing and exceeds nothing: the
    // reason is in GetError().
    BOOL CheckMaxAllowedInstances(BOOL bRegister);
    // Lets go of this copy's slot.
    void Unregister() { m_slot.Unlock(); }
    BOOL IsRegistered() const { return m_slot.IsLocked() ? TRUE : FALSE; }
    const std::string& GetError() const { return m_strError; }

private:
    std::string SlotPath(int nSlot) const;
    std::string GuardPath() const;
    BOOL Fail(const std::string& what);

    std::string m_strName;
    std::string m_strFolder;
    std::string m_strError;
    int m_nMax = 0;
    int m_nCount = 0;
    CFileLock m_slot;
};
