#pragma once
// The web-post queue: files waiting to be uploaded to a remote server, one
// entry of six quoted key=value lines per file, in the enciphered file
// "_quorix.qwp" of the Webpost folder. Producers append entries; the main
// frame reads them all, uploads each file and rewrites the queue with the
// entries still to be tried.

#include "core/CCryptoBaseFile.h"
#include "platform/afx/CString.h"

struct CWebpostEntry {
    CString m_strCmd;
    CString m_strDstURL;
    CString m_strDstDir;
    CString m_strDstUser;
    CString m_strDstPwd;
    CString m_strSrcFile;

    // The field of key index 0 to 5, in GetKeyName's order.
    CString& Field(int nIndex);
    const CString& Field(int nIndex) const;
};

class CWebpostFile : public CCryptoBaseFile {
public:
    static constexpr int kKeyCount = 6;
    static constexpr const char* kQueueFileName = "_quorix.qwp";

    CWebpostFile();
    ~CWebpostFile() override;

    // "Cmd", "DstURL", "DstDir", "DstUser", "DstPwd", "SrcFile" for 0 to 5;
    // null for any other index.
    static LPCTSTR GetKeyName(int nIndex);
    // The queue file's full path.
    static CString GetQueuePath();

    // TRUE to append entries (the file and its header are made when
    // missing), FALSE to read them. TRUE when the file is open and its
    // header written or read. The queue file unless another path is given.
    BOOL Open(BOOL bAppend, const CString& path = GetQueuePath());
    // Appends the six lines; FALSE at the first failing write. A value the
    // line format cannot hold (a double quote or a line break) is refused
    // before anything is written, so no entry is changed on its way.
    BOOL WriteEntry(const CWebpostEntry& entry);
    // The next complete entry, owned by this object until the next call;
    // null at the end of the queue or at a damaged entry.
    CWebpostEntry* ReadEntry();
    // Deletes the queue file when it exists.
    static void DeleteQueueFile();

    // What tells whether the queue file may have changed: the program's own
    // writes to web-post files, counted, and the queue file's identity,
    // size and times for a change made from outside. Two equal states: the
    // queue holds what it held.
    struct QueueState {
        unsigned long long nOwnWrites = 0;
        bool bExists = false;
        unsigned long long nDevice = 0;
        unsigned long long nInode = 0;
        long long nSize = 0;
        long long nModifiedNs = 0;
        long long nChangedNs = 0;
        bool operator==(const QueueState&) const = default;
    };
    static QueueState GetQueueState();
    // How often this program wrote or removed the queue (QueueState's
    // first field), without looking at the file.
    static unsigned long long GetOwnWriteCount();

private:
    static BOOL IsStorable(const CString& value);

    CWebpostEntry m_entry;
};
