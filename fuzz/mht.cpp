// Web-archive pages (".mht") of the quick tour: the input is the file. A
// page that reads has its HTML part and finds every part by its id.

#include "FuzzSupport.h"

#include "core/CMhtArchive.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.mht", data, size);
    CMhtArchive archive;
    CString error;
    if (!archive.Load(path.c_str(), error)) {
        if (error.IsEmpty() || !archive.GetParts().empty() || !archive.GetHtml().empty())
            std::abort(); // a refusal says why and keeps nothing
        return 0;
    }
    bool hasPage = false;
    for (const CMhtArchive::Part& part : archive.GetParts()) {
        hasPage = hasPage || part.contentType == "text/html";
        if (!part.contentId.empty() && archive.FindPart("cid:" + part.contentId) == nullptr)
            std::abort();
        // A reference that starts "cid:" names an id, whatever a location says.
        const bool namesId = CString(part.location.substr(0, 4).c_str()).CompareNoCase("cid:") == 0;
        if (!part.location.empty() && !namesId && archive.FindPart(part.location) == nullptr)
            std::abort();
    }
    if (!hasPage)
        std::abort();
    return 0;
}
