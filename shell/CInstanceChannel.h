#pragma once
// The line between two running copies of the program that use the same
// program folder: the first one started listens; a second one started to
// open a file hands the file to the first and ends, so the file opens in the
// window the user already has.
//
// The line is a local socket in the user's own runtime folder (mode 0700),
// named after the program folder, and the listener also checks that the
// peer runs as the same user: a peer of another user is refused unheard.
// It is a plain Unix stream socket, served from the event loop (the network
// module and the libraries it brings are not loaded for it).
// One connection carries one message, the data of a WM_COPYDATA in the form
// of platform/win/CopyDataMessage.h, and the listener answers one byte: 'A'
// when the window took the data, 'R' when it did not. A message that is not
// of this form, is larger than kMaxDataBytes or does not arrive within
// kReadTimeoutMs is refused and logged; nothing reaches the window.

#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"
#include "platform/win/CopyDataMessage.h"

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

class CInstanceChannel {
public:
    // What the data of a message is.
    static constexpr ULONG_PTR kCopyDataOpenFile = 1; // a file's absolute path, UTF-8, no terminator

    static constexpr DWORD kMaxDataBytes = copydata::kMaxDataBytes;
    // A peer that starts a message finishes it within this time.
    static constexpr int kReadTimeoutMs = 5000;
    // How long a second copy waits for the first one's answer.
    static constexpr int kAnswerTimeoutMs = 10000;

    // Gets each well-formed message; returns TRUE when it took the data.
    using Receiver = std::function<BOOL(const COPYDATASTRUCT&)>;

    // ownerUid: the user whose peers are heard (this process's user).
    explicit CInstanceChannel(Receiver receiver, uid_t ownerUid = ::geteuid());
    ~CInstanceChannel();
    CInstanceChannel(const CInstanceChannel&) = delete;
    CInstanceChannel& operator=(const CInstanceChannel&) = delete;

    // Starts listening at name (a socket path). FALSE when another copy
    // already answers there or the socket cannot be made.
    BOOL Listen(const CString& name);
    BOOL IsListening() const;
    CString GetName() const { return m_strName; }

    // The channel of the program folder given (with its trailing '/'), in
    // the user's runtime folder.
    static CString NameForProgramFolder(const CString& programFolder);
    // The channel of this process's program folder.
    static CString DefaultName();

    // Whether a copy listens at name now (the launcher asks before it
    // replaces the program's files).
    static BOOL IsAnswering(const CString& name);

    // Sends one message to the copy listening at name and waits for its
    // answer; TRUE only when it took the data.
    static BOOL Send(const CString& name, ULONG_PTR dwData, const void* pData, DWORD cbData);
    // Hands a file to the copy listening at name: its absolute path.
    static BOOL HandOverFile(const CString& name, const CString& path);

private:
    struct Connection;
    void OnNewConnection();
    void OnReadable(const std::shared_ptr<Connection>& connection);
    void Finish(Connection& connection, char answer);
    void Close(Connection& connection);
    bool IsPeerOwner(int fd) const;

    Receiver m_receiver;
    uid_t m_ownerUid;
    CString m_strName;
    int m_listenFd = -1;
    std::unique_ptr<QSocketNotifier> m_listenNotifier;
    // The connections whose message is still arriving.
    std::vector<std::shared_ptr<Connection>> m_connections;
};
