#include "protocols/CCommISCO6700.h"

#include "comm/CCommTimingTable.h"
#include "comm/KorvaneSettings.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CFile.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CCommISCO6700, CCommKorvane)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kIscoMaximumMode = 1;
// Timing value 5 is the packet time-out.
constexpr int kIscoTimingPacket = 5;

constexpr DWORD kIscoPreamble = 0x55BB0000;
constexpr BYTE kIscoPreambleBytes[4] = {0x00, 0x00, 0xBB, 0x55};
constexpr WORD kIscoReplyBit = 0x8000;
constexpr WORD kIscoAbortOpcode = 0x8100;

constexpr WORD kIscoOpStatus = 0x101;
constexpr WORD kIscoOpEnd = 0x103;
constexpr WORD kIscoOpPartition = 0x10D;
constexpr WORD kIscoOpDataBlock = 0x10E;
constexpr WORD kIscoOpEstablish = 0x118;
constexpr WORD kIscoOpPrimaryDev = 0x135;

constexpr BYTE kIscoWakeByte = 0x7F;
constexpr BYTE kIscoAwakeByte = 0x01;
constexpr int kIscoWakeRounds = 25;
constexpr DWORD kIscoWakeWindowMs = 200;
constexpr int kIscoAwakeCount = 3;

constexpr int kIscoRawMinBytes = 2;
constexpr int kIscoRawMaxBytes = 1024;
constexpr int kIscoDataBlockSends = 3;
constexpr DWORD kIscoAbortPauseMs = 3000;
constexpr DWORD kIscoStatusRetryPauseMs = 1500;
constexpr DWORD kIscoEstablishPauseMs = 1000;
constexpr int kIscoConnectAttempts = 2;

// The difference of two sums in either direction, modulo 2^32.
bool iscoSumsClose(DWORD dwReceived, DWORD dwComputed)
{
    const DWORD dwUp = dwReceived - dwComputed;
    const DWORD dwDown = dwComputed - dwReceived;
    return dwUp <= 1 || dwDown <= 1;
}

} // namespace

CCommISCO6700::CCommISCO6700(void* pOwner)
    : CCommKorvane(pOwner)
{
    // Replies are read from their first byte: a byte some earlier reader
    // held back does not belong to them.
    ClearHeldByte();
}

CCommISCO6700::~CCommISCO6700() = default;

void CCommISCO6700::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_ISCO, kIscoMaximumMode);
}

int CCommISCO6700::PacketTimeoutMs() const
{
    return std::max(1, GetTimingValue(kIscoTimingPacket));
}

// ---------------------------------------------------------------- packets

DWORD CCommISCO6700::EndAroundSum(const BYTE* pWords, int nWords)
{
    DWORD dwSum = 0;
    for (int i = 0; i < nWords; ++i) {
        const DWORD dwWord = GetLE32(pWords + 4 * i);
        const DWORD dwBefore = dwSum;
        dwSum += dwWord;
        // A carry out of bit 31 comes back in at bit 0; after it the sum is
        // below 0xFFFFFFFF, so the second addition never carries.
        if (dwSum < dwBefore)
            ++dwSum;
    }
    return dwSum;
}

void CCommISCO6700::FrameHeaderBytes(BYTE* pOut) const
{
    PutLE32(pOut, m_Packet.dwPreamble);
    PutLE32(pOut + 4, m_Packet.dwDestination);
    PutLE32(pOut + 8, m_Packet.dwSource);
    PutLE16(pOut + 12, m_Packet.wOpcode);
    pOut[14] = m_Packet.bySequence;
    pOut[15] = m_Packet.byBodyWords;
    PutLE32(pOut + 16, m_Packet.dwStatus);
}

DWORD CCommISCO6700::FrameSum() const
{
    BYTE frame[CISCOPacket::kHeaderBytes + CISCOPacket::kMaxBodyWords * 4];
    FrameHeaderBytes(frame);
    const int nBodyBytes = std::min<int>(m_Packet.byBodyWords, CISCOPacket::kMaxBodyWords) * 4;
    std::memcpy(frame + CISCOPacket::kHeaderBytes, m_Packet.body.data(), nBodyBytes);
    // The preamble is not summed.
    return EndAroundSum(frame + 4, (CISCOPacket::kHeaderBytes - 4 + nBodyBytes) / 4);
}

