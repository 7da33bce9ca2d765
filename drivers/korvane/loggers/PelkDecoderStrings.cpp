#include "drivers/korvane/loggers/PelkDecoderStrings.h"

#include "platform/afx/StringTable.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<UINT, const char*>, 1> kDecoderStrings{{
    {IDS_UNABLE_TO_CREATE_DATA_DIR, "Unable to create data directory '%s'"},
}};

} // namespace

CString LoadPelkDecoderString(UINT nID)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    for (const auto& [id, text] : kDecoderStrings) {
        if (id == nID)
            return CString(text);
    }
    return CString();
}
