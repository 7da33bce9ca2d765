// Enciphered files. The first byte picks how the rest is used:
//   0: the file on disk as it stands: header, pass-phrase trial and magic
//      words, then the owner's lines;
//   1: the same file opened to append, which must leave a file it cannot
//      open untouched;
//   2: the owner's content of a well-formed file: the bytes are written
//      enciphered after the magic words, then read back through the line
//      and variable readers and a seek, and in reads large enough to go
//      straight into place, which must give back the bytes written.

#include "FuzzSupport.h"

#include "core/CCryptoBaseFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kPastFirstRead = 9000;

const DWORD kSecondMagics[] = {CCryptoBaseFile::MagicDataFile, CCryptoBaseFile::MagicAppCfg,
                               CCryptoBaseFile::MagicIridiumCfg, CCryptoBaseFile::MagicWebpost};

std::string ReadDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReadOwnerContent(CCryptoBaseFile& file, uint8_t seekTo)
{
    file.GetFileSize();
    LONG version = 0;
    CString text;
    file.ReadFileVersion();
    file.ReadVar(version, "Count");
    file.ReadStringVar(text, "Host");
    while (file.GetNextLine() != nullptr) {
    }
    file.Seek(seekTo, CFile::begin);
    BYTE record[16];
    file.Read(record, sizeof record);
    // A read larger than the layer's read-ahead goes straight into place.
    std::vector<BYTE> block(8192 + seekTo);
    file.Read(block.data(), static_cast<UINT>(block.size()));
    file.GetCurPos();
}

// The content after the magic words, read from the seek position in
// pieces of the given size (a read-ahead's worth or more), must be the
// bytes written.
void ReadBackWhole(CCryptoBaseFile& file, const std::vector<uint8_t>& content, uint8_t seekTo)
{
    const uint8_t* written = content.data();
    const size_t size = content.size();
    constexpr LONG kMagicBytes = 8;
    const size_t from = std::min<size_t>(seekTo, size);
    file.Seek(kMagicBytes + static_cast<LONG>(from), CFile::begin);
    const UINT piece = 4096 + 61u * (seekTo & 0x3f);
    std::vector<uint8_t> got;
    std::vector<uint8_t> buffer(piece);
    for (UINT n; (n = file.Read(buffer.data(), piece)) > 0;)
        got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    if (got.size() != size - from || !std::equal(got.begin(), got.end(), written + from))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const int mode = selector % 3;
    const DWORD secondMagic = kSecondMagics[(selector >> 2) % 4];
    const std::string path = fuzz::ProgramFolder() + "input.qdt";
    fuzz::RunCatchingErrors([&] {
        // With the top bit of the selector the content is the input over
        // and over, past the layer's first read, so that large reads find
        // their bytes outside it.
        std::vector<uint8_t> content(input.Data(), input.Data() + input.Size());
        while ((selector & 0x80) != 0 && !content.empty() && content.size() < kPastFirstRead)
            content.insert(content.end(), input.Data(), input.Data() + input.Size());
        if (mode == 2) {
            CCryptoBaseFile writer(path.c_str());
            writer.SetMagicWords(CCryptoBaseFile::MagicKorv, secondMagic);
            if (!writer.OpenFile(1))
                std::abort();
            writer.Write(content.data(), static_cast<UINT>(content.size()));
            writer.Close();
        } else {
            fuzz::WriteInput("input.qdt", input.Data(), input.Size());
        }
        CCryptoBaseFile::GetStreamFileSize(path.c_str());

        CCryptoBaseFile file(path.c_str());
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, secondMagic);
        if (mode == 1) {
            const std::string before = ReadDisk(path);
            if (!file.OpenFile(1, TRUE)) {
                // A file that cannot be opened is left as it was.
                if (ReadDisk(path) != before)
                    std::abort();
                return;
            }
            file.WriteLine("Appended=1", FALSE);
            file.Close();
            return;
        }
        if (!file.OpenFile(0))
            return;
        if (mode == 2)
            ReadBackWhole(file, content, static_cast<uint8_t>(selector >> 2));
        ReadOwnerContent(file, static_cast<uint8_t>(selector >> 4));
        file.Close();
    });
    return 0;
}
