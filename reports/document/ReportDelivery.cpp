#include "reports/document/ReportDelivery.h"

#include "comm/FtpSession.h"
#include "comm/InetTransfer.h"
#include "core/CBaseFile.h"
#include "core/CBaseFileReplace.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CPrivateTempFolder.h"
#include "core/CWaitCursor.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/InputDlgs.h"
#include "platform/win/WinHandle.h"
#include "platform/win/WinProcess.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptSchedule.h"
#include "reports/output/ReportOutputMessage.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// Texts and names

template <class... Args>
CString FormatDeliveryText(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

// Both separators end a folder part: names come from report files that
// may have been written on Windows.
CString NamePart(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

// The index page name of the schedule as a bare file name: the name comes
// from the report file, and a folder part in it would put the page (and its
// temporary copy) somewhere other than the destination's own folder.
CString IndexPageFileName(const CReptSchedule& schedule)
{
    if (!schedule.GetCreateIndexPage())
        return {};
    CString name = NamePart(schedule.GetIndexPageName());
    return name == "." || name == ".." ? CString() : name;
}

// ---------------------------------------------------------------------------
// The index page

// A marker line: "<!--$Quorix" followed by the period letter, the mode
// letter and "R".
constexpr const char* kIndexMarker = "<!--$Quorix";
constexpr int kIndexMarkerLength = 11;
// An automatic report name without time: "Quorix_", period, mode, "R_",
// yymmdd, ".", a three-letter extension.
constexpr int kAutoReportNameLength = 21;
constexpr int kNamePeriodAt = 7;
constexpr int kNameModeAt = 8;
constexpr int kNameReportAt = 9;
constexpr int kNameYearAt = 11;
constexpr int kNameMonthAt = 13;
constexpr int kNameDayAt = 15;
constexpr int kNameKindAt = 18;
// The template's longest line; a longer one is read as several.
constexpr int kTemplateLineLength = 256;

struct CaptionWord {
    char letter;
    const char* text;
};

constexpr CaptionWord kPeriodCaptions[] = {
    {'A', "All "}, {'D', "Daily "}, {'M', "Monthly "}, {'Y', "Annual "}, {'C', "Custom "},
};

constexpr CaptionWord kKindCaptions[] = {
    {'c', " (csv)"},
    {'e', " (emf)"},
    {'p', " (pdf)"},
};

const char* CaptionFor(const CaptionWord* words, std::size_t count, char letter)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (words[i].letter == letter)
            return words[i].text;
    }
    return "";
}

bool IsIndexMarker(const CString& line)
{
    return line.GetLength() >= kIndexMarkerLength + 3 && line.Left(kIndexMarkerLength) == kIndexMarker &&
           line[kIndexMarkerLength + 2] == 'R';
}

// The spreadsheet output is a workbook, ".xlsx": one letter longer than
// the other automatic report names, and listed as they are.
bool HasAutoReportNameLength(const CString& name)
{
    return name.GetLength() == kAutoReportNameLength ||
           (name.GetLength() == kAutoReportNameLength + 1 && name.Right(5).CompareNoCase(".xlsx") == 0);
}

bool MatchesMarker(const CString& name, char period, char mode)
{
    return HasAutoReportNameLength(name) && name[kNamePeriodAt] == period && name[kNameModeAt] == mode &&
           name[kNameReportAt] == 'R';
}

CString IndexLinkCaption(const CString& name)
{
    CString caption = CaptionFor(kPeriodCaptions, std::size(kPeriodCaptions), name[kNamePeriodAt]);
    caption += name[kNameModeAt] == 'S' ? "Condensed Report " : "Standard Report ";
    const CString year = name.Mid(kNameYearAt, 2);
    if (year == "69" || year == "70")
        caption += "--/--/--";
    else
        caption += name.Mid(kNameMonthAt, 2) + "/" + name.Mid(kNameDayAt, 2) + "/" + year;
    caption += CaptionFor(kKindCaptions, std::size(kKindCaptions), name[kNameKindAt]);
    return caption;
}

