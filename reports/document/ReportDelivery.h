#pragma once
// Delivery of a report's output file once it is written: a copy in a
// folder, an FTP upload or the Zarvo alert-service program, each optionally
// keeping an HTML index page of the automatic report files found at the
// destination. Interactive calls answer in message boxes; unattended ones
// (scheduled output) write to the log file and the diagnostic output.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CMirelReportDoc;

namespace inet {
class CFtpSession;
struct TransferLimits;
}

// The messages of the delivery.
inline constexpr const char* kTextChooseFolder = "Select the folder to send the report output to:";
inline constexpr const char* kTextInvalidFolder = "Invalid folder '%s'";
inline constexpr const char* kTextBadReportName = "Bad report file name '%s'";
inline constexpr const char* kTextCopyFailed = "Fail to copy report from '%s' to '%s'";
inline constexpr const char* kTextIndexCopyFailed = "Fail to copy HTML index file from '%s' to '%s'";
inline constexpr const char* kTextNoIndexFile = "Unable to create index HTML file.";
inline constexpr const char* kTextFolderSent = "SUCCESSFULLY sent report to '%s'.";
inline constexpr const char* kTextNoRemoteName = "Fail constructing remote file name from local file '%s'.";
inline constexpr const char* kTextInvalidUrl = "Invalid URL. '%s'.";
inline constexpr const char* kTextNoRemoteFolder = "Unable to select remote directory '%s'.";
inline constexpr const char* kTextFtpSendFailed = "Fail ftped local file '%s' to remote file '%s'.  Ecode=%d";
inline constexpr const char* kTextNoFtpIndexFile = "Unable to create index file '%s'";
inline constexpr const char* kTextZarvoNoLogin = "Empty login name/password.";
inline constexpr const char* kTextZarvoNoScript = "The Zarvo script '%s' does not exist.";
inline constexpr const char* kTextZarvoNoProgram = "Unable to start the Zarvo program '%s'.";
inline constexpr const char* kTextZarvoFailed = "The Zarvo program failed (exit code %d).";
inline constexpr const char* kTextZarvoTimedOut = "The Zarvo program did not end within %d seconds and was stopped.";

// The index page template in the program's System folder.
inline constexpr const char* kIndexTemplateName = "_indexhtml.tmpl";

// The longest the Zarvo program may run: an upload of one report file, with
// room for a slow link. A program still running then is stopped and the
// delivery has failed.
inline constexpr DWORD kZarvoTimeLimitMs = 300000;
// Sets another limit (0 restores the default), for tests.
void SetZarvoTimeLimit(DWORD nMs);

// The time limits of FTP deliveries (the transfer layer's defaults unless
// a test sets shorter ones).
void SetFtpDeliveryLimits(const inet::TransferLimits& limits);

// Each returns nonzero when the file was delivered.
BOOL SendReportToFolder(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive);
BOOL SendReportByFTP(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive);
// The interactive flag plays no part: the Zarvo program's own result decides.
BOOL SendReportToZarvo(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive);

// Writes the index page at lpszIndexPath from the program's template,
// linking the automatic report names of the list; the linked names leave the
// list. 1 written, 0 when the list is empty or a file cannot be opened.
int WriteReportIndexHtml(CMirelReportDoc& doc, LPCTSTR lpszIndexPath, std::vector<CString>& names);
// The names (without folder) of the entries of a local folder.
void ListFolderFiles(CMirelReportDoc& doc, std::vector<CString>& names, LPCTSTR lpszFolder);
// The names of the plain files (not folders) of a remote folder. FALSE, with
// the client's error text in errorText, when the listing failed.
BOOL ListRemoteFiles(CMirelReportDoc& doc, inet::CFtpSession& client, std::vector<CString>& names,
                     LPCTSTR lpszRemoteFolder, CString& errorText);
