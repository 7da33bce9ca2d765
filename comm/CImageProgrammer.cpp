#include "comm/CImageProgrammer.h"

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"
#include "core/CPelkHexFile.h"
#include "core/ParseHexRecord.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kPageSize = 256;
constexpr int kBlockSize = 128;              // the most one FillBuf loads
constexpr int kAddrBytes = 3;                // flash byte address, low byte first
constexpr int kCrcBlockOffset = 128;         // the CRC block: the CRC page's upper half
constexpr int kCrcHighIndex = kBlockSize - 2; // the CRC word: the block's last two bytes
constexpr int kAttempts = 10;                // FillBuf and ProgBuf tries each
constexpr BYTE kErased = 0xFF;
constexpr int kProgressDone = 100;

struct CpuEntry {
    DWORD signature;
    const char* name;
    int crcPage;
};

constexpr CpuEntry kCpuTable[] = {
    {0x0002971E, "Mega128 (Pelk Hardware Rev 4 and 5)", 495},
    {0x0002981E, "Mega2561 (Pelk Hardware Rev 6 and 7)", 1007},
};
constexpr DWORD kCpuSignatures[] = {kCpuTable[0].signature, kCpuTable[1].signature};

const CpuEntry* FindCpu(DWORD signature)
{
    for (const auto& entry : kCpuTable)
        if (entry.signature == signature)
            return &entry;
    return nullptr;
}

// The texts in which the two callers differ.
struct VariantTexts {
    const char* tooBig;
    const char* crcProgramFailed;
};
constexpr VariantTexts kWizardTexts{"Error: program size is too big.", "Fail to program the CRC page."};
constexpr VariantTexts kDialogTexts{"Error: program size is too big for this device.", "Fail programmed the CRC page."};

