#pragma once
// The satellite short-burst message mailbox over POP3 (libcurl): the
// messages a unit sends by Iridium arrive as mail whose subject names the
// unit's IMEI and whose ".sbd" attachment holds its logged records.

#include "comm/CSatelliteMailbox.h"

#include <cstddef>
#include <vector>

class CIridium : public CSatelliteMailbox {
public:
    // Reads the mailbox from the application's settings when opened.
    CIridium();
    CIridium(LPCTSTR server, int nPort, LPCTSTR user, LPCTSTR password);
    ~CIridium() override;
    CIridium(const CIridium&) = delete;
    CIridium& operator=(const CIridium&) = delete;

    BOOL OpenMailbox(int& nCount) override;
    BOOL ReadNextMsg(CString& fileName, int& nMsgNo, LPCTSTR imei, LPCTSTR projectName) override;
    BOOL IsMailboxExhausted() const override { return m_bExhausted; }
    BOOL FlagMessageForDeletion(int nMsgNo) override;
    void CloseMailbox(BOOL bDelete = TRUE) override;

    // The read of one poll: BeginRead opens the mailbox (when it is not open)
    // and starts at message 1; EndRead closes it, which deletes the flagged
    // messages. IsAllRead tells "no more messages of the unit" from a failure
    // after ReadNextMsg gave FALSE.
    BOOL BeginRead(int& nCount) { return OpenMailbox(nCount); }
    BOOL EndRead();
    BOOL IsAllRead() const { return m_bExhausted; }

    // Opens the mailbox, counts its messages and closes it again; 0 when it
    // cannot be opened.
    int GetMessageCount();
    // Gathers the unit's messages into one file (see DownloadMessages) in a
    // read of its own. FALSE when the mailbox cannot be opened or is empty.
    BOOL DownloadToFile(LPCTSTR destination, LPCTSTR imei);
    // Copies the unit's first message onto the destination and appends each
    // further one; the messages stay in the mailbox. The destination is not
    // touched when the unit has none. FALSE when a file cannot be copied or
    // appended, or when a message cannot be read.
    BOOL DownloadMessages(LPCTSTR destination, LPCTSTR imei, LPCTSTR projectName);

    // Where the message files of a project (or none) are saved.
    static CString MessageFolder(LPCTSTR projectName);

    // A satellite message is a few kilobytes; a listing or message larger
    // than this is not read further and the message stays in the mailbox.
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

private:
    enum class Outcome { Done, Failed, TooLarge };
    Outcome Perform(const CString& url, const char* pCustom, bool bNoBody, std::string* pBody);
    void ClearKilledSaves(const CString& folder, const CString& attachmentName, const CString& bodyName);

    CString m_strServer;
    int m_nPort = 110;
    CString m_strUser;
    CString m_strPassword;
    bool m_bConfigured = false;
    void* m_pCurl = nullptr;
    int m_nCount = 0;
    int m_nNext = 1;
    bool m_bExhausted = false;
    std::vector<int> m_flagged;
    // The folder whose killed saves this read has cleared.
    CString m_strClearedFolder;
};

// Parts of one mail message, for the satellite-message reader.
struct CSbdMail {
    CString subject;
    CString body;
    CString attachmentName;
    std::string attachment;
    bool bAttachmentGood = false;
};
// Splits a message into its subject, its first text part and its first
// attachment (base64 decoded). FALSE when the message has no header end.
bool ParseSbdMail(const std::string& message, CSbdMail& mail);
