#include "drivers/korvane/loggers/V2ProgRecords.h"

#include "core/ByteOrder.h"

#include <cstring>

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
    PutLE32(pOut, dwNID);
    PutLE16(pOut + 4, wParmNumber);
    PutLE16(pOut + 6, wFlags);
    PutLE16(pOut + 8, wSensorUID);
    pOut[10] = byInputKind;
    pOut[11] = byInputChannel;
    PutLE32(pOut + 12, dwReserved);
    for (int i = 0; i < ValueCount; ++i)
        PutLE32(pOut + 16 + 4 * i, values[static_cast<size_t>(i)]);
}

void CV2ProgSensRec::Pack(BYTE* pOut) const
{
    PutLE32(pOut, dwDevNID);
    PutLE16(pOut + 4, wSensorUID);
    PutLE16(pOut + 6, wFlags);
    pOut[8] = byDevType;
    pOut[9] = byConnType;
    pOut[10] = byChannel;
    pOut[11] = byAddress;
    pOut[12] = byOption1;
    pOut[13] = byOption2;
    pOut[14] = byPwrChannel;
    pOut[15] = byLogIntv;
    PutLE16(pOut + 16, wSampleIntv);
    PutLE16(pOut + 18, wPwrDuration);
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