void Box(LPCTSTR text)
{
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// A check walks the image by the same rules as the programming and sends
// nothing: every fault of the image (a line that is no record, a bad
// checksum, a gap in the addresses, a cut file, data where the CRC belongs)
// shows its message before the flash is erased. Only a programming talks to
// the logger, moves the progress and writes the diagnostic output of the
// loads.
enum class RunMode { Check, Program };

// One run over the image's lines.
class CImageRun {
public:
    CImageRun(CImageProgramView& view, CImageTarget& target, CBaseFile& file, HexSource source, int nStartPage,
              RunMode mode)
        : m_view(view), m_target(target), m_file(file), m_source(source), m_nStartPage(nStartPage), m_mode(mode),
          m_texts(source == HexSource::Container ? kWizardTexts : kDialogTexts),
          m_nLinesBefore(source == HexSource::Container ? static_cast<int>(file.GetLineCount()) : 0)
    {
        m_record.Reset();
        TakeCpu();
    }

    void TakeCpu()
    {
        m_nCrcPage = GetCrcPage(m_target.dwCpuSignature);
        m_crcPageAddr = GetCrcPageAddr(m_target.dwCpuSignature);
        m_crcBlockAddr = GetCrcBlockAddr(m_target.dwCpuSignature);
    }

    void StartCrc() { m_record.m_bFirstWord = 1; }
    void TrackProgress(ULONGLONG start)
    {
        m_bTrackProgress = true;
        m_progressStart = start;
    }

    BOOL Run()
    {
        while (!m_view.IsCancelled() && !m_bError && !m_bEnd && !m_file.IsEOF())
            Step(m_file.GetNextRawLine());
        if (!m_bError && !m_bEnd && !m_view.IsCancelled()) {
            // Lines ran out before the end record: the image is cut short.
            ReportUnreadable();
        }
        if (Sending())
            m_target.wImageCrc = m_record.GetCrc();
        return !m_bError && !m_view.IsCancelled();
    }

private:
    bool Sending() const { return m_mode == RunMode::Program; }

    void Step(const char* line)
    {
        if (m_bTrackProgress)
            m_view.SetProgressPos(CImageProgramView::BAR2, static_cast<LONGLONG>(m_file.GetPosition() - m_progressStart));
        ++m_record.m_nLineNum;
        if (!ParseHexRecord(line, m_record, m_source)) {
            ReportUnreadable();
            return;
        }
        m_bEnd = m_record.m_nEndFlag != 0;
        if (m_record.m_nLength > 0)
            Stage();
        const bool flush = m_bEnd || m_record.m_wSegment != m_prevSegment;
        if (!m_bError && !m_staged.empty() && (flush || m_staged.size() >= kBlockSize))
            SendBlock(flush);
        else if (!m_bError && m_bEnd)
            CompleteAtEnd();
        else if (!m_bError && flush && m_nFilled > 0)
            // A segment change with nothing staged: the page buffer still
            // holds the part of a page the last block loaded, and the next
            // block goes to another page.
            ProgramPage(m_nLastPage);
        m_prevSegment = m_record.m_wSegment;
    }

    void Fail(LPCTSTR text)
    {
        Box(text);
        m_bError = true;
    }

    void ReportUnreadable()
    {
        CString text;
        // The line being read, also when the file ends inside it.
        const int nFileLine = m_nLinesBefore + m_record.m_nLineNum;
        if (m_source == HexSource::Container)
            text.Format("Corrupted codeupdate file '%s'.\n\nError reading line '%d'.", m_file.GetPathName().GetString(),
                        nFileLine);
        else
            text.Format("Error reading .hex file at line %d.", nFileLine);
        Fail(text);
    }

    void Stage()
    {
        if (m_staged.empty())
            m_stagingAddr = static_cast<DWORD>(m_prevSegment) * 16 + m_record.m_wAddress;
        if (((m_stagingAddr + m_staged.size()) & 0xFFFF) != m_record.m_wAddress) {
            CString text;
            if (m_source == HexSource::Container)
                text.Format("Corrupted codeupdate file '%s'.\n\nLine '%d' addresses are non-contiguous.",
                            m_file.GetPathName().GetString(), m_record.m_nLineNum);
            else
                text.Format("Line %d: addresses are not contiguous.", m_record.m_nLineNum);
            Fail(text);
            return;
        }
        m_staged.insert(m_staged.end(), m_record.m_Data, m_record.m_Data + m_record.m_nLength);
    }

    bool Skipped(int nPage) const { return nPage < m_nStartPage; }

    void SendBlock(bool flush)
    {
        const int nLength = static_cast<int>(std::min<size_t>(m_staged.size(), kBlockSize));
        BYTE send[kAddrBytes + kBlockSize];
        PutAddress(send, m_stagingAddr);
        std::memcpy(send + kAddrBytes, m_staged.data(), static_cast<size_t>(nLength));
        m_staged.erase(m_staged.begin(), m_staged.begin() + nLength);
        const DWORD blockEnd = m_stagingAddr + static_cast<DWORD>(nLength);
        const DWORD nextAddr = m_staged.empty() ? m_stagingAddr : blockEnd;
        const int nPage = static_cast<int>(m_stagingAddr / kPageSize);
        m_nextFree = blockEnd;
        m_nLastPage = nPage;

        ShowLoading(nPage);
        if (m_bEnd)
            FinishCrc(blockEnd);
        if (TooBig(nPage, nLength)) {
            Fail(m_texts.tooBig);
            return;
        }
        int nSent = nLength;
        if (nPage == m_nCrcPage && m_stagingAddr >= m_crcBlockAddr) {
            // The last block lies in the CRC block: the CRC ends it.
            std::memset(send + kAddrBytes + nLength, kErased, static_cast<size_t>(kCrcHighIndex - nLength));
            PutCrc(send + kAddrBytes);
            nSent = kBlockSize;
        }
        if (!Fill(send, nSent, nPage)) {
            Fail("Error filling flash temporary buffer.");
            return;
        }
        m_nFilled += nSent;
        if (nPage == m_nCrcPage && m_stagingAddr < m_crcBlockAddr && !FillCrcBlock(nPage)) {
            Fail("Error filling the CRC memory block.");
            return;
        }
        if (m_nFilled > 0 && (flush || m_nFilled == kPageSize))
            ProgramPage(nPage);
        if (!m_staged.empty())
            m_stagingAddr = nextAddr;
    }

    // Image data must end before the CRC word: it may use the CRC page only
    // in the image's last block, and nothing of it lies past that page (the
    // end of the application flash).
    bool TooBig(int nPage, int nLength) const
    {
        if (nPage > m_nCrcPage)
            return true;
        if (nPage != m_nCrcPage)
            return false;
        if (!m_bEnd)
            return true;
        const DWORD blockEnd = m_stagingAddr + static_cast<DWORD>(nLength);
        if (m_stagingAddr >= m_crcBlockAddr)
            return nLength > kCrcHighIndex;
        return blockEnd > m_crcBlockAddr;
    }

    // An end record with nothing staged (the image ended where a block
    // ended): the last page and the CRC page still have to be written.
    void CompleteAtEnd()
    {
        FinishCrc(m_nextFree);
        if (m_nFilled > 0) {
            ProgramPage(m_nLastPage);
            return;
        }
        if (m_nLastPage != m_nCrcPage)
            WriteCrcPage();
    }

    // The CRC goes only into what is sent; a check leaves it be.
    void FinishCrc(DWORD firstFree)
    {
        if (Sending())
            FinishFlashCrc(m_record, firstFree, m_target.dwCpuSignature);
    }

    void ShowLoading(int nPage)
    {
        if (!Sending())
            return;
        CString text;
        text.Format("Loading address 0x%05X...", m_stagingAddr);
        if (m_source == HexSource::Container) {
            GetDebugObj().DiagLine(text);
            return;
        }
        if (!Skipped(nPage))
            m_view.SetStatusLine(CImageProgramView::STATUS1, text);
        GetDebugObj().DiagLine(text);
    }

    void ProgramPage(int nPage)
    {
        if (Sending() && m_source == HexSource::PlainFile) {
            CString text;
            text.Format("Programming page %03d...", nPage);
            m_view.SetStatusLine(CImageProgramView::STATUS1, text);
        }
        if (!Prog(nPage)) {
            m_nFilled = 0;
            Fail("Error programming flash page.");
            return;
        }
        if (Sending())
            GetDebugObj().DiagPrintf("Successfully programmed page %d[0x%05X]\r\n", nPage, m_stagingAddr);
        m_nFilled = 0;
        if (m_bEnd && nPage != m_nCrcPage)
            WriteCrcPage();
    }

    void WriteCrcPage()
    {
        // The image's last block lies below the starting page: a resumed run
        // has nothing left to write.
        const bool skip = Skipped(m_nLastPage);
        BYTE send[kAddrBytes + kBlockSize];
        PutAddress(send, m_crcPageAddr);
        std::memset(send + kAddrBytes, kErased, kBlockSize);
        if (!skip && !Send(send, kBlockSize)) {
            Fail("Fail loading CRC page 1.");
            return;
        }
        if (!skip && !FillCrcBlock(m_nCrcPage)) {
            Fail("Fail loading CRC page 2.");
            return;
        }
        if (!skip && !Retry([this] { return m_target.pComm->ProgBuf(m_target.nAddress); }, "ProgBuf Retry..."))
            Fail(m_texts.crcProgramFailed);
    }

    BOOL FillCrcBlock(int nPage)
    {
        BYTE send[kAddrBytes + kBlockSize];
        PutAddress(send, m_crcBlockAddr);
        std::memset(send + kAddrBytes, kErased, kCrcHighIndex);
        PutCrc(send + kAddrBytes);
        return Fill(send, kBlockSize, nPage);
    }

    void PutCrc(BYTE* data) const
    {
        data[kCrcHighIndex] = HIBYTE(m_record.GetCrc());
        data[kCrcHighIndex + 1] = LOBYTE(m_record.GetCrc());
    }

    static void PutAddress(BYTE* send, DWORD address)
    {
        send[0] = static_cast<BYTE>(address & 0xFF);
        send[1] = static_cast<BYTE>((address >> 8) & 0xFF);
        send[2] = static_cast<BYTE>((address >> 16) & 0xFF);
    }

    BOOL Fill(const BYTE* send, int nData, int nPage)
    {
        if (Skipped(nPage))
            return TRUE;
        return Send(send, nData);
    }
    BOOL Send(const BYTE* send, int nData)
    {
        return Retry([&] { return m_target.pComm->FillBuf(send, nData + kAddrBytes, m_target.nAddress); },
                      "FillBuf Retry...");
    }
    BOOL Prog(int nPage)
    {
        if (Skipped(nPage))
            return TRUE;
        return Retry([this] { return m_target.pComm->ProgBuf(m_target.nAddress); }, "ProgBuf Retry...");
    }

    template <class Command>
    BOOL Retry(Command command, LPCTSTR retryText)
    {
        if (!Sending())
            return TRUE;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (command())
                return TRUE;
            GetDebugObj().DiagLine(retryText);
            SleepWithMessages(m_target.nRetryPauseMs);
        }
        return FALSE;
    }

    CImageProgramView& m_view;
    CImageTarget& m_target;
    CBaseFile& m_file;
    HexSource m_source;
    int m_nStartPage;
    RunMode m_mode;
    VariantTexts m_texts;
    // The container's lines before the image (its header and section
    // line); a plain file is read from its start.
    int m_nLinesBefore;

    HexRecord m_record;
    std::vector<BYTE> m_staged;
    DWORD m_stagingAddr = 0;
    DWORD m_nextFree = 0;   // the first address after the last block sent
    int m_nLastPage = -1;   // the page of the last block sent
    int m_nFilled = 0;
    WORD m_prevSegment = 0;
    bool m_bEnd = false;
    bool m_bError = false;
    int m_nCrcPage = 0;
    DWORD m_crcPageAddr = 0;
    DWORD m_crcBlockAddr = 0;
    bool m_bTrackProgress = false;
    ULONGLONG m_progressStart = 0;

};

