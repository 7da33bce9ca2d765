#pragma once
// XMODEM and XMODEM-1K, sender and receiver of one file.
//
// Blocks are SOH (128 data bytes) or STX (1024), the block number and its
// complement, the data and either an 8-bit checksum or a CRC-16 (CCITT,
// polynomial 0x1021, high byte first). The receiver picks the check: it
// asks with NAK for the checksum and with 'C' for the CRC. The last block
// is padded with SUB (0x1A), which the receiver keeps: XMODEM carries no
// file length.

#include "comm/CXferEngine.h"

#include <vector>

class CXmodemEngine : public CXferEngine {
public:
    CXmodemEngine(CXferPort& port, CXferHooks& hooks, BOOL b1K);

    // Sends the file: 1 (one file sent) or a transfer result code.
    int Send(const CString& fileName);
    // Receives into the file: 1 or a transfer result code.
    int Receive(const CString& fileName);

private:
    int WaitForReceiverStart(BOOL& bCrc);
    int SendBlock(BYTE nBlock, const BYTE* data, int nSize, BOOL bCrc);
    int SendEndOfFile();
    int ReadBlock(int nFirst, BOOL bCrc, BYTE& nBlock, std::vector<BYTE>& data);
    int ReceiveBlocks(CXferFile& file, BOOL bCrc);
    int SendControl(BYTE control);
    // Tells the peer to give up (a run of CAN), then returns nResult.
    int Cancel(int nResult);

    BOOL m_b1K;
};

// CRC-16/XMODEM of count bytes, continuing from crc.
WORD XmodemCrc16(const BYTE* bytes, int nCount, WORD crc = 0);
