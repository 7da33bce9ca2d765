#include "comm/CCommSonde.h"
// Declared ahead of the command-line words: each fails until written.

BOOL CCommSonde::StartSensor() { return FALSE; }
BOOL CCommSonde::StopSensor() { return FALSE; }
BOOL CCommSonde::KeepSensorWarm() { return TRUE; }
BOOL CCommSonde::ReadData(CString&) { return FALSE; }
BOOL CCommSonde::WipeTurbidity(long&) { return FALSE; }
BOOL CCommSonde::ReadRunData(CDWordArray&) { return FALSE; }
BOOL CCommSonde::NewCal() { return FALSE; }
int CCommSonde::GetCalPoints() { return -1; }
BOOL CCommSonde::SendCalCmd(CString&, LPCTSTR, int) { return FALSE; }
BOOL CCommSonde::OverrideCal() { return FALSE; }
int CCommSonde::RdVersion() { return -1; }
int CCommSonde::RdSdiAddr() { return -1; }
BOOL CCommSonde::SendCmdGetReply(CString&, LPCTSTR, DWORD, BOOL) { return FALSE; }
BOOL CCommSonde::RdSdiParmList(CDWordArray&, char, DWORD, BOOL) { return FALSE; }