BOOL RewindToImage(CPelkHexFile& container, int nImage)
{
    if (container.RewindToImage(nImage))
        return TRUE;
    CString text;
    text.Format("Fail searching for code image '%d'.", nImage);
    Box(text);
    return FALSE;
}

BOOL EraseFlash(CImageTarget& target)
{
    if (target.pComm->EraseFlash(target.nAddress))
        return TRUE;
    Box("Fail erasing flash.");
    return FALSE;
}

} // namespace

int GetCrcPage(DWORD signature)
{
    const CpuEntry* pCpu = FindCpu(signature);
    return pCpu == nullptr ? 0 : pCpu->crcPage;
}

DWORD GetCrcPageAddr(DWORD signature)
{
    return static_cast<DWORD>(GetCrcPage(signature)) * kPageSize;
}

DWORD GetCrcBlockAddr(DWORD signature)
{
    const DWORD page = GetCrcPageAddr(signature);
    return page == 0 ? 0 : page + kCrcBlockOffset;
}

CString GetCrcCpuName(DWORD signature)
{
    const CpuEntry* pCpu = FindCpu(signature);
    return pCpu == nullptr ? CString() : CString(pCpu->name);
}

const DWORD* GetCrcCpuSignatures(int& nCount)
{
    nCount = static_cast<int>(std::size(kCpuSignatures));
    return kCpuSignatures;
}

