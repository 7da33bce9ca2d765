#include "protocols/CCommISCO6700.h"

#include "platform/afx/CArray.h"

IMPLEMENT_DYNCREATE(CCommISCO6700, CCommKorvane)

CCommISCO6700::CCommISCO6700(void* pOwner) : CCommKorvane(pOwner) {}

CCommISCO6700::~CCommISCO6700() = default;

void CCommISCO6700::LoadCommTiming() { CCommKorvane::LoadCommTiming(); }

DWORD CCommISCO6700::EndAroundSum(const BYTE*, int) { return 0; }
void CCommISCO6700::BuildISCOFrame(WORD, int, const BYTE*) {}
BOOL CCommISCO6700::SendISCOFrame() { return FALSE; }
BOOL CCommISCO6700::RecvISCOFrame(int) { return FALSE; }
BOOL CCommISCO6700::SendRawCmd(const BYTE*, int) { return FALSE; }
BOOL CCommISCO6700::Wakeup() { return FALSE; }
BOOL CCommISCO6700::EstablishConversation(int) { return FALSE; }
BOOL CCommISCO6700::EndConversationCmd(int) { return FALSE; }
BOOL CCommISCO6700::Connect() { return FALSE; }
BOOL CCommISCO6700::EndConversation() { return FALSE; }
BOOL CCommISCO6700::StatusCmd(CISCOConfig&, int) { return FALSE; }
BOOL CCommISCO6700::PartitionStatusCmd(CISCOPartition&, int) { return FALSE; }
BOOL CCommISCO6700::PrimaryDevCmd(CISCODevice&, int) { return FALSE; }
BOOL CCommISCO6700::DataBlockCmd(CISCODataBlock&, int) { return FALSE; }
BOOL CCommISCO6700::RdDeviceStatus(CISCOConfig&) { return FALSE; }
int CCommISCO6700::pollLogData(LPCTSTR, CISCOPartition&) { return -1; }
BOOL CCommISCO6700::WaitMenuPrompt() { return FALSE; }
BOOL CCommISCO6700::ExitCmdMode() { return FALSE; }
BOOL CCommISCO6700::ReadBanner() { return FALSE; }
BOOL CCommISCO6700::GetIdentity(CString&, CString&, CString&, CString&) { return FALSE; }
BOOL CCommISCO6700::RequestData(CString&) { return FALSE; }
BOOL CCommISCO6700::RdParmIDs(CDWordArray&) { return FALSE; }
int CCommISCO6700::RdParmValues(double*, int) { return -1; }
BOOL CCommISCO6700::GrabSample(CString&, int, int) { return FALSE; }
