#include "project/DeviceCreationText.h"

CString LoadCreationText(const CreationText& entry)
{
    CString text;
    if (!text.LoadString(entry.nID))
        text = entry.text;
    return text;
}

CString LoadCreationText(UINT nID, const char* fallback)
{
    return LoadCreationText(CreationText{nID, fallback});
}
