#include "datasrc/ProjectRestore.h"

#include "datasrc/BackupPaths.h"
#include "datasrc/BackupWindows.h"
#include "datasrc/CBackupContext.h"
#include "datasrc/QDBArchive.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kUnknownExtension =
    "Unknow file extension '%s'.  The only supported extensions are '.qpr' and '.qdb'.";
constexpr const char* kRestoreSuccessful = "Restore successful.";
constexpr const char* kRestoreFail = "Restore fail!";
constexpr const char* kNoArchive = "File does not exist '%s'";
constexpr const char* kCannotOpenQDB = "Unable to open QDB file '%s'.";
constexpr const char* kUnknownFormat = "Error: unknown QDB file format.";
constexpr const char* kBadName = "Error reading file name.";
constexpr const char* kUnsafeName = "Refused to restore '%s': it would be written outside the Users folder.";
constexpr const char* kCannotCreateFolder = "Unable to create folder: '%s'";
constexpr const char* kCannotCreateFile = "Unable to create output file '%s'.";
constexpr const char* kWriteFail = "Fail writing to data file.";
constexpr const char* kDone = "Done retoring QDB file!";

constexpr const char* kBadDataLength = "Error: the data of '%s' does not fit in the QDB file.";

// A stored name longer than this is not a path.
constexpr int kMaxNameLength = 32768;
constexpr size_t kCopyChunk = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// One entry of the archive, checked: where it goes and where its data lie
// in the uncompressed file.
struct ArchiveEntry {
    long start = 0; // of the entry, for the progress
    CString target;
    long dataOffset = 0;
    long dataLength = 0;
};

// The archive is read whole and every entry checked before the first file
// is written: a damaged or hostile archive restores nothing.
class CArchiveReader {
public:
    explicit CArchiveReader(BOOL bMsgBox) : m_bMsgBox(bMsgBox) {}

    BOOL Run(LPCTSTR archivePath);

private:
    enum class Step { Next, Done, Failed };

    BOOL Say(const char* format, LPCTSTR arg = "");
    bool ReadInt(int& value);
    long Remaining() const;
    BOOL ReadEntries();
    Step ReadEntry(ArchiveEntry& entry);
    BOOL WriteEntry(const ArchiveEntry& entry);
    void ShowProgress(long position);

    BOOL m_bMsgBox;
    FilePtr m_file;
    long m_nLength = 0;
    std::vector<ArchiveEntry> m_entries;
    std::unique_ptr<CRestoreProgress> m_pProgress;
};

BOOL CArchiveReader::Say(const char* format, LPCTSTR arg)
{
    CString text;
    text.Format(format, arg);
    if (m_bMsgBox)
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    else
        GetDebugObj().DiagLine(text);
    return FALSE;
}

bool CArchiveReader::ReadInt(int& value)
{
    BYTE bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, m_file.get()) != sizeof bytes)
        return false;
    value = static_cast<int>(static_cast<unsigned int>(bytes[0]) | (static_cast<unsigned int>(bytes[1]) << 8) |
                             (static_cast<unsigned int>(bytes[2]) << 16) | (static_cast<unsigned int>(bytes[3]) << 24));
    return true;
}

long CArchiveReader::Remaining() const
{
    return m_nLength - std::ftell(m_file.get());
}

BOOL CArchiveReader::Run(LPCTSTR archivePath)
{
    if (!FileExists(archivePath))
        return Say(kNoArchive, archivePath);
    m_pProgress = CreateRestoreProgress();
    CreateDirectoryTree(GetTempFolder());
    const CString workPath = MakeTempFilePath(kQDBWorkFileName);
    if (!DecompressFile(workPath, archivePath, m_bMsgBox))
        return FALSE;
    m_file.reset(std::fopen(workPath.GetString(), "rb"));
    if (!m_file)
        return Say(kCannotOpenQDB, workPath);
    std::fseek(m_file.get(), 0, SEEK_END);
    m_nLength = std::ftell(m_file.get());
    std::rewind(m_file.get());
    BYTE header[kQDBHeaderSize];
    if (std::fread(header, 1, sizeof header, m_file.get()) != sizeof header)
        return Say(kUnknownFormat);
    if (!ReadEntries())
        return FALSE;
    for (const ArchiveEntry& entry : m_entries) {
        ShowProgress(entry.start);
        if (m_pProgress && m_pProgress->CheckCancel())
            return FALSE;
        if (!WriteEntry(entry))
            return FALSE;
    }
    if (!m_bMsgBox)
        GetDebugObj().DiagLine(kDone);
    return TRUE;
}

