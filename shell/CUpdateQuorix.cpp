#include "shell/CUpdateQuorix.h"

#include "comm/InetTransfer.h"
#include "core/CDebugObj.h"
#include "core/FileCrc32.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "shell/CModuleVersion.h"
#include "shell/CProgressDlg.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// A version file is a few lines; anything longer is not one.
constexpr std::size_t kMaxVersionFileBytes = 64 * 1024;
// The largest version part that still compares as one int.
constexpr long kMaxVersionPart = 99999;
constexpr long kMaxMajor = 20000;

void ShowError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ShowInfo(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

template <class... Args>
void ShowErrorf(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    ShowError(text);
}

std::string TrimLeading(const std::string& line)
{
    std::size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

// Reads a decimal number of digits only at pos; false when none or too big.
bool TakeNumber(const char*& pos, long nMax, long& value)
{
    if (!std::isdigit(static_cast<unsigned char>(*pos)))
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(pos, &end, 10);
    if (errno == ERANGE || value > nMax)
        return false;
    pos = end;
    return true;
}

// The text after "key" at the start of the line, or null.
const char* AfterKey(const std::string& line, const char* key)
{
    std::size_t length = std::strlen(key);
    return line.compare(0, length, key) == 0 ? line.c_str() + length : nullptr;
}

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        // Separators would leave the folder; '%', '?' and '#' would change
        // the address the name is appended to.
        if (c <= 0x20 || c >= 0x7F || std::strchr("/\\%?#:", c) != nullptr)
            return false;
    }
    return true;
}

} // namespace

class CUpdateQuorix::LineReader {
public:
    explicit LineReader(const std::string& text) : m_text(text) {}

    // The next line without its line end; leading blanks removed on request.
    bool Next(std::string& line, bool bTrim)
    {
        if (m_pos >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string::npos)
            end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (bTrim)
            line = TrimLeading(line);
        return true;
    }

private:
    const std::string& m_text;
    std::size_t m_pos = 0;
};

CUpdateQuorix::Version CUpdateQuorix::GetProgramVersion() const
{
    CModuleVersion module;
    Version version;
    if (module.Load()) {
        version.nMajor = static_cast<WORD>(module.GetMajor());
        version.nMinor = static_cast<WORD>(module.GetMinor());
        version.nBuild = static_cast<WORD>(module.GetBuild());
    }
    return version;
}

CString CUpdateQuorix::GetUpdateURL() const
{
    return GetAppProfile().m_strQuorixUpdateURL;
}

int CUpdateQuorix::CheckForUpdate()
{
    CString baseURL = GetUpdateURL();
    if (baseURL.IsEmpty()) {
        ShowError("The software update address (QuorixUpdateURL) is not configured.");
        return 0;
    }
    if (!inet::IsWebAddress(baseURL.GetString())) {
        ShowErrorf("The software update address '%s' is not an http or https address.", baseURL.GetString());
        return 0;
    }
    std::string text;
    if (!ReadVersionFile(baseURL + kVersionFileName, text))
        return 0;
    Offer offer;
    if (!ParseVersionFile(text, offer))
        return 0;

    CString folder = GetSoftwareUpdateFolder();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder.GetString()), ec);
    if (!std::filesystem::is_directory(std::filesystem::path(folder.GetString()), ec)) {
        ShowErrorf("Fail creating folder '%s'.", folder.GetString());
        return 0;
    }
    return DownloadAndCheck(folder, baseURL + offer.fileName, offer);
}

BOOL CUpdateQuorix::ReadVersionFile(const CString& address, std::string& text)
{
    bool bTooLong = false;
    inet::HttpOutcome outcome = inet::HttpGet(address.GetString(), [&](const char* data, std::size_t size) {
        if (text.size() + size > kMaxVersionFileBytes) {
            bTooLong = true;
            return false;
        }
        text.append(data, size);
        return true;
    });
    if (outcome.status == inet::HttpStatus::Done)
        return TRUE;
    CString message;
    if (bTooLong)
        message.Format("Fail opening '%s'\nThe file is too long to be a version file.", address.GetString());
    else
        message.Format("Fail opening '%s'\n%s", address.GetString(), outcome.errorText.c_str());
    ShowError(message);
    return FALSE;
}

