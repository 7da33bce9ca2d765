#include "platform/win/WinMutex.h"

#include "platform/win/WinError.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class CMutexState {
public:
    // WAIT_OBJECT_0 or WAIT_ABANDONED once the calling thread owns it;
    // WAIT_TIMEOUT when timeoutMs passed first.
    DWORD Acquire(DWORD timeoutMs, const std::shared_ptr<CMutexState>& self);
    bool Release();
    // The owning thread ended: hand the mutex on as abandoned.
    void Abandon();

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    std::thread::id m_owner;
    unsigned m_count = 0;
    bool m_abandoned = false;
};

// The mutexes the current thread owns, abandoned when the thread ends.
class COwnedMutexes {
public:
    ~COwnedMutexes()
    {
        for (auto& weak : m_owned) {
            if (auto state = weak.lock()) {
                state->Abandon();
            }
        }
    }
    void Add(const std::shared_ptr<CMutexState>& state) { m_owned.push_back(state); }
    // Each mutex is listed once, from its first acquisition to its last
    // release; entries of mutexes already gone are dropped on the way.
    void Remove(const CMutexState* state)
    {
        std::erase_if(m_owned, [state](const std::weak_ptr<CMutexState>& weak) {
            auto held = weak.lock();
            return !held || held.get() == state;
        });
    }

private:
    std::vector<std::weak_ptr<CMutexState>> m_owned;
};

thread_local COwnedMutexes t_ownedMutexes;

DWORD CMutexState::Acquire(DWORD timeoutMs, const std::shared_ptr<CMutexState>& self)
{
    std::unique_lock<std::mutex> guard(m_lock);
    std::thread::id me = std::this_thread::get_id();
    if (m_count > 0 && m_owner == me) {
        ++m_count;
        return WAIT_OBJECT_0;
    }
    auto free = [this] { return m_count == 0; };
    if (timeoutMs == INFINITE) {
        m_released.wait(guard, free);
    } else if (!m_released.wait_for(guard, std::chrono::milliseconds(timeoutMs), free)) {
        return WAIT_TIMEOUT;
    }
    m_owner = me;
    m_count = 1;
    t_ownedMutexes.Add(self);
    bool abandoned = m_abandoned;
    m_abandoned = false;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

bool CMutexState::Release()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_count == 0 || m_owner != std::this_thread::get_id()) {
        return false;
    }
    if (--m_count == 0) {
        t_ownedMutexes.Remove(this);
        m_owner = std::thread::id();
        m_released.notify_one();
    }
    return true;
}

void CMutexState::Abandon()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_count == 0 || m_owner != std::this_thread::get_id()) {
        return;
    }
    m_count = 0;
    m_owner = std::thread::id();
    m_abandoned = true;
    m_released.notify_one();
}

class CMutexHandle final : public CKernelObject {
public:
    explicit CMutexHandle(std::shared_ptr<CMutexState> state) : m_state(std::move(state)) {}
    DWORD Wait(DWORD timeoutMs) override { return m_state->Acquire(timeoutMs, m_state); }
    bool Release() { return m_state->Release(); }

private:
    std::shared_ptr<CMutexState> m_state;
};

std::mutex g_namesLock;
std::map<std::string, std::weak_ptr<CMutexState>> g_namedMutexes;

} // namespace

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES /*security*/, BOOL initialOwner, LPCTSTR name)
{
    std::shared_ptr<CMutexState> state;
    bool existed = false;
    if (name != nullptr && *name != '\0') {
        std::lock_guard<std::mutex> guard(g_namesLock);
        std::weak_ptr<CMutexState>& slot = g_namedMutexes[name];
        state = slot.lock();
        existed = state != nullptr;
        if (!existed) {
            state = std::make_shared<CMutexState>();
            slot = state;
        }
    } else {
        state = std::make_shared<CMutexState>();
    }
    auto* handle = new CMutexHandle(state);
    if (initialOwner && !existed) {
        handle->Wait(INFINITE);
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto* handle = dynamic_cast<CMutexHandle*>(mutex == INVALID_HANDLE_VALUE ? nullptr : mutex);
    if (handle == nullptr) {
        return FailWithError(ERROR_INVALID_HANDLE);
    }
    if (!handle->Release()) {
        return FailWithError(ERROR_NOT_OWNER);
    }
    return TRUE;
}
