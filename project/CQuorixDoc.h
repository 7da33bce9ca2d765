#pragma once
// The project: one open project file (.qpr) with its sites, device nodes,
// data sources and their data storages, interrogation groups, schedules,
// database connection, custom views, alarms and the operating mode of this
// copy. It reads and writes itself through Serialize, interrogates its
// devices on demand and on their schedules, and runs one tick on every pass
// of the main frame's timer.
//
// The document works without windows: the message dialog and the progress
// box are made through the registered shell services and may be null, and
// every step that would show a window goes through those services.

#include "project/AlarmModule.h"
#include "project/CCustViewInfo.h"
#include "project/CCustViewOwner.h"
#include "project/CDataSrcRecordCache.h"
#include "project/CProjectServices.h"
#include "project/CQPRViewProp.h"
#include "project/CSavedProjectFile.h"
#include "project/CScheduleDueQueue.h"
#include "project/CScheduleTimeout.h"
#include "project/CSysMonSch.h"
#include "project/MonitorMail.h"

#include "datasrc/CDataBackup.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CGroupFloxwebInfoArray.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CODBCDBase.h"
#include "datasrc/CScheduler.h"
#include "model/CKiv2_SiteObj.h"
#include "settings/CDisplayProp.h"

#include "model/CCreateDevContext.h"

#include "core/CProjNode.h"
#include "core/COwnedPtrArray.h"
#include "core/FieldNoteRec.h"

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CDocument.h"
#include "platform/win/CFileLock.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

class CArchive;
class CStringArray;
class CBaseDataSrc;
class CBaseFile;
class CFile;
class CCmdUI;
class CWnd;
class CCommBase;
class CFrameWnd;
class CGenImportConfig;
class CGroupDataSrcObj;
struct CMapObjLinkRequest;
class CInterogateDevContext;
class CKiv_DevLibNode;
class CKiv_DevNode;
class CLiveAlarmView;
class CParmObj;
class CProgressDisplay;
class CProjectServices;
class CProjNodeArchiveCtx;
class CClientMutex;
class CTimeStampData;
class qsckServerThreadData;
class qsckTcpSocket;

// Values of the project file that the document keeps only to write them
// back, with the values a new project holds.
struct CProjectCarriedValues {
    CString strA;
    int nB = 0;
    int nC = 1;
    CString strD;
    int nE = 1;
    CString strF;
    CString strG;
    int nH = 0;
    int nI = 1;
    CString strJ;
    CString strK;
    CString strL;
    CString strM;
    int nN = 0;
    int nO = -1;
    CString strP;
    int nQ = 0;
};

class CQuorixDoc : public CDocument, public CCustViewOwner, public CServerDataRequester {
    DECLARE_DYNCREATE(CQuorixDoc)
public:
    // The project file's first two words and the schema this program writes.
    static constexpr DWORD kMagic1 = 0x4B6F7276;
    static constexpr DWORD kMagic2 = 0x71505231;
    static constexpr int kSchema = 37;
    // The first two words of a project file, of this or an older program
    // generation.
    static BOOL IsProjectFileMagic(DWORD dwMagic1, DWORD dwMagic2);
    // Reads past the version and identity rows that follow the schema.
    static void SkipVersionRows(CArchive& ar, int nSchema);
    // Causes of the archive errors the loader raises itself.
    enum : int { kCauseBadMagic = 10, kCauseBadVersion = 20, kCauseDataSource = 30 };

    // Operating modes of the copy.
    enum : int { kModeStandalone = 0, kModeClient = 1, kModeServer = 2 };

    // Update hints the document sends to its views.
    enum : int {
        kHintSettingsSaved = 1,
        kHintNewDataAvailable = 2,
        kHintGraphProperties = 3,
        kHintSelectedDevice = 4,
        kHintDeviceAdded = 6,
        kHintDevicesRemoved = 7,
        kHintLiveDataStarted = 9,
        kHintLiveDataEnded = 10,
        kHintLiveDataAcquired = 11,
        kHintDeviceEnabled = 12,
        kHintFailInterrogation = 13,
        kHintValueColorsOrSkin = 14,
        kHintViewTimeRange = 16,
    };

    CQuorixDoc();
    ~CQuorixDoc() override;

    CQuorixDoc(const CQuorixDoc&) = delete;
    CQuorixDoc& operator=(const CQuorixDoc&) = delete;

    // Document framework.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // A save that copies the bytes of the data sources unchanged since the
    // last save (CDataSrcRecordCache), as the saves after an interrogation
    // do; every other save serialises the whole project.
    BOOL SaveChangedDataSrcs(LPCTSTR lpszPathName);
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;
    virtual CString GetDocPathName() const { return GetPathName(); }

    // Release.
    void ReleaseContents();
    void DeleteDataSources();
    void DeleteStorages();

    // Storage of a data source, never null; the caller checks IsUsable.
    CDataStorage* CreateDataStorage(CBaseDataSrc* pDataSrc);

    // Messages (nothing happens when the dialog does not exist).
    void ShowDocMsg(LPCTSTR text, BOOL bShowButtons);
    void HideDocMsg();
    void ShowMsgText(int nLine, LPCTSTR text);
    void ShowMsgProgress(int nLine, UINT nIDString);
    void HideMsgDlg();
    void ResetMsgDlg();
    void ShowResMessage(UINT nIDFormat, UINT nIDText);
    void ShowFmtMessage(UINT nIDFormat, LPCTSTR text);
    // A message box through the shell; the answer is the button pressed.
    int DocMessageBox(LPCTSTR text, UINT nType);

    // Setup state of editing commands: the supervisor check, then m_bSetup.
    BOOL BeginSetup();
    void EndSetup();

    // New project: the sequence after the wizard, also used by callers that
    // build a project themselves.
    BOOL InitNewProject();
    void ResetSiteWebInfo();

    // Selection and renaming.
    BOOL RenameDataSrc(int nIndex, LPCTSTR name);
    CKiv2_SiteTreeAddr* GetSelItemAddr() { return &m_SelItemAddr; }
    // Makes device nIndex the current one, when it exists, and shows it in
    // every view (hint 4 with its data source). Always TRUE.
    BOOL SelectDevice(int nIndex);
    BOOL SelectFirstSiteDevice();
    BOOL RenameGroup(int nIndex, LPCTSTR name);
    int SetSelGroup(int nIndex);

    // Data-source type codes of the project file.
    static int GetDataSrcTypeCode(const CBaseDataSrc& dataSrc);
    static CBaseDataSrc* NewDataSrcOfTypeCode(int nCode, DWORD* pDefaultDevType);

    int GetDataSrcCount() const { return static_cast<int>(m_DataSrcArray.GetSize()); }
    CBaseDataSrc* GetDataSrc(int nIndex) const;
    // The next free device unique id of the project (data files are named
    // by it): one past the largest unique id or device id in use.
    int NewDevUniqueID() const;
    // Appends every device's unique id (the 16 bits that name its files)
    // in device order; the largest unique id, 0 without devices.
    int GetDevUniqueIDs(CWordArray& ids) const;
    // Every device made in the project joins the default site, so that the
    // pickers and trees that walk the sites offer it.
    void JoinDefaultSite(int nDataSrc);
    // Nonzero sets, 0 clears, the configuration-changed bit (bit 0) of the
    // flag word saved with the project.
    void ClearFlagBit(int nValue);
    CDataStorage* GetStorage(int nIndex) const;
    CProgressDisplay* GetProgressDlg() const { return m_pProgressDlg.get(); }

    // Project file blocks.
    void SerializeDataSrcs(CArchive& ar, int nSchema);
    void SerializeViewProps(CArchive& ar, int nSchema);
    void SerializeCustViewProps(CArchive& ar);
    void SerializeGroupArray(CArchive& ar, BOOL bPresent, CGroupDataSrcArray& groups, BOOL bMakeDefault,
                             LPCTSTR what);
    void SerializeProjNodeTree(CArchive& ar);
    void UpdateLoggerSyncSchedules();
    // Sensor ids of the device nodes that have none.
    void AssignMissingSensorIDs();
    void AssignNodeSensorIDs(CKiv_DevNode& node, CBaseDataSrc& dataSrc);
    // Conversion of a project of the older generation into sites; 0 when
    // it made none.
    int ConvertOldProject();

    // CCustViewOwner: parameter references of the project file.
    CString GetCustViewFolder() const override;
    LONG GetParmRef(const CParmObj* pParm) const override;
    CParmObj* GetParmAt(int nDataSrc, int nParm) const override;