void CCommISCO6700::BuildISCOFrame(WORD wOpcode, int nWords, const BYTE* pBody)
{
    // The record holds at most kMaxBodyWords; callers refuse longer bodies
    // first, this keeps a slip from writing past it.
    nWords = std::clamp(nWords, 0, CISCOPacket::kMaxBodyWords);
    m_Packet.dwPreamble = kIscoPreamble;
    m_Packet.dwDestination = m_Packet.dwDeviceID;
    m_Packet.dwSource = m_Packet.dwHostID;
    m_Packet.wOpcode = wOpcode;
    m_Packet.bySequence = ++m_Packet.bySequenceCounter;
    m_Packet.byBodyWords = static_cast<BYTE>(nWords);
    m_Packet.dwStatus = 0;
    m_Packet.body.fill(0);
    if (nWords > 0 && pBody != nullptr)
        std::memcpy(m_Packet.body.data(), pBody, static_cast<size_t>(nWords) * 4);
    m_Packet.dwChecksum = FrameSum();
    m_Packet.byLastError = kNoError;
}

BOOL CCommISCO6700::SendISCOFrame()
{
    const int nFrameBytes = CISCOPacket::kHeaderBytes + 4 * m_Packet.byBodyWords;
    std::vector<BYTE> frame(static_cast<size_t>(nFrameBytes) + 4);
    FrameHeaderBytes(frame.data());
    std::memcpy(frame.data() + CISCOPacket::kHeaderBytes, m_Packet.body.data(), 4 * m_Packet.byBodyWords);
    PutLE32(frame.data() + nFrameBytes, m_Packet.dwChecksum);
    if (GetRelayAddr() >= 0 && GetKorvaneSettings().IsBuffer7310Cmd())
        return SendPassThru(GetRelayAddr(), frame.data(), nFrameBytes + 4, 0);
    if (WriteBuffer(frame.data(), nFrameBytes, 0) != 0)
        return FALSE;
    return WriteBuffer(frame.data() + nFrameBytes, 4, 0) == 0 ? TRUE : FALSE;
}

BOOL CCommISCO6700::HuntPreamble(int nTimeoutMs)
{
    CTickTimer timer(static_cast<DWORD>(std::max(1, nTimeoutMs)));
    int nState = 0;
    for (;;) {
        ResetLine();
        if (const BYTE* got = getBytesNoWait(1)) {
            const BYTE byte = got[0];
            if (byte == kIscoPreambleBytes[nState]) {
                if (++nState == 4)
                    return TRUE;
            } else {
                // A wrong byte starts the hunt again; a 00 there does not
                // count as the first byte of a new preamble.
                nState = 0;
            }
            continue;
        }
        if (IsUserCancelled() || timer.IsExpired())
            return FALSE;
        if (WaitRxByte(std::max<DWORD>(1, std::min<DWORD>(10, timer.GetRemaining()))) < 0)
            return FALSE;
    }
}

BOOL CCommISCO6700::RecvGroup(BYTE* pOut, int nTimeoutMs)
{
    ResetLine();
    const BYTE* got = getBytes(4, static_cast<DWORD>(std::max(1, nTimeoutMs)));
    if (got == nullptr)
        return FALSE;
    std::memcpy(pOut, got, 4);
    return TRUE;
}

void CCommISCO6700::SkipGroups(int nGroups, int nTimeoutMs)
{
    // The rest of a refused reply is read and dropped, so that its bytes do
    // not meet the preamble hunt of the next reply.
    BYTE scratch[4];
    for (int i = 0; i < nGroups; ++i) {
        if (!RecvGroup(scratch, nTimeoutMs))
            return;
    }
}

