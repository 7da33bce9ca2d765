// Enciphered files. The first byte picks how the rest is used:
//   0: the file on disk as it stands: header, pass-phrase trial and magic
//      words, then the owner's lines;
//   1: the same file opened to append, which must leave a file it cannot
//      open untouched;
//   2: the owner's content of a well-formed file: the bytes are written
//      enciphered after the magic words, then read back through the line
//      and variable readers and a seek.

#include "FuzzSupport.h"

#include "core/CCryptoBaseFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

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
    file.GetCurPos();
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
        if (mode == 2) {
            CCryptoBaseFile writer(path.c_str());
            writer.SetMagicWords(CCryptoBaseFile::MagicKorv, secondMagic);
            if (!writer.OpenFile(1))
                std::abort();
            writer.Write(input.Data(), static_cast<UINT>(input.Size()));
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
        ReadOwnerContent(file, static_cast<uint8_t>(selector >> 4));
        file.Close();
    });
    return 0;
}