    // Members, in the order of the document's description.
    int m_nViewAdjustCount = 0;
    BOOL m_bDiscardOnLoad = FALSE;
    BOOL m_bReportDoc = FALSE;
    BOOL m_bKeepStorages = TRUE;
    COwnedPtrArray<CBaseDataSrc> m_DataSrcArray;
    COwnedPtrArray<CDataStorage> m_StorageArray;
    CGroupDataSrcArray m_GroupArray;
    CGroupDataSrcArray m_GroupIntrgArray;
    CKiv2_SiteArray m_SiteArray;
    CProjNodeTree m_ProjNodeTree;
    COwnedPtrArray<CQPRViewProp> m_ViewPropArray;
    CProjectCarriedValues m_Carried;
    CODBCDBase m_ODBC;
    int m_nReplayFailCount = 0;
    CSysMonSch m_SysMonStatusSch;
    CSysMonSch m_SysMonAlertSch;
    CInterrogateSch m_RTCSyncSch;
    CInterrogateSch m_QLVAlarmSch;
    DWORD m_dwFlags = 0;
    int m_nWebPostFailCount = 0;
    int m_nOperatingMode = kModeStandalone;
    CString m_strServerAddress;
    CString m_strServerName;
    CString m_strClientTag;
    int m_nPingCountdown = 25;
    int m_nSelGroup = -1;
    CKiv2_SiteTreeAddr m_SelItemAddr;
    BOOL m_bAcquiringData = FALSE;
    BOOL m_bAutoAcquiringData = FALSE;
    BOOL m_bCalibrating = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bDoneInit = FALSE;
    BOOL m_bSetup = FALSE;
    CString m_strProjectName;
    BOOL m_bLiveChart = TRUE;
    int m_nDispDurationSec = 3600;
    int m_nDefSampleIntervalSec = 4;
    CDisplayProp m_DispProp;
    // The value windows' properties (the second window record of the
    // display properties) and their colour set, which the run views and the
    // instrument tool bar draw and edit live values with.
    CGraphWndProp* GetValueWndProp() { return &m_DispProp.m_Wnd2; }
    CColorProp* GetValueColorProp() { return &m_DispProp.m_Wnd2.m_Font.m_Colors; }
    const CColorProp* GetValueColorProp() const { return &m_DispProp.m_Wnd2.m_Font.m_Colors; }
    CDataBackup m_DataBackup;
    std::unique_ptr<CDocMessageDisplay> m_pMsgDlg;
    std::unique_ptr<CProgressDisplay> m_pProgressDlg;
    int m_nCurDevIndex = 0;
    BOOL m_bPauseAutoInterrogation = FALSE;
    CCustViewInfoArray m_CustViewArray;
    // Made on first use of the map view; never reset while the document lives.
    CFrameWnd* m_pMapFrame = nullptr;
    int m_nNextCustViewNo = -1;
    std::unique_ptr<CCustViewInfo> m_pAreaMapView;
    std::unique_ptr<CCustViewInfo> m_pSiteMapView;
    int m_nLiveDataState = 0;
    CInterrogateSch m_WebDBSch;
    BOOL m_bInOperation = FALSE;
    CGroupFloxwebInfoArray m_SiteWebInfoArray;
    CScheduler m_ODBCCheckSch;
    AlarmModule m_AlarmModule;
    CTime m_tLastStateLog;
    int m_nCreatedVer[3] = {0, 0, 0};
    int m_nSavedVer[3] = {0, 0, 0};
    CString m_strProjectUUID;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bNewFormat = TRUE;
    BOOL m_bSavingNewFormat = FALSE;
    BOOL m_bRTConnectionOpen = FALSE;
    CString m_strFloxwebLIVEUser;
    // The live web data service's password. The project file keeps it as it
    // always has; it is never written to the log or the diagnostic output.
    CString m_strFloxwebLIVEPassword;
    BOOL m_bFloxwebLIVEPosting = FALSE;
    BOOL m_bFloxwebLIVEPostBusy = FALSE;

    // ---- Operating modes: standalone, client of another copy, server for
    // such clients.
public:
    static constexpr UINT kCmdModeStandalone = 36330;
    static constexpr UINT kCmdModeClient = 36331;
    static constexpr UINT kCmdModeServer = 36332;
    // Bounds of the client's waits, so that a server that does not answer
    // never holds the GUI thread: the connection, the client mutex and each
    // reply.
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr DWORD kMutexTimeoutMs = 5000;
    static constexpr int kReplyTimeoutMs = 5000;
    // The pause after each failed connection attempt, and the attempts.
    static constexpr DWORD kConnectRetryMs = 500;
    static constexpr int kConnectAttempts = 3;
    // Receive sizes: a frame longer than these ends the connection.
    static constexpr int kClientReceiveSize = 16374;
    static constexpr int kServerReceiveSize = 32768;
    // The wait after the quit request before the connection is dropped.
    static constexpr DWORD kQuitWaitMs = 1000;

    int GetOperatingMode() const { return m_nOperatingMode; }
    BOOL IsClientMode() const override { return m_nOperatingMode == kModeClient; }

    // Server side. StartServer binds and listens on PORTNUM and starts the
    // accept thread; FALSE when any of it failed (nothing is left running).
    BOOL StartServer();
    // Stops accepting; connections already served go on being answered.
    void StopServer();
    // Removes the clients whose connection has ended.
    void ReapClients();
    // Publishes this document's latest samples for the client threads when
    // it is the serving document.
    void PublishServerData();
    CBaseDataSrc* FindDataSrcByDeviceID(int nDeviceID) const;
    static CString BuildDataReply(CBaseDataSrc* pDataSrc);
    // The listening socket is shut and the accept thread joined.
    void CloseServerSocket();
    qsckServerThreadData* GetServerData() const { return m_pServerData.get(); }
    BOOL IsServerListening() const;

    // Client side.
    BOOL StartClient(LPCTSTR address);
    void SendQuit();
    void SendPing();
    int RequestDevDataByType(int& nCount, CTimeStampData* pSamples, int nCapacity, CBaseDataSrc* pDataSrc) override;
    int sendMessageToServer(const CString& text);
    int receiveMessageFromServer(CString& text);
    BOOL OpenClientMutex();
    BOOL WaitClientMutex(DWORD timeoutMs);
    BOOL ReleaseClientMutex();
    BOOL IsClientConnected() const { return m_pClientSocket != nullptr; }
    // Ties every device to this document, so that while it is in client
    // mode no port of a device is opened: the server reads them all.
    void MarkServedDevices();
    // MarkServedDevices, and a line that says so, when client mode starts.
    void BeginServedDevices();
    void LogSocketSettings(qsckTcpSocket& socket);

    afx_msg void OnOperatingModeStandalone();
    afx_msg void OnUpdateOperatingModeStandalone(CCmdUI* pCmdUI);
    afx_msg void OnOperatingModeClient();
    afx_msg void OnUpdateOperatingModeClient(CCmdUI* pCmdUI);
    afx_msg void OnOperatingModeServer();
    afx_msg void OnUpdateOperatingModeServer(CCmdUI* pCmdUI);

private:
    // Ends client and server mode for good: every thread joined, every
    // socket closed. The destructor runs it before anything else goes.
    void EndClientServer();
    // The client tag and the request text, sent; then the reply.
    BOOL ExchangeWithServer(const CString& command, CString& reply, int& nResult);
    void SwitchToClient();

    std::unique_ptr<qsckTcpSocket> m_pServerSocket;
    std::unique_ptr<qsckServerThreadData> m_pServerData;
    std::unique_ptr<qsckTcpSocket> m_pClientSocket;
    std::unique_ptr<CClientMutex> m_pClientMutex;

private:
    // Held while this project is open here, so that another copy of the
    // program on the same program folder does not open it as well: two
    // copies would interrogate the same devices and write the same data
    // files. FALSE (after saying so) when another copy has it open. The
    // documents of one process that hold the same project share its lock.
    BOOL TakeProjectInUseLock(LPCTSTR lpszPathName);
    std::shared_ptr<CFileLock> m_pInUseLock;

    void CreateMessageWindows();
    BOOL CreateNewProject();
    BOOL HasChildDeviceNodes() const;
    void StartOperatingMode();
    void OpenProjectDatabase();
    // After an open that registered the project's own SQLite database: its
    // tables, as the Setup Database command makes them.
    void SetUpNewEmbeddedDatabase();

    void StoreProject(CArchive& ar);
    void LoadProject(CArchive& ar);
    void LoadVersionRows(CArchive& ar, int nSchema);
    void StoreDataSrc(CArchive& ar, int nIndex);
    // The data source's block, copied from the last save's bytes when it has
    // not changed since (see CDataSrcRecordCache).
    void StoreDataSrcBlock(CArchive& ar, int nIndex);
    // The block serialised apart; FALSE when its record entered a class or
    // object in the archive's tables and so must be written in place.
    BOOL StoreDataSrcApart(int nIndex, std::vector<BYTE>& bytes);
    // The storage whose record follows the data source's, made if missing.
    CDataStorage* StorageToStore(int nIndex);
    void LoadDataSrc(CArchive& ar, int nSchema);
    // While the data sources load: the project's month folders, listed
    // when the first storage has opened (and so made this month's), then
    // shared by every storage's search for its last records.
    std::optional<std::vector<CString>> m_loadMonthFolders;
    BOOL m_bListingLoadMonthFolders = FALSE;
    // While one lives, the storages being opened share that listing; it is
    // forgotten when it ends (the folders may change afterwards).
    class CMonthFolderListing {
    public:
        explicit CMonthFolderListing(CQuorixDoc& doc) : m_doc(doc) { Reset(TRUE); }
        ~CMonthFolderListing() { Reset(FALSE); }
        CMonthFolderListing(const CMonthFolderListing&) = delete;
        CMonthFolderListing& operator=(const CMonthFolderListing&) = delete;