// Names come from a folder or a server listing: markup in them must stay
// text.
CString EscapeHtmlText(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += text[i]; break;
        }
    }
    return out;
}

// The link target as a relative URL: every byte but the unreserved ones is
// percent-encoded, so a name can be neither a scheme ("javascript:") nor
// leave the attribute.
CString EscapeHrefName(const CString& name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    CString out;
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (std::isalnum(byte) || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// Writes the links of the names matching the marker, last name first, and
// takes them from the list.
bool WriteMarkerLinks(CBaseFile& out, std::vector<CString>& names, char period, char mode)
{
    for (std::size_t i = names.size(); i-- > 0;) {
        if (!MatchesMarker(names[i], period, mode))
            continue;
        const CString link = FormatDeliveryText("<li><a href=\"%s\">%s</a>\n", EscapeHrefName(names[i]).GetString(),
                                                EscapeHtmlText(IndexLinkCaption(names[i])).GetString());
        if (!out.WriteString(link))
            return false;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

// ---------------------------------------------------------------------------
// FTP

inet::TransferLimits& FtpLimits()
{
    static inet::TransferLimits limits;
    return limits;
}

// The log-in part of a URL ("user:password@host") is refused: the log-in
// has its own fields, and a password inside the URL would be shown with it.
bool HasUrlLogin(const CString& url)
{
    const std::string text = url.GetString();
    const std::size_t scheme = text.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = text.find('/', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start).find('@') !=
           std::string::npos;
}

DWORD& ZarvoTimeLimitMs()
{
    static DWORD limit = kZarvoTimeLimitMs;
    return limit;
}

} // namespace

// ---------------------------------------------------------------------------
// Index page

int WriteReportIndexHtml(CMirelReportDoc&, LPCTSTR lpszIndexPath, std::vector<CString>& names)
{
    if (names.empty())
        return 0;
    CBaseFile out(lpszIndexPath);
    CBaseFileReplace save(out);
    if (!save.Open()) {
        GetLogFile().Log(save.GetErrorText());
        return 0;
    }
    CBaseFile pattern(MakeShippedProgramPath(kIndexTemplateName, PATH_SYSTEM));
    if (!pattern.OpenFile(CBaseFile::OpenRead))
        return 0;
    char line[kTemplateLineLength + 1] = {};
    bool written = true;
    while (written && pattern.ReadLine(line, sizeof line, ';')) {
        const CString text(line);
        // Each line keeps a line end, so that words the template wraps
        // across lines stay apart on the page.
        written = out.WriteString(text + "\n") != FALSE;
        if (written && IsIndexMarker(text))
            written = WriteMarkerLinks(out, names, text[kIndexMarkerLength], text[kIndexMarkerLength + 1]);
    }
    pattern.Close();
    if (!written)
        return 0;
    if (!save.Commit()) {
        GetLogFile().Log(save.GetErrorText());
        return 0;
    }
    return 1;
}

void ListFolderFiles(CMirelReportDoc&, std::vector<CString>& names, LPCTSTR lpszFolder)
{
    names.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(lpszFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.empty())
            names.emplace_back(name.c_str());
    }
    // In name order, as the listing of the program's original file system
    // gave them; the page then links the latest report first.
    std::sort(names.begin(), names.end());
}

BOOL ListRemoteFiles(CMirelReportDoc&, inet::CFtpSession& client, std::vector<CString>& names, LPCTSTR,
                     CString& errorText)
{
    names.clear();
    std::vector<std::string> listed;
    if (!client.ListFiles(listed)) {
        errorText = client.ErrorText().c_str();
        return FALSE;
    }
    for (const std::string& name : listed)
        names.emplace_back(name.c_str());
    std::sort(names.begin(), names.end());
    return TRUE;
}

// ---------------------------------------------------------------------------
// Folder

namespace {

// The index page of the folder, after the report file is in it. FALSE only
// when the page could not be copied into the folder.
BOOL CopyFolderIndexPage(CMirelReportDoc& doc, const CString& folder, const CString& indexName, BOOL bInteractive)
{
    std::vector<CString> names;
    ListFolderFiles(doc, names, folder);
    if (names.empty())
        return TRUE;
    const CPrivateTempFolder scratch;
    const CString temporary = scratch.PathOf(indexName);
    if (!scratch.IsMade() || !WriteReportIndexHtml(doc, temporary, names)) {
        ReportOutputMessage(kTextNoIndexFile, bInteractive);
        if (bInteractive)
            GetLogFile().Log(kTextNoIndexFile);
        return TRUE;
    }
    const CString target = folder + indexName;
    if (CopyFileBlocks(target, temporary, FALSE, bInteractive) == 1)
        return TRUE;
    const CString text = FormatDeliveryText(kTextIndexCopyFailed, temporary.GetString(), target.GetString());
    ReportOutputMessage(text, bInteractive);
    if (bInteractive)
        GetLogFile().Log(text);
    return FALSE;
}

} // namespace

BOOL SendReportToFolder(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    const CReptSchedule& schedule = doc.GetSchedule();
    CString folder = schedule.GetFolder();
    if (bInteractive) {
        CFolderBrowser browser;
        browser.SetFlags(CFolderBrowser::BIF_NEWDIALOGSTYLE, 0);
        browser.SetTitle(kTextChooseFolder);
        char chosen[CFolderBrowser::kMaxPath] = {};
        const int answer = browser.BrowseFrom(nullptr, chosen, folder);
        if (answer == 0)
            return FALSE;
        folder = answer == 2 ? CString(chosen) : CString();
    }
    if (folder.IsEmpty() || !FolderExists(folder)) {
        ReportOutputMessage(FormatDeliveryText(kTextInvalidFolder, folder.GetString()), bInteractive);
        return FALSE;
    }
    if (folder.Right(1) != "/")
        folder += "/";
    const CString source = lpszOutputPath != nullptr ? lpszOutputPath : "";
    const CString name = NamePart(source);
    if (name.IsEmpty()) {
        ReportOutputMessage(FormatDeliveryText(kTextBadReportName, source.GetString()), bInteractive);
        return FALSE;
    }
    CWaitCursor wait;
    const CString target = folder + name;
    if (CopyFileBlocks(target, source, FALSE, bInteractive) != 1) {
        ReportOutputMessage(FormatDeliveryText(kTextCopyFailed, source.GetString(), target.GetString()),
                              bInteractive);
        return FALSE;
    }
    BOOL result = TRUE;
    const CString indexName = IndexPageFileName(schedule);
    if (!indexName.IsEmpty())
        result = CopyFolderIndexPage(doc, folder, indexName, bInteractive);
    if (result && bInteractive)
        GetShellServices().MessageBox(FormatDeliveryText(kTextFolderSent, folder.GetString()),
                                      MB_OK | MB_ICONINFORMATION);
    return result;
}

// ---------------------------------------------------------------------------
// FTP

namespace {

// An unattended delivery that cannot log in leaves its reason in the log
// file too, as its other failures do: the diagnostic output may be off.
void TraceFtpConnectFailure(const inet::CFtpSession& client, BOOL bInteractive)
{
    GetDebugObj().DiagLine("FTP Connect FAIL!");
    GetDebugObj().DiagLine(client.LastResponse().c_str());
    GetDebugObj().DiagLine(client.ErrorText().c_str());
    if (!bInteractive)
        GetLogFile().Log(("FTP Connect FAIL! " + client.LastResponse() + " " + client.ErrorText()).c_str());
}

void TraceFtpGreeting(const inet::CFtpSession& client)
{
    GetDebugObj().DiagLine("FTP Connect successful.");
    for (const std::string& line : client.Greeting())
        GetDebugObj().DiagLine(line.c_str());
}

bool SelectRemoteFolder(inet::CFtpSession& client, const std::string& path, BOOL bInteractive)
{
    if (path == "/") {
        GetDebugObj().DiagLine("Default root directory selected.");
        return true;
    }
    if (!client.ChangeDirectory(path)) {
        const CString text = FormatDeliveryText(kTextNoRemoteFolder, path.c_str());
        ReportOutputMessage(text, bInteractive);
        if (bInteractive)
            GetDebugObj().DiagLine(text);
        GetDebugObj().DiagLine(client.ErrorText().c_str());
        return false;
    }
    GetDebugObj().DiagLine(FormatDeliveryText("Successfully select remote directory '%s'.", path.c_str()));
    return true;
}

bool UploadFtpFile(inet::CFtpSession& client, const CString& local, const CString& remote, bool append,
                   BOOL bInteractive)
{
    if (!client.SendFile(local.GetString(), remote.GetString(), append)) {
        ReportOutputMessage(
            FormatDeliveryText(kTextFtpSendFailed, local.GetString(), remote.GetString(), client.ErrorCode()),
            bInteractive);
        GetDebugObj().DiagLine(client.LastResponse().c_str());
        return false;
    }
    GetDebugObj().DiagLine(FormatDeliveryText("Successfully sent file '%s'.", local.GetString()));
    return true;
}

// The remote folder's index page, after the report file is in it. false
// only when the page could not be uploaded.
bool UploadFtpIndexPage(CMirelReportDoc& doc, inet::CFtpSession& client, const CString& indexName,
                        BOOL bInteractive)
{
    std::vector<CString> names;
    CString listingError;
    if (!ListRemoteFiles(doc, client, names, client.CurrentDirectory().c_str(), listingError))
        GetDebugObj().DiagLine(listingError);
    if (names.empty())
        return true;
    const CPrivateTempFolder scratch;
    const CString local = scratch.PathOf(indexName);
    if (!scratch.IsMade() || !WriteReportIndexHtml(doc, local, names)) {
        ReportOutputMessage(FormatDeliveryText(kTextNoFtpIndexFile, indexName.GetString()),
                              bInteractive);
        return true;
    }
    return UploadFtpFile(client, local, indexName, false, bInteractive);
}

// Steps after a successful log-in: folder, file, index page.
bool DeliverOverFtp(CMirelReportDoc& doc, inet::CFtpSession& client, const std::string& path, const CString& local,
                    const CString& remoteName, BOOL bInteractive)
{
    if (!SelectRemoteFolder(client, path, bInteractive))
        return false;
    if (!UploadFtpFile(client, local, remoteName, GetAppProfile().m_bAppendFTP != FALSE, bInteractive))
        return false;
    const CString indexName = IndexPageFileName(doc.GetSchedule());
    if (!indexName.IsEmpty() && !UploadFtpIndexPage(doc, client, indexName, bInteractive))
        return false;
    return true;
}

} // namespace

BOOL SendReportByFTP(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    inet::CFtpSession client(GetAppProfile().m_bPassiveFTP != FALSE, FtpLimits());
    GetDebugObj().DiagText("------Begin of FTP Report------");
    const CReptSchedule& schedule = doc.GetSchedule();
    CString url = schedule.GetURL();
    CString login = schedule.GetLogin();
    CString password = schedule.GetPassword();
    if (bInteractive) {
        CFTPLocationDlg dialog;
        dialog.m_strURL = url;
        dialog.m_strLoginName = login;
        dialog.m_strPassword = password;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        url = dialog.m_strURL;
        login = dialog.m_strLoginName;
        password = dialog.m_strPassword;
    }
    const CString local = lpszOutputPath != nullptr ? lpszOutputPath : "";
    const CString remoteName = NamePart(local);
    if (remoteName.IsEmpty()) {
        ReportOutputMessage(FormatDeliveryText(kTextNoRemoteName, local.GetString()), bInteractive);
        return FALSE;
    }
    const inet::FtpAddress address = inet::ParseFtpAddress(url.GetString());
    if (!address.ok || HasUrlLogin(url)) {
        ReportOutputMessage(FormatDeliveryText(kTextInvalidUrl, inet::MaskUrlPassword(url.GetString()).c_str()),
                              bInteractive);
        return FALSE;
    }
    GetDebugObj().DiagLine(address.path.c_str());

    CWaitCursor wait;
    BOOL result = FALSE;
    const bool connected = client.Connect(address, login.GetString(), password.GetString());
    if (!connected) {
        TraceFtpConnectFailure(client, bInteractive);
    } else {
        TraceFtpGreeting(client);
        result = DeliverOverFtp(doc, client, address.path, local, remoteName, bInteractive) ? TRUE : FALSE;
        if (result) {
            if (bInteractive)
                GetShellServices().MessageBox("FTP SUCCESSFUL", MB_OK | MB_ICONINFORMATION);
            else
                GetDebugObj().DiagLine("FTP SUCCESSFUL");
        }
        GetDebugObj().DiagText(client.Close() ? "Disconnect ftp successful" : "Disconnect ftp fail!");
    }
    GetDebugObj().DiagText("------End of FTP Report------");
    return result;
}

// ---------------------------------------------------------------------------
// Zarvo

namespace {

// Waits for the program within the time limit; a program still running
// then is stopped. true when it ended with exit code 0.
bool WaitForZarvoProgram(HANDLE process, BOOL bInteractive)
{
    const DWORD limit = ZarvoTimeLimitMs();
    if (WaitForSingleObject(process, limit) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, INFINITE);
        ReportOutputMessage(FormatDeliveryText(kTextZarvoTimedOut, static_cast<int>(limit / 1000)), bInteractive);
        return false;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    if (exitCode != 0) {
        ReportOutputMessage(FormatDeliveryText(kTextZarvoFailed, static_cast<int>(exitCode)), bInteractive);
        return false;
    }
    return true;
}

} // namespace

BOOL SendReportToZarvo(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    GetDebugObj().DiagText("------Begin of Zarvo Report------");
    const CReptSchedule& schedule = doc.GetSchedule();
    if (schedule.GetLogin().IsEmpty() || schedule.GetPassword().IsEmpty()) {
        ReportOutputMessage(kTextZarvoNoLogin, bInteractive);
        return FALSE;
    }
    const CAppProfile& profile = GetAppProfile();
    const CString script = profile.m_strZarvoPythonScript;
    if (!FileExists(script)) {
        ReportOutputMessage(FormatDeliveryText(kTextZarvoNoScript, script.GetString()), bInteractive);
        return FALSE;
    }
    // The arguments are the script's interface: the password is one of them
    // and so shows in the process list while the script runs.
    const std::vector<std::string> arguments{script.GetString(), schedule.GetLogin().GetString(),
                                             schedule.GetPassword().GetString(),
                                             lpszOutputPath != nullptr ? lpszOutputPath : ""};
    std::unique_ptr<CKernelObject, BOOL (*)(HANDLE)> process(
        StartProgramWithArguments(profile.m_strPythonProg, arguments), &CloseHandle);
    if (!process) {
        ReportOutputMessage(FormatDeliveryText(kTextZarvoNoProgram, profile.m_strPythonProg.GetString()),
                              bInteractive);
        return FALSE;
    }
    return WaitForZarvoProgram(process.get(), bInteractive) ? TRUE : FALSE;
}

void SetZarvoTimeLimit(DWORD nMs)
{
    ZarvoTimeLimitMs() = nMs == 0 ? kZarvoTimeLimitMs : nMs;
}

void SetFtpDeliveryLimits(const inet::TransferLimits& limits)
{
    FtpLimits() = limits;
}
