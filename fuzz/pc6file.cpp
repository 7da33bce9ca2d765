// The sonde's PC6000 logged-data files: the input is a selector byte and
// the file. Bit 0x80 of the selector cuts the file after it was opened, to
// the share of its length that the low seven bits give (in 128ths), as when
// another program rewrites it meanwhile. An opened file is read forward
// record by record and then at its edges; every byte of every record served
// is read, so a pointer outside the window is found by the sanitizer.
//
// What must hold: a record given has a logged id and leaves the code 0; a
// record refused has a code that says why; and while the file stays as it
// was opened, every record given is the file's own bytes at its place and
// no record is refused for being short.

#include "FuzzSupport.h"

#include "drivers/instruments/sondes/CPC6File.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr uint8_t kCutAfterOpen = 0x80;

bool IsOpenCode(int nCode)
{
    switch (nCode) {
    case CPC6File::PC6_OK:
    case CPC6File::PC6_BAD_FILE:
    case CPC6File::PC6_NO_FIRST_LOGGED:
    case CPC6File::PC6_SEEK_FAILED:
    case CPC6File::PC6_SHORT_LOGGED:
    case CPC6File::PC6_NO_MEMORY:
    case CPC6File::PC6_NO_LOGGED:
        return true;
    default:
        return false;
    }
}

// Where the logged records start in the file as written.
size_t LoggedStart(const uint8_t* file, size_t size, int nChannels)
{
    const bool hasHP = size >= 6 && std::memcmp(file, "HPHP48", 6) == 0;
    return (hasHP ? CPC6File::kHPHeaderSize : 0) + 1 + CPC6File::kHeaderSize +
           size_t(nChannels) * (1 + CPC6File::kChannelSize);
}

void CheckRecord(CPC6File& reader, long nIndex, const uint8_t* file, size_t size, bool bStable)
{
    const BYTE* pRecord = reader.GetLoggedRec(nIndex);
    const int nCode = reader.GetLastError();
    const bool bInRange = nIndex >= 0 && DWORD(nIndex) < reader.GetNumLogged();
    if (pRecord == nullptr) {
        if (nCode == CPC6File::PC6_OK || (!bInRange && nCode != CPC6File::PC6_BAD_INDEX))
            std::abort();
        if (bStable && bInRange && nCode != CPC6File::PC6_BAD_LOGGED_ID)
            std::abort(); // an unchanged file has every record whole
        return;
    }
    if (!bInRange || nCode != CPC6File::PC6_OK)
        std::abort();
    if (pRecord[0] != CPC6File::kDataId && pRecord[0] != CPC6File::kCalibrationId)
        std::abort();
    const size_t nSize = size_t(reader.GetLoggedSize());
    BYTE copy[CPC6File::kMaxLoggedSize];
    std::memcpy(copy, pRecord, nSize);
    if (bStable) {
        const size_t nOffset = LoggedStart(file, size, reader.GetNumChannels()) + size_t(nIndex) * nSize;
        if (nOffset + nSize > size || std::memcmp(copy, file + nOffset, nSize) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const std::string path = fuzz::WriteInput("input.pc6", input.Data(), input.Size());

    CPC6File reader;
    const int nCode = reader.OpenFile(path.c_str());
    if (!IsOpenCode(nCode) || reader.GetLastError() != nCode)
        std::abort();
    if (nCode != CPC6File::PC6_OK) {
        if (nCode != CPC6File::PC6_SHORT_LOGGED && nCode != CPC6File::PC6_SEEK_FAILED &&
            reader.GetLoggedRec(0) != nullptr)
            std::abort();
        return 0;
    }
    const int nChannels = reader.GetNumChannels();
    const DWORD nWindowBytes = DWORD(reader.GetWindowCapacity()) * DWORD(reader.GetLoggedSize());
    if (nChannels < 1 || nChannels > CPC6File::kMaxChannels || reader.GetNumLogged() == 0 ||
        reader.GetWindowCapacity() == 0 || nWindowBytes >= CPC6File::kWindowByteLimit)
        std::abort();

    const bool bStable = (selector & kCutAfterOpen) == 0;
    if (!bStable) {
        const off_t nKept = off_t(input.Size() * (selector & 0x7F) / 128);
        if (::truncate(path.c_str(), nKept) != 0)
            std::abort();
    }
    const long nCount = long(reader.GetNumLogged());
    for (long i = 0; i < nCount; ++i)
        CheckRecord(reader, i, input.Data(), input.Size(), bStable);
    for (long i : {nCount - 1, 0L, nCount / 2, nCount, -1L, nCount + 1000})
        CheckRecord(reader, i, input.Data(), input.Size(), bStable);
    reader.Close();
    if (reader.GetLoggedRec(0) != nullptr)
        std::abort();
    return 0;
}
