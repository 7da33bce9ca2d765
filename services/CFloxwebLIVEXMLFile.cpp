#include "services/CFloxwebLIVEXMLFile.h"

CString CFloxwebLIVEXMLFile::MakeSetupFilePath(LPCTSTR) { return CString(); }
CString CFloxwebLIVEXMLFile::MakeDataFilePath(LPCTSTR, int) { return CString(); }
void CFloxwebLIVEXMLFile::Write(LPCTSTR) {}
void CFloxwebLIVEXMLFile::XMLWriteVersion(int) {}
void CFloxwebLIVEXMLFile::XMLWriteDevUID(LPCTSTR, int) {}
void CFloxwebLIVEXMLFile::XMLWriteDevList(CQuorixDoc&, LPCTSTR, int) {}
void CFloxwebLIVEXMLFile::XMLWriteDev(CQuorixDoc&, CKiv_DevNode&, LPCTSTR, int, CBaseDataSrc&) {}
void CFloxwebLIVEXMLFile::XMLWriteDev_SensorList(CQuorixDoc&, CKiv_DevNode&, LPCTSTR, CBaseDataSrc&) {}
void CFloxwebLIVEXMLFile::XMLWriteSensor(CQuorixDoc&, CKiv_DevNode&, int) {}
void CFloxwebLIVEXMLFile::XMLWriteSelfSensor(CBaseDataSrc&, DWORD) {}
void CFloxwebLIVEXMLFile::XMLWriteSensorParmList(CQuorixDoc&, CKiv_DevNode&) {}
void CFloxwebLIVEXMLFile::XMLWriteParm(CParmObj&, int) {}
int CFloxwebLIVEXMLFile::XMLWriteDataParmList(CQuorixDoc&, CBaseDataSrc&, int, int) { return 0; }
int CFloxwebLIVEXMLFile::XMLWriteParmData(CQuorixDoc&, CParmObj&, int) { return 0; }
int CFloxwebLIVEXMLFile::XMLWriteDataFile(LPCTSTR, CTime, int, CTime&) { return -1; }
void CFloxwebLIVEXMLFile::XMLWriteData(const CTimeStampData&) {}
CString CFloxwebLIVEXMLFile::FormatSampleTime(CTime) { return CString(); }
CString CFloxwebLIVEXMLFile::FormatSampleValue(double) { return CString(); }