BOOL CCommISCO6700::RecvISCOFrame(int nTimeoutMs)
{
    CDebugObj& debug = GetDebugObj();
    const WORD wSentOpcode = m_Packet.wOpcode;
    const BYTE bySentSequence = m_Packet.bySequence;
    m_Packet.byLastError = kNoError;
    m_Packet.nReceivedBodyBytes = 0;
    if (!HuntPreamble(nTimeoutMs)) {
        debug.DiagLine("Fail recv preamble.");
        m_Packet.byLastError = kNoPreamble;
        return FALSE;
    }
    BYTE header[CISCOPacket::kHeaderBytes - 4];
    for (int i = 0; i < 4; ++i) {
        if (!RecvGroup(header + 4 * i, nTimeoutMs)) {
            debug.DiagLine("Timeout recv body.");
            m_Packet.byLastError = kBodyTimeout;
            return FALSE;
        }
    }
    m_Packet.dwPreamble = kIscoPreamble;
    const DWORD dwDestination = GetLE32(header);
    if (dwDestination != m_Packet.dwHostID && dwDestination != 0) {
        debug.DiagPrintf("Unmatched HostID: recv=0x%08lx, host=0x%08lx\r\n", static_cast<unsigned long>(dwDestination),
                         static_cast<unsigned long>(m_Packet.dwHostID));
        m_Packet.byLastError = kForeignHost;
        return FALSE;
    }
    if (dwDestination == 0)
        debug.DiagText("***HostID=0 --> address to any dev\r\n");
    m_Packet.dwDestination = dwDestination;
    m_Packet.dwSource = GetLE32(header + 4);
    const WORD wOpcode = GetLE16(header + 8);
    const BYTE bySequence = header[10];
    const BYTE byWords = header[11];
    if (wOpcode == kIscoAbortOpcode) {
        debug.DiagPrintf("Send cmd 0x%04x. Recved abort operation respond: OPCODE=0x%04x, CmdID=0x%02x\r\n",
                         static_cast<unsigned>(wSentOpcode), static_cast<unsigned>(wOpcode),
                         static_cast<unsigned>(bySequence));
        m_Packet.byLastError = kAborted;
        SkipGroups(byWords + 1, nTimeoutMs);
        return FALSE;
    }
    if ((wOpcode & kIscoReplyBit) == 0 || (wOpcode & ~kIscoReplyBit) != wSentOpcode) {
        debug.DiagLine("Bad opcode.");
        m_Packet.byLastError = kBadOpcode;
        return FALSE;
    }
    if (bySequence != bySentSequence) {
        debug.DiagLine("Mismatched seq.");
        m_Packet.byLastError = kBadSequence;
        return FALSE;
    }
    if (byWords > CISCOPacket::kMaxBodyWords) {
        // The record holds no more; such a reply is refused, not cut.
        debug.DiagPrintf("Reply body of %d words refused: at most %d fit.\r\n", static_cast<int>(byWords),
                         CISCOPacket::kMaxBodyWords);
        m_Packet.byLastError = kBadOpcode;
        SkipGroups(byWords + 1, nTimeoutMs);
        return FALSE;
    }
    m_Packet.wOpcode = wOpcode;
    m_Packet.bySequence = bySequence;
    m_Packet.byBodyWords = byWords;
    m_Packet.nReceivedBodyBytes = 4 * byWords;
    m_Packet.dwStatus = GetLE32(header + 12);
    const DWORD dwLowBits = m_Packet.dwStatus & 7;
    if (dwLowBits == 6)
        m_Packet.byLastError = kStatusSix;
    else if (dwLowBits != 0)
        m_Packet.byLastError = kStatusOther;
    m_Packet.body.fill(0);
    for (int i = 0; i < byWords; ++i) {
        if (!RecvGroup(m_Packet.body.data() + 4 * i, nTimeoutMs)) {
            debug.DiagLine("Timeout recv body.");
            m_Packet.byLastError = kBodyTimeout;
            return FALSE;
        }
    }
    BYTE sum[4];
    if (!RecvGroup(sum, nTimeoutMs)) {
        debug.DiagLine("Timeout recv body.");
        m_Packet.byLastError = kBodyTimeout;
        return FALSE;
    }
    const DWORD dwReceived = GetLE32(sum);
    const DWORD dwComputed = FrameSum();
    m_Packet.dwChecksum = dwReceived;
    if (!iscoSumsClose(dwReceived, dwComputed)) {
        debug.DiagPrintf("Fail CRC: recv=0x%08lx, calc=0x%08lx\r\n", static_cast<unsigned long>(dwReceived),
                         static_cast<unsigned long>(dwComputed));
        m_Packet.byLastError = kBadChecksum;
        return FALSE;
    }
    return m_Packet.byLastError == kNoError ? TRUE : FALSE;
}

