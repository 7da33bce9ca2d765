#include "settings/CMyPalette.h"

#include "core/ByteOrder.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/win/WinUser.h"

#include <cstring>

IMPLEMENT_SERIAL(CMyPalette, CObject, 0)

namespace {

constexpr const char* kOpenFailed = "Unable to open palette.";
constexpr const char* kLoadFailed = "Unable to load palette.";
constexpr const char* kCreateFailed = "Unable to open pallette.";
constexpr const char* kSaveFailed = "Unable to save palette";

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kPaletteHeader = 4;
constexpr std::size_t kEntrySize = 4;
// A palette file larger than this is not a palette file.
constexpr ULONGLONG kMaxFileSize = 16u * 1024u * 1024u;

void PutDWord(std::vector<BYTE>& bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void PutWord(std::vector<BYTE>& bytes, WORD value)
{
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

void PutId(std::vector<BYTE>& bytes, const char* id)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(id[i]));
}

bool IdIs(const BYTE* bytes, const char* id)
{
    return std::memcmp(bytes, id, 4) == 0;
}

// A chunk found among the chunks of [begin, end): its data and size.
struct Chunk {
    std::size_t data = 0;
    std::size_t size = 0;
};

// Walks sibling chunks, each padded to an even size, for the first with the
// id (and, for a "RIFF" chunk, the form type).
bool FindChunk(const std::vector<BYTE>& bytes, std::size_t begin, std::size_t end, const char* id,
               const char* formType, Chunk& found)
{
    std::size_t pos = begin;
    while (pos + kChunkHeader <= end) {
        std::size_t size = GetLE32(&bytes[pos + 4]);
        std::size_t data = pos + kChunkHeader;
        if (size > end - data)
            return false;
        bool formMatches = formType == nullptr || (size >= 4 && IdIs(&bytes[data], formType));
        if (IdIs(&bytes[pos], id) && formMatches) {
            found = {data, size};
            return true;
        }
        pos = data + size + (size & 1);
    }
    return false;
}

void ShowMessage(const char* text)
{
    GetShellServices().MessageBox(text, MB_OK);
}

void ReportLoadFailure(const char* text, LPCTSTR path, CMyPalette::EFailureReport report)
{
    if (report == CMyPalette::TellUser) {
        ShowMessage(text);
        return;
    }
    GetLogFile().LogPrintf("%s (%s)", text, path);
}

} // namespace

void CMyPalette::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

BOOL CMyPalette::CreatePalette(const std::vector<PALETTEENTRY>& entries)
{
    if (entries.empty() || entries.size() > static_cast<std::size_t>(MaxEntries))
        return FALSE;
    m_entries = entries;
    return TRUE;
}

BOOL CMyPalette::LoadFile(LPCTSTR path, EFailureReport report)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        ReportLoadFailure(kOpenFailed, path, report);
        return FALSE;
    }
    std::vector<BYTE> bytes;
    BOOL bLoaded = FALSE;
    try {
        ULONGLONG length = file.GetLength();
        if (length <= kMaxFileSize) {
            bytes.resize(static_cast<std::size_t>(length));
            bLoaded = bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
        }
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        bLoaded = FALSE;
    }
    if (bLoaded)
        bLoaded = ParsePaletteFile(bytes);
    if (!bLoaded)
        ReportLoadFailure(kLoadFailed, path, report);
    return bLoaded;
}

BOOL CMyPalette::ParsePaletteFile(const std::vector<BYTE>& bytes)
{
    Chunk riff;
    if (!FindChunk(bytes, 0, bytes.size(), "RIFF", "PAL ", riff))
        return FALSE;
    Chunk data;
    if (!FindChunk(bytes, riff.data + 4, riff.data + riff.size, "data", nullptr, data))
        return FALSE;
    if (data.size < kPaletteHeader)
        return FALSE;
    WORD version = GetLE16(&bytes[data.data]);
    std::size_t count = GetLE16(&bytes[data.data + 2]);
    if (version != PaletteVersion || data.size < kPaletteHeader + count * kEntrySize)
        return FALSE;
    std::vector<PALETTEENTRY> entries(count);
    const BYTE* entry = &bytes[data.data + kPaletteHeader];
    for (PALETTEENTRY& e : entries) {
        e = {entry[0], entry[1], entry[2], entry[3]};
        entry += kEntrySize;
    }
    return CreatePalette(entries);
}

BOOL CMyPalette::BuildFileBytes(std::vector<BYTE>& bytes) const
{
    if (m_entries.empty())
        return FALSE;
    for (const PALETTEENTRY& e : m_entries) {
        if (e.peFlags == PC_EXPLICIT) {
            GetLogFile().Log("Palette not saved: an entry holds a system-palette index, "
                             "which has no colour without a palette display");
            return FALSE;
        }
    }
    auto dataSize = static_cast<DWORD>(kPaletteHeader + m_entries.size() * kEntrySize);
    bytes.clear();
    PutId(bytes, "RIFF");
    PutDWord(bytes, static_cast<DWORD>(4 + kChunkHeader + dataSize));
    PutId(bytes, "PAL ");
    PutId(bytes, "data");
    PutDWord(bytes, dataSize);
    PutWord(bytes, PaletteVersion);
    PutWord(bytes, static_cast<WORD>(m_entries.size()));
    for (const PALETTEENTRY& e : m_entries) {
        bytes.push_back(e.peRed);
        bytes.push_back(e.peGreen);
        bytes.push_back(e.peBlue);
        bytes.push_back(e.peFlags);
    }
    return TRUE;
}

BOOL CMyPalette::SaveToFile(CFile& file)
{
    std::vector<BYTE> bytes;
    if (!BuildFileBytes(bytes))
        return FALSE;
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CMyPalette::SaveFile(LPCTSTR path)
{
    // The old palette stays until the new one is whole on the disk.
    CReplacingFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite)) {
        ShowMessage(kCreateFailed);
        return FALSE;
    }
    BOOL bSaved = SaveToFile(file);
    if (!bSaved)
        file.Abort();
    try {
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        bSaved = FALSE;
    }
    if (!bSaved)
        ShowMessage(kSaveFailed);
    return bSaved;
}

BOOL IsPaletteDevice()
{
    return FALSE;
}
