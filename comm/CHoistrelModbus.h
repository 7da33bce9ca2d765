#pragma once
// Register access to the Hoistrel profiling winch: the upload start time it
// takes, and the blocks of logged records it gives from that time on. When
// it has no further block it answers the block read with exception 137.

#include "comm/CAx485Modbus.h"

class CTime;

class CHoistrelModbus : public CAx485Modbus {
public:
    enum : WORD {
        REG_UPLOAD_TIME = 0x1420,
        REG_BLOCK_HEADER = 0x4000,
        REG_BLOCK_DATA = 0x4002,
    };
    static constexpr int UploadTimeRegisters = 6;
    // The exception code of a block read when the winch has nothing more.
    static constexpr BYTE NoMoreDataException = 137;
    // ReadBlock's destination: the 4-byte head and the most data a block
    // read can carry.
    static constexpr int BlockHeadSize = 4;
    static constexpr int MinBlockBufferSize = BlockHeadSize + 2 * MaxReadRegisters;

    CHoistrelModbus() = default;
    CHoistrelModbus(CCommKorvane* pComm, int nLoggerAddress, int nModbusAddress)
    {
        SetLink(pComm, nLoggerAddress, nModbusAddress);
    }

    // The instant's local year modulo 100, month, day, hour, minute and
    // second, one register each.
    int SetUploadTime(const CTime& time);
    // The next block's record count (register 0x4000) and its length in
    // bytes (0x4001).
    int ReadBlockHeader(WORD& nCount, WORD& nLength);
    // length / 2 registers of block data, as they arrive.
    int ReadBlockData(BYTE* pDest, int nLength);
    // The header and the block into pDest (at least MinBlockBufferSize
    // bytes): count and length little-endian, then every whole 32-bit word
    // of the block turned little-endian. A length of 252 or more (more than
    // a read can carry) fails with -3 with only the head written.
    int ReadBlock(BYTE* pDest);
};
