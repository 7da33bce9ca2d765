#include "programming/firmware/CPelkV2FileSender.h"

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"
#include "core/FileCrc32.h"
#include "programming/firmware/PelkV2Files.h"

#include <cstdio>
#include <sys/stat.h>
#include <utility>

namespace {

// The status line names every tenth block, so that it does not flicker.
constexpr int kV2StatusEveryBlocks = 10;

} // namespace

CPelkV2FileSender::CPelkV2FileSender(CCommKorvane& comm, int nAddress, Hooks hooks)
    : m_comm(comm), m_nAddress(nAddress), m_hooks(std::move(hooks))
{
}

BOOL CPelkV2FileSender::IsCancelled() const
{
    return m_hooks.cancelled && m_hooks.cancelled();
}

void CPelkV2FileSender::Status(const CString& text) const
{
    if (m_hooks.status)
        m_hooks.status(text);
}

CPelkV2FileSender::Result CPelkV2FileSender::Send(LPCTSTR path, LPCTSTR prefix)
{
    m_bEndFailed = FALSE;
    m_loggerName = PelkV2LoggerName(path, prefix);
    DWORD crc = 0;
    if (FileCrc32(path, crc) != 1)
        return Result::CrcFailed;
    FILE* pFile = std::fopen(path, "rb");
    if (pFile == nullptr)
        return Result::OpenFailed;
    struct stat info {};
    if (fstat(fileno(pFile), &info) != 0) {
        std::fclose(pFile);
        return Result::OpenFailed;
    }
    const auto nLength = static_cast<unsigned long long>(info.st_size);
    if (nLength > static_cast<unsigned long long>(kMaxBlocks) * kBlockBytes) {
        std::fclose(pFile);
        return Result::TooLarge;
    }
    GetDebugObj().DiagPrintf("Cmd: PelkFileName='%s'; FileLen=%d\r\n", m_loggerName.GetString(),
                             static_cast<int>(nLength));
    if (!m_comm.BegFileXfer(m_loggerName, static_cast<DWORD>(nLength), m_nAddress)) {
        std::fclose(pFile);
        return Result::BeginFailed;
    }
    const BOOL bBlocks = SendBlocks(pFile);
    std::fclose(pFile);
    const BOOL bCancelled = IsCancelled();
    const BOOL bEnd = SendEnd(crc);
    if (bCancelled)
        return Result::Cancelled;
    if (!bBlocks)
        return Result::BlocksFailed;
    return bEnd ? Result::Sent : Result::EndFailed;
}

BOOL CPelkV2FileSender::SendBlocks(FILE* pFile)
{
    BYTE data[kBlockBytes];
    for (int nBlock = 0;; ++nBlock) {
        if (IsCancelled())
            return FALSE;
        if (nBlock % kV2StatusEveryBlocks == 0) {
            CString text;
            text.Format("Sending block %d...", nBlock);
            Status(text);
        }
        const size_t nRead = std::fread(data, 1, sizeof data, pFile);
        if (std::ferror(pFile))
            return FALSE;
        if (nRead > 0 && !SendBlock(data, static_cast<int>(nRead), nBlock))
            return FALSE;
        if (nRead < sizeof data)
            return TRUE;
    }
}

BOOL CPelkV2FileSender::SendBlock(const BYTE* pData, int nLength, int nBlock)
{
    CString text;
    for (int nAttempt = 1; nAttempt <= kAttempts; ++nAttempt) {
        if (m_comm.ContFileXfer(pData, nLength, nBlock, m_nAddress))
            return TRUE;
        if (nAttempt == kAttempts)
            break;
        text.Format("Retry block %d...", nBlock);
        Status(text);
        if (m_hooks.wait)
            m_hooks.wait(kRetryWaitMs);
        if (IsCancelled())
            return FALSE;
    }
    text.Format("Fail at block %d...", nBlock);
    Status(text);
    return FALSE;
}

BOOL CPelkV2FileSender::SendEnd(DWORD crc)
{
    for (int nAttempt = 1; nAttempt <= kAttempts; ++nAttempt) {
        if (m_comm.EndFileXfer(crc, m_nAddress))
            return TRUE;
        if (nAttempt < kAttempts && m_hooks.wait)
            m_hooks.wait(kRetryWaitMs);
    }
    m_bEndFailed = TRUE;
    return FALSE;
}
