#pragma once
// The windows a backup or a restore shows while it runs, as the storage
// layer sees them: the project's message window (one text, optional OK and
// Cancel) and the restore's progress box (a bar and Cancel). The shell
// implements both and registers the factory of the progress box; without
// one a restore runs without it.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CBackupMessageWindow {
public:
    virtual ~CBackupMessageWindow() = default;
    // Shows the window with the text; OK and Cancel only when bShowButtons
    // is non-zero. The text is data.
    virtual void ShowText(LPCTSTR text, BOOL bShowButtons) = 0;
    virtual void Hide() = 0;
    // A notice that stays up until the user closes it with OK.
    virtual void ShowNotice(LPCTSTR text) { ShowText(text, TRUE); }
};

class CRestoreProgress {
public:
    virtual ~CRestoreProgress() = default;
    // Percent done, 0 to 100.
    virtual void SetPos(int nPercent) = 0;
    // Pumps waiting window messages; TRUE once after the user cancelled.
    virtual BOOL CheckCancel() = 0;
};

class CRestoreProgressFactory {
public:
    virtual ~CRestoreProgressFactory() = default;
    // The progress box, shown; null when it cannot be made.
    virtual std::unique_ptr<CRestoreProgress> CreateRestoreProgress() = 0;
};

// Registers the factory (null: none); the caller keeps ownership.
void SetRestoreProgressFactory(CRestoreProgressFactory* pFactory);
// The registered factory's box, else null.
std::unique_ptr<CRestoreProgress> CreateRestoreProgress();
