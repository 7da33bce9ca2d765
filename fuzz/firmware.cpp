// Logger firmware images: the first byte picks the reader. Even: the input
// is a plain Intel HEX file, read line by line as the image programmer
// reads one (each line into the one record the image keeps, the data words
// into its CRC). Odd: the input is a firmware container; its header is
// read, the image for a version taken from the next four bytes is looked
// up, and every image the header names is sized and its HEX lines read.
//
// Then the image programmer takes the same file (every image of a
// container) for a logger whose CPU bit 1 of the first byte picks: it
// checks the whole image, and a good one meets a logger that answers
// nothing, so the erase fails and nothing further is sent.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommKorvane.h"
#include "comm/CImageProgrammer.h"
#include "core/CBaseFile.h"
#include "core/CPelkHexFile.h"
#include "core/FlashCrc.h"
#include "core/ParseHexRecord.h"

#include <string>

namespace {

constexpr uint8_t kLargerCpu = 0x02;
constexpr DWORD kMega128 = 0x0002971E;
constexpr DWORD kMega2561 = 0x0002981E;
constexpr int kTiming[CCommTiming::NumValues] = {2, 100, 100, 0, 50, 500, 0, 0};

class CFuzzProgramView : public CImageProgramView {
public:
    BOOL IsCancelled() override { return FALSE; }
};

// The logger the programmer talks to: writes go nowhere, nothing comes back.
class CSilentLogger {
public:
    explicit CSilentLogger(uint8_t selector) : m_link(true)
    {
        m_link.UseDirectChain();
        fuzz::SetLinkTiming(m_link, kTiming);
        m_target.pComm = &m_link;
        m_target.dwCpuSignature = (selector & kLargerCpu) != 0 ? kMega2561 : kMega128;
        m_target.nRetryPauseMs = 0;
    }
    CImageTarget& Target() { return m_target; }

private:
    fuzz::CFuzzLink<CCommKorvane> m_link;
    CImageTarget m_target;
};

// An image's lines up to its end record, the next section or the file's end.
void ReadHexLines(CBaseFile& file, HexSource source)
{
    HexRecord record;
    record.m_bFirstWord = 1;
    while (!file.IsEOF()) {
        const char* line = file.GetNextRawLine();
        if (line == nullptr || line[0] == '[')
            break;
        ++record.m_nLineNum;
        if (ParseHexRecord(line, record, source) && record.m_nEndFlag != 0)
            break;
    }
    (void)record.GetCrc();
}

void ReadPlainHex(const std::string& path, uint8_t selector)
{
    CBaseFile file;
    file.SetFileName(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead))
        return;
    ReadHexLines(file, HexSource::PlainFile);
    file.SeekToBegin();
    CFuzzProgramView view;
    CSilentLogger logger(selector);
    (void)ProgramImage(view, logger.Target(), file, 0);
}

void ReadContainer(const std::string& path, DWORD version, uint8_t selector)
{
    CPelkHexFile file;
    if (!file.OpenImageFile(path.c_str()) || !file.ReadHeader())
        return;
    (void)file.FindImageForVersion(version);
    for (int i = 0; i < file.GetImageCount(); ++i) {
        if (file.GetImageSize(i) < 0 || !file.RewindToImage(i))
            continue;
        ReadHexLines(file, HexSource::Container);
    }
    CFuzzProgramView view;
    CSilentLogger logger(selector);
    for (int i = 0; i < file.GetImageCount(); ++i)
        (void)ProgramImage(view, logger.Target(), file, i);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    fuzz::StartVirtualClock();
    if ((selector & 1) == 0) {
        ReadPlainHex(fuzz::WriteInput("image.hex", input.Data(), input.Size()), selector);
        return 0;
    }
    DWORD version = 0;
    for (int i = 0; i < 4; ++i)
        version = (version << 8) | input.TakeByte();
    ReadContainer(fuzz::WriteInput("MPU_PELK_010203.HEX", input.Data(), input.Size()), version, selector);
    return 0;
}
