// Palette files (RIFF "PAL " with a "data" chunk): the input is the file. A
// palette that loads is saved and loaded again, and must come back as it
// was.

#include "FuzzSupport.h"

#include "platform/afx/CException.h"
#include "settings/CMyPalette.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.pal", data, size);
    try {
        CMyPalette palette;
        if (!palette.LoadFile(path.c_str()))
            return 0;
        const std::string copy = fuzz::ProgramFolder() + "copy.pal";
        if (!palette.SaveFile(copy.c_str()))
            return 0; // an entry the file format cannot hold; said why
        CMyPalette again;
        if (!again.LoadFile(copy.c_str()) || again.GetEntries() != palette.GetEntries())
            std::abort();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
