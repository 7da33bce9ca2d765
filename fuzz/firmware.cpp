// Logger firmware images: the first byte picks the reader. Even: the input
// is a plain Intel HEX file, read line by line as the image programmer
// reads one (each line into the one record the image keeps, the data words
// into its CRC). Odd: the input is a firmware container; its header is
// read, the image for a version taken from the next four bytes is looked
// up, and every image the header names is sized and its HEX lines read.

#include "FuzzSupport.h"

#include "core/CBaseFile.h"
#include "core/CPelkHexFile.h"
#include "core/FlashCrc.h"
#include "core/ParseHexRecord.h"

#include <string>

namespace {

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

void ReadPlainHex(const std::string& path)
{
    CBaseFile file;
    file.SetFileName(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead))
        return;
    ReadHexLines(file, HexSource::PlainFile);
}

void ReadContainer(const std::string& path, DWORD version)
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    if ((selector & 1) == 0) {
        ReadPlainHex(fuzz::WriteInput("image.hex", input.Data(), input.Size()));
        return 0;
    }
    DWORD version = 0;
    for (int i = 0; i < 4; ++i)
        version = (version << 8) | input.TakeByte();
    ReadContainer(fuzz::WriteInput("MPU_PELK_010203.HEX", input.Data(), input.Size()), version);
    return 0;
}
