#include "comm/TimingDeviceGroups.h"

#include "comm/CCommTimingTable.h"

static_assert(kTimingDeviceGroupCount == CCommTimingTable::NumDevices, "a group is a device of the timing table");

CString GetTimingDeviceName(int nGroup)
{
    LPCTSTR name = CCommTimingTable::GetDeviceDisplayName(nGroup);
    return name != nullptr ? CString(name) : CString();
}
