#include "protocols/CCommQualSense.h"

#include "core/ByteOrder.h"
#include "drivers/korvane/smartsensors/CQualSenseConfig.h"
#include "protocols/CQualSenseGLPFile.h"

#include "comm/CCommPortInfo.h"
#include "comm/CPelkPacket.h"
#include "core/CDebugObj.h"
#include "platform/afx/CPtrArray.h"

#include <algorithm>
#include <array>
#include <cstring>

IMPLEMENT_DYNCREATE(CCommQualSense, CCommKorvane)

namespace {

constexpr int kQualSensePageSize = CQualSenseLink::kEEPageSize;
constexpr int kQualSenseSalinityPage = 16;
constexpr int kQualSenseFactoryCalPage = 30;
constexpr int kQualSenseCurrentCalPage = 43;
constexpr int kQualSenseGLPHeaderPage = 512;
// GLP slot s starts at 13 s + 488: slot 2 right after the header.
constexpr int kQualSenseGLPSlotBase = 488;
constexpr int kQualSenseCalRecPages = CCommQualSense::kCalRecordSize / kQualSensePageSize;
constexpr int kQualSenseGLPHeaderPages = CCommQualSense::kGLPHeaderSize / kQualSensePageSize;
constexpr int kQualSenseMaxPage = 0xFFFF;
// Reply of an ADC read: byte 0, n, the n channel numbers, then the counts:
// five bytes a channel.
constexpr int kQualSenseADCHeadSize = 2;
constexpr int kQualSenseADCBytesPerChannel = 5;

// The step once more when it failed.
template <class TStep>
BOOL QualSenseTwice(TStep step)
{
    return step() || step();
}

// (a mod 16) for any a: the GLP ring's index arithmetic.
int RingIndex(int nIndex)
{
    const int nSlots = CQualSenseGLPFile::kMaxRecords;
    return ((nIndex % nSlots) + nSlots) % nSlots;
}

} // namespace

CCommQualSense::CCommQualSense(void* pOwner) : CQualSenseLink(pOwner)
{
    GetPortInfo().SetDefaultsQualSense(0);
}

CCommQualSense::~CCommQualSense() = default;

int CCommQualSense::CalRecPage(int nSlot)
{
    if (nSlot == 0)
        return kQualSenseFactoryCalPage;
    if (nSlot == 1)
        return kQualSenseCurrentCalPage;
    if (nSlot >= 2 && nSlot <= kLastCalSlot)
        return kQualSenseCalRecPages * nSlot + kQualSenseGLPSlotBase;
    return -1;
}

// ---------------------------------------------------------------- requests

BOOL CCommQualSense::RunSensorCmd(CPelkPacket& packet, const BYTE* pArgs, int nCount, int nReplyLength,
                                  DWORD dwAddr)
{
    if (!RunCommand(packet, kSensorCmd, pArgs, nCount, static_cast<int>(dwAddr)))
        return FALSE;
    if (packet.GetRespArgLen() != nReplyLength)
        return RejectLength(packet);
    return TRUE;
}

BOOL CCommQualSense::PollRecord(const BYTE* pArgs, int nArgs, BYTE* pRecord, int nLength, DWORD dwAddr)
{
    CPelkPacket packet;
    if (!RunSensorCmd(packet, pArgs, nArgs, nLength, dwAddr))
        return FALSE;
    std::memcpy(pRecord, packet.GetRespArgs(), static_cast<size_t>(nLength));
    return TRUE;
}

BOOL CCommQualSense::PollSenID(BYTE* pRecord40, DWORD dwAddr)
{
    const BYTE args[] = {kSubReadID};
    return PollRecord(args, sizeof args, pRecord40, kIDRecordSize, dwAddr);
}

BOOL CCommQualSense::PollSenCFG(BYTE* pRecord36, DWORD dwAddr)
{
    const BYTE args[] = {kSubReadConfig};
    return PollRecord(args, sizeof args, pRecord36, kConfigRecordSize, dwAddr);
}

BOOL CCommQualSense::PollCalRec(BYTE* pRecord52, int nSlot, DWORD dwAddr)
{
    if (CalRecPage(nSlot) < 0) {
        GetDebugObj().DiagPrintf("PollCalRec(): no calibration slot %d.\r\n", nSlot);
        return FALSE;
    }
    const BYTE args[] = {kSubReadCalRec, static_cast<BYTE>(nSlot), 0};
    return PollRecord(args, sizeof args, pRecord52, kCalRecordSize, dwAddr);
}

