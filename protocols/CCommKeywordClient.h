#pragma once
// The client side of the remote-access keyword port of another running copy
// of the program (the copy beside a laboratory instrument). A request is
// one keyword of the shared keyword table followed by CR; the peer answers
// with one CR-ended line that holds "OK:" when it accepts the request (any
// other line, usually "ERR: ...", refuses it). An accepted upload request
// is followed by the file itself, sent by XMODEM with 128-byte blocks.
//
// Both laboratory links (Inficon DOREVOR and Sentex Scentograph) speak
// this; they differ only in the keywords and the texts they log.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CTickTimer;

class CCommKeywordClient : public CCommKorvane {
    DECLARE_DYNAMIC(CCommKeywordClient)
public:
    explicit CCommKeywordClient(void* pOwner = nullptr);
    ~CCommKeywordClient() override;

    // The base's timing, then each value raised to the laboratory
    // instruments' record (device index 15) where that one is larger.
    void LoadCommTiming() override;

    // Sends "ID"; TRUE and the peer's reply without its leading "OK: ".
    BOOL RdIdentity(CString& id);

    // The reply's time-out: timing value 5.
    DWORD ReplyTimeoutMs() const;

    // The plain file name of a remote path as the peer names it: the part
    // after its last backslash or slash (peers on Windows write the one,
    // peers here the other), so no folder part is left. FALSE when that
    // could still lead a caller that writes it into a folder somewhere
    // else: empty, "." or "..", or drive-relative ("C:name").
    static BOOL PlainRemoteFileName(const CString& remotePath, CString& name);

protected:
    enum ERequestResult : int {
        REQUEST_NO_KEYWORD = -1, // "Cmd missing from table." already noted
        REQUEST_NO_REPLY = 0,
        REQUEST_REPLY = 1,
    };

    // Empties the receive buffer, sends the keyword of the key and CR and
    // reads one reply line within the reply time-out; an ERequestResult.
    int Request(int nKey, CString& reply);
    // An upload request: TRUE when the peer accepted it (reply holds its
    // line). A missing reply notes timeoutText; a refusal notes the line.
    BOOL RequestUpload(int nKey, LPCTSTR timeoutText, CString& reply);
    // A reply that accepts the request: it holds "OK:" and is a whole line
    // (a line cut at the line buffer's end is not the peer's reply).
    static BOOL IsAccepted(const CString& reply);
    // Receives one file by XMODEM (128-byte blocks) into the local path;
    // the transfer's result code (1 on success, -1 over a TCP link).
    int ReceiveFile(LPCTSTR localPath);
    // Tells a sender that waits to start a transfer to give up, when the
    // client will not take the file it announced.
    void CancelSender();
    // Once the line is quiet, ends the line of stray bytes (a transfer's
    // cancel) the peer holds, so the next request is read as sent.
    void EndPeerLine();

private:
    // One line within the time-out after the last byte (and an overall
    // limit); what came of a line that never ended; null when nothing came
    // or the user cancelled.
    const char* ReadReplyLine(DWORD nTimeoutMs);
    // Reads and drops bytes up to the next line end, within the limits.
    void DropRestOfLine(CTickTimer& quiet, CTickTimer& overall);

    CString m_partial;
};