    private:
        void Reset(BOOL bListing)
        {
            m_doc.m_bListingLoadMonthFolders = bListing;
            m_doc.m_loadMonthFolders.reset();
        }
        CQuorixDoc& m_doc;
    };
    // pTails: what the storage's open just read of its files, so that the
    // search of last times need not read them again.
    void LoadLastTimes(CDataStorage& storage, const CBaseDataSrc& dataSrc,
                       const CDataStorage::OpenedTails* pTails = nullptr);
    void AddViewParm(CQPRViewProp& prop, LONG lRef) const;
    void StoreCustViews(CArchive& ar);
    void LoadCustViews(CArchive& ar);
    void LoadSiteWebInfo(CArchive& ar, int nSchema);
    void ReadProjNode(CProjNodeArchiveCtx& context, CProjNode* pParent, std::map<int, CProjNode*>& nodesById, int nDepth);
    void LoadSiteTree(CArchive& ar, int nSchema);
    void OfferOldProjectConversion();
    static BOOL IsPelkDataSrc(const CBaseDataSrc& dataSrc);

    // ---- Interrogation engine: which devices are read, in which order,
    // refusals, the database around a run, and what each result does.
public:
    // Result of one device's interrogation; any other value is the data
    // source's status after a failed attempt.
    enum : int { kResultRefused = -1, kResultNewData = 0, kResultNotDue = 2 };
    // Dynamic commands: 32900 + i interrogates device i and 32900 + N (N
    // devices) all due devices; 33200 + i imports a data file into device i.
    static constexpr UINT kFirstInterrogateCmd = 32900;
    static constexpr UINT kFirstImportCmd = 33200;
    // The live-data connection closes itself this long after it opened.
    static constexpr DWORD kLiveDataTimeoutMs = 300000;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Every due device, site by site; 1 when none failed, 0 when one failed
    // or nothing ran.
    int AutoInterrogate(BOOL bManual, BOOL bUnused = FALSE);
    // The due devices of one site; TRUE when one failed. bNothingAttempted
    // is cleared when a device was attempted, bNewData set when one brought
    // data.
    BOOL AutoInterrogateDue(CKiv2_SiteObj* pSite, BOOL bManual, BOOL& bNothingAttempted, BOOL& bNewData);
    BOOL IsAnyDeviceDue();
    BOOL IsSiteDeviceDue(const CKiv2_SiteObj* pSite);
    BOOL IsDeviceDue(int nIndex);
    // The run view's Interrogate: the selected group, else the selected
    // device (with a time window first when bAskTimeWindow is set).
    int InterrogateCmd(BOOL bAskTimeWindow);
    int InterrogateDevice(int nIndex, BOOL bManual, BOOL bAskTimeWindow);
    // One member of a group over the group's shared connection pComm.
    int InterrogateDataSrc(int nIndex, BOOL bManual, CCommBase* pComm);
    // The first data source with the 16-bit device id; -1 when none has it
    // or the id is negative.
    int FindDeviceIndex(int nDeviceID) const;
    // 0 when no data source has the 16-bit device id, else 1.
    int InterrogateDeviceById(int nDeviceID);
    // One interrogation group: its members one by one, each over its own
    // connection, or over one shared connection; TRUE when a member failed.
    // bNothingAttempted is cleared when a member was attempted.
    BOOL RunGroupInterrogation(CGroupDataSrcObj* pGroup, BOOL bManual, BOOL& bNothingAttempted);
    BOOL InterrogateGroupMembers(CGroupDataSrcObj* pGroup, BOOL bManual, BOOL& bNothingAttempted);
    BOOL InterrogateGroup(CGroupDataSrcObj* pGroup, BOOL bManual, BOOL& bNothingAttempted);
    // TRUE when this run opened the database; CloseInterrogationODBC closes
    // only what its run opened.
    BOOL OpenInterrogationODBC(BOOL bManual);
    void CloseInterrogationODBC(BOOL bOpened);
    // Before a device is read: what its data files hold past its newest
    // database row goes to the database (a record set the program stored
    // but ended before posting). After the new sets it would no longer be
    // the newest, and stay missing.
    void PostDataPastNewestRow(int nIndex);
    // Keeps the parameters' alarm states through an upload and raises their
    // changes afterwards.
    void SaveAlarmStates(int nIndex);
    void RestoreAlarmStates(int nIndex);
    void RaiseAlarmChanges(int nIndex);
    // The live-data step of the selected device.
    int RunLiveData();
    CBaseDataSrc* GetCurDataSrc() const { return GetDataSrc(m_nCurDevIndex); }

    CScheduleTimeout m_LiveDataTimer;

private:
    // Runs a whole command as one long operation (m_bInOperation held), so
    // that a close requested while it runs is carried out once, after its
    // last step, and no step runs on a closed document.
    int RunAsOperation(const std::function<int()>& body);
    // m_bAcquiringData held around one device's acquisition.
    int RunAsAcquisition(const std::function<int()>& body);
    // The due devices of one site, children before their node.
    BOOL WalkSiteDue(CKiv2_SiteObj* pSite, BOOL bManual, BOOL& bNothingAttempted, BOOL& bNewData);
    void RecordWalkResult(int nIndex, int nResult, BOOL bWithDataSrc, BOOL& bNothingAttempted, BOOL& bNewData,
                          BOOL& bFailed);
    int AutoInterrogateSites(BOOL bManual);
    // TRUE when no device can be due at now: every data source's
    // interrogation, sample and log schedules are known not to be due until
    // a later time, and
    // no change was noted since that was learnt (StateChangeCount.h). The
    // walk over every device is made only when this is FALSE, so an idle
    // tick costs the same with ten loggers or a thousand.
    BOOL IsNothingDueAt(CTime now);
    // The tick's automatic interrogation with no device due: the warning's
    // flashing step alone.
    int AutoInterrogateNothingDue();
    // The interrogation, sample and log schedules of every data source.
    CScheduleDueQueue m_interrogationDue;
    // The clock-synchronisation schedules of the enabled Pelk loggers.
    CScheduleDueQueue m_clockSyncDue;
    // TRUE when no enabled Pelk logger's clock synchronisation is due at
    // now, as far as the queue tells without asking each logger.
    BOOL IsNoClockSyncDueAt(CTime now);
    // Forgets both queues: the data sources were replaced.
    void ForgetDueQueues();
    // The file as read can stand for the loaded project: same schema and
    // program version, nothing converted or noted as changed while it
    // opened.
    BOOL LoadedAsSaved(unsigned long long nCountBeforeLoad) const;
    int m_nLoadedSchema = 0;
    // What the file was last known to hold; see CSavedProjectFile.
    CSavedProjectFile m_savedFile;
    // Each data source's bytes as the last save wrote them.
    CDataSrcRecordCache m_recordCache;
    BOOL m_bCopyUnchangedDataSrcs = FALSE;
    // The project's bytes outside its data sources, as a save writes them;
    // FALSE when they could not be serialised.
    BOOL SerializeOutsideDataSrcs(CSavedProjectFile::COutside& outside);
    // Stores the project but its data sources into file, noting where the
    // data sources would be (m_nDataSrcsAt); FALSE when the store failed.
    BOOL StoreOutsideDataSrcs(CFile& file);
    BOOL m_bStoringOutsideDataSrcs = FALSE;
    ULONGLONG m_nDataSrcsAt = 0;
    // Where the data-source block began and ended in the last save's own
    // content: the bytes around it are the outside of the file just
    // written, which then need not be serialised again.
    BOOL TakeSavedOutside(CSavedProjectFile::COutside& outside) const;
    BOOL m_bSaveDataSrcsMarked = FALSE;
    ULONGLONG m_nSaveDataSrcsBegin = 0;
    ULONGLONG m_nSaveDataSrcsEnd = 0;
    // The file holds the project as it is: nothing noted since the file was
    // known to hold its data sources, and the rest serialises to the bytes
    // the file holds.
    BOOL IsSavedFileCurrent(LPCTSTR lpszPathName);
    void RememberSavedFile(LPCTSTR lpszPathName, unsigned long long nCount);
    // The work of the two device interrogations while their flags are held.
    int InterrogateHeldDevice(int nIndex, BOOL bManual, BOOL bAskTimeWindow);
    int InterrogateHeldDataSrc(int nIndex, BOOL bManual, CCommBase* pComm);
    // The refusals shared by the two device interrogations; FALSE refused.
    BOOL MayInterrogate(int nIndex, BOOL bManual);
    void FillContext(CInterogateDevContext& context, int nIndex, BOOL bManual, const CString& projectPath);
    // The device's result into its failed bit, the views and the
    // diagnostic output.
    void OnDeviceNewData(CBaseDataSrc* pDataSrc, CObject* pHint);
    void OnDeviceFailed(CBaseDataSrc* pDataSrc);
    // After a device's attempt: counts, panes and alarm changes.
    void ReportDeviceAttempt(int nIndex, BOOL bCountFailure, BOOL bOk);
    void ShowDeviceProgress(BOOL bManual, const CString& name);
    BOOL IsWalkStopped() const { return m_bPauseAutoInterrogation || m_bClosing; }
    BOOL IsCancelled() const;
    void SaveProject();
    void AfterNewData();
    // The dynamic menu commands; FALSE when the id is none of them.
    BOOL HandleDynamicCommand(UINT nID, int nCode, void* pExtra);
    void OnInterrogateDeviceCmd(int nIndex);
    void OnImportDeviceCmd(int nIndex);
    int ToggleLiveData(CBaseDataSrc* pDataSrc);
    // The run view's Interrogate of the selected group.
    int InterrogateSelectedGroup();
    // Offline runs read no device: the project is reloaded from its file.
    void ReloadProjectOffline();
    // A shared connection's members are read this far apart, so that the
    // hops between them settle.
    static constexpr DWORD kGroupAfterReadMs = 2500;
    static constexpr DWORD kGroupBeforeNextMs = 1545;

