#include "shell/CWebPostQueue.h"

#include "comm/InetTransfer.h"
#include "core/CFileChangeWatch.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/CWebpostFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/win/WinTime.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

ULONGLONG CWebPostQueue::Now() const
{
    return GetTickCount64();
}

BOOL CWebPostQueue::IsPassiveFtp() const
{
    return GetAppProfile().m_bPassiveFTP;
}

void CWebPostQueue::Report(const CString& text)
{
    GetLogFile().Log(text);
    GetDebugObj().DiagLine(text);
}

BOOL CWebPostQueue::ReadQueue(std::vector<CWebpostEntry>& entries)
{
    CWebpostFile queue;
    if (!queue.Open(FALSE))
        return FALSE;
    while (CWebpostEntry* entry = queue.ReadEntry())
        entries.push_back(*entry);
    queue.Close();
    return TRUE;
}

// The kept entries go to a new file beside the queue, which replaces it
// only when whole: a failed write leaves the old queue as it was.
void CWebPostQueue::RewriteQueue(const std::vector<CWebpostEntry>& entries)
{
    if (entries.empty()) {
        CWebpostFile::DeleteQueueFile();
        return;
    }
    const CString queuePath = CWebpostFile::GetQueuePath();
    const CString newPath = queuePath + ".new";
    ::remove(newPath.GetString());
    CWebpostFile queue;
    BOOL bWritten = queue.Open(TRUE, newPath);
    for (const CWebpostEntry& entry : entries) {
        if (bWritten)
            bWritten = queue.WriteEntry(entry);
    }
    queue.Close();
    if (bWritten)
        bWritten = ::rename(newPath.GetString(), queuePath.GetString()) == 0;
    if (!bWritten) {
        ::remove(newPath.GetString());
        CString text;
        text.Format("Unable to keep %d web-post entries for a later upload in '%s'.", static_cast<int>(entries.size()),
                    queuePath.GetString());
        Report(text);
    }
}

CWebPostQueue::CWebPostQueue() = default;

CWebPostQueue::~CWebPostQueue() = default;

bool CWebPostQueue::MayQueueHaveChanged()
{
    if (!m_lastPassState || m_lastPassState->nOwnWrites != CWebpostFile::GetOwnWriteCount())
        return true;
    if (m_pQueueWatch == nullptr) {
        m_pQueueWatch = std::make_unique<CFileChangeWatch>(CWebpostFile::GetQueuePath().GetStdString());
        if (m_bReportsInLoop)
            WatchReportsInLoop();
    }
    return m_pQueueWatch->MayHaveChanged(Now());
}

void CWebPostQueue::WatchReportsInLoop()
{
    const int fd = m_pQueueWatch->GetReportFd();
    if (fd < 0 || QCoreApplication::instance() == nullptr)
        return;
    m_pReportNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    CFileChangeWatch* pWatch = m_pQueueWatch.get();
    QObject::connect(m_pReportNotifier.get(), &QSocketNotifier::activated, m_pReportNotifier.get(),
                     [pWatch] { pWatch->TakeWaitingReports(); });
    m_pQueueWatch->SetReportsTakenByLoop();
}

void CWebPostQueue::SendWebPostQueue()
{
    if (m_nNextPassTick != 0 && Now() < m_nNextPassTick)
        return;
    // The file's state is read only when the kernel reported a change near
    // it (or long ago): the tick then makes no file system call at all.
    if (m_nNextPassTick == 0 && !MayQueueHaveChanged())
        return;
    // Taken before the read: a change made while the pass runs (its own
    // rewrite among them) makes the next tick look again.
    const CWebpostFile::QueueState state = CWebpostFile::GetQueueState();
    if (m_nNextPassTick == 0 && m_lastPassState == state)
        return;
    m_lastPassState = state;
    std::vector<CWebpostEntry> entries;
    if (!ReadQueue(entries))
        return;
    std::vector<CWebpostEntry> kept;
    for (const CWebpostEntry& entry : entries) {
        if (PostEntry(entry) == PostResult::RetryLater)
            kept.push_back(entry);
    }
    RewriteQueue(kept);
    m_nNextPassTick = kept.empty() ? 0 : Now() + kRetryDelayMs;
    if (!kept.empty())
        m_lastPassState.reset();
}

int CWebPostQueue::PostFileByFtp(const CWebpostEntry& entry)
{
    return PostEntry(entry) == PostResult::Stored ? 1 : 0;
}

CWebPostQueue::PostResult CWebPostQueue::PostEntry(const CWebpostEntry& entry)
{
    CString text;
    // The queue's producers write a backslash or '/' before the name; both separate.
    CString remoteName = ExtractFileName(entry.m_strSrcFile);
    if (remoteName.IsEmpty()) {
        text.Format("Fail constructing remote file name from local file '%s'.", entry.m_strSrcFile.GetString());
        Report(text);
        return PostResult::Dropped;
    }
    if (!FileExists(entry.m_strSrcFile)) {
        text.Format("Web-post file '%s' no longer exists; its upload is dropped.", entry.m_strSrcFile.GetString());
        Report(text);
        return PostResult::Dropped;
    }
    inet::FtpAddress address = inet::ParseFtpAddress(entry.m_strDstURL.GetString());
    if (!address.ok) {
        text.Format("Invalid URL. '%s'.", inet::MaskUrlPassword(entry.m_strDstURL.GetString()).c_str());
        Report(text);
        return PostResult::Dropped;
    }
    CString remoteDir;
    remoteDir.Format("%s/%s", address.path.c_str(), entry.m_strDstDir.GetString());
    GetDebugObj().DiagLine(remoteDir);

    // The upload holds up the GUI thread (and the main stage) until it ends.
    CWaitCursor wait;
    inet::FtpUpload upload;
    upload.address = address;
    upload.remoteDir = remoteDir.GetString();
    upload.remoteName = remoteName.GetString();
    upload.user = entry.m_strDstUser.GetString();
    upload.password = entry.m_strDstPwd.GetString();
    upload.localPath = entry.m_strSrcFile.GetString();
    upload.passive = IsPassiveFtp() != FALSE;
    inet::FtpOutcome outcome = inet::StoreFileByFtp(upload);

    switch (outcome.status) {
    case inet::FtpStatus::Stored:
        GetDebugObj().DiagLine("FTP SUCCESSFUL");
        return PostResult::Stored;
    case inet::FtpStatus::ConnectFailed:
        text.Format("Unable to establish FTP connection to server '%s' for user '%s'.\n%s", address.host.c_str(),
                    entry.m_strDstUser.GetString(), outcome.errorText.c_str());
        Report(text);
        break;
    case inet::FtpStatus::DirectoryFailed:
        text.Format("Unable to select remote directory '%s'.", remoteDir.GetString());
        Report(text);
        GetDebugObj().DiagPrintf("Error Code = 0x%08X\r\n", static_cast<unsigned>(outcome.errorCode));
        break;
    case inet::FtpStatus::LocalFileFailed:
    case inet::FtpStatus::StoreFailed:
        text.Format("Fail ftped local file '%s' to remote file '%s'.  Ecode=%d", entry.m_strSrcFile.GetString(),
                    remoteName.GetString(), outcome.errorCode);
        Report(text);
        break;
    }
    return PostResult::RetryLater;
}
