#pragma once
// The progress box a recorder-file copy shows while it runs: a caption, a
// bar in percent and a Cancel button. The box is a window of the shell,
// which registers the maker at start-up; without one a copy runs without a
// box and cannot be cancelled from it.

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <memory>

class CDownloadProgress {
public:
    virtual ~CDownloadProgress() = default;

    // 0 to 100.
    virtual void SetPos(int nPercent) = 0;
    // Pumps waiting window messages; TRUE once the user pressed Cancel.
    virtual BOOL CheckCancel() = 0;
};

// Makes a shown box with the caption, or null when it cannot be created.
using DownloadProgressFactory = std::function<std::unique_ptr<CDownloadProgress>(LPCTSTR caption)>;

// Registers the maker (an empty one removes it).
void SetDownloadProgressFactory(DownloadProgressFactory factory);
// A box from the registered maker; null without one or when it failed.
std::unique_ptr<CDownloadProgress> CreateDownloadProgress(LPCTSTR caption);
