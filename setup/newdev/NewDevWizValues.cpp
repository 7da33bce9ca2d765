#include "setup/newdev/NewDevWizValues.h"

#include "platform/ui/DDX.h"

namespace newdevwiz {

bool ParseNumber(const CString& text, double& value)
{
    return AfxParseReal(text, value);
}

} // namespace newdevwiz