BOOL CCommISCO6700::SendRawCmd(const BYTE* pBytes, int nLength)
{
    if (pBytes == nullptr || nLength < kIscoRawMinBytes || nLength > kIscoRawMaxBytes) {
        GetDebugObj().StatusText("Bad command len.  Len must be between 2 and 1024 bytes");
        return FALSE;
    }
    const int nWords = (nLength - 2) / 4;
    if (nWords > CISCOPacket::kMaxBodyWords) {
        CString message;
        message.Format("Bad command len.  The body holds at most %d words (%d bytes after the opcode).",
                       CISCOPacket::kMaxBodyWords, CISCOPacket::kMaxBodyWords * 4);
        GetDebugObj().StatusText(message);
        return FALSE;
    }
    BuildISCOFrame(GetLE16(pBytes), nWords, pBytes + 2);
    return SendISCOFrame();
}

BOOL CCommISCO6700::Exchange(WORD wOpcode, int nWords, const BYTE* pBody, int nTimeoutMs)
{
    BuildISCOFrame(wOpcode, nWords, pBody);
    // Whatever is left of an earlier reply is no part of this one.
    ClearRxBuffer();
    if (!SendISCOFrame()) {
        GetDebugObj().DiagPrintf("Fail sending cmd 0x%04x.\r\n", static_cast<unsigned>(wOpcode));
        return FALSE;
    }
    return RecvISCOFrame(nTimeoutMs);
}

// ---------------------------------------------------------------- conversation

BOOL CCommISCO6700::Wakeup()
{
    ClearRxBuffer();
    int nOnes = 0;
    for (int nRound = 0; nRound < kIscoWakeRounds; ++nRound) {
        WriteCharNoWait(kIscoWakeByte);
        CTickTimer window(kIscoWakeWindowMs);
        for (;;) {
            ResetLine();
            if (const BYTE* got = getBytesNoWait(1)) {
                nOnes = got[0] == kIscoAwakeByte ? nOnes + 1 : 0;
                if (nOnes >= kIscoAwakeCount)
                    return TRUE;
                continue;
            }
            if (window.IsExpired())
                break;
            if (WaitRxByte(std::max<DWORD>(1, std::min<DWORD>(10, window.GetRemaining()))) < 0)
                return FALSE;
        }
        if (IsUserCancelled())
            return FALSE;
    }
    return FALSE;
}

BOOL CCommISCO6700::EstablishConversation(int nTimeoutMs)
{
    BuildISCOFrame(kIscoOpEstablish, 0, nullptr);
    if (!SendISCOFrame())
        return FALSE;
    SleepWithMessages(kIscoEstablishPauseMs);
    return RecvISCOFrame(nTimeoutMs);
}

BOOL CCommISCO6700::EndConversationCmd(int nTimeoutMs)
{
    return Exchange(kIscoOpEnd, 0, nullptr, nTimeoutMs);
}

BOOL CCommISCO6700::Connect()
{
    CDebugObj& debug = GetDebugObj();
    for (int nTry = 0; nTry < kIscoConnectAttempts && !IsUserCancelled(); ++nTry) {
        if (!Wakeup()) {
            debug.DiagLine("Wakeup FAIL");
            continue;
        }
        debug.DiagLine("Wakeup OK");
        ClearRxBuffer();
        SleepWithMessages(kIscoEstablishPauseMs);
        if (EstablishConversation(PacketTimeoutMs())) {
            debug.DiagLine("Establish connection OK");
            return TRUE;
        }
        debug.DiagLine("Establish connection FAIL");
    }
    return FALSE;
}

BOOL CCommISCO6700::EndConversation()
{
    CDebugObj& debug = GetDebugObj();
    for (int nTry = 0; nTry < kIscoConnectAttempts; ++nTry) {
        if (EndConversationCmd(PacketTimeoutMs())) {
            debug.DiagLine("End conversation.  Connection terminated");
            return TRUE;
        }
        debug.DiagLine("Fail to end conversation.  Retry");
    }
    return FALSE;
}