BOOL CUpdateQuorix::ParseVersionFile(const std::string& text, Offer& offer)
{
    LineReader reader(text);
    std::string line;
    if (!reader.Next(line, false))
        return FALSE;
    if (line.find("quorix") == std::string::npos) {
        ShowErrorf("Bad version file title '%s'.", line.c_str());
        return FALSE;
    }
    if (!ReadFileLines(reader, offer, TRUE))
        return FALSE;

    Version own = GetProgramVersion();
    if (offer.version.Number() <= own.Number()) {
        ShowInfo("Your version of Quorix software is up to date.");
        return FALSE;
    }
    CString question;
    question.Format("Current Quorix version is '%d.%02d.%03d'.  Quorix has found a newer version '%d.%02d.%03d'.  "
                    "Would you like to download the update?",
                    own.nMajor, own.nMinor, own.nBuild, offer.version.nMajor, offer.version.nMinor,
                    offer.version.nBuild);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;

    // The head's own length and CRC-32 are checked for their form only.
    LONG nLength = 0;
    DWORD dwCrc = 0;
    if (!ReadLengthAndCrc(reader, nLength, dwCrc))
        return FALSE;
    return FindEntry(reader, offer);
}

// The head's file, version and date lines, or an entry's file and date
// lines; an entry's length and CRC-32 follow in both cases.
BOOL CUpdateQuorix::ReadFileLines(LineReader& reader, Offer& offer, BOOL bHead)
{
    std::string line;
    if (!reader.Next(line, true))
        return FALSE;
    if (!ParseFileName(line, offer.fileName)) {
        ShowErrorf("Bad file name '%s'.", line.c_str());
        return FALSE;
    }
    if (bHead) {
        int parts[3] = {};
        if (!reader.Next(line, true))
            return FALSE;
        if (!ParseTriple(line, "%version=", '.', parts)) {
            ShowErrorf("Bad version file version '%s'.", line.c_str());
            return FALSE;
        }
        offer.version = Version{parts[0], parts[1], parts[2]};
    }
    if (!reader.Next(line, true))
        return FALSE;
    if (!ParseDate(line)) {
        ShowErrorf("Bad version file date '%s'.", line.c_str());
        return FALSE;
    }
    if (bHead)
        return TRUE;
    return ReadLengthAndCrc(reader, offer.nLength, offer.dwCrc32);
}

// The length line, then the CRC-32 line, of a file's description.
BOOL CUpdateQuorix::ReadLengthAndCrc(LineReader& reader, LONG& nLength, DWORD& dwCrc)
{
    std::string line;
    if (!reader.Next(line, true))
        return FALSE;
    if (!ParseLength(line, nLength)) {
        ShowErrorf("Bad file size '%s'.", line.c_str());
        return FALSE;
    }
    if (!reader.Next(line, true))
        return FALSE;
    if (!ParseCrc(line, dwCrc)) {
        ShowErrorf("Bad file crc32 '%s'.", line.c_str());
        return FALSE;
    }
    return TRUE;
}

// Entries run from the newest installed version down; the first whose
// version is not newer than the program's applies. Only the first entry
// line may be indented: later ones are matched as they stand.
BOOL CUpdateQuorix::FindEntry(LineReader& reader, Offer& offer)
{
    const int nOwn = GetProgramVersion().Number();
    std::string line;
    int entry[3] = {};
    do {
        if (!reader.Next(line, true))
            return FALSE;
    } while (!ParseTriple(line, "%Upversion=", '.', entry));
    while (nOwn < VersionNumber(entry[0], entry[1], entry[2])) {
        do {
            if (!reader.Next(line, false))
                return FALSE;
        } while (!ParseTriple(line, "%Upversion=", '.', entry));
    }
    return ReadFileLines(reader, offer, FALSE);
}

int CUpdateQuorix::DownloadAndCheck(const CString& folder, const CString& address, const Offer& offer)
{
    const CString partialPath = folder + kPartialFileName;
    const CString updatePath = folder + kUpdateFileName;
    int nDownloaded = DownloadUpdateFile(partialPath, address, offer.nLength);
    // The launcher asks again about whatever update is there now.
    RemoveFile(folder + kMarkerFileName);
    if (!nDownloaded) {
        RemoveFile(partialPath);
        ShowError("Quorix fail to download the update.  Please try again.");
        return 0;
    }
    DWORD dwCrc = 0;
    if (FileCrc32(partialPath, dwCrc) != 1) {
        RemoveFile(partialPath);
        ShowError("Fail computing the downloaded update CRC.");
        return 0;
    }
    if (dwCrc != offer.dwCrc32) {
        RemoveFile(partialPath);
        ShowErrorf("The downloaded update CRC check fail (0x%08x vs 0x%08x).The file might be corrupted.  Please retry.",
                   static_cast<unsigned>(dwCrc), static_cast<unsigned>(offer.dwCrc32));
        return 0;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(partialPath.GetString()), std::filesystem::path(updatePath.GetString()), ec);
    if (ec) {
        RemoveFile(partialPath);
        ShowErrorf("Fail creating local file '%s'.", updatePath.GetString());
        return 0;
    }
    ShowInfo("Quorix has successfully downloaded the update.  Please exit and restart Quorix to install the update.");
    return 1;
}

