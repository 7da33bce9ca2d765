#pragma once
// The remote-access serial command port of the main frame: it answers the
// program's identity, uploads the result files of the Sentex and DOREVOR
// laboratory instruments with XMODEM, deletes the Sentex files, and can
// hand the port through to a second serial port.
//
// One command line is handled per step; the main frame runs the step in
// every main stage of its timer. Uploads and their pauses pump messages and
// hold the step until they end. Paths and names in replies and diagnostic
// lines are data: they fill a "%s" and never act as a format.
//
// The Sentex files live in the "Sentex" folder of the program folder.

#include "comm/CCommQuorix.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CRemoteAccess {
public:
    // The pause before each upload notice and before each transfer.
    static constexpr DWORD kUploadPauseMs = 2111;
    static constexpr const char* kDorevorCopyName = "~dorevor.rpl_sum";

    CRemoteAccess() = default;
    virtual ~CRemoteAccess() = default;
    CRemoteAccess(const CRemoteAccess&) = delete;
    CRemoteAccess& operator=(const CRemoteAccess&) = delete;

    // Closes an open port, then opens it with the RemoteAccessPort settings
    // when EnableRemoteAccess is on; TRUE when the port is open.
    BOOL Open();
    // Closes the port when it is open ("Closed remote access port.").
    void Close();
    BOOL IsPortOpen() const { return m_bPortOpen; }
    // After the pass-through settings changed: an open pass-through link is
    // closed ("Closed pass through port.") and, while still allowed, opened
    // again with the new settings. A link that does not come back ends the
    // pass-through, so the port answers its commands again.
    void RestartPassThrough();
    BOOL IsPassThroughActive() const { return m_bPassThroughActive; }

    // One command step: pumps the pass-through while it is active, else
    // reads and answers at most one command line.
    void Step();
    // Uploads the DOREVOR result files; 1 when files were found and
    // processed, 0 after an error reply.
    int UploadDorevorFiles();

    CCommQuorix& GetPort() { return m_port; }

    // The three Sentex files, in upload order.
    static CString GetSentexIndexPath();
    static CString GetSentexDataIndexPath();
    static CString GetSentexLogPath();

protected:
    // The message-pumping wait; FALSE when a quit is pending.
    virtual BOOL Pause(DWORD nMs);
    // Sends a file with XMODEM in 128-byte blocks: 1 or a failure code.
    virtual int SendFile(const CString& path);
    // Every open report's answer to REPORT; FALSE when none sent anything.
    virtual BOOL SendReports();

private:
    void RunCommand(int nCode);
    void Reply(const CString& text, BOOL bEcho = FALSE);
    void ReplyIdentity();
    void ReplyHelp();
    void StartPassThrough();
    void UploadSentexFile(const CString& path);
    void UploadAllSentexFiles();
    void DeleteSentexFile(const CString& path);
    BOOL SendSentexFile(const CString& path);
    void UploadDorevorFile(const CString& path, const CString& archiveFolder);

    CCommQuorix m_port;
    BOOL m_bPortOpen = FALSE;
    BOOL m_bPassThroughActive = FALSE;
};

// The date-and-sequence layout "YYYYMMDD_nnn" followed by an 8-character
// extension at the end of a DOREVOR result file name.
BOOL IsDorevorResultName(const CString& fileName);