// ---------------------------------------------------------------- device reads

BOOL CCommISCO6700::StatusCmd(CISCOConfig& config, int nTimeoutMs)
{
    BOOL bOk = Exchange(kIscoOpStatus, 0, nullptr, nTimeoutMs);
    if (!bOk && m_Packet.byLastError == kBadChecksum) {
        SleepWithMessages(kIscoStatusRetryPauseMs);
        bOk = Exchange(kIscoOpStatus, 0, nullptr, nTimeoutMs);
    } else if (!bOk && m_Packet.byLastError == kStatusSix) {
        // A busy status still carries a whole status body.
        bOk = TRUE;
    }
    if (!bOk)
        return FALSE;
    // Fields up to byte 99 are read; a shorter body leaves zeros there.
    const BYTE* b = m_Packet.body.data();
    char model[5] = {};
    std::memcpy(model, b, 4);
    config.m_strModel = model;
    config.m_nFirmware = b[5] * 100 + b[6];
    config.m_DeviceTime = ISCOTime(GetLE32(b + 7), b[11]);
    config.m_dwStatusWord = GetLE32(b + 13);
    char site[17] = {};
    std::memcpy(site, b + 17, 16);
    config.m_strSite = site;
    config.m_byPartitionCount = b[34];
    config.m_StatusWords[0] = static_cast<int>(GetLE32(b + 35));
    config.m_StatusWords[1] = static_cast<int>(GetLE32(b + 39));
    config.m_StatusWords[2] = static_cast<int>(GetLE32(b + 43));
    config.m_StatusBytes[0] = b[70];
    config.m_StatusBytes[1] = static_cast<BYTE>(b[93] >> 1);
    config.m_StatusBytes[2] = b[94];
    config.m_fScaledStatus = static_cast<float>(GetLE16(b + 96)) / 1000.0f;
    config.m_wStatusShort = GetLE16(b + 98);
    return TRUE;
}

BOOL CCommISCO6700::PartitionStatusCmd(CISCOPartition& partition, int nTimeoutMs)
{
    BYTE request[4] = {partition.m_Status[0], 0, 0, 0};
    if (!Exchange(kIscoOpPartition, 1, request, nTimeoutMs))
        return FALSE;
    if (m_Packet.nReceivedBodyBytes != CISCOPartition::kSize) {
        GetDebugObj().DiagLine("PartitionStatusCmd: bad packet body len.");
        return FALSE;
    }
    std::copy_n(m_Packet.body.begin(), CISCOPartition::kSize, partition.m_Status.begin());
    return TRUE;
}

BOOL CCommISCO6700::PrimaryDevCmd(CISCODevice& device, int nTimeoutMs)
{
    if (!Exchange(kIscoOpPrimaryDev, 0, nullptr, nTimeoutMs))
        return FALSE;
    if (m_Packet.nReceivedBodyBytes != CISCODevice::kSize) {
        GetDebugObj().DiagLine("PrimaryDevCmd: bad packet body len.");
        return FALSE;
    }
    std::copy_n(m_Packet.body.begin(), CISCODevice::kSize, device.m_Record.begin());
    return TRUE;
}

BOOL CCommISCO6700::DataBlockCmd(CISCODataBlock& block, int nTimeoutMs)
{
    CDebugObj& debug = GetDebugObj();
    const BYTE request[4] = {block.m_Block[0], 0, block.m_Block[2], block.m_Block[3]};
    for (int nSend = 0; nSend < kIscoDataBlockSends; ++nSend) {
        if (nSend > 0) {
            debug.DiagText("Pause before retry.\r\n");
            SleepWithMessages(kIscoAbortPauseMs);
            debug.DiagLine("Retrying...");
        }
        if (Exchange(kIscoOpDataBlock, 1, request, nTimeoutMs)) {
            if (m_Packet.nReceivedBodyBytes != kDataBlockBytes) {
                debug.DiagLine("DataBlockCmd: bad packet body len.");
                return FALSE;
            }
            std::copy_n(m_Packet.body.begin(), kDataBlockBytes, block.m_Block.begin());
            return TRUE;
        }
        // Only an abort reply is worth another send; the instrument was busy.
        if (m_Packet.byLastError != kAborted || IsUserCancelled())
            return FALSE;
    }
    return FALSE;
}

