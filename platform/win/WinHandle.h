#pragma once
// Kernel-object handles: what CloseHandle and WaitForSingleObject act on.
//
// Each kind of object this layer hands out as a HANDLE (a started process,
// a mutex, an open device) derives from CKernelObject. CloseHandle deletes
// the object; WaitForSingleObject asks it to wait until it is signalled.

#include "platform/afx/AfxTypes.h"

#include <cstdint>

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

class CKernelObject {
public:
    CKernelObject() = default;
    CKernelObject(const CKernelObject&) = delete;
    CKernelObject& operator=(const CKernelObject&) = delete;
    virtual ~CKernelObject() = default;

    // Blocks at most timeoutMs (INFINITE for no limit) until the object is
    // signalled. Returns WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_ABANDONED or
    // WAIT_FAILED (with the last error set). Objects that cannot be waited
    // on keep this default, which fails.
    virtual DWORD Wait(DWORD timeoutMs);
};

using HANDLE = CKernelObject*;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// Deletes the object. FALSE with ERROR_INVALID_HANDLE for a null or
// INVALID_HANDLE_VALUE handle.
BOOL CloseHandle(HANDLE handle);

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
