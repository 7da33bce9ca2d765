#pragma once
// Where the processing of one uploaded raw file stands: the record being
// decoded (its time, its body and the read position in it), the current
// sample and flat parameter index the decoders fill and advance, the last
// stored time of every parameter, the record's outputs (replication entry,
// INSERT statement, Modbus frame) and the counts. CPelkParmSrc builds one
// per processUploadFile call; the channel decoders (CPelkDecoders.h) work
// on it.

#include "drivers/base/sampledb/CSampleSetOutputs.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>
#include <vector>

class CInterogateDevContext;
class CPelkParmSrc;

class CPelkUploadState {
public:
    // The flat index of a depth parameter not found.
    static constexpr int kNoDepthParm = -1;

    CPelkUploadState(CPelkParmSrc& source, CInterogateDevContext& context, int nParmCount);

    // ---- reading the record body
    // Copies the value of the current parameter (its logged size from the
    // record layout) at the read position into raw, low byte first, and
    // moves the read position past it. FALSE, with raw 0 and nothing moved,
    // for a parameter the logger does not log or a value that would run
    // past the body.
    BOOL ReadValue(DWORD& raw);
    // The 4 bytes at the read position as an IEEE single, moving past them
    // (FALSE past the body, with 0).
    BOOL ReadFloat(float& value);
    // The float at the read position without moving.
    BOOL PeekFloat(float& value) const;
    // The float at a body offset, without moving; FALSE past the body.
    BOOL FloatAt(int nOffset, float& value) const;
    // The logged size of flat parameter nParm's value; 0 for a parameter
    // the logger does not log, and outside the layout.
    int ValueSize(int nParm) const;
    // Bytes left in the body after the read position.
    int Remaining() const { return m_nBodyLength - m_nReadPos; }
    const BYTE* Body() const { return m_pBody; }
    int ReadPos() const { return m_nReadPos; }
    void SetReadPos(int nPos) { m_nReadPos = nPos; }
    // The record body to decode next; the read position goes to 0.
    void SetBody(const BYTE* pBody, int nLength);

    // ---- fixed for the whole processing
    CPelkParmSrc& source;
    CInterogateDevContext& context;
    int nParmCount = 0;
    // Major x 100 + minor of the logger.
    WORD wFirmware = 0;
    // One byte size per parameter, in flat order: the size of its logged
    // value, 0 for a parameter the logger does not log (PelkChannelLayout.h).
    std::vector<BYTE> valueSizes;
    // Per channel of the configuration: where its values start in the
    // body, and its first flat parameter index. Each channel is decoded
    // from there, so that one channel read short or long does not shift
    // the channels after it.
    std::vector<int> channelOffsets;
    std::vector<int> channelFirstParms;
    // Per channel: the body offset just past its bytes.
    std::vector<int> channelEnds;
    // The base of the temporary wave burst files of this upload.
    CString waveBasePath;
    // The sonar depth parameter of the string channels and its body offset.
    int nDepthParm = kNoDepthParm;
    int nDepthOffset = 0;

    // ---- the record being decoded
    CTimeStampData sample;
    CTime recordTime;
    int nParmIndex = 0;
    // The body offset just past the channel being decoded.
    int nChannelEnd = 0;
    BOOL bRecordHasDuplicate = FALSE;
    std::unique_ptr<CSampleSetOutputs> outputs;

    // ---- over the whole processing
    // One per parameter: the newest stored time, seconds since 1970.
    std::vector<LONG> lastStored;
    BOOL bStorageOpen = FALSE;
    long nStored = 0;
    long nRecords = 0;
    long nDuplicates = 0;

private:
    const BYTE* m_pBody = nullptr;
    int m_nBodyLength = 0;
    int m_nReadPos = 0;
};
