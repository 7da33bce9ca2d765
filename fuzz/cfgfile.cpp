// Key=value configuration files through CCfgFile's readers. The readers are
// called in a fixed order by each owner, so the input starts with its own
// order: a count byte, that many reader bytes, then the file. Each reader
// expects the variable "Var"; the fuzzer learns the name from the compare.

#include "FuzzSupport.h"

#include "core/CCfgFile.h"

#include <string>

namespace {

void RunReader(CCfgFile& file, uint8_t reader)
{
    static const char* const kName = "Var";
    const int nCount = (reader >> 4) == 0 ? -1 : (reader >> 4);
    switch (reader & 0x0F) {
    case 0:
        file.ReadFileVersion();
        file.ReadProgVersion();
        break;
    case 1: {
        LONG l = 0;
        DWORD dw = 0;
        file.ReadVar(l, kName);
        file.ReadVar(dw, kName);
        break;
    }
    case 2: {
        SHORT s = 0;
        WORD w = 0;
        BYTE by = 0;
        file.ReadVar(s, kName);
        file.ReadVar(w, kName);
        file.ReadVar(by, kName);
        break;
    }
    case 3: {
        float f = 0;
        file.ReadVar(f, kName);
        break;
    }
    case 4: {
        CString text;
        file.ReadStringVar(text, kName, reader & 0x10);
        break;
    }
    case 5: {
        CWordArray values;
        file.ReadWordArray(values, kName, nCount);
        break;
    }
    case 6: {
        CDWordArray values;
        file.ReadDWordArray(values, kName, nCount);
        break;
    }
    case 7: {
        CArray<float, float> values;
        file.ReadFloatArray(values, kName, nCount);
        break;
    }
    case 8: {
        CStringArray values;
        file.ReadStringArray(values, kName, nCount);
        break;
    }
    case 9: {
        CString section;
        file.ReadSection(section);
        break;
    }
    default: {
        // A line read by its name, then taken apart by the position parsers.
        if (!file.ExpectVar(kName))
            break;
        const char* pos = file.GetReadCursor();
        LONG l = 0;
        DWORD dw = 0;
        double d = 0;
        CString text;
        LONG count = 0;
        switch (reader & 0x0F) {
        case 10:
            pos = file.ParseInt(l, pos);
            if (pos != nullptr)
                pos = file.ParseHex(dw, pos);
            break;
        case 11:
            pos = file.ParseReal(d, pos);
            if (pos != nullptr)
                pos = file.ParseString(text, pos);
            break;
        case 12:
            pos = file.ParseName(kName, pos);
            break;
        default:
            pos = file.ParseArraySize(count, kName, pos);
            break;
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    std::string readers;
    for (int n = input.TakeByte() % 16; n > 0 && !input.Empty(); --n)
        readers += static_cast<char>(input.TakeByte());
    const std::string path = fuzz::WriteInput("input.cfg", input.Data(), input.Size());

    CCfgFile file(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead))
        return 0;
    fuzz::RunCatchingErrors([&] {
        for (char reader : readers)
            RunReader(file, static_cast<uint8_t>(reader));
        // The rest, line by line, as the readers that take whole lines do.
        while (file.GetNextLine() != nullptr) {
        }
    });
    file.Close();
    return 0;
}
