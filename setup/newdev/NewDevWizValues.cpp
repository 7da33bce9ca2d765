#include "setup/newdev/NewDevWizValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace newdevwiz {

bool ParseNumber(const CString& text, double& value)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    const char* begin = trimmed.GetString();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace newdevwiz
