// Modbus ASCII reply lines: the input is one line as a device sent it. Every
// decoder of the register objects takes it; a line of hex digits that
// decodes must format back to the same line (upper-cased). Other characters
// decode too (each is masked to a nibble) but have no way back.

#include "FuzzSupport.h"

#include "protocols/CModbusObj.h"

#include <cctype>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString line(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CWordArray regs;
    CDWordArray dwords;
    CModbusObj::ParseReadRegsReplyText(regs, line);
    CModbus6500Map::CountGoodParms(line);
    CModbus6500Map::ParseDWordReplyText(dwords, line);

    CByteArray frame;
    if (CModbusObj::ParseFrame(frame, line) == 0)
        return 0;
    CModbus6500Map::IsDataRegRead(frame);
    for (int i = 1; i < line.GetLength() - 2; ++i) {
        if (std::isxdigit(static_cast<unsigned char>(line[i])) == 0)
            return 0;
    }
    // The decoded frame without its check byte is the frame the line was
    // made from.
    CByteArray sent;
    sent.Add(static_cast<BYTE>(frame[0] - 1));
    for (int i = 1; i < frame[0]; ++i)
        sent.Add(frame[i]);
    CString again = CModbusObj::FormatFrame(sent);
    CString upper = line;
    upper.MakeUpper();
    if (again.GetStdString() != upper.GetStdString())
        std::abort();
    return 0;
}
