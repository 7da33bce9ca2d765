#include "model/DevNIDTests.h"

namespace {

BOOL Is(DWORD dwNID, DWORD dwMfgID, DWORD dwDevID)
{
    return dwNID == MakeDevNID(dwMfgID, dwDevID);
}

BOOL IsInRange(DWORD dwNID, DWORD dwMfgID, DWORD dwFirstDevID, DWORD dwLastDevID)
{
    const DWORD dwDevID = GetDevIDOfNID(dwNID);
    return GetMfgIDOfNID(dwNID) == dwMfgID && dwDevID >= dwFirstDevID && dwDevID <= dwLastDevID;
}

} // namespace

BOOL IsDevNID00001E(DWORD dwNID) { return Is(dwNID, 0x0000, 0x001E); }
BOOL IsMfg10Device(DWORD dwNID) { return IsInRange(dwNID, 0x0010, 0x0001, 0x00FF); }
BOOL IsDevNID100104(DWORD dwNID) { return Is(dwNID, 0x0010, 0x0104); }
BOOL IsDevNID100108(DWORD dwNID) { return Is(dwNID, 0x0010, 0x0108); }
BOOL IsDevNID10010F(DWORD dwNID) { return Is(dwNID, 0x0010, 0x010F); }
BOOL IsDevNID100111(DWORD dwNID) { return Is(dwNID, 0x0010, 0x0111); }
BOOL IsDevNID120003(DWORD dwNID) { return Is(dwNID, 0x0012, 0x0003); }
BOOL IsGroup14Device(DWORD dwNID) { return IsInRange(dwNID, 0x0014, 0x0000, 0x007F); }

BOOL IsDevNIDIn1D0010Set(DWORD dwNID)
{
    return Is(dwNID, 0x001D, 0x0010) || IsInRange(dwNID, 0x001D, 0x0014, 0x0018);
}

BOOL IsDevNID1D0011(DWORD dwNID) { return Is(dwNID, 0x001D, 0x0011); }
BOOL IsDevNID1D001A(DWORD dwNID) { return Is(dwNID, 0x001D, 0x001A); }
BOOL IsDevNID1D001B(DWORD dwNID) { return Is(dwNID, 0x001D, 0x001B); }
BOOL IsDevNID1D001E(DWORD dwNID) { return Is(dwNID, 0x001D, 0x001E); }
BOOL IsMfg1FDev1B(DWORD dwNID) { return Is(dwNID, 0x001F, 0x001B); }
BOOL IsMfg1FDev1C(DWORD dwNID) { return Is(dwNID, 0x001F, 0x001C); }

BOOL IsDevNIDIn270006Set(DWORD dwNID)
{
    return Is(dwNID, 0x0027, 0x0006) || IsInRange(dwNID, 0x0027, 0x0008, 0x000B) ||
           IsInRange(dwNID, 0x0021, 0x000C, 0x000F);
}

BOOL IsDevNID2D0000(DWORD dwNID) { return Is(dwNID, 0x002D, 0x0000); }
BOOL IsLevelToFlowCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0000); }
BOOL IsFlowRateCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0001); }
BOOL IsVolumeCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0002); }
BOOL IsRoundPipeFlowCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0003); }
BOOL IsWindCompassCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0004); }
BOOL IsRectChannelFlowCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0007); }
BOOL IsTriChannelFlowCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0008); }
BOOL IsTrapChannelFlowCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x0009); }
BOOL IsTrapTriBaseFlowCalc(DWORD dwNID) { return Is(dwNID, 0x002F, 0x000A); }
BOOL IsQuorixCalcParm(DWORD dwNID) { return IsInRange(dwNID, 0x002F, 0x0100, 0x01FF); }
BOOL IsDevNID3E0000(DWORD dwNID) { return Is(dwNID, 0x003E, 0x0000); }
BOOL IsDevNID460000(DWORD dwNID) { return Is(dwNID, 0x0046, 0x0000); }
BOOL IsDevNID480000(DWORD dwNID) { return Is(dwNID, 0x0048, 0x0000); }
BOOL IsDevNID4E000x(DWORD dwNID) { return IsInRange(dwNID, 0x004E, 0x0000, 0x0002); }
BOOL IsDevNID580000(DWORD dwNID) { return Is(dwNID, 0x0058, 0x0000); }
BOOL IsDevNID5B0000(DWORD dwNID) { return Is(dwNID, 0x005B, 0x0000); }
