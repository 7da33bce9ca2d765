#include "protocols/CCommOTT.h"

#include "comm/CCommTimingTable.h"
#include "platform/afx/CFile.h"

IMPLEMENT_DYNCREATE(CCommOTT, CCommKorvane)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kMaximumMode = 1;

} // namespace

CCommOTT::CCommOTT(void* pOwner)
    : CCommKorvane(pOwner)
{
    // The OTT replies are read from their first byte: nothing a previous
    // reader held back belongs to them.
    ClearHeldByte();
}

CCommOTT::~CCommOTT()
{
    // The link goes with the object, however many opens are outstanding.
    while (IsOpen() && Close() != 0) {
    }
}

void CCommOTT::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_OTT, kMaximumMode);
}

// ---- operations still to be written: each reports failure

BOOL CCommOTT::OpenConversation()
{
    return FALSE;
}

BOOL CCommOTT::WakeUp()
{
    return FALSE;
}

BOOL CCommOTT::InitSession()
{
    return FALSE;
}

BOOL CCommOTT::SendText(LPCTSTR /*text*/)
{
    return FALSE;
}

BOOL CCommOTT::SendTextNoAck(LPCTSTR /*text*/)
{
    return FALSE;
}

BOOL CCommOTT::SendBytes(const BYTE* /*pBytes*/, int /*nCount*/, DWORD /*nTimeoutMs*/)
{
    return FALSE;
}

BOOL CCommOTT::SendBytesNoAck(const BYTE* /*pBytes*/, int /*nCount*/, DWORD /*nTimeoutMs*/)
{
    return FALSE;
}

BOOL CCommOTT::SendCmdGetLine(CString& /*reply*/, LPCTSTR /*command*/)
{
    return FALSE;
}

BOOL CCommOTT::SendF0000(CString& /*reply*/)
{
    return FALSE;
}

BOOL CCommOTT::SendContinue(CString& /*reply*/)
{
    return FALSE;
}

BOOL CCommOTT::RdF0000Reply(CString& /*text*/)
{
    return FALSE;
}

BOOL CCommOTT::SendF0001(CString& /*reply*/, int /*nChannel*/)
{
    return FALSE;
}

BOOL CCommOTT::RdF0001First(CString& /*reply*/)
{
    return FALSE;
}

BOOL CCommOTT::SendF0014()
{
    return FALSE;
}

BOOL CCommOTT::SendF0035()
{
    return FALSE;
}

BOOL CCommOTT::SetF0010Date(const CTime& /*date*/)
{
    return FALSE;
}

BOOL CCommOTT::SetF0011Date(const CTime& /*date*/)
{
    return FALSE;
}

BOOL CCommOTT::SetDateWindow(const CTime& /*start*/, const CTime& /*end*/)
{
    return FALSE;
}

BOOL CCommOTT::SendF0003K18()
{
    return FALSE;
}

BOOL CCommOTT::SetClockF0023()
{
    return FALSE;
}

BOOL CCommOTT::SendF0001Records(BYTE* /*pBuffer*/, int /*nChannel*/)
{
    return FALSE;
}

BOOL CCommOTT::SendCmdGetRecords(BYTE* /*pBuffer*/, LPCTSTR /*command*/)
{
    return FALSE;
}

int CCommOTT::CheckK23Line(const CString& /*reply*/, char* /*pFlag*/)
{
    return 0;
}

int CCommOTT::CheckK23Buffer(const BYTE* /*pBuffer*/, char* /*pFlag*/)
{
    return 0;
}

BOOL CCommOTT::RdF1000Block(BYTE* /*pBuffer*/, int /*nLength*/)
{
    return FALSE;
}

BOOL CCommOTT::RdF1000WithSum(BYTE* /*pBuffer*/, int /*nLength*/)
{
    return FALSE;
}

BOOL CCommOTT::SendF1003(const BYTE* /*pBytes*/, int /*nCount*/)
{
    return FALSE;
}

BOOL CCommOTT::WrF1003WithSum(BYTE* /*pBuffer*/, int /*nLength*/)
{
    return FALSE;
}

BOOL CCommOTT::RdF10010Image(BYTE* /*pBuffer*/)
{
    return FALSE;
}

BOOL CCommOTT::SendCmdGetStxEtx(CString& /*frame*/, LPCTSTR /*command*/)
{
    return FALSE;
}

BOOL CCommOTT::SendStxEtxCmd(CString& /*frame*/, LPCTSTR /*command*/)
{
    return FALSE;
}

BOOL CCommOTT::VerifyStxEtxChecksum(const CString& /*frame*/)
{
    return FALSE;
}

BOOL CCommOTT::SendP1(CString& /*frame*/)
{
    return FALSE;
}

BOOL CCommOTT::SendPD(CString& /*frame*/)
{
    return FALSE;
}

BOOL CCommOTT::SendPX(CString& /*frame*/)
{
    return FALSE;
}

WORD CCommOTT::CalcChecksum16(const BYTE* /*pBytes*/, int /*nCount*/)
{
    return 0;
}

BOOL CCommOTT::VerifyChecksum16(const BYTE* /*pBytes*/, int /*nPosition*/)
{
    return FALSE;
}

BOOL CCommOTT::VerifyBlockSum16(const BYTE* /*pBytes*/, int /*nCount*/)
{
    return FALSE;
}

BOOL CCommOTT::RdF1005ToBuffer(BYTE* /*pBuffer*/, LPCTSTR /*command*/)
{
    return FALSE;
}

BOOL CCommOTT::UploadLogData(CFile& /*file*/, LPCTSTR /*command*/)
{
    return FALSE;
}

BOOL CCommOTT::RdLogDataToBuffer(BYTE* /*pBuffer*/, int /*nChannel*/, const CTime& /*start*/, const CTime& /*end*/)
{
    return FALSE;
}

BOOL CCommOTT::RdLogDataToFile(LPCTSTR /*path*/, int /*nChannel*/, const CTime& /*start*/, const CTime& /*end*/)
{
    return FALSE;
}

BOOL CCommOTT::UploadF0001ToFile(LPCTSTR /*path*/, int /*nChannel*/)
{
    return FALSE;
}

BOOL CCommOTT::UploadF0001HexToFile(LPCTSTR /*path*/, int /*nChannel*/)
{
    return FALSE;
}

BOOL CCommOTT::RdDatedLogToFile(LPCTSTR /*path*/, int /*nChannel*/, const CTime& /*start*/, const CTime& /*end*/)
{
    return FALSE;
}

BOOL CCommOTT::RdDatedHexLogToFile(LPCTSTR /*path*/, int /*nChannel*/, const CTime& /*start*/, const CTime& /*end*/)
{
    return FALSE;
}

BOOL CCommOTT::IsTransferAbandoned()
{
    return FALSE;
}

void CCommOTT::SetTransferAbandoned(BOOL /*bAbandoned*/)
{
}

BOOL CCommOTT::IsSpanletLink() const
{
    return FALSE;
}

BOOL CCommOTT::IsTwinportLink() const
{
    return FALSE;
}