    // ---- Document tick: the periodic work of the project, the pause and
    // interrogate-all commands and the flashing warning.
public:
    // Command ids of the project menu.
    static constexpr UINT kCmdToggleAutoInterrogation = 35968;
    static constexpr UINT kCmdInterrogateAll = 36167;
    static constexpr UINT kCmdModbusOutput = 36403;
    static constexpr UINT kCmdClearWarningMessage = 35998;
    static constexpr UINT kCmdDataMarking = 36380;
    static constexpr UINT kCmdSetupSite = 36268;
    static constexpr UINT kCmdSetupGroupInterrogation = 36305;
    // Sent to the navigation bar: automatic interrogation running (wParam
    // 1) or paused (0).
    static constexpr UINT kMsgAutoInterrogationState = 1175;
    // To the navigation panel: make device wParam the selected one.
    static constexpr UINT kMsgNavSelectDevice = 1157;
    // Working ticks between two pings of the server in client mode.
    static constexpr int kPingTicks = 25;
    // Seconds between two state logs of the tick.
    static constexpr int kStateLogSeconds = 3600;

    int OnTick();
    int RunSysMonitor();

    // ---- The project monitor: its sheet and its status and alert e-mails.
    static constexpr UINT kCmdProjectMonitor = 36336;
    afx_msg void OnProjectMonitor();
    // The result of the sending; 0 when the address is empty. The alert
    // e-mail gives 1 when nothing had to be sent.
    int SendMonitorStatus(const MonitorMailSender& send);
    int SendMonitorAlert(const MonitorMailSender& send);
    // The alert sections: each appends its text and returns its number of
    // alert lines; the reported states it moves are noted, not yet kept.
    int BuildMonitorSystemSection(CString& text);
    int BuildMonitorDeviceSection(CString& text, CMonitorReportedStates& states);
    int BuildMonitorDataSection(CString& text, CMonitorReportedStates& states, const CTime& now);
    int BuildMonitorPostSection(CString& text);
    int BuildMonitorDataFlagSection(CString& text, CString& strAttachment);

    // ---- The alarm manager: every alarm's contacts and the alarm report.
    static constexpr UINT kCmdManageQuorixAlarm = 36376;
    afx_msg void OnManageQuorixAlarm();
    void ShowAutoInterrogationFailed();
    void ClearWarning();
    // Idle: ready and neither closing, in setup, acquiring, calibrating nor
    // ticking.
    BOOL IsIdle() const;