BOOL CCommQualSense::CheckEETransfer(int nPage, int nCount, LPCTSTR operation)
{
    if (nCount < 0 || nPage < 0 || nPage > kQualSenseMaxPage) {
        GetDebugObj().DiagPrintf("%s(): page %d, count %d out of range.\r\n", operation, nPage, nCount);
        return FALSE;
    }
    if (kQualSensePageSize * nCount + kEEHeadSize > kMaxEEArgBytes) {
        GetDebugObj().DiagPrintf("%s(): too many pages requested.\r\n", operation);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommQualSense::QualSenseCom_ReadMultiEEPage(BYTE* pBuffer, int nPage, int nCount, DWORD dwAddr)
{
    if (!CheckEETransfer(nPage, nCount, "QualSenseCom_ReadMultiEEPage"))
        return FALSE;
    BYTE args[kEEHeadSize] = {kSubReadEE};
    PutLE16(args + 1, nPage);
    PutLE16(args + 3, nCount);
    const int nDataBytes = kQualSensePageSize * nCount;
    CPelkPacket packet;
    if (!RunSensorCmd(packet, args, kEEHeadSize, nDataBytes + kEEHeadSize, dwAddr))
        return FALSE;
    const BYTE* pReply = packet.GetRespArgs();
    if (GetLE16(pReply + 3) != nCount) {
        GetDebugObj().DiagLine("QualSenseCom_ReadMultiEEPage(): num requested page != num pages returned.");
        return FALSE;
    }
    if (GetLE16(pReply + 1) != nPage) {
        GetDebugObj().DiagLine("QualSenseCom_ReadMultiEEPage(): 1st requested page != 1st page returned.");
        return FALSE;
    }
    std::memcpy(pBuffer, pReply + kEEHeadSize, static_cast<size_t>(nDataBytes));
    return TRUE;
}

BOOL CCommQualSense::QualSenseCom_WriteMultiEEPage(int nPage, int nCount, const BYTE* pData, DWORD dwAddr)
{
    if (!CheckEETransfer(nPage, nCount, "QualSenseCom_WriteMultiEEPage"))
        return FALSE;
    std::array<BYTE, kMaxEEArgBytes> args{kSubWriteEE};
    PutLE16(args.data() + 1, nPage);
    PutLE16(args.data() + 3, nCount);
    const int nDataBytes = kQualSensePageSize * nCount;
    std::copy_n(pData, nDataBytes, args.data() + kEEHeadSize);
    CPelkPacket packet;
    return RunSensorCmd(packet, args.data(), kEEHeadSize + nDataBytes, kEEHeadSize, dwAddr);
}

BOOL CCommQualSense::QualSenseCom_ReadMultiADCChanel(CDWordArray& values, const CByteArray& channels, DWORD dwAddr)
{
    const int n = static_cast<int>(channels.GetSize());
    if (n == 0 || n > kMaxADCChannels) {
        GetDebugObj().DiagLine("QualSenseCom_ReadMultiADCChanel(): too many chanels.");
        return FALSE;
    }
    std::array<BYTE, kQualSenseADCHeadSize + kMaxADCChannels> args{kSubReadADC, static_cast<BYTE>(n)};
    for (int i = 0; i < n; ++i)
        args[static_cast<size_t>(kQualSenseADCHeadSize + i)] = channels.GetAt(i);
    CPelkPacket packet;
    if (!RunSensorCmd(packet, args.data(), kQualSenseADCHeadSize + n, kQualSenseADCBytesPerChannel * n + kQualSenseADCHeadSize, dwAddr))
        return FALSE;
    const BYTE* pReply = packet.GetRespArgs();
    if (pReply[1] != n) {
        GetDebugObj().DiagLine("QualSenseCom_ReadMultiADCChanel(): num chanel return != num chanel requested.");
        return FALSE;
    }
    values.SetSize(n);
    for (int i = 0; i < n; ++i)
        values.SetAt(i, GetLE32(pReply + kQualSenseADCHeadSize + n + 4 * i));
    return TRUE;
}

// ---------------------------------------------------------------- records in EE pages

BOOL CCommQualSense::WriteEEPage(int nPage, const BYTE* pData4, DWORD dwAddr)
{
    return QualSenseCom_WriteMultiEEPage(nPage, 1, pData4, dwAddr);
}

BOOL CCommQualSense::ReadGLPHeader(BYTE* pHeader8, DWORD dwAddr)
{
    return QualSenseCom_ReadMultiEEPage(pHeader8, kQualSenseGLPHeaderPage, kQualSenseGLPHeaderPages, dwAddr);
}

BOOL CCommQualSense::WriteGLPHeader(const BYTE* pHeader8, DWORD dwAddr)
{
    return QualSenseCom_WriteMultiEEPage(kQualSenseGLPHeaderPage, kQualSenseGLPHeaderPages, pHeader8, dwAddr);
}

BOOL CCommQualSense::WriteCalRec(const BYTE* pRecord52, int nSlot, DWORD dwAddr)
{
    const int nPage = CalRecPage(nSlot);
    if (nPage < 0) {
        GetDebugObj().DiagPrintf("WriteCalRec(): no calibration slot %d.\r\n", nSlot);
        return FALSE;
    }
    return QualSenseTwice(
        [&] { return QualSenseCom_WriteMultiEEPage(nPage, kQualSenseCalRecPages, pRecord52, dwAddr); });
}

BOOL CCommQualSense::WriteSalinity(const CQualSenseConfig& config, DWORD dwAddr)
{
    const BYTE* pSalinity = config.m_ConfigRecord.data() + CQualSenseConfig::kSalinityOffset;
    return QualSenseTwice([&] { return WriteEEPage(kQualSenseSalinityPage, pSalinity, dwAddr); });
}

// ---------------------------------------------------------------- GLP file

BOOL CCommQualSense::PollGLP(CQualSenseGLPFile& glp, DWORD dwAddr)
{
    if (!QualSenseTwice([&] { return ReadGLPHeader(glp.m_Header.data(), dwAddr); })) {
        GetDebugObj().DiagLine("PollGLP header Failed!");
        return FALSE;
    }
    if (!glp.IsValid())
        return TRUE;
    const int nCount = glp.GetCount();
    const int nFirst = RingIndex(glp.GetNext() - nCount);
    for (int k = 0; k < nCount; ++k) {
        const int nIndex = RingIndex(nFirst + k);
        BYTE* pRecord = glp.m_Records[static_cast<size_t>(nIndex)].data();
        if (!QualSenseTwice([&] { return PollCalRec(pRecord, nIndex + 2, dwAddr); }))
            return FALSE;
    }
    return TRUE;
}

BOOL CCommQualSense::AddGLPRecord(CQualSenseGLPFile& glp, const BYTE* pRecord52, DWORD dwAddr)
{
    if (!glp.IsValid())
        return FALSE;
    const int nCount = glp.GetCount();
    const int nNext = glp.GetNext();
    CQualSenseGLPFile::Record& record = glp.m_Records[static_cast<size_t>(nNext)];
    std::copy_n(pRecord52, kCalRecordSize, record.begin());
    if (!WriteCalRec(record.data(), nNext + 2, dwAddr))
        return FALSE;
    glp.SetNext(RingIndex(nNext + 1));
    if (nCount < glp.GetCapacity())
        glp.SetCount(nCount + 1);
    if (QualSenseTwice([&] { return WriteGLPHeader(glp.m_Header.data(), dwAddr); }))
        return TRUE;
    glp.SetCount(nCount);
    glp.SetNext(nNext);
    return FALSE;
}

// ---------------------------------------------------------------- CQualSenseLink

BOOL CCommQualSense::RdDeviceID(DWORD dwDevAddr, CQualSenseDeviceID& id)
{
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wFirmware = 0;
    WORD wHardware = 0;
    int nAddress = static_cast<int>(dwDevAddr);
    if (!CCommKorvane::RdDeviceID(wDeviceID, wModel, wFirmware, wHardware, nAddress))
        return FALSE;
    id.wDeviceID = wDeviceID;
    id.wModel = wModel;
    id.wFirmware = wFirmware;
    id.wHardwareRev = wHardware;
    id.dwDevAddr = static_cast<DWORD>(nAddress);
    return TRUE;
}

BOOL CCommQualSense::ReadSensorRecord(int nSubCommand, int nRecord, BYTE* pRecord, int nLength)
{
    if (nSubCommand == kReadIDRecord && nLength == kIDRecordSize)
        return PollSenID(pRecord, GetSensorAddr());
    if (nSubCommand == kReadConfigRecord && nLength == kConfigRecordSize)
        return PollSenCFG(pRecord, GetSensorAddr());
    if (nSubCommand == kReadCalRecord && nLength == kCalRecordSize)
        return PollCalRec(pRecord, nRecord, GetSensorAddr());
    GetDebugObj().DiagPrintf("ReadSensorRecord(): no %d-byte record of sub-command %d.\r\n", nLength, nSubCommand);
    return FALSE;
}

BOOL CCommQualSense::ReadMultiADCChanel(const std::vector<int>& channels, std::vector<DWORD>& counts)
{
    CByteArray list;
    for (int nChannel : channels) {
        if (nChannel < 0 || nChannel > 0xFF) {
            GetDebugObj().DiagPrintf("QualSenseCom_ReadMultiADCChanel(): no channel %d.\r\n", nChannel);
            return FALSE;
        }
        list.Add(static_cast<BYTE>(nChannel));
    }
    CDWordArray values;
    if (!QualSenseCom_ReadMultiADCChanel(values, list, GetSensorAddr()))
        return FALSE;
    counts.assign(values.GetData(), values.GetData() + values.GetSize());
    return TRUE;
}

BOOL CCommQualSense::ReadMultiEEPage(int nFirstPage, BYTE* pBytes, int nPages)
{
    return QualSenseCom_ReadMultiEEPage(pBytes, nFirstPage, nPages, GetSensorAddr());
}

BOOL CCommQualSense::WriteMultiEEPage(int nFirstPage, const BYTE* pBytes, int nPages)
{
    return QualSenseCom_WriteMultiEEPage(nFirstPage, nPages, pBytes, GetSensorAddr());
}

// ---------------------------------------------------------------- free functions

int FindQualSenseSensors(CStringArray& /*serials*/)
{
    return 0;
}

std::unique_ptr<CQualSenseLink> MakeCommQualSense()
{
    return std::make_unique<CCommQualSense>();
}
