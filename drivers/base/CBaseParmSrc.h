#pragma once
// The driver of one device: the base of every parameter-source family. It
// holds what all families share (the port settings and connection chain that
// reach the device, one parameter cache and one sample queue per parameter,
// the configuration record, the calculated parameters, the Modbus output
// settings and the last error code) and defines the operations through which
// data sources, the document, the wizards and the dialogs drive a family.
//
// The caches and the queues always have the same length: parameter i is
// cache i and queue i. A queue entry may be null when its creation failed;
// every user tests for that.
//
// Operations return nonzero for success and 0 for failure; the cause stays in
// the last error code (ParmSrcErrors.h).

#include "drivers/base/CModbusOutputRecord.h"
#include "drivers/base/ScheduledReadArg.h"
#include "drivers/base/calculator/CCalcParmPtrArray.h"
#include "drivers/base/sampledb/CParmDataPtrArray.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/COwnedPtrArray.h"
#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CTime.h"

#include <memory>

class C420maConfig;
class CBaseDataSrc;
class CBaseDevConfig;
class CCalDevContext;
class CCommBase;
class CCommConnection;
class CCommKorvane;
class CCreateDevContext;
class CDeriveParm;
class CDeriveParmPtrArray;
class CImportDevContext;
class CInterogateDevContext;
class CLogDataQ;
class CParmPropPtrArray;
class CProgressDisplay;
class CSampleDatabase;
class CServerDataRequester;
class CSampleInsertSQL;
class CSampleLogStorage;
class CWrDevConfigContext;

class CBaseParmSrc : public CObject {
    DECLARE_SERIAL(CBaseParmSrc)
public:
    static constexpr int kRecordVersion = 5;

    CBaseParmSrc();
    ~CBaseParmSrc() override;

    CBaseParmSrc(const CBaseParmSrc&) = delete;
    CBaseParmSrc& operator=(const CBaseParmSrc&) = delete;

    // The base record, version 5; versions 1 to 4 are read with their
    // defaults. Families write their own record after it. A record this
    // class cannot read raises CArchiveException.
    void Serialize(CArchive& ar) override;

    // ---- Connection chain (the hops between the port and the device)
    // The communication object is a logger-protocol object (CCommKorvane
    // or a subclass) whenever a hop dials, routes or hangs up; hops that
    // need no action work on any communication object.
    //
    // Opens every hop in order, after a DTR drop. The open is counted:
    // while the chain is open a further open only adds to the count. A hop
    // that fails stops the open, and the hops opened before it are closed
    // again (modems hung up, routes closed). On a port that is not open no
    // hop is touched and the chain counts as open. Nonzero on success; a
    // failed dial-up hop leaves its cause in the last error (1 to 10).
    virtual BOOL openConnectionChain(CCommBase* pComm);
    // Opens one hop; hop 0 first drops DTR. The open count is not touched,
    // so a family must not mix the per-hop pair with the counted pair on
    // one conversation. 0 when the port is not open.
    virtual BOOL openConnectionHop(CCommBase* pComm, int nHop);
    // Takes one from the open count; the last close closes the hops in
    // reverse and drops DTR. 0, changing nothing, when the chain is not
    // open or the port is not.
    virtual BOOL closeConnectionChain(CCommBase* pComm);
    // Closes one hop; hop 0 also drops DTR. 0 when the port is not open.
    virtual BOOL closeConnectionHop(CCommBase* pComm, int nHop);

    // Prepares the communication object: a copy of the port settings (a TCP
    // first hop gives the host and TCP port, any other first hop empties
    // the host), the connection option, the timing of its device class and,
    // for hardware-revision-4 devices, the three timing overrides.
    void copyPortInfoToComm(CCommBase* pComm);
    // Opens the port and the whole chain; a chain that fails closes the port
    // again. A port that will not open is reported with the application's
    // acquisition status code 11 (COM port) or 12 (TCP socket). Nonzero on
    // success.
    BOOL doOpenCommChannel(CCommBase* pComm);
    // Closes the whole chain and the port; always 1.
    BOOL doCloseCommChannel(CCommBase* pComm);
    // The per-hop channel walk of families that open the chain step by
    // step: hops 0, 1, ... opened in turn and closed in reverse. Hop 0
    // prepares and opens the communication object first, and closes it again
    // when the hop fails. Nonzero on success.
    BOOL doOpenCommChannelTo(CCommBase* pComm, int nHop);
    // Closes the hop, and the communication object after hop 0; 1 even
    // when the hop would not close, so that the walk back goes on.
    BOOL doCloseCommChannelTo(CCommBase* pComm, int nHop);
    // The communication object's open test; FALSE without one.
    BOOL isCommOpen(CCommBase* pComm);
    int GetChainOpenCount() const { return m_nChainOpenCount; }

