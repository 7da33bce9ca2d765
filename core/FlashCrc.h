#pragma once
// The CRC of a firmware image, computed while the image reader walks an
// Intel HEX file: CRC-16/UMTS (polynomial 0x8005, initial value 0, no
// reflection, no final XOR) over the image bytes in address order, then over
// the erased flash (0xFF) up to the CRC word that the image reserves in its
// last code page.

#include "platform/afx/AfxTypes.h"

// What the firmware image readers parse from one HEX line; one record serves
// a whole image, the caller keeping it between lines.
struct HexRecord {
    BYTE m_Data[32] = {};     // data bytes of a data record
    signed char m_nLength = 0; // data bytes held (0 for other record types)
    int m_nEndFlag = 0;       // 1 once an end record has been parsed
    int m_nLineNum = 0;       // counted by the caller; used in messages
    WORD m_wAddress = 0;      // the record's load offset
    WORD m_wSegment = 0;      // last extended segment address seen
    DWORD m_dwCrc = 0;        // running image CRC, in the upper 16 bits
    int m_bFirstWord = 0;     // the next data word starts the CRC

    // Clears length, end flag, line number, address and segment; the CRC
    // register and the first-word flag stay (the flash programming sets the
    // flag itself).
    void Reset();
    WORD GetCrc() const { return HIWORD(m_dwCrc); }
};

// Feeds the record's bytes, taken in pairs (first byte high), into the CRC
// register; an odd last byte is left out.
void UpdateFlashCrc(HexRecord& record);

// Feeds the erased flash from firstUnused up to the processor's CRC word and
// closes the division; the record's GetCrc is then the image CRC.
void FinishFlashCrc(HexRecord& record, DWORD firstUnused, DWORD processorId);

// The CRC word address of a processor id (the last word of its last 256-byte
// code page); 0 for an unknown processor.
DWORD GetCrcWordAddr(DWORD processorId);
