#pragma once
// The link of the In-Situ sondes (Troll 9000). One binary request frame
// names the readings wanted; the sonde answers with one text line: two
// leading tokens, then one decimal reading per token.
//
// The request (multi-byte fields big-endian; N item codes):
//   bytes 0-15   sixteen 00 bytes
//   16           01
//   17-20        FF FF FF FF
//   21-24        00 00 00 00
//   25-26        01 0E
//   27-31        00 00 00 00 00
//   32-33        N + 5 (the bytes after this field and the next four)
//   34-38        02 25 68 00 01
//   39           N
//   40..39+N     the item codes
//   40+N         03
//   41+N..42+N   CRC-16/XMODEM of bytes 16 to 40+N, high byte first
//
// The codes come from the sonde's eight sensor options, in the order of its
// configuration: the four sensor ports, then the temperature, pressure,
// barometer and turbidity flags.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

#include <array>
#include <vector>

using InsituSensorOptions = std::array<int, 8>;

class CCommInsitu : public CCommKorvane {
    DECLARE_DYNCREATE(CCommInsitu)
public:
    explicit CCommInsitu(void* pOwner = nullptr);
    ~CCommInsitu() override;

    // The base record of the chain, each value raised to the In-Situ
    // record where that one is larger.
    void LoadCommTiming() override;

    // Sends the request for the options and reads the reply into values
    // (32-bit floats stored bit for bit); TRUE when it held at least one
    // reading.
    BOOL RdInsituData(CDWordArray& values, const InsituSensorOptions& options);
    // Writes the frame, or hands it to the relaying logger when the sonde
    // is reached through one and the settings buffer such commands. 0 on
    // success, as the writes answer.
    int SendInsituRequest(const BYTE* pBytes, int nCount);

    // The item codes the options ask for, in request order.
    static std::vector<BYTE> InsituItemCodes(const InsituSensorOptions& options);
    // The whole request frame, CRC included.
    static std::vector<BYTE> BuildInsituRequest(const InsituSensorOptions& options);
    // CRC-16/XMODEM: polynomial 0x1021, most significant bit first, start 0.
    static WORD InsituCrc16(const BYTE* pBytes, int nCount);
    // The readings of a reply line: tokens after the first two, up to the
    // first that is not wholly a number. FALSE when the line has fewer than
    // two tokens or no reading.
    static BOOL ParseInsituLine(CDWordArray& values, const char* line);
};
