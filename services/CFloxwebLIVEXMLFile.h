#pragma once
// The two documents posted to the FloxwebLIVE web data service, written to a
// temporary file as one line without indentation, root element "Korvane":
// the setup document (every posting device with its sensors and
// parameters) and the data document (the new samples of one device).
//
// Device names go in as XML character data (&, <, >, quotes escaped), so a
// name holding "&" or "<" reads back as it is. Sample times are written as
// the UTC text of the time plus the "TZOffsetSec" setting minus the
// computer's standard-time offset, never shifted by daylight saving.
//
// Every failing write, and a parameter missing from its data source, raises
// CFileException (cause generic); the callers close the file and report the
// failure.

#include "core/CBaseFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CBaseDataSrc;
class CKiv_DevNode;
class CParmObj;
class CQuorixDoc;
class CTimeStampData;

class CFloxwebLIVEXMLFile : public CBaseFile {
public:
    // Version 1, written as 0.01.
    static constexpr int kDocVersion = 1;
    // Sensors of this device-library NID carry the meta flag.
    static constexpr DWORD kMetaSensorNID = 0x00100106;

    CFloxwebLIVEXMLFile() = default;
    explicit CFloxwebLIVEXMLFile(LPCTSTR path) : CBaseFile(path) {}

    // The temporary file paths for a project file; the program's temporary
    // folder is made when missing.
    static CString MakeSetupFilePath(LPCTSTR projectPath);
    static CString MakeDataFilePath(LPCTSTR projectPath, int nDeviceID);

    // Writes text; raises CFileException (generic) when that fails.
    void Write(LPCTSTR text);

    void XMLWriteVersion(int nVersion);
    void XMLWriteDevUID(LPCTSTR projectUUID, int nDeviceID);

    // Setup document.
    void XMLWriteDevList(CQuorixDoc& doc, LPCTSTR projectUUID, int nOffset);
    void XMLWriteDev(CQuorixDoc& doc, CKiv_DevNode& node, LPCTSTR projectUUID, int nOffset,
                     CBaseDataSrc& dataSrc);
    void XMLWriteDev_SensorList(CQuorixDoc& doc, CKiv_DevNode& node, LPCTSTR projectUUID, CBaseDataSrc& dataSrc);
    void XMLWriteSensor(CQuorixDoc& doc, CKiv_DevNode& node, int nSensorNo);
    void XMLWriteSelfSensor(CBaseDataSrc& dataSrc, DWORD dwDevNID);
    void XMLWriteSensorParmList(CQuorixDoc& doc, CKiv_DevNode& node);
    void XMLWriteParm(CParmObj& parm, int nMeta);

    // Data document. Returns the number of samples written; nParmIndex -1
    // takes every enabled parameter, a valid index only that one. Post times
    // of the parameters written move to the last sample read. A nonzero
    // endTime closes the window: samples later than it stay out and are not
    // read as new, so a parameter sent up to it comes out empty.
    int XMLWriteDataParmList(CQuorixDoc& doc, CBaseDataSrc& dataSrc, int nLimit, int nParmIndex, CTime endTime);
    int XMLWriteParmData(CQuorixDoc& doc, CParmObj& parm, int nLimit, CTime endTime);
    // -1 when the file cannot be opened.
    int XMLWriteDataFile(LPCTSTR dataFilePath, CTime startTime, CTime endTime, int nLimit, CTime& lastTime);
    void XMLWriteData(const CTimeStampData& sample);

    // The parameter whose "<Parm>" element was written last; null before.
    CParmObj* GetLastParm() const { return m_pLastParm; }

    // The text of a sample time and of a sample value, as written.
    static CString FormatSampleTime(CTime time);
    static CString FormatSampleValue(double value);

private:
    CParmObj* m_pLastParm = nullptr;
};
