#include "protocols/CCommSontek.h"
// Declared ahead of the link: every operation fails until it is written.

#include "platform/afx/CFile.h"

IMPLEMENT_DYNAMIC(CCommSontek, CCommKorvane)

BYTE SontekChecksum8(const BYTE*, int) { return 0; }
WORD SontekChecksum16(const BYTE*, int) { return 0; }

CCommSontek::CCommSontek(void* pOwner) : CCommKorvane(pOwner) {}
CCommSontek::~CCommSontek() = default;
void CCommSontek::LoadCommTiming() { CCommKorvane::LoadCommTiming(); }

int CCommSontek::SendCmd(LPCTSTR, DWORD) { return 0; }
int CCommSontek::WaitPrompt(DWORD) { return 0; }
int CCommSontek::WaitOK(DWORD) { return 0; }
int CCommSontek::SendCmdWaitPrompt(LPCTSTR) { return 0; }
int CCommSontek::EnterCmdMode(int) { return 0; }
int CCommSontek::WrDateTime() { return 0; }
int CCommSontek::RdLogInterval(int&) { return 0; }
int CCommSontek::RdAvgInterval(int&) { return 0; }
int CCommSontek::WrLogInterval(long) { return 0; }
int CCommSontek::WrAvgInterval(long) { return 0; }
int CCommSontek::SetDataFormat(int) { return 0; }
int CCommSontek::SetOutputFormat(int) { return 0; }
int CCommSontek::SetBurstMode(int) { return 0; }
int CCommSontek::SetOutputMode(int) { return 0; }
int CCommSontek::SetStartTime(time_t) { return 0; }
int CCommSontek::SaveSetup() { return 0; }
int CCommSontek::Deploy() { return 0; }
int CCommSontek::PowerOff() { return 0; }
int CCommSontek::FormatFlash() { return 0; }
int CCommSontek::RdDirectory(CStringArray&) { return 0; }
int CCommSontek::RdSampleBlock(int, int, int&, int&, BYTE*) { return 0; }
int CCommSontek::UploadFileSamples(CFile&, LPCTSTR, time_t) { return 0; }
int CCommSontek::PollLogData(SSontekPollArgs&) { return 0; }
int CCommSontek::PollLastSamp(BYTE*) { return 0; }
int CCommSontek::RxWord(WORD&) { return 0; }
int CCommSontek::rxRecord(BYTE*, int&, int) { return 0; }
int CCommSontek::RecvFile(CFile&, LPCTSTR, BOOL) { return 0; }
int CCommSontek::UploadFile(LPCTSTR, LPCTSTR, BOOL) { return 0; }
int CCommSontek::RdCompassStatus() { return 0; }
int CCommSontek::RdCtdStatus() { return 0; }
int CCommSontek::RdFlowEnabled() { return 0; }
int CCommSontek::RdConfig(int&, int&) { return 0; }
int CCommSontek::RdIntValue(LPCTSTR, int&) { return 0; }