    // ---- Imports
    // Only the generic import source imports through a column mapping.
    virtual CObject* importMappedFile(CObject* pImportConfig);
    virtual int importCSVDevData(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                 LPCTSTR fileName);

    // ---- The communication channel; families open it through their
    // communication object.
    virtual BOOL openCommChannel() { return FALSE; }
    virtual BOOL openCommChannelTo(int /*nHop*/) { return FALSE; }
    virtual BOOL closeCommChannel() { return FALSE; }
    virtual BOOL closeCommChannelTo(int /*nHop*/) { return FALSE; }
    virtual BOOL isCommChannelOpen() { return FALSE; }

    // ---- The parameter list
    // Deletes cache i and queue i and removes both entries.
    virtual BOOL removeParm(int nIndex);
    // Changes a parameter's NID in the device configuration.
    virtual BOOL setParmNID(int /*nIndex*/, DWORD /*dwNID*/) { return TRUE; }
    // Moves parameter nSource so that it ends just before the parameter that
    // stood at nTarget, or last when nTarget is the parameter count.
    virtual BOOL moveParm(int nTarget, int nSource);
    // Replaces the caches with one per NID, each with a ring of the given
    // capacity; the queues are left alone. 0, and no caches, when the
    // parameter library does not know one of the NIDs.
    virtual BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity);
    virtual int getParmNIDList(CDWordArray& nids);
    virtual int getParmUnitList(CWordArray& units);
    // The caller's list when the creation context supplies one, else the
    // device's.
    virtual BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext);
    virtual BOOL detectDevicePresent() { return FALSE; }
    virtual BOOL useContextParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) { return FALSE; }
    virtual BOOL queryDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) { return FALSE; }
    virtual BOOL wrDeviceParmList() { return FALSE; }

    // ---- Reading the device
    // The older scheduled read: the read-from time (or a block of times),
    // the log interval, the continue-only flag and what the data source
    // hands on (ScheduledReadArg.h; may be null).
    virtual BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                                     const ScheduledReadArg* /*pArg*/)
    {
        return FALSE;
    }
    // The four arguments' meaning is the family's.
    virtual BOOL ImportDeviceParmLogData(void* /*p1*/, void* /*p2*/, void* /*p3*/, void* /*p4*/) { return FALSE; }
    virtual BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) { return FALSE; }
    virtual BOOL PollNLogDevData(CInterogateDevContext* /*pContext*/) { return FALSE; }

    // ---- A device of a project in client mode
    // The serving copy of the program reads the device; this copy asks it
    // for the latest sample of every parameter. Every sample newer than its
    // parameter's latest joins the parameter's cache; the set is logged when
    // the context asks to log and every sample was newer. FALSE when the
    // request failed, the count differs from the parameter count
    // ("::PollNLogDevData() -  Mismatch num parm.") or a sample was not
    // newer ("Fail received new data.").
    BOOL PollNLogFromServer(CInterogateDevContext* pContext, CServerDataRequester& server);
    // The project document that serves this device while its project is in
    // client mode, or null. While it is set and in client mode no port of
    // the device is opened: doOpenCommChannel and doOpenCommChannelTo refuse
    // and say why.
    void SetServedBy(CServerDataRequester* pServer) { m_pServedBy = pServer; }
    CServerDataRequester* GetServedBy() const;
    // Imports a data file; only CSV files are known to the base.
    virtual BOOL importDevData(CImportDevContext* pContext);

    // ---- Queued samples into the caches
    // Pops the oldest sample of parameter nIndex into the caller's record and
    // appends it to the parameter's cache. 0 when its queue is missing or
    // empty.
    virtual BOOL dequeueParmSample(CTimeStampData& sample, int nIndex);
    // One sample of every parameter in order; 0 at the first parameter
    // without one (those before it have been dequeued).
    virtual BOOL dequeueAllParmSamples(CTimeStampData& sample);

    // ---- Device set-up and commands
    virtual BOOL initializeIODevice() { return FALSE; }
    virtual int getCommSuccessRate() { return -1; }
    virtual BOOL wrDevSetupScript() { return FALSE; }
    virtual BOOL wrDevConfig(CWrDevConfigContext* /*pContext*/) { return FALSE; }
    // Families program the sensors attached to their logger from the
    // write-configuration context.
    virtual BOOL programAttachedSensors(CWrDevConfigContext* /*pContext*/) { return FALSE; }
    virtual BOOL ackAlertCondition() { return FALSE; }
    virtual BOOL programCellModem(void* /*pArg*/) { return FALSE; }
    virtual CCommBase* getComm() { return nullptr; }
    virtual void refreshValueFromConfig() {}
    virtual BOOL Calibrate(CCalDevContext* /*pContext*/) { return FALSE; }
    virtual BOOL AcquireRTData(CTime /*time*/, int /*nArg*/) { return FALSE; }
    virtual BOOL addParmToExistingDataSrc(DWORD /*dwNID*/, int /*nPosition*/) { return FALSE; }
    virtual BOOL addDerivedParm(CDeriveParm* /*pParm*/) { return FALSE; }
    virtual CDeriveParmPtrArray* getDerivedParmArray() { return nullptr; }
    virtual void buildDerivedParm() {}
    virtual BOOL insertSensorConfig(C420maConfig* /*pEntry*/, int /*nPosition*/) { return FALSE; }
    virtual BOOL insertSensorParmNID(C420maConfig* /*pEntry*/, int /*nPosition*/, DWORD /*dwNID*/) { return FALSE; }
    virtual int spareHook(void* /*pArg*/) { return 0; }

    // ---- Accessors
    int GetParmDataCount() const { return m_ParmData.GetSize(); }
    // Null outside the list.
    CParmData* GetParmData(int nIndex) const;
    // Null when the index is at or past the queue count, or the queue's
    // creation failed.
    CLogDataQ* GetLogDataQ(int nIndex) const;
    int GetLogDataQCount() const { return m_LogQs.GetSize(); }
    CCommPortInfo& GetPortInfo() { return m_PortInfo; }
    void CopyPortInfo(const CCommPortInfo& portInfo) { m_PortInfo.Copy(portInfo); }
    CCommOption& GetCommOption() { return m_CommOption; }
    void SetCommOption(const CCommOption& option) { m_CommOption.Copy(option); }
    void SetStatusWnd(CProgressDisplay* pWnd) { m_PortInfo.SetMsgDlg(pWnd); }
    CProgressDisplay* GetStatusWnd() const { return m_PortInfo.GetMsgDlg(); }
    WORD GetDeviceID() const { return m_wDeviceID; }
    void SetDeviceID(WORD wID) { m_wDeviceID = wID; }
    DWORD GetDevAddr() const { return m_dwDevAddr; }
    void SetDeviceAddress(DWORD dwAddr) { m_dwDevAddr = dwAddr; }
    CBaseDevConfig* GetDevConfig() const { return m_pDevConfig; }
    int GetLastError() const { return m_nLastError; }
    void SetLastError(int nCode) { m_nLastError = nCode; }
    BOOL IsHW4Timing() const { return m_bHW4Timing; }
    void SetHW4Timing(BOOL bOn) { m_bHW4Timing = bOn ? 1 : 0; }
    // Whether the device kind reports its own parameter list, so that a
    // page may offer to detect it; each family's constructor says so.
    BOOL CanDetect() const { return m_bCanDetect; }
    int GetSQLFailCount() const { return m_nSQLFailCount; }
    // Null while no Modbus maker is registered.
    CModbusOutputRecord* GetModbusOutput() const { return m_pModbusOutput.get(); }
    // The calculated parameters (objects of the alarm and calculation
    // subsystem), owned by the source.
    CCalcParmPtrArray& GetCalcParms() { return m_CalcParms; }

    // Deletes every queue, then makes nCount queues of the capacity; a queue
    // whose initialisation fails leaves a null entry. Returns the number of
    // queues that work.
    int createLogQueues(int nCount, int nCapacity);
    void freeLogQueues();
    // Empties the property array and appends one property per NID (flag 0);
    // returns the count.
    static int buildParmPropList(CParmPropPtrArray& props, const CDWordArray& nids);

    // ---- Storing samples
    // Opens the storage for logging at the time. On failure: last error 16,
    // a message, and 0.
    BOOL openStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time);
    // Appends the sample to parameter nIndex's data file. On failure: last
    // error 17, a message, and 0.
    BOOL appendSample(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                      CTimeStampData& sample, int nIndex);
    // Stores one sample set (one sample per parameter, the first one's time
    // being the set's) into the data files: clears the last error, opens the
    // storage at the set's time, marks every sample new and appends it,
    // stopping at the first failure, then closes the files. 0 when the
    // storage could not be opened (last error 16) or a sample could not be
    // appended (last error 17).
    BOOL storeSampleSet(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                        CTimeStampDataArray& samples);

    // ---- The sample logging path: every output a sample set goes to
    // Logs one sample set (one sample per parameter, the first one's time
    // the set's) to the data files, the replication file, the project
    // database and the Modbus output. 0 when the storage could not be
    // opened (last error 16) or a sample could not be stored (last error
    // 17).
    BOOL logSampleSet(CInterogateDevContext* pContext, CTimeStampDataArray& samples);
    // The alert line of a flagged sample and the alarm check of parameter
    // nParm; whether an alarm of the parameter is active.
    BOOL logAlert(LPCTSTR projectPath, CTimeStampData& sample, int nParm, CBaseDataSrc* pDataSrc);
    // logAlert for every parameter in order; the parameter count.
    int logAlertSet(LPCTSTR projectPath, CTimeStampDataArray& samples, CBaseDataSrc* pDataSrc);
    // Posts a set's statement to the project database: run when the
    // connection is open, kept in the project's SQL backup file when it is
    // closed or the database refuses it. Without a database, with posting
    // off or without a statement nothing is posted, which counts as
    // success. A success clears the SQL failure count, a failure (refused,
    // or lost because the backup file could not be written) adds one.
    BOOL postSampleSQL(CSampleDatabase* pDatabase, LPCTSTR projectPath, const CSampleInsertSQL* pStatement);

    // The Modbus request of one sample set, in a buffer whose byte 0 is its
    // capacity and byte 1 the frame length (see CModbusOutputRecord).
    static constexpr int kModbusBufferSize = 254;
    // Starts the frame of nParmCount values in a buffer of kModbusBufferSize
    // bytes: the head and the time stamp of the output's settings. FALSE,
    // and no frame, when the output is off or the registers (two per value
    // plus the time stamp's) are more than one request may write.
    BOOL buildModbusFrameHeader(BYTE* pBuffer, CTime time, int nParmCount);
    // Appends the value as a float in two registers; FALSE when it does not
    // fit into the buffer.
    BOOL appendModbusValue(BYTE* pBuffer, float fValue);
    // Appends the CRC; FALSE when it does not fit, and the frame is not to
    // be sent. A frame holding fewer values than its head announced (a set
    // cut short) is made a request for the registers it holds.
    BOOL finishModbusFrame(BYTE* pBuffer);
    // Hands a finished frame to the Modbus output; on its failure writes
    // "Fail sending Modbus output." and returns FALSE.
    BOOL sendModbusFrame(BYTE* pBuffer);

