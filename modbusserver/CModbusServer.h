#pragma once
// A laboratory-instrument Modbus server: the kind of instrument, the slave
// and port settings, the served register table (one register per laboratory
// parameter, each with its latest result), the result folder and file
// prefix, the FTP destination of result copies and the check schedule (the
// configuration record it derives from), and the flags and time-outs that
// the slave's serve loop works with.
//
// The configuration lives in an XML file, not in a document's archive:
// Serialize saves and loads the kind's file in the Users folder, so every
// document of one kind shares one configuration.

#include "datasrc/CInterrogateSch.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <functional>
#include <utility>

class CArchive;

// Server kinds, shared by the servers, their documents, views and the
// register picker.
enum ModbusServerKind : int {
    kServerDorevor = 0,
    kServerBivio = 1,
    kServerFisher = 2,
    kServerAgilent = 3,
    kServerTracefinder = 4,
    kServerChromeleon = 5,
};

class CModbusServer : public CObject, public CModbusServerSettings {
    DECLARE_SERIAL(CModbusServer)
public:
    // A temporary holder (and the run-time class factory's object): only
    // LoadXMLConfig and the registers are meant to be used.
    CModbusServer();
    // A server of the kind with its defaults: COM1 at 9600 8N1, slave 1,
    // base register 0, the kind's result folder setting, check schedule
    // and default registers.
    explicit CModbusServer(int nKind);
    ~CModbusServer() override;

    // A new document's server: the first detected COM port, when there is
    // one, and the kind's default registers again.
    void ApplyNewDocumentDefaults();

    // Saves (storing) or loads (loading) the kind's configuration file and
    // writes nothing into the archive; a failure throws a generic archive
    // exception.
    void Serialize(CArchive& ar) override;

    // Reads new result files of the result folder; the kinds' scans.
    virtual int CheckNProcessFile() { return 0; }

    // Sends a result file's temporary copy to the FTP destination when the
    // FTP URL is set: 1 when sent. The scans go through this hook; with
    // none set nothing is sent.
    using CResultUploader = std::function<int(CModbusServer&, LPCTSTR)>;
    void SetResultUploader(CResultUploader uploader) { m_resultUploader = std::move(uploader); }
    int UploadResultCopy(LPCTSTR lpszPath);

    // The kind's configuration file in the Users folder.
    CString GetConfigFilePath() const;

    int GetKind() const { return m_nKind; }
    CInterrogateSch& GetSchedule() { return m_Schedule; }
    const CInterrogateSch& GetSchedule() const { return m_Schedule; }
    int GetScheduleInterval() const override;
    int GetScheduleOffset() const override;
    void SetScheduleIntervalOffset(int nIntervalSec, int nOffsetSec) override;

    time_t GetLastFileTime() const { return m_tLastFile; }
    void SetLastFileTime(time_t tLastFile) { m_tLastFile = tLastFile; }

    // Flags of the serve loop and the requests the document makes of it.
    int IsRunning() const { return m_nRunning; }
    void SetRunning(int nRunning) { m_nRunning = nRunning; }
    int IsCOMOpen() const { return m_nCOMOpen; }
    int IsRestartCOMRequested() const { return m_nRestartCOMRequest; }
    void SetRestartCOMRequest(int nRequest) { m_nRestartCOMRequest = nRequest; }
    int IsSendLOGRequested() const { return m_nSendLOGRequest; }
    void SetSendLOGRequest(int nRequest) { m_nSendLOGRequest = nRequest; }

    // Character and frame time-outs of the slave, in microseconds.
    int GetCharTimeout9600() const { return m_nCharTimeout9600; }
    int GetFrameTimeout9600() const { return m_nFrameTimeout9600; }
    int GetCharTimeout19200() const { return m_nCharTimeout19200; }
    int GetFrameTimeout19200() const { return m_nFrameTimeout19200; }

protected:
    int m_nCOMOpen = 0;
    BYTE m_byReceiveState = 0;

private:
    void ReadTimeoutSettings();

    int m_nKind = kServerDorevor;
    CInterrogateSch m_Schedule;
    time_t m_tLastFile = 0;
    int m_nRunning = 0;
    int m_nRestartCOMRequest = 0;
    int m_nSendLOGRequest = 0;
    int m_nCharTimeout9600 = 0;
    int m_nFrameTimeout9600 = 0;
    int m_nCharTimeout19200 = 0;
    int m_nFrameTimeout19200 = 0;
    CResultUploader m_resultUploader;
};
