#pragma once
// Writes a firmware image into the flash of a logger whose boot loader runs.
// The whole image is read and checked first: a fault of the image (a line
// that is no record, a bad checksum, a gap in the addresses, a file cut
// short, data past the CRC word) stops it with its message before anything
// reaches the logger, so the logger keeps the program it has. Then it
// erases the application flash, streams the image's Intel HEX records in
// blocks of at most 128 bytes into the boot loader's page buffer, has each
// 256-byte page programmed, and writes a CRC-16 of the image into the last
// two bytes of the CPU's CRC page, by which the boot loader tells a
// complete image from a broken one.
//
// Two callers: the code update wizard programs image i of a firmware
// container, the single-dialog update a plain .hex file, optionally
// resuming from a starting page (pages below it are walked, not sent, so
// the CRC is still that of the whole file).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CBaseFile;
class CCommKorvane;
class CPelkHexFile;

// What the dialog running the programming shows and lets the user do.
class CImageProgramView {
public:
    // Status line 1 tells the stage (the single dialog's only status line),
    // line 2 the programming state; bar 1 the stages, bar 2 the image read.
    enum { STATUS1 = 1, STATUS2 = 2 };
    enum { BAR1 = 1, BAR2 = 2 };

    virtual ~CImageProgramView() = default;
    // The user pressed Cancel; the programming stops before the next line.
    virtual BOOL IsCancelled() = 0;
    virtual void SetStatusLine(int /*nLine*/, LPCTSTR /*text*/) {}
    virtual void ShowStatusLine(int /*nLine*/) {}
    virtual void ShowProgress(int /*nBar*/) {}
    virtual void SetProgressRange(int /*nBar*/, LONGLONG /*range*/) {}
    virtual void SetProgressPos(int /*nBar*/, LONGLONG /*pos*/) {}
    // Single dialog: the CPU signature is not in the CPU table and the user
    // agreed to pick the CPU. TRUE with the picked signature; FALSE when
    // the pick was cancelled.
    virtual BOOL PickCpu(DWORD& /*signature*/) { return FALSE; }
};

// The logger being programmed.
struct CImageTarget {
    // The pause after a failed FillBuf or ProgBuf before the next attempt.
    static constexpr DWORD kRetryPauseMs = 1230;

    CCommKorvane* pComm = nullptr;
    int nAddress = 1;
    DWORD dwCpuSignature = 0;  // read from the boot loader before the call
    DWORD nRetryPauseMs = kRetryPauseMs;
    WORD wImageCrc = 0;        // out: the CRC word the run wrote
};

// The CPU table: the CRC page (the last page of the application flash) of a
// CPU signature, and the addresses in it; all 0 for a CPU not in the table.
int GetCrcPage(DWORD signature);
DWORD GetCrcPageAddr(DWORD signature);
DWORD GetCrcBlockAddr(DWORD signature);
// The CPU's name as the "Pick CPU" dialog gives it; empty when not in the table.
CString GetCrcCpuName(DWORD signature);
// The signatures of the table, in its order; nCount gets their number.
const DWORD* GetCrcCpuSignatures(int& nCount);

// Image i of a container whose header has been read (wizard).
BOOL ProgramImage(CImageProgramView& view, CImageTarget& target, CPelkHexFile& container, int nImage);
// A whole plain .hex file, open for reading (single dialog). Pages below
// nStartPage are not written, nor is the flash erased when it is not 0.
BOOL ProgramImage(CImageProgramView& view, CImageTarget& target, CBaseFile& hexFile, int nStartPage);