    afx_msg void OnToggleAutoInterrogation();
    afx_msg void OnUpdateToggleAutoInterrogation(CCmdUI* pCmdUI);
    afx_msg void OnInterrogateAll();
    afx_msg void OnUpdateInterrogateAll(CCmdUI* pCmdUI);
    afx_msg void OnClearWarningMessage();
    // The data-marking dialog, with automatic interrogation paused and every
    // parameter shown in its data NID while it is open, so that values are
    // read and written back without unit conversion.
    afx_msg void OnDataMarking();
    // The group dialog over a copy of the sites (with their web-data-service
    // records) or of the interrogation groups; on OK the copies replace the
    // project's and the project is saved.
    afx_msg void OnSetupSite();
    // Setup Site is off while a report window is active.
    afx_msg void OnUpdateSetupSite(CCmdUI* pCmdUI);
    afx_msg void OnSetupGroupInterrogation();
    afx_msg void OnUpdateClearWarningMessage(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The state lines of a busy tick and the pause lines, each at most once
    // per kStateLogSeconds (one time shared by both).
    BOOL IsStateLogDue();
    void LogBusyState();
    void LogPauseState();
    void RunOperatingModeStep();
    void RunLiveAlarmStep();
    // After the sites changed: the navigation panel is set up again and
    // told to select the last device.
    void TellNavPanelSitesChanged(CProjectServices& services);

    // ---- Backup of the project.
public:
    static constexpr UINT kCmdBackup = 32783;
    // The ends of the backup sheet besides OK and Cancel.
    static constexpr INT_PTR kBackupNow = 1164;
    static constexpr INT_PTR kRestoreNow = 1162;

    afx_msg void OnBackup();
    // The main frame's backup step: a scheduled backup when it is due.
    void CheckScheduledBackup();
    // The copy of the project taken on every open, into a folder of its
    // own under the project's backup folder named by the local time
    // ("YYMMDD-HHMM"), without the data folder. Its failures go to the log
    // file only: the open goes on whatever it finds.
    void BackupOnOpen();
    // The folder of the copy taken at that time.
    static CString GetOpenBackupFolder(LPCTSTR projectPath, const CTime& time);

    // ---- Closing and saving a project.
public:
    BOOL SaveModified() override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    void OnCloseDocument() override;
    void OnChangedViewList() override;
    // The supervisor check of closing; the setup state is left as it was.
    BOOL CheckSupervisor();
    // Stops the acquisition of every data source, last first.
    void StopAllDataSrcs();
    // After a long operation: when a close was requested meanwhile and no
    // outer operation runs (bOuterInOperation clear), the close is carried
    // out now. TRUE when the document is gone: the caller must not touch
    // it again. A refused close lets the project go on working.
    BOOL CloseIfRequested(BOOL bOuterInOperation);
    // At the end of a tick: a close requested during the tick's read is
    // carried out from the event loop once the tick has returned, through
    // the project's own view, because the main frame still uses this
    // document right after the tick.
    void PostCloseAfterTick();

    afx_msg void OnUpdateFileClose(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFileSaveAs(CCmdUI* pCmdUI);

private:
    // The custom-view records that show the closing frame forget it; when
    // none did, the area map's record, else the site map's.
    void ReleaseCustViewFrame(CFrameWnd* pFrame);
    void SaveBeforeClose();
    void RefuseClose();

    // ---- The site tree's notifications (select, rename, moves) and the
    // Property command on the selected tree item.
public:
    static constexpr UINT kCmdProperty = 36350;
    // The messages the site tree sends its owner, which passes them here.
    static constexpr UINT kMsgTreeSelect = 1187;
    static constexpr UINT kMsgTreeRename = 1188;
    static constexpr UINT kMsgTreeMoveSite = 1189;
    static constexpr UINT kMsgTreeMoveDevice = 1190;
    static constexpr UINT kMsgTreeMoveSensor = 1191;
    // The update hint of an edited item's properties.
    static constexpr int kHintItemProperties = 4;

    // The result of selecting the addressed device, or 0.
    LRESULT OnTreeSelect(const CKiv2_SiteTreeAddr* pAddr);
    // 1 done, 0 refused (silently; nothing changed).
    LRESULT OnTreeRename(const CKiv2_SiteTreeAddr* pAddr, LPCTSTR text);
    LRESULT OnTreeMoveSite(const CKiv2_SiteTreeAddr* pSource, const CKiv2_SiteTreeAddr* pDest);
    LRESULT OnTreeMoveDevice(const CKiv2_SiteTreeAddr* pSource, const CKiv2_SiteTreeAddr* pDest);
    LRESULT OnTreeMoveSensor(const CKiv2_SiteTreeAddr* pSource, const CKiv2_SiteTreeAddr* pDest);
    // Asks the navigation panel to rebuild the site tree from the project.
    void RefreshSiteTree();

    afx_msg void OnProperty();
    // The project's clock auto-sync schedule, edited on a copy that is
    // taken back only when the user confirmed a changed schedule.
    static constexpr UINT kCmdSetupPelkRTCAutoSync = 36340;
    afx_msg void OnSetupPelkRTCAutoSync();

    // ---- The operations on every Pelk logger of the project, through each
    // logger's data source and a changed copy of its configuration.
    static constexpr UINT kCmdSyncAllPelkClocks = 36339;
    static constexpr UINT kCmdSetAllPelkIntervals = 36408;
    static constexpr UINT kCmdPelkCmdQueue = 36390;
    // A Pelk logger by its device type: maker 1 with device 0x84 or 0x701,
    // or maker 16 with a device id 1 to 255.
    static BOOL IsPelkLoggerType(DWORD dwDevType);
    // Sets every enabled logger's clock to the computer's; a failure asks
    // whether to go on.
    void SyncAllPelkClocks();
    // Asks once for the intervals, then writes them into every enabled
    // logger; a failure asks whether to go on.
    void SetAllPelkIntervals();
    // The tick's step: sets the clock of each enabled Pelk logger whose
    // clock-synchronisation schedule is due, and moves the schedule on
    // whether the write succeeded or not.
    void AutoSyncPelkClocks();
    afx_msg void OnSyncAllPelkClocks();
    afx_msg void OnSetAllPelkIntervals();
    afx_msg void OnPelkCmdQueue();
    // Project > Modbus Output: the selected logger's Modbus output settings
    // in their dialog (ModbusOutputEditor.h).
    afx_msg void OnModbusOutput();
    // The display name of the sensor node that carries the parameter, or
    // empty: only sensors under an enabled device of the parameter's data
    // source count, first in tree order.
    CString GetParmSensorName(const CParmObj* pParm) const;
    // Each edit returns 1 when the project changed and must be saved.
    int EditSiteProperty(const CKiv2_SiteTreeAddr& addr);
    int EditDeviceProperty(const CKiv2_SiteTreeAddr& addr);
    int EditLoggerProperty(const CKiv2_SiteTreeAddr& addr);
    // nKind: 0 file, 1 ODBC table, 2 current profiler, 3 and 4 the import
    // kinds without a sheet.
    int EditImportProperty(const CKiv2_SiteTreeAddr& addr, int nKind);
    int EditDirectPCSensorProperty(const CKiv2_SiteTreeAddr& addr);
    int EditParmProperty(const CKiv2_SiteTreeAddr& addr);
    int EditSensorProperty(const CKiv2_SiteTreeAddr& addr);
    // Takes the parameter out of the chart views (every entry that names
    // it) and then out of its data source, which deletes it; the data
    // source's answer.
    BOOL RemoveParm(CParmObj* pParm);
    // Removes the parameter from the first chart-view list that holds it;
    // FALSE when none does.
    BOOL RemoveParmFromViews(const CParmObj* pParm);
    // Every parameter of the data source joins the first chart-view list,
    // which is made when the project has none; the parameter count.
    int AddViewProp(CBaseDataSrc* pDataSrc);
    // Once the project is up: each alarm of every parameter shown in a
    // chart view, enabled and of an enabled device still in the project,
    // goes to the main frame's alarm-state handler.
    void RaiseViewAlarms();
    // The same for the parameter at a position of a data source; FALSE
    // when there is none.
    BOOL RemoveParmObj(CBaseDataSrc* pDataSrc, int nParmIdx);

private:
    // The tree edits change the project: refused (0) while a device is
    // read or calibrated, or when the supervisor check fails; otherwise
    // the edit runs in the setup state.
    LRESULT RunTreeEdit(const std::function<LRESULT()>& edit);
    BOOL IsDeviceBusy() const;
    LRESULT RenameSite(CKiv2_SiteObj& site, LPCTSTR text);
    LRESULT RenameDevice(CKiv_DevNode& node, LPCTSTR text);
    LRESULT RenameSensor(CKiv_DevNode& logger, CKiv_DevNode& sensor, LPCTSTR text);
    // The parameter object a sensor parameter's address names, or null.
    CParmObj* FindSensorParm(const CKiv2_SiteTreeAddr& addr, const CKiv_DevNode& sensor) const;
    LRESULT RenameParm(CParmObj& parm, LPCTSTR text);
    // Says that a window of the property command does not exist yet.
    void ShowUnavailable(LPCTSTR what);
    int RebuildImportParms(CKiv_DevNode& node, CBaseDataSrc& dataSrc, CKiv_DevLibNode& working,
                           CGenImportConfig& edited);
    // ---- Device commands: adding, replacing, removing, enabling and
    // disabling devices, clearing their recent data, and the site tree's
    // remove and enable/disable of its items.
public:
    static constexpr UINT kCmdAddDevice = 1622;
    static constexpr UINT kCmdAddDeviceTool = 32775;
    static constexpr UINT kCmdReplaceDevice = 36337;
    static constexpr UINT kCmdRemoveChosenDevice = 32776;
    static constexpr UINT kCmdRemoveDevice = 1624;
    static constexpr UINT kCmdToggleDevice = 1626;
    static constexpr UINT kCmdClearDeviceData = 36035;
    static constexpr UINT kCmdTreeRemove = 36348;
    static constexpr UINT kCmdTreeEnableDisable = 36352;
    static constexpr UINT kCmdTreeClone = 36375;
    // Posted to the navigation panel: a device was added (wParam its
    // index), a device was enabled or disabled (wParam its index, lParam 1
    // enabled), a site's items must be redrawn (lParam the site).
    static constexpr UINT kMsgNavDeviceAdded = kMsgNavSelectDevice;
    static constexpr UINT kMsgNavDeviceEnabled = 1158;
    static constexpr UINT kMsgNavRedrawSite = 1192;
    // The queue size of a data source without a sample interval, unless the
    // smallest sample count is larger.
    static constexpr int kDefaultQueueSamples = 10;
    // The display duration that a data source without a sample interval
    // falls back to when the counts are out of bounds.
    static constexpr int kFallbackDispDurationSec = 3600;

    // Each returns nonzero on success.
    int AddDevice();
    int ReplaceDevice();
    int RemoveDevice(int nIndex);
    int ToggleDevice(int nIndex);
    int CalibrateCurDevice(int nParm);
    void ClampDisplayDuration();
    // One entry per device, "name [id]".
    void FillDeviceNames(CStringArray& names) const;
    void ClearDevDataQueues(CBaseDataSrc* pDataSrc);
    void RemoveDevParms(CBaseDataSrc* pDataSrc);

    // The site tree's items by address; 1 done, 0 refused.
    int RemoveSite(const CKiv2_SiteTreeAddr& addr);
    int RemoveDevice(const CKiv2_SiteTreeAddr& addr);
    int ToggleSite(const CKiv2_SiteTreeAddr& addr);
    int ToggleDevice(const CKiv2_SiteTreeAddr& addr);
    int ToggleSensor(const CKiv2_SiteTreeAddr& addr);
    int ToggleParm(const CKiv2_SiteTreeAddr& addr);
    // TRUE, after telling the user, while a device is being read: the
    // project's devices must not change under the reader.
    BOOL RefuseWhileAcquiring();

    afx_msg void OnAddDevice();
    afx_msg void OnUpdateAddDevice(CCmdUI* pCmdUI);
    afx_msg void OnReplaceDevice();
    afx_msg void OnRemoveChosenDevice();
    afx_msg void OnRemoveSelectedDevice();
    afx_msg void OnUpdateRemoveDevice(CCmdUI* pCmdUI);
    afx_msg void OnToggleDevice();
    afx_msg void OnUpdateToggleDevice(CCmdUI* pCmdUI);
    afx_msg void OnClearDeviceData();
    // Setup Device with a choice: the selection dialog when the project
    // has several devices, device 0 when it has one; its setup sheet.
    static constexpr UINT kCmdSetupChosenDevice = 32778;
    afx_msg void OnSetupChosenDevice();
    // On with at least one device and no device being read.
    afx_msg void OnUpdateSetupChosenDevice(CCmdUI* pCmdUI);
    // Edit Chart View: on while no device is being read.
    static constexpr UINT kCmdEditChartView = 32777;
    afx_msg void OnUpdateEditChartView(CCmdUI* pCmdUI);
    // Graph Property: the graph property dialog over the project; on OK
    // every view redraws its graphs and the project is marked changed.
    static constexpr UINT kCmdGraphProperty = 32822;
    afx_msg void OnGraphProperty();
    // New Report: a report on this project, in the normal window as well
    // as in report mode. A report window's own project part leaves the
    // choice of the project to the user.
    static constexpr UINT kCmdNewReport = 32796;
    afx_msg void OnNewReport();
    // Graph Property and New Report are on whenever a project is open.
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnRemove();
    afx_msg void OnEnableDisable();
    afx_msg void OnClone();

protected:
    // The device-creation step of Add: TRUE when a device was appended to
    // the project (by the project setup wizard).
    virtual BOOL CreateNewDevice();

private:
    BOOL IsAcquiring() const { return m_bAcquiringData || m_bAutoAcquiringData; }
    int AddDeviceInSetup();
    void AnnounceNewDevice();
    int RemoveDeviceInSetup(int nIndex);
    void ForgetDataSrc(int nIndex);
    void MoveDevice(int nFrom, int nTo);
    // Marks the data source of a primary node, or of each of its sensors
    // when it has none of its own, deleted; FALSE when a node with a data
    // source of its own names a missing one.
    BOOL RetireNodeDataSrcs(const CKiv_DevNode& node);
    int AskDeviceNote(const CBaseDataSrc& dataSrc);
    void AfterTreeToggle(const CKiv2_SiteTreeAddr& addr);
    void SetDataSrcEnabled(int nIndex, BOOL bEnabled);
    BOOL SetNodeEnabled(CKiv_DevNode& node, BOOL bEnabled);
    // ---- Device creation: the data source of a new device, made for its
    // type, detected on its port and handed to the wizard that asked for
    // it (which owns it from then on), and the project setup wizard.
public:
    // The project setup wizard's end when the user pressed Finish.
    static constexpr INT_PTR kWizardFinished = 12325;

    // A new data source for the context's device type (m_dwDevNID), set
    // up and with its parameters detected; null when it cannot be made,
    // after the user was told why. The document does not keep it.
    CBaseDataSrc* CreateDataSrc(CCreateDevContext* pContext);
    // The common set-up of a freshly made data source: its parameter
    // source, the progress texts and the detection on the port. The data
    // source, or null after deleting it.
    CBaseDataSrc* SetupNewDataSrc(CCreateDevContext* pContext, CBaseDataSrc* pDataSrc);
    // The context's port and connection into its data source, the I/O
    // device initialised and the parameters detected; 1 when at least one
    // parameter was found, else 0 with the failed step's text in failure.
    int DetectOnPort(CCreateDevContext* pContext, CString& failure);
    // Runs the project setup wizard; 1 when it ended with Finish. Every
    // data source gets a fresh storage after a Finish, or when the wizard
    // left more or fewer storages than data sources.
    int RunProjectSetupWizard();
    // Project > Setup Device Wizard and the site tree's Add Logger > Add:
    // the wizard in the setup state; the project is saved and the site
    // tree rebuilt whatever the wizard's end.
    static constexpr UINT kCmdSetupDeviceWizard = 36358;
    afx_msg void OnSetupDeviceWizard();
    // Adds a data source the new-device wizard created to the project:
    // named from the context, scheduled at its first interval (0: no
    // schedule), with the context's parameters and a data storage. TRUE
    // when it was added (the document owns it then); FALSE after a
    // message, the caller still owning it.
    BOOL AddNewDataSrc(CBaseDataSrc* pDataSrc, CCreateDevContext* pContext);
    // The new-device command: runs the new-device wizard in the setup
    // state; 1 when a device was added, after which the project is saved.
    int AddNewDevice();
    // Project > New Device Wizard...: AddNewDevice; on while no device is
    // being read.
    static constexpr UINT kCmdNewDeviceWizard = 36442;
    afx_msg void OnNewDeviceWizard();
    afx_msg void OnUpdateNewDeviceWizard(CCmdUI* pCmdUI);
    // What the command does with a finished wizard: the device of type
    // dwType (the wizard's catalogue type), its data source (owned by the
    // document from here, deleted when it cannot be added) and the
    // context. TRUE when the device was added.
    BOOL AddWizardDevice(DWORD dwType, CBaseDataSrc* pDataSrc, CCreateDevContext& context);
    // Whether this program has a driver for a wizard device type.
    static BOOL IsSupportedWizardType(DWORD dwType);
    // The parameter ids the user picked replace, in order, the detected
    // parameters' NIDs; FALSE after the count message when the numbers
    // differ.
    BOOL ApplySelectedParmIDs(CCreateDevContext& context, const CDWordArray& selected);

private:
    // The node of the new device nIndex on the site selected in the site
    // tree, else on the first site (made when the project has none), so
    // that the tree shows it and Interrogate All reaches it.
    void PlaceNewDeviceOnSite(int nIndex);
    CBaseDataSrc* CreateWithParmSelection(CCreateDevContext* pContext, CBaseDataSrc* pDataSrc);
    // The data source is deleted and the context forgets it; null.
    CBaseDataSrc* DiscardNewDataSrc(CCreateDevContext* pContext, CBaseDataSrc* pDataSrc);
    // The progress box of a creation: the port settings' own, else the
    // document's.
    CProgressDisplay* GetCreationProgress(const CCreateDevContext& context) const;
    // The one message of a device that could not be set up, named with
    // the place it was looked for ("COM2 (Through Pelk)") and the failure;
    // "User Cancelled" alone after a cancel. The context notes that the
    // user was told.
    void ReportCreationFailure(CCreateDevContext& context, BOOL bCancelled, const CString& place,
                               const CString& failure);
    void RebuildStorages();
    // ---- Data commands (importing a data file into a device, the live
    // chart, the global interval, the program-required flag) and the unique
    // ids of devices, parameters, sensors and the project.
public:
    static constexpr UINT kCmdToggleLiveChart = 32785;
    static constexpr UINT kCmdGlobalSampleInterval = 36100;
    static constexpr UINT kCmdClearProgramFlag = 36378;
    static constexpr UINT kCmdChangeDevUniqueID = 36360;
    static constexpr UINT kCmdChangeParmUniqueIDs = 36400;
    static constexpr UINT kCmdShowParmUniqueIDs = 36432;
    static constexpr UINT kCmdChangeProjectUUID = 36429;
    static constexpr UINT kCmdShowSensorParmUniqueIDs = 36434;
    static constexpr UINT kCmdChangeSensorUniqueID = 36433;
    static constexpr UINT kCmdReduceDevSensorIDs = 36441;
    static constexpr UINT kCmdReduceAllSensorIDs = 36439;
    // The Sensor Interface entries of two lab-instrument servers, disabled
    // while a project is the active document.
    static constexpr UINT kCmdDorevorServer = 36342;
    static constexpr UINT kCmdBivioServer = 36379;
    // Device unique ids name the data files in four hexadecimal digits;
    // sensor ids are 0 to 32767.
    static constexpr int kMaxDeviceID = 0xFFFF;
    static constexpr int kMaxSensorID = 32767;

    // Imports a data file the user picks into device i: -1 when refused,
    // declined or failed before or during the import, else the data
    // source's status after it (0: imported).
    int ImportDataFile(int nIndex);
    // The run view's Import of the selected device: 1 when the import
    // succeeded (the views are told of new data), else 0.
    int ImportCmd();
    // Asks twice before the device's program-required flag is cleared.
    void ClearProgramFlag(int nIndex);

    void ListDevNodeIDs(const CKiv_DevNode& node);
    // 1 when the user answered Yes to both warnings.
    int ConfirmSensorIDChange();
    // Each 1 when no sensor id would leave 0 .. kMaxSensorID; ids change
    // only when bTest is clear.
    int AdjustAllSensorIDs(int nAmount, BOOL bTest);
    int AdjustDevSensorIDs(CKiv_DevNode* pNode, int nAmount, BOOL bTest);
    int AdjustChildSensorIDs(CKiv_DevNode* pNode, int nAmount, BOOL bTest);

    afx_msg void OnToggleLiveChart();
    afx_msg void OnUpdateToggleLiveChart(CCmdUI* pCmdUI);
    afx_msg void OnGlobalSampleInterval();
    afx_msg void OnUpdateGlobalSampleInterval(CCmdUI* pCmdUI);
    afx_msg void OnClearProgramFlag();
    afx_msg void OnChangeDevUniqueID();
    afx_msg void OnChangeParmUniqueIDs();
    afx_msg void OnShowParmUniqueIDs();
    afx_msg void OnChangeProjectUUID();
    afx_msg void OnShowSensorParmUniqueIDs();
    afx_msg void OnChangeSensorUniqueID();
    afx_msg void OnReduceDevSensorIDs();
    afx_msg void OnReduceAllSensorIDs();
    afx_msg void OnUpdateDisabledCmd(CCmdUI* pCmdUI);

private:
    int ImportHeldDataFile(int nIndex);
    int ImportAndNotify(int nIndex);
    // BeginSetup, with "System Busy." in the status bar when refused.
    BOOL BeginSetupOrSayBusy();
    // The selected device and its storage, or "Please select ..." (text)
    // and FALSE.
    BOOL GetSelectedDevice(LPCTSTR refusal, CBaseDataSrc*& pDataSrc, CDataStorage*& pStorage);
    // The checks of a new device id; FALSE after telling the user why not.
    BOOL IsNewDeviceIDAllowed(int nNewID);
    // The device takes nNewDevID and its parameters the numbers they hold
    // now: the storage lets go of its files, the files are renamed from the
    // old device id and fromParmIDs, and the project is saved and shown anew.
    void ApplyNewIDs(CBaseDataSrc& dataSrc, CDataStorage& storage, int nNewDevID, const std::vector<int>& fromParmIDs,
                     const CUniqueIDInput& input);
    // The data files of every parameter of the device renamed to the device
    // id and the parameters' current numbers, each parameter coming from
    // its number in fromParmIDs, with the replacements of input applied.
    void RenameDeviceDataFiles(CBaseDataSrc& dataSrc, WORD wNewID, const std::vector<int>& fromParmIDs,
                               const CUniqueIDInput& input);
    // The order in which the parameters' files are renamed.
    static std::vector<int> RenameOrder(const CBaseDataSrc& dataSrc, const std::vector<int>& fromParmIDs);
    // The storage's open files let go before a rename (TRUE when it was
    // open), and opened again under the new names.
    BOOL ReleaseStorageFiles(CDataStorage& storage);
    void ReopenStorage(CDataStorage& storage, const CBaseDataSrc& dataSrc, BOOL bWasOpen);
    // The selected item's site, device node and sensor node, as the sensor
    // id command needs them; FALSE when one is missing.
    BOOL GetSelectedSensor(CKiv2_SiteObj*& pSite, CKiv_DevNode*& pNode, CKiv_DevNode*& pSensor);
    void ChangeSensorID(CKiv2_SiteObj& site, CKiv_DevNode& node, CKiv_DevNode& sensor);
    // The data source a node links to when it exists and is not deleted.
    CBaseDataSrc* GetLiveDataSrcOfNode(const CKiv_DevNode* pNode) const;
    // ---- Old projects: conversion of a project of the older generation
    // into sites, and File > Save, which writes such a project in the
    // current format.
public:
    // The primary node built for a data source, or null when it has none
    // (it is then left without a node, and the diagnostic output says why).
    std::unique_ptr<CKiv_DevNode> ConvertDataSrcToNode(int nIndex, CBaseDataSrc* pDataSrc);
    std::unique_ptr<CKiv_DevNode> MakeImportDevNode(int nIndex, CBaseDataSrc* pDataSrc);
    // The Pelk logger's node of data source nIndex: the library's logger
    // entry, the data source's link and, unless bKeepName, its name, and
    // one address per parameter; the data source takes the entry's device
    // type. Null when the device library has no logger entry.
    std::unique_ptr<CKiv_DevNode> MakeLoggerDevNode(int nIndex, CBaseDataSrc* pDataSrc, BOOL bKeepName);

    afx_msg void OnSave();

private:
    void ConvertDefaultGroup();
    void ConvertGroupsToSites();
    std::unique_ptr<CKiv_DevNode> ConvertInstrument(int nIndex, CBaseDataSrc& dataSrc, DWORD dwNID);
    std::unique_ptr<CKiv_DevNode> ConvertDirectInstrument(int nIndex, CBaseDataSrc& dataSrc,
                                                          const CKiv_DevLibNode& entry);
    std::unique_ptr<CKiv_DevNode> ConvertLoggedInstrument(int nIndex, CBaseDataSrc& dataSrc,
                                                          const CKiv_DevLibNode& entry);
    void AddInstrumentNode(CKiv_DevNode& primary, int nIndex, CBaseDataSrc& dataSrc, const CKiv_DevLibNode& entry);
    std::unique_ptr<CKiv_DevNode> MakePrimaryDevNode(DWORD dwNID, int nIndex, CBaseDataSrc& dataSrc);
    WORD NextFreeDeviceID() const;

    // ---- Custom views (basemaps) and the web data service's area and
    // site maps.
public:
    static constexpr UINT kCmdNewBasemap = 35983;
    static constexpr UINT kCmdManageBasemap = 36053;
    static constexpr UINT kCmdEditAreaMap = 36318;
    static constexpr UINT kCmdEditSiteMap = 36319;
    static constexpr UINT kCmdRemoveAreaMap = 36321;
    static constexpr UINT kCmdRemoveSiteMap = 36322;
    // Sent with the record to the view of a page's frame: start a new
    // page, or load the page's file.
    static constexpr UINT kMsgNewCustViewPage = 1167;
    static constexpr UINT kMsgLoadCustViewPage = 1168;

    // A new page of the kind (CCustViewInfo::Kind), shown in its frame;
    // null when refused, cancelled or failed (the user has been told).
    std::unique_ptr<CCustViewInfo> CreateCustView(int nKind);
    // Bring an open page to the top, or find its file and open it.
    BOOL OpenCustView(int nIndex);
    BOOL LocateAndOpenCustView(CCustViewInfo* pInfo);
    // Switches a page into edit mode, opening it first unless
    // bOnlyIfOpen; with bOnlyIfOpen an open page in edit mode is told to
    // edit its properties.
    BOOL EditCustView(CCustViewInfo* pInfo, BOOL bOnlyIfOpen);
    BOOL RemoveCustView(int nIndex);
    // The pages marked to open with the project.
    void OpenStartCustViews();
    // The project's view folder, made when missing; FALSE (the user told)
    // when it cannot be.
    BOOL EnsureViewFolder();
    CFrameWnd* CreateCustViewFrame();
    // Links of display components: open page i; open a report of a
    // device. 1 when followed, else 0 (the user told why).
    int OpenCustViewLink(int nIndex);
    int OpenReportLink(int nDeviceID, LPCTSTR reportFile);
    // The devices a map object can link to: "site.device [id]" with the
    // data-source index, in site-tree order.
    struct CLinkDevice {
        CString text;
        int nDataSrc;
    };
    std::vector<CLinkDevice> GetLinkDevices() const;

    // ---- The project's map view (one frame, kept while the project is open).
    static constexpr UINT kCmdActivateMapView = 36045;
    afx_msg void OnActivateMapView();
    // Checked while the map is shown: the command hides it then.
    afx_msg void OnUpdateActivateMapView(CCmdUI* pCmdUI);
    // The map file beside a project: its path with the extension ".mvw".
    static CString GetMapFilePath(LPCTSTR projectPath);
    CFrameWnd* GetMapFrame() const { return m_pMapFrame; }
    // The link dialog of a map object or hotspot; TRUE with the choices in
    // the request when accepted.
    BOOL EditMapObjProp(CMapObjLinkRequest& request, CWnd* pParent);
    // The setup sheet of the device with the id, opened at nStartPage,
    // for the links of custom views and the map; nothing when no device
    // has the id. On OK the project is saved, the views are told and the
    // device's storage opened again; 1 once the sheet was confirmed. The
    // current device stays as it was.
    int SetupDeviceByID(int nDeviceID, int nStartPage);

    afx_msg void OnNewBasemap();
    afx_msg void OnManageBasemap();
    afx_msg void OnEditAreaMap();
    afx_msg void OnEditSiteMap();
    afx_msg void OnRemoveAreaMap();
    afx_msg void OnRemoveSiteMap();
    afx_msg void OnUpdateEditAreaMap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditSiteMap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRemoveAreaMap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRemoveSiteMap(CCmdUI* pCmdUI);

private:
    BOOL CreateMapFrame();
    // Writes the map beside the project when the map view was opened.
    BOOL SaveMapFile(LPCTSTR projectPath);
    // The next custom-view number, 0 in a new project.
    int GetNextCustViewNo() const;
    BOOL CheckCustViewSupervisor();
    BOOL RelocateCustViewFile(CCustViewInfo& info);
    void RefreshCustViewNavPanel();
    void SayIfCustViewsUnavailable();
    void EditOrCreateMap(std::unique_ptr<CCustViewInfo>& pMap, int nKind);
    void RemoveMap(std::unique_ptr<CCustViewInfo>& pMap, LPCTSTR question);
    // ---- Project database commands, the connection check with its replay,
    // and field notes.
public:
    static constexpr UINT kCmdSetupDatabase = 36307;
    static constexpr UINT kCmdOpenCloseDatabase = 36311;
    static constexpr UINT kCmdReexecuteSQLFile = 36326;
    static constexpr UINT kCmdRepostData = 36327;
    static constexpr UINT kCmdCustomizeTableName = 36374;
    static constexpr UINT kCmdCustomizeParmText = 36334;
    static constexpr UINT kCmdAddFieldNote = 36310;
    static constexpr UINT kCmdIdle = 36314;
    // After this many failed automatic replays in a row the connection
    // check leaves the backup file alone until the project is reopened.
    static constexpr int kMaxReplayFailCount = 100;
    // The note file in the project's note folder.
    static constexpr LPCTSTR kFieldNoteFileName = "fieldnote.xml";

    // Busy: closing, in setup, acquiring, auto-acquiring or calibrating.
    BOOL IsBusy() const;
    // Opens the project's connection with connect (the chooser of the
    // shell asks for one when it is empty and the open is interactive);
    // keeps the data source and connect string of the open.
    BOOL OpenODBC(LPCTSTR connect, BOOL bInteractive);
    // On the schedule's time, or at once when requested: with the
    // connection open and a backup file waiting, reconnects to the
    // project's data source and replays the file. TRUE when a replay
    // emptied it.
    BOOL CheckODBCAndReplay(BOOL bRequested);
    // The note's row into the database (kept in the backup file when
    // refused) and its element into the note file; FALSE when the note
    // file could not be written.
    BOOL AddFieldNote(const FieldNoteRec& note);
    // The field note dialog with its text preset, then the note added;
    // FALSE when cancelled or not written.
    BOOL AddFieldNoteFromDialog(LPCTSTR preset);
    // Told after Edit > Preferences changed the settings; the project keeps
    // nothing that depends on them, so it does nothing.
    void OnPreferencesChanged(LPARAM /*lHint*/) {}
    // Opens the note file for appending into file, writing the header of
    // a new one; FALSE, the file closed, when that failed.
    BOOL OpenFieldNoteFile(CBaseFile& file);
    CString GetFieldNoteFilePath() const;

    afx_msg void OnSetupDatabase();
    afx_msg void OnUpdateSetupDatabase(CCmdUI* pCmdUI);
    afx_msg void OnOpenCloseDatabase();
    afx_msg void OnUpdateOpenCloseDatabase(CCmdUI* pCmdUI);
    afx_msg void OnReexecuteSQLFile();
    afx_msg void OnRepostData();
    afx_msg void OnCustomizeTableName();
    afx_msg void OnCustomizeParmText();
    afx_msg void OnUpdateRepostData(CCmdUI* pCmdUI);
    afx_msg void OnAddFieldNote();
    afx_msg void OnIdleCommand();
    afx_msg void OnUpdateIdleCommand(CCmdUI* pCmdUI);

private:
    // Asks whether to close or overwrite the present connection; FALSE
    // ends the setup.
    BOOL ConfirmODBCSetup();
    // The six schema steps, each run whatever the others did.
    void SetUpProjectDatabase();
    std::vector<CBaseDataSrc*> DataSrcList() const;
    // The repost into a file of SQL statements: -1 when the file could not
    // be opened (shown), else the repost's result.
    int RepostToFile(const CString& path, CTime from, CTime to);
    // The reconnect and replay of the connection check.
    BOOL ReconnectAndReplay();

    // ---- Calibration and the device setup commands.
public:
    static constexpr UINT kCmdCalibrate = 36364;
    static constexpr UINT kCmdSetupSchedule = 1663;
    static constexpr UINT kCmdSetupDevice = 36106;
    static constexpr UINT kCmdSetupDeviceButton = 1662;

    static constexpr UINT kCmdCopyLoggerSettings = 36363;
    // The MAWS parameters of the selected station; no menu carries it.
    static constexpr UINT kCmdMAWSSetup = 32812;

    afx_msg void OnCalibrate();
    afx_msg void OnSetupSchedule();
    afx_msg void OnSetupDevice();
    afx_msg void OnCopyLoggerSettings();
    afx_msg void OnMAWSSetup();
    // The setup sheet or the schedule sheet of device nIndex, opened at
    // nStartPage; on OK the project is saved and the device's storage
    // opened again. 1 when that all succeeded.
    int SetupDevice(int nIndex, int nStartPage);
    int SetupDeviceSchedule(int nIndex, int nStartPage);
    // The device types the setup sheet has pages for.
    static BOOL HasDeviceSetupSheet(DWORD dwDevType);

private:
    // The setup and schedule sheets share their checks (client mode, the
    // busy flag, the index); only the setup sheet checks the device type.
    int RunDeviceSetupSheet(int nIndex, int nStartPage, BOOL bSetupSheet);
    // The sheet of an existing device inside the setup state; TRUE when
    // the user confirmed it.
    BOOL RunDeviceSheetAt(int nIndex, int nStartPage, BOOL bSetupSheet);
    int ReopenDeviceStorage(CBaseDataSrc& dataSrc, CDataStorage& storage);

public:
    // 1 when the calibration changed the project.
    int CalibrateTreeParm(const CKiv2_SiteTreeAddr& addr);
    // The live calibration of a smart sensor's parameter through its
    // logger; 1 when new coefficients were stored.
    int CalibrateSDI12Parm(CBaseDataSrc* pDataSrc, CParmObj* pParm);
    // 1 to go ahead with a device command, 0 to stop: the logger's
    // communication device is on by its power schedule, or the user says
    // to go on anyway.
    int CheckPowerSchedule(CBaseDataSrc* pDataSrc);

private:
    int CalibrateOpenSDI12Parm(CBaseDataSrc& dataSrc, CParmObj& parm, int nPrecision, const CString& name);

    // ---- The property edit of a sensor attached to a logger.
private:
    class CSensorEdit;
    friend class CSensorEdit;

    // ---- Posting to the FloxwebLIVE web data service: the account setup,
    // the repost, the per-device switch and the post itself.
public:
    static constexpr UINT kCmdFloxwebLIVESetup = 36396;
    static constexpr UINT kCmdFloxwebLIVERepost = 36398;
    static constexpr UINT kCmdFloxwebLIVEPosting = 36406;

    // Posts the project's new data: start 0 posts each parameter on from
    // its last post; end is the repost window's end, else 0; pDataSrc null
    // posts every device; nPerRequest 0 or less takes the setting; nParm
    // -1 posts all parameters. FALSE at once, showing nothing, while
    // posting is off or another post runs.
    BOOL PostFloxwebLIVEData(CTime start, CTime end, CBaseDataSrc* pDataSrc, int nPerRequest, int nParm);
    // A new project UUID; FALSE (the old one kept, or an empty text
    // stored) when none could be made.
    BOOL NewProjectUUID();

    afx_msg void OnFloxwebLIVESetup();
    afx_msg void OnFloxwebLIVERepost();
    afx_msg void OnFloxwebLIVEPosting();
    afx_msg void OnUpdateFloxwebLIVEPosting(CCmdUI* pCmdUI);

    // The project's one area at the web data service: its id and name (the
    // project name when the area has none of its own).
    int GetAreaCount() const { return 1; }
    int GetAreaID(int /*nIndex*/) const { return m_nWebAreaID; }
    CString GetAreaName() const { return m_strWebAreaName.IsEmpty() ? m_strProjectName : m_strWebAreaName; }
    int m_nWebAreaID = 0;
    CString m_strWebAreaName;

    // The project monitor's limit of consecutive failed interrogations
    // after which a device counts as disabled at the web data service.
    int m_nMonitorFailLimit = kDefaultMonitorFailLimit;
    static constexpr int kDefaultMonitorFailLimit = 3;

    // ---- Threshold alarms: "Clear active alarm" and withdrawing the alarms
    // of a device that goes.
    static constexpr UINT kCmdClearAlarm = 32813;
    static constexpr UINT kCmdClearAlarmTool = 425;
    // Resets the main frame's alarm executors (which hides its alarm tool
    // bar) and sets every alarm of every parameter inactive, its previous
    // state too.
    void ClearAlarms();
    // Withdraws each alarm of the parameter from the executors.
    void DeactivateParmAlarms(CParmObj* pParm);
    afx_msg void OnClearAlarm();
    // On while any executor has an active alarm.
    afx_msg void OnUpdateClearAlarm(CCmdUI* pCmdUI);

    // ---- Live alarm processing (the expression alarms on their schedule).
public:
    // Evaluates the expression alarms once through the live alarm view:
    // only with the qlvalarm switch on and while the view exists.
    void ProcessQLVAlarms();
    // The first of the document's views that is a live alarm view, or null.
    CLiveAlarmView* FindLiveAlarmView() const;

    // ---- Threshold alarm and data-flag setup of the selected device, and
    // the alarm setting dialog: each enters the setup state (refused
    // without supervisor mode when that is required); the two setups save
    // the project when their dialog ends with OK.
public:
    static constexpr UINT kCmdSetupQuorixAlarm = 36359;
    static constexpr UINT kCmdSetupQuorixDataFlag = 36362;
    static constexpr UINT kCmdAlarmSetting = 32782;
    afx_msg void OnSetupQuorixAlarm();
    afx_msg void OnSetupQuorixDataFlag();
    afx_msg void OnAlarmSetting();

private:
    INT_PTR RunDeviceSetupDialog(INT_PTR (*runDialog)(CQuorixDoc&, CBaseDataSrc&));

private:
    // The setup's registration and device setup with the account of the
    // project; TRUE when both succeeded.
    BOOL RegisterWithFloxwebLIVE();
    // The upload itself, with a client of the account; exceptions are the
    // caller's.
    BOOL RunFloxwebLIVEUpload(CTime start, CTime end, CBaseDataSrc* pDataSrc, int nPerRequest, int nParm);
};

// The status-bar prompt of a dynamic command id of the document's menus
// (interrogate, import, custom-view selection); FALSE for any other id.
BOOL GetDynamicCommandPrompt(UINT nID, CString& text);
