// The serial JPEG camera: fixed byte commands with fixed replies, the image
// length and the image itself read into a file.

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "platform/afx/AtomicReplace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DWORD kReplyTimeoutMs = 100;
// The camera's commands are written within this time, as its replies come.
constexpr DWORD kWriteTimeoutMs = 100;
constexpr DWORD kBlockTimeoutMs = 1000;
constexpr int kBlockSize = 512;

} // namespace

BOOL CCommOrra::CameraCommand(const BYTE* pCommand, int nLength, const BYTE* pReply, int nReplyLength)
{
    ClearRxBuffer();
    if (WriteBuffer(pCommand, nLength, kWriteTimeoutMs) < 0)
        return FALSE;
    BYTE reply[16] = {};
    if (ReadBuffer(reply, nReplyLength, kReplyTimeoutMs) != nReplyLength)
        return FALSE;
    return std::memcmp(reply, pReply, static_cast<size_t>(nReplyLength)) == 0 ? TRUE : FALSE;
}

BOOL CCommOrra::CameraReset()
{
    // The trailing byte has always gone out with the reset; the camera
    // ignores it.
    static constexpr BYTE command[] = {0x56, 0x00, 0x26, 0x00, 0x76};
    static constexpr BYTE reply[] = {0x76, 0x00, 0x26, 0x00};
    return CameraCommand(command, sizeof command, reply, sizeof reply);
}

BOOL CCommOrra::CameraStopFrame()
{
    static constexpr BYTE command[] = {0x56, 0x00, 0x36, 0x01, 0x00};
    static constexpr BYTE reply[] = {0x76, 0x00, 0x36, 0x00, 0x00};
    return CameraCommand(command, sizeof command, reply, sizeof reply);
}

BOOL CCommOrra::CameraResumeFrame()
{
    static constexpr BYTE command[] = {0x56, 0x00, 0x36, 0x01, 0x03};
    static constexpr BYTE reply[] = {0x76, 0x00, 0x36, 0x00, 0x00};
    return CameraCommand(command, sizeof command, reply, sizeof reply);
}

BOOL CCommOrra::CameraGetImageLength(DWORD& nLength)
{
    static constexpr BYTE command[] = {0x56, 0x00, 0x34, 0x01, 0x00};
    static constexpr BYTE header[] = {0x76, 0x00, 0x34, 0x00, 0x04};
    ClearRxBuffer();
    if (WriteBuffer(command, sizeof command, kWriteTimeoutMs) < 0)
        return FALSE;
    BYTE reply[9] = {};
    if (ReadBuffer(reply, sizeof reply, kReplyTimeoutMs) != static_cast<int>(sizeof reply) ||
        std::memcmp(reply, header, sizeof header) != 0)
        return FALSE;
    nLength = (static_cast<DWORD>(reply[5]) << 24) | (static_cast<DWORD>(reply[6]) << 16) |
              (static_cast<DWORD>(reply[7]) << 8) | reply[8];
    return TRUE;
}

// The photos are named by their time, so a download killed part way leaves
// a temporary that no later download of the same name would clear: each
// download clears those of earlier photos of its kind (same extension) that
// no running download holds, and the name "<photo>.part" that earlier
// versions gave theirs.
static void RemoveStalePhotoTemporaries(const std::filesystem::path& photo)
{
    RemoveStaleTemporariesOfKind(photo.string());
    const std::filesystem::path folder = photo.has_parent_path() ? photo.parent_path() : ".";
    const std::string legacyEnd = photo.extension().string() + ".part";
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > legacyEnd.size() && name.ends_with(legacyEnd))
            stale.push_back(entry.path());
    }
    for (const std::filesystem::path& path : stale)
        std::filesystem::remove(path, ec);
}

// The image goes to a temporary file beside the photo and takes the
// photo's name only when the announced length arrived: a cut-off download
// never leaves a partial photo under the photo's name.
BOOL CCommOrra::CameraReadImage(LPCTSTR fileName, DWORD nLength)
{
    static constexpr BYTE header[] = {0x76, 0x00, 0x32, 0x00, 0x00};
    RemoveStalePhotoTemporaries(fileName);
    CAtomicReplace photo(fileName);
    if (!photo.Begin()) {
        GetDebugObj().DiagPrintf("Fail to open file '%s'.\r\n", fileName);
        return FALSE;
    }
    const BYTE command[16] = {0x56, 0x00, 0x32, 0x0C, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00,
                              static_cast<BYTE>(nLength >> 24), static_cast<BYTE>(nLength >> 16),
                              static_cast<BYTE>(nLength >> 8), static_cast<BYTE>(nLength), 0x00, 0xFF};
    ClearRxBuffer();
    DWORD received = 0;
    bool bWritten = true;
    BYTE reply[sizeof header] = {};
    if (WriteBuffer(command, sizeof command, kWriteTimeoutMs) >= 0 &&
        ReadBuffer(reply, sizeof reply, kReplyTimeoutMs) == static_cast<int>(sizeof reply) &&
        std::memcmp(reply, header, sizeof header) == 0) {
        BYTE block[kBlockSize];
        // Each read asks for no more than is still due: the file ends at the
        // announced length.
        while (received < nLength) {
            const int want = static_cast<int>(std::min<DWORD>(kBlockSize, nLength - received));
            const int got = ReadBuffer(block, want, kBlockTimeoutMs);
            if (got <= 0)
                break;
            if (!photo.Write(block, static_cast<size_t>(got))) {
                bWritten = false;
                break;
            }
            received += static_cast<DWORD>(got);
        }
    }
    if (received < nLength || !bWritten || !photo.Commit()) {
        photo.Discard();
        return FALSE;
    }
    return TRUE;
}
