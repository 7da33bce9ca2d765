#include "setup/newdev/NewDevWizValues.h"

#include "platform/ui/DDX.h"

namespace newdevwiz {

bool ParseNumber(const CString& text, double& value)
{
    return AfxParseReal(text, value);
}

void DDV_IntervalMinutes(CDataExchange* pDX, int nMinutes)
{
    DDV_MinMaxInt(pDX, nMinutes, 0, kMaxIntervalMinutes);
}

} // namespace newdevwiz
