#pragma once
// The client mutex "QUORIX_TCPCLIENT_MUTEX": one request and its reply at a
// time, for every project of every running copy of the program on this
// computer. It is an advisory lock (flock) on a file of that name in the
// user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder), so
// a copy that ends releases it with its descriptor.

#include "platform/afx/AfxTypes.h"

#include <string>

class CClientMutex {
public:
    static constexpr const char* kName = "QUORIX_TCPCLIENT_MUTEX";

    CClientMutex() = default;
    ~CClientMutex();
    CClientMutex(const CClientMutex&) = delete;
    CClientMutex& operator=(const CClientMutex&) = delete;

    // Opens the lock file (closing one held before); FALSE when it cannot.
    BOOL Open();
    BOOL IsOpen() const { return m_nFile >= 0; }
    // TRUE once the lock is held; FALSE after timeoutMs, or without a file.
    BOOL Wait(DWORD timeoutMs);
    void Release();
    void Close();

    // The lock file's path.
    static std::string LockPath();

private:
    int m_nFile = -1;
    BOOL m_bHeld = FALSE;
};
