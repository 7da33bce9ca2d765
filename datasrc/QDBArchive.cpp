#include "datasrc/QDBArchive.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/win/SecretFiles.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr BYTE kGzipId1 = 0x1F;
constexpr BYTE kGzipId2 = 0x8B;
// inflateInit2 and deflateInit2: a gzip wrapper around the deflate stream.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

struct QDBArchiveFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using QDBArchiveFilePtr = std::unique_ptr<std::FILE, QDBArchiveFileCloser>;

QDBArchiveFilePtr OpenFile(LPCTSTR path, const char* mode)
{
    return QDBArchiveFilePtr(std::fopen(NormalizeWinPath(path).c_str(), mode));
}

void Report(const char* format, LPCTSTR path, BOOL bMsgBox)
{
    CString text;
    text.Format(format, path);
    if (bMsgBox)
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    else
        GetDebugObj().DiagLine(text);
}

BOOL IsGzipMember(std::FILE* file)
{
    BYTE id[2] = {0, 0};
    const size_t nRead = std::fread(id, 1, sizeof id, file);
    std::rewind(file);
    return nRead == sizeof id && id[0] == kGzipId1 && id[1] == kGzipId2;
}

// Inflates one gzip member from in to out; zlib checks the member's CRC
// and length. Anything after the member is refused: an archive is one.
bool InflateMember(std::FILE* in, std::FILE* out)
{
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, inflateEnd);
    std::vector<BYTE> input(kChunk);
    std::vector<BYTE> output(kChunk);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            stream.avail_in = static_cast<uInt>(std::fread(input.data(), 1, input.size(), in));
            stream.next_in = input.data();
            if (stream.avail_in == 0)
                return false; // cut short
        }
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return false;
        const size_t nHave = output.size() - stream.avail_out;
        if (std::fwrite(output.data(), 1, nHave, out) != nHave)
            return false;
    }
    if (stream.avail_in != 0)
        return false;
    BYTE extra = 0;
    return std::fread(&extra, 1, 1, in) == 0;
}

bool DeflateFile(std::FILE* in, CAtomicReplace& out)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
    std::vector<BYTE> input(kChunk);
    std::vector<BYTE> output(kChunk);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        stream.avail_in = static_cast<uInt>(std::fread(input.data(), 1, input.size(), in));
        stream.next_in = input.data();
        if (std::ferror(in))
            return false;
        flush = std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                return false;
            if (!out.Write(output.data(), output.size() - stream.avail_out))
                return false;
        } while (stream.avail_out == 0);
    }
    return true;
}

bool WriteInt(std::FILE* out, int value)
{
    const auto u = static_cast<unsigned int>(value);
    const BYTE bytes[4] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16),
                           static_cast<BYTE>(u >> 24)};
    return std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
}

// The entry named path, with the bytes of the file at source.
bool WriteEntry(std::FILE* out, LPCTSTR path, LPCTSTR source)
{
    QDBArchiveFilePtr in = OpenFile(source, "rb");
    if (!in) {
        GetDebugObj().DiagPrintf("Unable to read '%s' for the archive.\r\n", source);
        return false;
    }
    std::string content;
    std::vector<char> block(kChunk);
    size_t nRead = 0;
    while ((nRead = std::fread(block.data(), 1, block.size(), in.get())) > 0)
        content.append(block.data(), nRead);
    const size_t nameLength = std::strlen(path);
    if (content.size() > static_cast<size_t>(INT_MAX)) {
        GetDebugObj().DiagPrintf("'%s' is too large for the archive.\r\n", path);
        return false;
    }
    return WriteInt(out, static_cast<int>(nameLength)) && std::fwrite(path, 1, nameLength, out) == nameLength &&
           WriteInt(out, static_cast<int>(content.size())) &&
           std::fwrite(content.data(), 1, content.size(), out) == content.size();
}

} // namespace

BOOL DecompressFile(LPCTSTR outputPath, LPCTSTR archivePath, BOOL bMsgBox)
{
    QDBArchiveFilePtr in = OpenFile(archivePath, "rb");
    if (!in || !IsGzipMember(in.get())) {
        Report("Unable to open compressed input file '%s'.", archivePath, bMsgBox);
        return FALSE;
    }
    QDBArchiveFilePtr out = OpenFile(outputPath, "wb");
    if (!out) {
        Report("Unable to open uncompressed output file '%s'.", outputPath, bMsgBox);
        return FALSE;
    }
    if (!InflateMember(in.get(), out.get()) || std::fflush(out.get()) != 0) {
        Report("Fail reading file '%s'.", archivePath, bMsgBox);
        return FALSE;
    }
    return TRUE;
}

// The archive holds the project file, whose data base settings may hold a
// password: the archive and its work file are for their owner alone.
BOOL PackQDBArchive(LPCTSTR projectPath, const std::vector<CString>& files, LPCTSTR archivePath,
                    LPCTSTR projectContentPath)
{
    const LPCTSTR projectSource = projectContentPath != nullptr ? projectContentPath : projectPath;
    CreateDirectoryTree(GetTempFolder());
    const CString workPath = MakeTempFilePath(kQDBWorkFileName);
    std::remove(NormalizeWinPath(workPath).c_str());
    CNewSecretFile(NormalizeWinPath(workPath)).Keep();
    {
        QDBArchiveFilePtr work = OpenFile(workPath, "wb");
        if (!work) {
            GetDebugObj().DiagPrintf("Unable to create '%s'.\r\n", workPath.GetString());
            return FALSE;
        }
        bool ok = std::fwrite(kQDBMagic, 1, sizeof kQDBMagic, work.get()) == sizeof kQDBMagic &&
                  std::fputc(kQDBFormat, work.get()) != EOF && WriteEntry(work.get(), projectPath, projectSource);
        for (const CString& file : files) {
            if (ok)
                ok = WriteEntry(work.get(), file, file);
        }
        if (!ok || !WriteInt(work.get(), kQDBEndMarker) || std::fflush(work.get()) != 0)
            return FALSE;
    }
    QDBArchiveFilePtr work = OpenFile(workPath, "rb");
    const std::string target = NormalizeWinPath(archivePath);
    // A replacement keeps the mode of the file it replaces: an archive an
    // earlier version left readable to all is closed first.
    ::chmod(target.c_str(), CNewSecretFile::kMode);
    CNewSecretFile secret(target);
    CAtomicReplace archive(target);
    if (!work || !archive.Begin() || !DeflateFile(work.get(), archive) || !archive.Commit()) {
        GetDebugObj().DiagPrintf("Unable to write the archive '%s'.\r\n", archivePath);
        return FALSE;
    }
    secret.Keep();
    return TRUE;
}
