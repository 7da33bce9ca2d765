#include "drivers/korvane/loggers/V2ProgRecords.h"

#include <cstring>

namespace {

void V2ProgRecordsPutWord(BYTE* p, WORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

void PutDWord(BYTE* p, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}

} // namespace

DWORD V2FloatBits(double value)
{
    const float f = static_cast<float>(value);
    DWORD bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

CV2ProgParmRec::CV2ProgParmRec()
{
    values[Factor] = V2FloatBits(1.0);
    values[Resolution] = V2FloatBits(0.0);
    values[InputLow] = V2FloatBits(0.0);
    values[OutputLow] = V2FloatBits(0.0);
    values[InputHigh] = V2FloatBits(1.0);
    values[OutputHigh] = V2FloatBits(1.0);
}

void CV2ProgParmRec::Pack(BYTE* pOut) const
{
    PutDWord(pOut, dwNID);
    V2ProgRecordsPutWord(pOut + 4, wParmNumber);
    V2ProgRecordsPutWord(pOut + 6, wFlags);
    V2ProgRecordsPutWord(pOut + 8, wSensorUID);
    pOut[10] = byInputKind;
    pOut[11] = byInputChannel;
    PutDWord(pOut + 12, dwReserved);
    for (int i = 0; i < ValueCount; ++i)
        PutDWord(pOut + 16 + 4 * i, values[static_cast<size_t>(i)]);
}

void CV2ProgSensRec::Pack(BYTE* pOut) const
{
    PutDWord(pOut, dwDevNID);
    V2ProgRecordsPutWord(pOut + 4, wSensorUID);
    V2ProgRecordsPutWord(pOut + 6, wFlags);
    pOut[8] = byDevType;
    pOut[9] = byConnType;
    pOut[10] = byChannel;
    pOut[11] = byAddress;
    pOut[12] = byOption1;
    pOut[13] = byOption2;
    pOut[14] = byPwrChannel;
    pOut[15] = byLogIntv;
    V2ProgRecordsPutWord(pOut + 16, wSampleIntv);
    V2ProgRecordsPutWord(pOut + 18, wPwrDuration);
}

std::vector<PelkV2SensRec> CV2ProgSensRecPtrArray::ToWire() const
{
    std::vector<PelkV2SensRec> wire(static_cast<size_t>(GetSize()));
    for (int i = 0; i < GetSize(); ++i) {
        const CV2ProgSensRec& sens = *GetAt(i);
        PelkV2SensRec& out = wire[static_cast<size_t>(i)];
        sens.Pack(out.sens.data());
        out.parms.resize(static_cast<size_t>(sens.parms.GetSize()));
        for (int j = 0; j < sens.parms.GetSize(); ++j)
            sens.parms.GetAt(j)->Pack(out.parms[static_cast<size_t>(j)].data());
    }
    return wire;
}