BOOL ProgramImage(CImageProgramView& view, CImageTarget& target, CPelkHexFile& container, int nImage)
{
    const LONGLONG size = container.GetImageSize(nImage);
    if (size <= 0) {
        CString text;
        text.Format("Fail computed size for code image '%d'.", nImage);
        Box(text);
        return FALSE;
    }
    if (!RewindToImage(container, nImage))
        return FALSE;
    if (!CImageRun(view, target, container, HexSource::Container, 0, RunMode::Check).Run())
        return FALSE;
    if (!RewindToImage(container, nImage))
        return FALSE;
    view.SetStatusLine(CImageProgramView::STATUS1, "Erasing flash...");
    if (!EraseFlash(target))
        return FALSE;

    CImageRun run(view, target, container, HexSource::Container, 0, RunMode::Program);
    run.StartCrc();
    view.ShowProgress(CImageProgramView::BAR1);
    view.ShowStatusLine(CImageProgramView::STATUS1);
    view.SetProgressPos(CImageProgramView::BAR1, kProgressDone);
    view.SetStatusLine(CImageProgramView::STATUS1, "Successfully configured the Pelk for code updade.");
    view.SetStatusLine(CImageProgramView::STATUS2, "Updating the Pelk firmware...  Please wait.");
    view.ShowProgress(CImageProgramView::BAR2);
    view.ShowStatusLine(CImageProgramView::STATUS2);
    view.SetProgressPos(CImageProgramView::BAR2, 0);
    view.SetProgressRange(CImageProgramView::BAR2, size);
    run.TrackProgress(container.GetPosition());
    return run.Run();
}

BOOL ProgramImage(CImageProgramView& view, CImageTarget& target, CBaseFile& hexFile, int nStartPage)
{
    // The check of the image needs the CPU's CRC page, and the erase waits
    // for the check: the CPU is settled first.
    if (GetCrcPage(target.dwCpuSignature) == 0) {
        const int answer = GetShellServices().MessageBox(
            "ERROR: Unrecognized CPU Signature.\n\nDo you want to manually pick the CPU type?  Select 'No' to abort "
            "code update.\n\nWARNING WARNING WARNING: proceeding with the WRONG CPU type will permanently DAMAGE the "
            "CPU and render the data logger INOPERABLE.",
            MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES)
            return FALSE;
        DWORD picked = target.dwCpuSignature;
        if (!view.PickCpu(picked))
            return FALSE;
        target.dwCpuSignature = picked;
    }
    const ULONGLONG start = hexFile.GetPosition();
    if (!CImageRun(view, target, hexFile, HexSource::PlainFile, nStartPage, RunMode::Check).Run())
        return FALSE;
    hexFile.Seek(static_cast<LONGLONG>(start), CFile::begin);
    if (nStartPage != 0) {
        view.SetStatusLine(CImageProgramView::STATUS1, "Skipp erasing flash...");
    } else {
        view.SetStatusLine(CImageProgramView::STATUS1, "Erasing flash...");
        if (!EraseFlash(target))
            return FALSE;
    }
    CImageRun run(view, target, hexFile, HexSource::PlainFile, nStartPage, RunMode::Program);
    run.StartCrc();
    return run.Run();
}
