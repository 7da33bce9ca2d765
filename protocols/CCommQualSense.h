#pragma once
// The link of the maker's QualSense water-quality sensor: the logger packet
// protocol on the sensor's own direct port (the port settings the source
// copies in). Every sensor request is command 248 whose first argument
// selects the operation; numbers go low byte first.
//
//   sub  request arguments          reply arguments
//   1    1                          the 40-byte ID record
//   2    2                          the 36-byte configuration record
//   3    3 slot 0                   the 52-byte calibration record of the slot
//   4    4 page(2) count(2)         4 count + 5: byte 0, page, count, the data
//   5    5 page(2) count(2) data    5 bytes, not looked at
//   11   11 n channel*n             5 n + 2: byte 0, n, the channels, n
//                                   32-bit counts
// A request succeeds on an acknowledgement with exactly that many argument
// bytes. An EE transfer holds at most 64 argument bytes (4 count + 5), so at
// most 14 pages move at once.
//
// The sensor's EE memory, 4-byte pages: the salinity at 16 (the
// configuration record's float at offset 24), calibration slot 0 (the
// manufacturer's) at 30-42, slot 1 (the current one) at 43-55, the GLP
// header at 512-513, and GLP slot s (2..17) at 13 s + 488, 13 pages each.
//
// Every operation takes the sensor's bus address last; the link's own
// interface (CQualSenseLink) sends to the address the source set.

#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "platform/afx/AfxTypes.h"

#include <memory>
#include <vector>

class CByteArray;
class CDWordArray;
class CPelkPacket;
class CQualSenseConfig;
class CQualSenseGLPFile;
class CStringArray;

class CCommQualSense : public CQualSenseLink {
    DECLARE_DYNCREATE(CCommQualSense)
public:
    static constexpr BYTE kSensorCmd = 248;
    enum : BYTE {
        kSubReadID = 1,
        kSubReadConfig = 2,
        kSubReadCalRec = 3,
        kSubReadEE = 4,
        kSubWriteEE = 5,
        kSubReadADC = 11,
    };
    static constexpr int kIDRecordSize = 40;
    static constexpr int kConfigRecordSize = 36;
    static constexpr int kCalRecordSize = 52;
    static constexpr int kGLPHeaderSize = 8;
    // Sub-command, page and count head every EE transfer's arguments.
    static constexpr int kEEHeadSize = 5;
    static constexpr int kMaxEEArgBytes = 64;
    // A channel list of 11 or more is refused.
    static constexpr int kMaxADCChannels = 10;
    // Calibration slots: 0 manufacturer, 1 current, 2-17 the GLP ring.
    static constexpr int kLastCalSlot = 17;

    explicit CCommQualSense(void* pOwner = nullptr);
    ~CCommQualSense() override;

    // The first page of a calibration slot; -1 outside 0..17.
    static int CalRecPage(int nSlot);

    // ---- sensor commands; TRUE or FALSE, nothing copied on failure
    BOOL PollSenID(BYTE* pRecord40, DWORD dwAddr);
    BOOL PollSenCFG(BYTE* pRecord36, DWORD dwAddr);
    BOOL PollCalRec(BYTE* pRecord52, int nSlot, DWORD dwAddr);
    BOOL QualSenseCom_ReadMultiEEPage(BYTE* pBuffer, int nPage, int nCount, DWORD dwAddr);
    BOOL QualSenseCom_WriteMultiEEPage(int nPage, int nCount, const BYTE* pData, DWORD dwAddr);
    // One count per listed channel, in list order; 1 to 10 channels.
    BOOL QualSenseCom_ReadMultiADCChanel(CDWordArray& values, const CByteArray& channels, DWORD dwAddr);

    // ---- EE pages of the sensor's records
    BOOL WriteEEPage(int nPage, const BYTE* pData4, DWORD dwAddr);
    BOOL ReadGLPHeader(BYTE* pHeader8, DWORD dwAddr);
    BOOL WriteGLPHeader(const BYTE* pHeader8, DWORD dwAddr);
    // 13 pages at the slot's first page; tried once more on failure.
    BOOL WriteCalRec(const BYTE* pRecord52, int nSlot, DWORD dwAddr);
    // The configuration record's salinity into page 16; tried once more
    // on failure.
    BOOL WriteSalinity(const CQualSenseConfig& config, DWORD dwAddr);

    // ---- the GLP file
    // The header and, when it is valid, the stored records, oldest first.
    // An invalid header reads no record and is no failure.
    BOOL PollGLP(CQualSenseGLPFile& glp, DWORD dwAddr);
    // Puts the record in the ring's next slot and writes the advanced
    // header; when the header cannot be written the block's count and next
    // are put back (the record written stays on the sensor).
    BOOL AddGLPRecord(CQualSenseGLPFile& glp, const BYTE* pRecord52, DWORD dwAddr);

    // ---- CQualSenseLink
    BOOL RdDeviceID(DWORD dwDevAddr, CQualSenseDeviceID& id) override;
    BOOL ReadSensorRecord(int nSubCommand, int nRecord, BYTE* pRecord, int nLength) override;
    BOOL ReadMultiADCChanel(const std::vector<int>& channels, std::vector<DWORD>& counts) override;
    BOOL ReadMultiEEPage(int nFirstPage, BYTE* pBytes, int nPages) override;
    BOOL WriteMultiEEPage(int nFirstPage, const BYTE* pBytes, int nPages) override;

private:
    // One sensor request; TRUE when acknowledged with exactly nReplyLength
    // argument bytes.
    BOOL RunSensorCmd(CPelkPacket& packet, const BYTE* pArgs, int nCount, int nReplyLength, DWORD dwAddr);
    // A record read: the reply of exactly nLength bytes copied out.
    BOOL PollRecord(const BYTE* pArgs, int nArgs, BYTE* pRecord, int nLength, DWORD dwAddr);
    // FALSE, with a line naming the operation, for an EE transfer that does
    // not fit the 64 argument bytes or a page or count outside 16 bits.
    static BOOL CheckEETransfer(int nPage, int nCount, LPCTSTR operation);
};

// The serial numbers of the attached sensors, by port. No bus lists them:
// fills nothing and answers 0.
int FindQualSenseSensors(CStringArray& serials);

// The maker registered at start-up for the QualSense sources.
std::unique_ptr<CQualSenseLink> MakeCommQualSense();
