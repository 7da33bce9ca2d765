#pragma once
// The link of the ISCO 67xx samplers and 42xx flow loggers. One link
// speaks both of the instrument's dialogues: its binary packets (wake-up,
// conversation, status, memory partitions, primary device, data blocks)
// and its ASCII menu (identification banner, the "DATA" line of current
// readings, the command that takes a sample). The instrument is reached on
// a port or socket, or behind one of the maker's loggers by its relay
// route.
//
// A packet, all fields little-endian:
//
//   0-3   preamble 00 00 BB 55
//   4-7   destination id (the device's in requests)
//   8-11  source id (the host's in requests)
//   12-13 opcode; a reply has the request's with bit 15 set
//   14    sequence number
//   15    body length N in 32-bit words (at most kMaxBodyWords)
//   16-19 status word
//   20..  the body, then a 32-bit end-around-carry sum of bytes 4..19+4N

#include "comm/CCommKorvane.h"
#include "model/CISCOConfig.h"
#include "platform/afx/CString.h"
#include "protocols/CISCODataLine.h"

#include <array>
#include <functional>
#include <vector>

class CDWordArray;
class CFile;

// One request or reply as it goes on the wire, and the bookkeeping of the
// link's packets.
struct CISCOPacket {
    static constexpr int kMaxBodyWords = 61;
    static constexpr int kHeaderBytes = 20;

    DWORD dwPreamble = 0;
    DWORD dwDestination = 0;
    DWORD dwSource = 0;
    WORD wOpcode = 0;
    BYTE bySequence = 0;
    BYTE byBodyWords = 0;
    DWORD dwStatus = 0;
    std::array<BYTE, kMaxBodyWords * 4> body{};
    DWORD dwChecksum = 0;

    BYTE bySequenceCounter = 0;
    DWORD dwHostID = 1;
    DWORD dwDeviceID = 0;
    int nReceivedBodyBytes = 0;
    BYTE byLastError = 0;
};

class CCommISCO6700 : public CCommKorvane {
    DECLARE_DYNCREATE(CCommISCO6700)
public:
    // Last error codes of a binary reply.
    enum PacketError : BYTE {
        kNoError = 0,
        kNoPreamble = 1,
        kBodyTimeout = 2,
        kForeignHost = 3,
        kBadOpcode = 4,
        kBadSequence = 5,
        kBadChecksum = 6,
        kStatusSix = 7,
        kStatusOther = 8,
        kAborted = 10,
    };
    static constexpr int kDataBlockBytes = 132;
    static constexpr double kInvalidReading = -9999999.0;

    explicit CCommISCO6700(void* pOwner = nullptr);
    ~CCommISCO6700() override;

    // The logger's record, each value raised to the ISCO record where that
    // one is larger.
    void LoadCommTiming() override;

    // ---- packets
    static DWORD EndAroundSum(const BYTE* pWords, int nWords);
    void BuildISCOFrame(WORD wOpcode, int nWords, const BYTE* pBody);
    BOOL SendISCOFrame();
    BOOL RecvISCOFrame(int nTimeoutMs);
    BOOL SendRawCmd(const BYTE* pBytes, int nLength);
    const CISCOPacket& GetPacket() const { return m_Packet; }

    // ---- conversation
    BOOL Wakeup();
    BOOL EstablishConversation(int nTimeoutMs);
    BOOL EndConversationCmd(int nTimeoutMs);
    BOOL Connect();
    BOOL EndConversation();

    // ---- device reads
    BOOL StatusCmd(CISCOConfig& config, int nTimeoutMs);
    BOOL PartitionStatusCmd(CISCOPartition& partition, int nTimeoutMs);
    BOOL PrimaryDevCmd(CISCODevice& device, int nTimeoutMs);
    BOOL DataBlockCmd(CISCODataBlock& block, int nTimeoutMs);
    BOOL RdDeviceStatus(CISCOConfig& config);
    // Uploads one partition into the file: its 56 status bytes, then 132
    // bytes per block. Returns the number of the last block written, or -1.
    int pollLogData(LPCTSTR fileName, CISCOPartition& partition);

    // ---- menu dialogue
    BOOL WaitMenuPrompt();
    BOOL ExitCmdMode();
    BOOL ReadBanner();
    BOOL GetIdentity(CString& model, CString& hardware, CString& software, CString& id);
    BOOL RequestData(CString& line);
    BOOL RdParmIDs(CDWordArray& ids);
    // The values of the "DATA" line, at most nCapacity of them; their
    // count, or -1.
    int RdParmValues(double* pValues, int nCapacity);
    BOOL GrabSample(CString& reply, int nBottle, int nVolume);

    const CString& GetModel() const { return m_strModel; }
    const CString& GetHardwareRev() const { return m_strHardwareRev; }
    const CString& GetSoftwareRev() const { return m_strSoftwareRev; }
    const CString& GetID() const { return m_strID; }

private:
    // Timing value 5, the packet time-out ("Timeout A").
    int PacketTimeoutMs() const;
    // Bytes 0-19 of the frame in the record.
    void FrameHeaderBytes(BYTE* pOut) const;
    // The end-around sum of the record's header words and body.
    DWORD FrameSum() const;
    BOOL HuntPreamble(int nTimeoutMs);
    BOOL RecvGroup(BYTE* pOut, int nTimeoutMs);
    void SkipGroups(int nGroups, int nTimeoutMs);
    // Build, send and receive one request.
    BOOL Exchange(WORD wOpcode, int nWords, const BYTE* pBody, int nTimeoutMs);
    // After a failed command: connect again and run it once more.
    BOOL RetryAfterReconnect(const std::function<BOOL()>& command, LPCTSTR failNote, LPCTSTR retryFailNote);
    // The partition status and blocks of an upload; the last block written.
    int UploadPartition(CFile& file, CISCOPartition& partition);

    // ---- menu helpers (CCommISCO6700Menu.cpp)
    DWORD MenuTiming(int nIndex) const;
    int MenuTries() const;
    // A whole line within the time-out; a part of one is no line.
    BOOL ReadMenuLine(CString& line, DWORD nTimeoutMs);
    void ShowMenuExchange(LPCTSTR sent, BOOL bGot, const CString& reply);
    // The command and CR, retried until a line (its echo) comes back.
    BOOL SendMenuCommandGetEcho(LPCTSTR command, CString& echo);
    // Prompt or banner, "DATA", the parsed line.
    BOOL ReadDataItems(std::vector<CISCODataLine::Item>& items);
    BOOL GrabSampleThroughLogger(int nBottle, int nVolume);

    CString m_strModel;
    CString m_strHardwareRev;
    CString m_strSoftwareRev;
    CString m_strID;
    CISCOPacket m_Packet;
};
