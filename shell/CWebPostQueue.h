#pragma once
// Delivers the web-post queue: every queued file is uploaded by FTP to the
// server its entry names. An entry whose upload failed for a reason that
// may pass (the server down, a folder not there yet, a refused store) stays
// queued for a later pass; passes after a failure wait kRetryDelayMs, so a
// dead server is not called every main stage. An entry that can never
// succeed (its file gone, its address not FTP, no remote name) is dropped
// with a message. The local files are never deleted or moved.

#include "core/CWebpostFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>
#include <optional>
#include <vector>

class CFileChangeWatch;
class QSocketNotifier;

class CWebPostQueue {
public:
    static constexpr ULONGLONG kRetryDelayMs = 5 * 60 * 1000;

    enum class PostResult { Stored, RetryLater, Dropped };

    CWebPostQueue();
    virtual ~CWebPostQueue();

    // One pass over the queue file, when one is due: after a failed upload
    // once the retry delay has passed, otherwise when the queue changed
    // since the last pass.
    void SendWebPostQueue();
    // Uploads one entry's file: 1 when it was stored on the server.
    int PostFileByFtp(const CWebpostEntry& entry);
    // The same, with what to do with the entry after a failure.
    PostResult PostEntry(const CWebpostEntry& entry);

    // For the program's queue, whose passes run in the main event loop: the
    // kernel's reports of changes near the queue file are taken as the loop
    // sees them come, so that a pass with nothing new makes no system call.
    // Otherwise each pass reads the reports itself.
    void TakeChangeReportsInEventLoop() { m_bReportsInLoop = true; }

    // Tests let the next pass run at once.
    void ClearRetryDelay()
    {
        m_nNextPassTick = 0;
        m_lastPassState.reset();
    }

protected:
    // The tick count now; tests may move time on.
    virtual ULONGLONG Now() const;
    virtual BOOL IsPassiveFtp() const;

private:
    static BOOL ReadQueue(std::vector<CWebpostEntry>& entries);
    static void RewriteQueue(const std::vector<CWebpostEntry>& entries);
    static void Report(const CString& text);

    ULONGLONG m_nNextPassTick = 0;
    // The queue's state when the last pass began, while that pass left
    // nothing to retry; the program's tick need not read an unchanged queue.
    std::optional<CWebpostFile::QueueState> m_lastPassState;
    // Tells, without a look at the file, whether the queue may have changed
    // since that state was taken.
    std::unique_ptr<CFileChangeWatch> m_pQueueWatch;
    bool m_bReportsInLoop = false;
    // Hands the watch its reports as they come; goes before the watch.
    std::unique_ptr<QSocketNotifier> m_pReportNotifier;

    bool MayQueueHaveChanged();
    void WatchReportsInLoop();
};
