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
#include "modbusserver/CHiResTimer.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CArchive;
class CCommBase;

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

    // A new document's server: the first detected COM port that none of
    // the busy ones (the open project's devices' ports) is, and the kind's
    // default registers again. FALSE when no detected port is free; the
    // port then stays as it was.
    BOOL ApplyNewDocumentDefaults(const std::vector<int>& busyPorts = {});

    // Saves (storing) or loads (loading) the kind's configuration file and
    // writes nothing into the archive; a failure throws a generic archive
    // exception.
    void Serialize(CArchive& ar) override;

    // Reads new result files of the result folder; the kinds' scans.
    virtual int CheckNProcessFile() { return 0; }
    // One CheckNProcessFile while the slave may be serving. Meanwhile the
    // slave answers from a copy of the table as it stood before the scan,
    // so the register lock is never held across the scan's file work (a
    // result file that is slow to read, an upload) and the master keeps
    // its answers; the scanned table is served whole once the scan is done.
    int ScanWhileServing();

    // Sends a result file's temporary copy to the FTP destination when the
    // FTP URL is set: 1 when sent. The scans go through here; an uploader
    // set in place of the FTP upload (tests) receives the copies instead.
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
    // Clearing the flag also wakes a serve loop that waits, so it ends now.
    void SetRunning(int nRunning);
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

    // ---- The Modbus RTU slave (CModbusServerSlave.cpp).
    //
    // The slave never nests in the event loop: StartServing opens the port
    // on the caller's thread and runs the serve loop on a thread of its own,
    // so several servers answer side by side. The loop reads the register
    // table under LockRegisters(); whoever changes the registers, the slave
    // address or the base register while a server runs holds that lock, so
    // a reply sees one consistent table. A scan goes through
    // ScanWhileServing instead, which takes the lock only to hand the table
    // over. The loop's diagnostic texts wait
    // in a bounded queue until FlushSlaveDiagnostics passes them on from the
    // user interface's thread.
    enum EReceiveState : BYTE { MBST_IDLE = 0, MBST_RECEPTION = 1, MBST_CTRL_AND_WAITING = 2 };
    static constexpr int kFrameBufferSize = 258;
    static constexpr int kMaxFrameLength = 255;

    // The serve loop on the calling thread; returns when the running flag is
    // cleared or the port cannot be opened ("Fail to open COM%d.").
    void Serve();
    // Opens the port (the same box on failure, 0) and serves on a thread of
    // its own until StopServing or a cleared running flag; 1 when serving.
    int StartServing();
    // Clears the running flag and waits for the loop to close the port.
    void StopServing();
    // One step of the receive state machine: 1 when a byte was read (the
    // next of those the port held at its last read).
    int ReceiveStep();
    // The same step for a byte already read (0 to 255), or for none (-1).
    int ReceiveByte(int nByte);
    // Checks and answers the frame in the frame buffer; 0 when it was
    // rejected without an answer.
    int ProcessRequest();
    void ModbusProcessFrameError() {}
    void StartCharTimer();
    void StartFrameTimer();
    int CharTimerExpired() const { return m_CharTimer.IsExpired(); }
    int FrameTimerExpired() const { return m_FrameTimer.IsExpired(); }
    BYTE GetReceiveState() const { return m_byReceiveState; }
    // Both timers count on this counter from now on (a harness's clock).
    void SetTimerCounter(CHiResTimer::CounterFn pfnCounter, LONGLONG frequency);
    std::unique_lock<std::mutex> LockRegisters() const { return std::unique_lock<std::mutex>(m_RegLock); }
    void FlushSlaveDiagnostics();

    // ---- Result-file upload (CModbusServerFtp.cpp): 1 when sent.
    int FtpUploadFile(LPCTSTR lpszLocalPath);

protected:
    std::atomic<int> m_nCOMOpen{0};
    BYTE m_byReceiveState = 0;

private:
    void ReadTimeoutSettings();

    int m_nKind = kServerDorevor;
    CInterrogateSch m_Schedule;
    time_t m_tLastFile = 0;
    std::atomic<int> m_nRunning{0};
    std::atomic<int> m_nRestartCOMRequest{0};
    std::atomic<int> m_nSendLOGRequest{0};
    int m_nCharTimeout9600 = 0;
    int m_nFrameTimeout9600 = 0;
    int m_nCharTimeout19200 = 0;
    int m_nFrameTimeout19200 = 0;

    // The slave's run-time state.
    int OpenServePort();
    void ServeLoop();
    int ReopenPort();
    bool FillReceiveBatch();
    bool IsServing19200() const;
    void WaitWhileRunning(DWORD nMs);
    void WaitForPort();
    void SendReply();
    void BuildRegisterReply(int nBlock, int nOffset, int nCount);
    // The table the slave answers from; read with the registers locked.
    const CModbusRegArray& ServedRegs() const { return m_pScanCopy != nullptr ? *m_pScanCopy : GetRegArray(); }
    void SlaveDiag(LPCTSTR text);

    std::unique_ptr<CCommBase> m_pPort;
    CHiResTimer m_FrameTimer;
    CHiResTimer m_CharTimer;
    BYTE m_byFrameAddr = 0;
    BYTE m_byFrameLen = 0;
    BYTE m_FrameBuf[kFrameBufferSize] = {};
    BYTE m_RxBatch[256] = {};
    int m_nRxLen = 0;
    int m_nRxPos = 0;
    mutable std::mutex m_RegLock;
    // While a scan runs: the table as it stood before it, which the slave
    // answers from.
    const CModbusRegArray* m_pScanCopy = nullptr;
    std::thread m_ServeThread;
    std::mutex m_WaitLock;
    std::condition_variable m_WaitWake;
    std::atomic<bool> m_bQueueDiag{false};
    std::mutex m_DiagLock;
    std::deque<CString> m_DiagQueue;

    CResultUploader m_resultUploader;
};