protected:
    // Writes the text, prefixed with the operation's name, to the diagnostic
    // output and the log file.
    static void ReportError(LPCTSTR operation, LPCTSTR text);
    // TRUE, after saying so, when a serving copy reads this device (client
    // mode): the caller must not open the port of the communication object.
    BOOL RefuseLocalPort() const;

    CCommPortInfo m_PortInfo;
    CCommOption m_CommOption;
    WORD m_wDeviceID = 1;
    DWORD m_dwDevAddr = 1;
    CParmDataPtrArray m_ParmData;
    int m_nChainOpenCount = 0;
    int m_nLastError = 0;
    COwnedPtrArray<CLogDataQ> m_LogQs;
    // The family's configuration record; created, stored and deleted by the
    // family.
    CBaseDevConfig* m_pDevConfig = nullptr;
    CCalcParmPtrArray m_CalcParms;
    int m_bHW4Timing = 0;
    int m_bCanDetect = 0;
    int m_nSQLFailCount = 0;
    std::unique_ptr<CModbusOutputRecord> m_pModbusOutput;
    // Not owned: the document outlives its devices.
    CServerDataRequester* m_pServedBy = nullptr;

private:
    // One hop's opening action; bWholeChain selects the whole-chain open's
    // reading of the type table. A dial-up hop that fails sets the last
    // error.
    BOOL OpenHop(CCommBase* pComm, int nHop, BOOL bWholeChain);
    BOOL OpenDialUpHop(CCommKorvane& comm, const CCommConnection& hop);
    // Hops nCount-1 down to 0, each with its closing action.
    void CloseHops(CCommBase* pComm, int nCount);

    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    void RequireModbusOutput() const;
};
