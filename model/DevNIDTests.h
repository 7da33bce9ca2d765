#pragma once
// Device NIDs: the maker id in the high 16 bits, the device id in the low 16
// bits. The program treats a few device kinds specially; these tests name
// them. The library entry answers the same tests for its own NID.

#include "platform/afx/AfxTypes.h"

constexpr DWORD MakeDevNID(DWORD dwMfgID, DWORD dwDevID)
{
    return (dwMfgID << 16) | (dwDevID & 0xFFFF);
}
constexpr DWORD GetMfgIDOfNID(DWORD dwNID)
{
    return dwNID >> 16;
}
constexpr DWORD GetDevIDOfNID(DWORD dwNID)
{
    return dwNID & 0xFFFF;
}

BOOL IsDevNID00001E(DWORD dwNID);
BOOL IsMfg10Device(DWORD dwNID);
BOOL IsDevNID100104(DWORD dwNID);
BOOL IsDevNID100108(DWORD dwNID);
BOOL IsDevNID10010F(DWORD dwNID);
BOOL IsDevNID100111(DWORD dwNID);
BOOL IsDevNID120003(DWORD dwNID);
BOOL IsGroup14Device(DWORD dwNID);
BOOL IsDevNIDIn1D0010Set(DWORD dwNID);
BOOL IsDevNID1D0011(DWORD dwNID);
BOOL IsDevNID1D001A(DWORD dwNID);
BOOL IsDevNID1D001B(DWORD dwNID);
BOOL IsDevNID1D001E(DWORD dwNID);
BOOL IsMfg1FDev1B(DWORD dwNID);
BOOL IsMfg1FDev1C(DWORD dwNID);
BOOL IsDevNIDIn270006Set(DWORD dwNID);
BOOL IsDevNID2D0000(DWORD dwNID);
BOOL IsLevelToFlowCalc(DWORD dwNID);
BOOL IsFlowRateCalc(DWORD dwNID);
BOOL IsVolumeCalc(DWORD dwNID);
BOOL IsRoundPipeFlowCalc(DWORD dwNID);
BOOL IsWindCompassCalc(DWORD dwNID);
BOOL IsRectChannelFlowCalc(DWORD dwNID);
BOOL IsTriChannelFlowCalc(DWORD dwNID);
BOOL IsTrapChannelFlowCalc(DWORD dwNID);
BOOL IsTrapTriBaseFlowCalc(DWORD dwNID);
// A parameter calculated by the program: maker 0x002F, devices 0x0100 to
// 0x01FF (the low 8 bits do not count).
BOOL IsQuorixCalcParm(DWORD dwNID);
BOOL IsDevNID3E0000(DWORD dwNID);
BOOL IsDevNID460000(DWORD dwNID);
BOOL IsDevNID480000(DWORD dwNID);
BOOL IsDevNID4E000x(DWORD dwNID);
BOOL IsDevNID580000(DWORD dwNID);
BOOL IsDevNID5B0000(DWORD dwNID);