int CUpdateQuorix::DownloadUpdateFile(const CString& localPath, const CString& address, LONG expectedLength)
{
    if (expectedLength <= 0)
        return 0;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(localPath.GetString(), "wb"), &std::fclose);
    if (!file) {
        ShowErrorf("Fail creating local file '%s'.", localPath.GetString());
        return 0;
    }
    std::unique_ptr<CProgressDlg> progress;
    if (ShowProgress()) {
        progress = std::make_unique<CProgressDlg>(IDS_DOWNLOAD_CAPTION);
        if (!progress->Create(AfxGetMainWnd()))
            progress.reset();
    }
    const unsigned long long nExpected = static_cast<unsigned long long>(expectedLength);
    unsigned long long nTotal = 0;
    bool bWriteFailed = false;
    inet::HttpOutcome outcome = inet::HttpGet(
        address.GetString(),
        [&](const char* data, std::size_t size) {
            // More than announced is not the file the version file describes.
            if (nTotal + size > nExpected || std::fwrite(data, 1, size, file.get()) != size) {
                bWriteFailed = true;
                return false;
            }
            nTotal += size;
            return true;
        },
        [&](long long) {
            if (!progress)
                return true;
            progress->SetPos(static_cast<int>(nTotal * 100 / nExpected));
            return progress->CheckCancel() == FALSE;
        });
    bool bClosed = std::fclose(file.release()) == 0;
    if (progress)
        progress->DestroyWindow();
    if (outcome.status == inet::HttpStatus::Cancelled && !bWriteFailed)
        return 0;
    if (outcome.status != inet::HttpStatus::Done || bWriteFailed || !bClosed || nTotal != nExpected) {
        if (!outcome.errorText.empty())
            GetDebugObj().DiagLine(outcome.errorText.c_str());
        ShowError("Fail downloading Quorix update.");
        return 0;
    }
    return 1;
}

BOOL CUpdateQuorix::ParseFileName(const std::string& line, CString& name)
{
    const char* value = AfterKey(line, "%file=");
    if (!value)
        return FALSE;
    std::string text(value);
    text = text.substr(0, text.find_first_of(" \t"));
    if (text.size() > static_cast<std::size_t>(kMaxFileNameLength) || !IsPlainFileName(text))
        return FALSE;
    name = text.c_str();
    return TRUE;
}

BOOL CUpdateQuorix::ParseTriple(const std::string& line, const char* key, char separator, int values[3])
{
    const char* pos = AfterKey(line, key);
    if (!pos)
        return FALSE;
    for (int i = 0; i < 3; ++i) {
        long value = 0;
        if (i > 0 && *pos++ != separator)
            return FALSE;
        if (!TakeNumber(pos, i == 0 ? kMaxMajor : kMaxVersionPart, value))
            return FALSE;
        values[i] = static_cast<int>(value);
    }
    return TRUE;
}

BOOL CUpdateQuorix::ParseDate(const std::string& line)
{
    int parts[3] = {};
    if (!ParseTriple(line, "%date=", '/', parts))
        return FALSE;
    return parts[0] >= 1970 && parts[0] <= 3000 && parts[1] >= 1 && parts[1] <= 12 && parts[2] >= 1 && parts[2] <= 31;
}

BOOL CUpdateQuorix::ParseLength(const std::string& line, LONG& nLength)
{
    const char* pos = AfterKey(line, "%length=");
    long value = 0;
    // A length of 0 would leave nothing to check the download against.
    if (!pos || !TakeNumber(pos, LONG_MAX, value) || value <= 0)
        return FALSE;
    nLength = static_cast<LONG>(value);
    return TRUE;
}

BOOL CUpdateQuorix::ParseCrc(const std::string& line, DWORD& dwCrc)
{
    const char* pos = AfterKey(line, "%crc32=0x");
    if (!pos || !std::isxdigit(static_cast<unsigned char>(*pos)))
        return FALSE;
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(pos, &end, 16);
    if (errno == ERANGE || end - pos > 8)
        return FALSE;
    dwCrc = static_cast<DWORD>(value);
    return TRUE;
}

void CUpdateQuorix::RemoveFile(const CString& path)
{
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path.GetString()), ec);
}