void CArchiveReader::ShowProgress(long position)
{
    if (!m_pProgress || m_nLength <= 0)
        return;
    m_pProgress->SetPos(static_cast<int>(static_cast<long long>(position) * 100 / m_nLength));
}

// Every entry up to the end marker, or up to the end of the file where an
// entry's length cannot be read whole; FALSE, said, at the first bad one.
BOOL CArchiveReader::ReadEntries()
{
    for (;;) {
        ArchiveEntry entry;
        const Step step = ReadEntry(entry);
        if (step == Step::Failed)
            return FALSE;
        if (step == Step::Done)
            return TRUE;
        m_entries.push_back(entry);
    }
}

CArchiveReader::Step CArchiveReader::ReadEntry(ArchiveEntry& entry)
{
    entry.start = std::ftell(m_file.get());
    int nNameLength = 0;
    if (!ReadInt(nNameLength) || nNameLength == kQDBEndMarker)
        return Step::Done;
    if (nNameLength <= 0 || nNameLength > kMaxNameLength || nNameLength > Remaining()) {
        Say(kBadName);
        return Step::Failed;
    }
    std::string name(static_cast<size_t>(nNameLength), '\0');
    if (std::fread(name.data(), 1, name.size(), m_file.get()) != name.size()) {
        Say(kBadName);
        return Step::Failed;
    }
    int nDataLength = 0;
    if (!ReadInt(nDataLength) || nDataLength == kQDBEndMarker)
        return Step::Done;
    if (name.find('\0') != std::string::npos || !ResolveRestoreTarget(name, GetUsersFolder(), entry.target)) {
        Say(kUnsafeName, name.substr(0, name.find('\0')).c_str());
        return Step::Failed;
    }
    if (nDataLength < 0 || nDataLength > Remaining()) {
        Say(kBadDataLength, name.c_str());
        return Step::Failed;
    }
    entry.dataOffset = std::ftell(m_file.get());
    entry.dataLength = nDataLength;
    std::fseek(m_file.get(), nDataLength, SEEK_CUR);
    return Step::Next;
}

// The entry goes into a new file beside the target that replaces it only
// once it is complete: a failure on the way never spoils a good file.
BOOL CArchiveReader::WriteEntry(const ArchiveEntry& entry)
{
    const CString folder = ExtractFileFolder(entry.target);
    if (!CreateDirectoryTree(folder))
        return Say(kCannotCreateFolder, folder);
    CAtomicReplace output(entry.target.GetString());
    if (!output.Begin())
        return Say(kCannotCreateFile, entry.target);
    if (std::fseek(m_file.get(), entry.dataOffset, SEEK_SET) != 0)
        return Say(kWriteFail);
    std::vector<BYTE> block(kCopyChunk);
    size_t remaining = static_cast<size_t>(entry.dataLength);
    while (remaining > 0) {
        const size_t nWant = std::min(remaining, block.size());
        const size_t nRead = std::fread(block.data(), 1, nWant, m_file.get());
        if (nRead != nWant || !output.Write(block.data(), nRead))
            return Say(kWriteFail);
        remaining -= nRead;
    }
    if (!output.Commit())
        return Say(kCannotCreateFile, entry.target);
    return TRUE;
}

CString LastFour(LPCTSTR path)
{
    const CString text(path);
    return text.GetLength() <= 4 ? text : text.Mid(text.GetLength() - 4);
}

} // namespace

BOOL RestoreBackupArchive(LPCTSTR archivePath, BOOL bMsgBox)
{
    CArchiveReader reader(bMsgBox);
    return reader.Run(archivePath);
}

BOOL RestoreProject(LPCTSTR targetFolder, LPCTSTR path, CBackupMessageWindow* pMsgWindow)
{
    if (pMsgWindow != nullptr)
        pMsgWindow->ShowText("", FALSE);
    const CString extension = LastFour(path);
    BOOL bOk = FALSE;
    if (extension.CompareNoCase(".qpr") == 0) {
        bOk = BackupRun(targetFolder, path, 2, CTime::GetCurrentTime(), pMsgWindow, TRUE);
    } else if (extension.CompareNoCase(".qdb") == 0) {
        bOk = RestoreBackupArchive(path, TRUE);
    } else {
        CString text;
        text.Format(kUnknownExtension, extension.GetString());
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    if (pMsgWindow != nullptr)
        pMsgWindow->Hide();
    if (bOk)
        GetShellServices().MessageBox(kRestoreSuccessful, MB_OK | MB_ICONINFORMATION);
    else
        GetShellServices().MessageBox(kRestoreFail, MB_OK | MB_ICONEXCLAMATION);
    return bOk;
}
