// The serial JPEG camera: fixed byte commands with fixed replies, the image
// length and the image itself read into a file.

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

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

// The image goes to a temporary name beside the file and takes the file's
// name only when the announced length arrived: a cut-off download never
// leaves a partial photo under the photo's name.
BOOL CCommOrra::CameraReadImage(LPCTSTR fileName, DWORD nLength)
{
    static constexpr BYTE header[] = {0x76, 0x00, 0x32, 0x00, 0x00};
    const std::string partPath = std::string(fileName) + ".part";
    std::FILE* pFile = std::fopen(partPath.c_str(), "wb");
    if (pFile == nullptr) {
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
            if (std::fwrite(block, 1, static_cast<size_t>(got), pFile) != static_cast<size_t>(got)) {
                bWritten = false;
                break;
            }
            received += static_cast<DWORD>(got);
        }
    }
    const bool bClosed = std::fclose(pFile) == 0;
    if (received < nLength || !bWritten || !bClosed || std::rename(partPath.c_str(), fileName) != 0) {
        std::remove(partPath.c_str());
        return FALSE;
    }
    return TRUE;
}
