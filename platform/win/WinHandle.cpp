#include "platform/win/WinHandle.h"

#include "platform/win/WinError.h"

namespace {

bool IsUsable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

DWORD CKernelObject::Wait(DWORD /*timeoutMs*/)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!IsUsable(handle)) {
        return FailWithError(ERROR_INVALID_HANDLE);
    }
    delete handle;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs)
{
    if (!IsUsable(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return handle->Wait(timeoutMs);
}
