#pragma once
// The progress window of a running file transfer: protocol, file and status
// texts, byte, block and error counts, and a Cancel button. The window is
// the shell's (its transfer dialog); the link layer creates one through the
// factory the shell registers, and deleting it destroys the window. Without
// a registered factory transfers run without a window and cannot be
// cancelled from one.

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <memory>

class CFileTransferDisplay {
public:
    virtual ~CFileTransferDisplay() = default;

    virtual void SetProtocolText(LPCTSTR text) = 0;
    virtual void SetFileText(LPCTSTR text) = 0;
    virtual void SetStatusText(LPCTSTR text) = 0;
    virtual void SetCounts(long nBytes, long nBlocks, int nErrors) = 0;
    virtual long GetByteCount() const = 0;
    // Shows the values set since the last call.
    virtual void UpdateDisplay() = 0;
    virtual void Show(BOOL bShow) = 0;
    // Set by the window's Cancel button.
    virtual BOOL IsCancelled() const = 0;
};

using FileTransferDisplayFactory = std::function<std::unique_ptr<CFileTransferDisplay>()>;

// Registers the factory (an empty one removes it).
void SetFileTransferDisplayFactory(FileTransferDisplayFactory factory);
// A new window from the registered factory, or null without one.
std::unique_ptr<CFileTransferDisplay> CreateFileTransferDisplay();
