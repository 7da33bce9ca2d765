// The FTP upload of a result file to the server's FTP destination. Every
// step has the transfer limits of the FTP session, so a dead or silent
// server ends the upload instead of holding the scan; the password goes to
// the session only, never into a log or diagnostic line, and a URL is
// logged with any password in it masked.
//
// There is no dial-up connection to make on this platform: the "Autodial"
// setting has nothing to dial or hang up.

#include "modbusserver/CModbusServer.h"

#include "comm/FtpSession.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cerrno>
#include <string>

namespace {

// The file name of a local path; both separators count, since result
// folders set on another system may use backslashes.
std::string RemoteNameOf(const std::string& localPath)
{
    const size_t slash = localPath.find_last_of("/\\");
    return slash == std::string::npos ? localPath : localPath.substr(slash + 1);
}

template <class... Args>
void LogUpload(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    GetLogFile().Log(text);
}

// Keeps the wait cursor up while the upload blocks the caller.
class CUploadWaitCursor {
public:
    CUploadWaitCursor() { GetShellServices().BeginWaitCursor(); }
    ~CUploadWaitCursor() { GetShellServices().EndWaitCursor(); }
    CUploadWaitCursor(const CUploadWaitCursor&) = delete;
    CUploadWaitCursor& operator=(const CUploadWaitCursor&) = delete;
};

int SendThroughSession(inet::CFtpSession& session, const std::string& localPath, const std::string& remoteName)
{
    CDebugObj& debug = GetDebugObj();
    if (!session.SendFile(localPath, remoteName, false)) {
        LogUpload("Fail ftped local file '%s' to remote file '%s'.  Ecode=%d", localPath.c_str(),
                  remoteName.c_str(), session.ErrorCode() != 0 ? session.ErrorCode() : errno);
        debug.DiagLine(session.ErrorText().c_str());
        return 0;
    }
    CString line;
    line.Format("Successfully sent file '%s'.", localPath.c_str());
    debug.DiagLine(line);
    debug.DiagLine("FTP SUCCESSFUL");
    return 1;
}

} // namespace

int CModbusServer::FtpUploadFile(LPCTSTR lpszLocalPath)
{
    CDebugObj& debug = GetDebugObj();
    const std::string localPath = lpszLocalPath != nullptr ? lpszLocalPath : "";
    inet::CFtpSession session(GetAppProfile().m_bPassiveFTP != FALSE);
    debug.DiagText("------Begin FTP session-----");

    const std::string remoteName = RemoteNameOf(localPath);
    if (remoteName.empty()) {
        LogUpload("Fail constructing remote file name from local file '%s'.", localPath.c_str());
        return 0;
    }
    const std::string url = GetFTPURL().GetStdString();
    const inet::FtpAddress address = inet::ParseFtpAddress(url);
    if (!address.ok || address.host.empty()) {
        LogUpload("Invalid URL. '%s'.", inet::MaskUrlPassword(url).c_str());
        return 0;
    }

    debug.DiagLine(address.path.c_str());
    CUploadWaitCursor waitCursor;
    int nResult = 0;
    if (!session.Connect(address, GetFTPUser().GetStdString(), GetFTPPassword().GetStdString())) {
        debug.DiagLine("FTP Connect FAIL!");
        debug.DiagLine(session.LastResponse().c_str());
        debug.DiagLine(session.ErrorText().c_str());
    } else {
        debug.DiagLine("FTP Connect successful.");
        for (const std::string& line : session.Greeting())
            debug.DiagLine(line.c_str());
        CString text;
        if (address.path == "/") {
            debug.DiagLine("Default root directory selected.");
            nResult = SendThroughSession(session, localPath, remoteName);
        } else if (!session.ChangeDirectory(address.path)) {
            text.Format("Unable to select remote directory '%s'.", address.path.c_str());
            GetLogFile().Log(text);
            debug.DiagLine(text);
            debug.DiagLine(session.ErrorText().c_str());
        } else {
            text.Format("Successfully select remote directory '%s'.", address.path.c_str());
            debug.DiagLine(text);
            nResult = SendThroughSession(session, localPath, remoteName);
        }
    }
    if (session.IsConnected())
        debug.DiagText(session.Close() ? "Disconnect ftp successful" : "Disconnect ftp fail!");
    debug.DiagText("------End FTP session------");
    return nResult;
}