BOOL CCommISCO6700::RdDeviceStatus(CISCOConfig& config)
{
    CDebugObj& debug = GetDebugObj();
    BOOL bOk = StatusCmd(config, PacketTimeoutMs());
    if (!bOk)
        debug.DiagLine("Fail executing status cmd.");
    config.m_Partitions.DeleteAll();
    for (int n = 0; bOk && n < config.m_byPartitionCount; ++n) {
        auto pPartition = std::make_unique<CISCOPartition>();
        pPartition->m_Status[0] = static_cast<BYTE>(n);
        if (!PartitionStatusCmd(*pPartition, PacketTimeoutMs())) {
            debug.DiagLine("Fail executing partition status cmd.");
            bOk = FALSE;
            break;
        }
        config.m_Partitions.Add(pPartition.release());
    }
    if (bOk)
        bOk = PrimaryDevCmd(config.m_Device, PacketTimeoutMs());
    config.SetConfigValid(bOk);
    return bOk;
}

BOOL CCommISCO6700::RetryAfterReconnect(const std::function<BOOL()>& command, LPCTSTR failNote, LPCTSTR retryFailNote)
{
    CDebugObj& debug = GetDebugObj();
    if (IsUserCancelled())
        return FALSE;
    debug.DiagLine(failNote);
    if (!Connect()) {
        debug.DiagLine("Fail re-estatablish connection.");
        return FALSE;
    }
    if (command())
        return TRUE;
    debug.DiagLine(retryFailNote);
    return FALSE;
}

int CCommISCO6700::pollLogData(LPCTSTR fileName, CISCOPartition& partition)
{
    CDebugObj& debug = GetDebugObj();
    CFile file;
    if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return -1;
    int nLastWritten = -1;
    try {
        nLastWritten = UploadPartition(file, partition);
    } catch (CException* e) {
        debug.DiagPrintf("Fail writing upload file %s.\r\n", fileName);
        e->Delete();
    }
    debug.DiagText("\r\n");
    file.Abort();
    return nLastWritten;
}

int CCommISCO6700::UploadPartition(CFile& file, CISCOPartition& partition)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("Uploading partition %d...", static_cast<int>(partition.m_Status[0]));
    auto readStatus = [&] { return PartitionStatusCmd(partition, PacketTimeoutMs()); };
    BOOL bOk = readStatus();
    if (!bOk)
        bOk = RetryAfterReconnect(readStatus, "Fail exePartitionStatus.  Re-estatablish connection...",
                                  "pollLogData(): Fail executing partition status cmd.");
    if (!bOk || IsUserCancelled())
        return -1;
    debug.DiagPrintf("Last interogated BLK: %d\r\n", partition.m_nLastInterrogatedBlock);
    file.Write(partition.m_Status.data(), CISCOPartition::kSize);
    debug.DiagText("   Block: ");
    int nFirst = 0;
    if (GetAppProfile().m_bISCOIncrementalUpload && partition.m_nLastInterrogatedBlock >= 0)
        nFirst = partition.m_nLastInterrogatedBlock;
    partition.m_nFirstBlockInFile = nFirst;
    const int nLastBlock = GetLE16(partition.m_Status.data() + 10);
    int nLastWritten = -1;
    CISCODataBlock block;
    for (int nBlock = nFirst; nBlock <= nLastBlock && bOk && !IsUserCancelled(); ++nBlock) {
        debug.DiagPrintf("%d,", nBlock);
        auto readBlock = [&] {
            block.m_Block.fill(0);
            block.m_Block[0] = partition.m_Status[0];
            PutLE16(&block.m_Block[2], nBlock);
            return DataBlockCmd(block, PacketTimeoutMs());
        };
        bOk = readBlock();
        if (!bOk)
            bOk = RetryAfterReconnect(readBlock, "Fail exeDataBlock.  Re-estatablish connection...",
                                      "pollLogData(): Fail executing data block cmd.");
        if (bOk) {
            file.Write(block.m_Block.data(), kDataBlockBytes);
            nLastWritten = nBlock;
        }
    }
    return nLastWritten;
}
