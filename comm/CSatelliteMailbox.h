#pragma once
// The satellite short-burst message mailbox as log polling reads it: the
// messages of one unit, each saved as a file of logged records.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CSatelliteMailbox {
public:
    virtual ~CSatelliteMailbox() = default;

    // Connects when not connected and gives the number of messages; reading
    // starts at message 1. FALSE when the connection fails.
    virtual BOOL OpenMailbox(int& nCount) = 0;
    // The next message of the unit, saved as a file: TRUE with its path and
    // number; FALSE when none is left (IsMailboxExhausted) or on an error.
    virtual BOOL ReadNextMsg(CString& fileName, int& nMsgNo, LPCTSTR imei, LPCTSTR projectName) = 0;
    virtual BOOL IsMailboxExhausted() const = 0;
    // Marks a message to be deleted when the mailbox is closed.
    virtual BOOL FlagMessageForDeletion(int nMsgNo) = 0;
    // Ends the session. With bDelete the flagged messages are deleted;
    // without it they stay in the mailbox.
    virtual void CloseMailbox(BOOL bDelete = TRUE) = 0;
};
