// The serial JPEG camera's replies: the input is what the camera sends
// back. The first byte picks the operation: one of its fixed commands
// (reset, freeze, resume), the image length, the image read into a photo
// file for a length of 64 times the second byte, or a whole photo as the camera page takes it (reset, freeze, length, read,
// resume); its high bit picks whether the used-up input cancels the
// dialogue or lets it run into its time-outs. Every byte written is
// swallowed; the rest of the input is the received stream.
//
// A photo file is there only when the whole announced length arrived, and
// then it holds exactly that many bytes; no temporary is left beside it.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommOrra.h"
#include "comm/CCommTiming.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

enum EOperation : int {
    OP_RESET,
    OP_FREEZE,
    OP_RESUME,
    OP_LENGTH,
    OP_READ,
    OP_PHOTO,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};

std::string PhotoFolder()
{
    return fuzz::ProgramFolder() + "photos/";
}

// The photo is whole or absent, and nothing else stays in its folder.
void CheckPhoto(const std::string& path, BOOL bRead, DWORD nLength)
{
    std::error_code ec;
    const bool bThere = std::filesystem::exists(path, ec);
    if (bThere != (bRead != FALSE) || (bThere && std::filesystem::file_size(path, ec) != nLength))
        std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(PhotoFolder(), ec))
        if (entry.path() != path)
            std::abort();
    std::filesystem::remove(path, ec);
}

void ReadPhoto(CCommOrra& link, DWORD nLength)
{
    const std::string path = PhotoFolder() + "photo.jpg";
    const BOOL bRead = link.CameraReadImage(path.c_str(), nLength);
    CheckPhoto(path, bRead, nLength);
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommOrra> link(stream, flags, kTiming);
    DWORD nLength = 0;
    switch (operation) {
    case OP_RESET:
        link.CameraReset();
        break;
    case OP_FREEZE:
        link.CameraStopFrame();
        break;
    case OP_RESUME:
        link.CameraResumeFrame();
        break;
    case OP_LENGTH:
        link.CameraGetImageLength(nLength);
        break;
    case OP_READ:
        ReadPhoto(link, detail * 64u);
        break;
    default:
        if (link.CameraReset() && link.CameraStopFrame() && link.CameraGetImageLength(nLength)) {
            ReadPhoto(link, nLength);
            link.CameraResumeFrame();
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    std::filesystem::create_directories(PhotoFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
