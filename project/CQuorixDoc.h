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
#include "project/CProjectServices.h"
#include "project/CQPRViewProp.h"
#include "project/CSysMonSch.h"

#include "datasrc/CDataBackup.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CGroupFloxwebInfoArray.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CODBCDBase.h"
#include "datasrc/CScheduler.h"
#include "model/CKiv2_SiteObj.h"
#include "settings/CDisplayProp.h"

#include "core/CProjNode.h"
#include "core/COwnedPtrArray.h"

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CDocument.h"

#include <map>
#include <memory>
#include <vector>

class CArchive;
class CBaseDataSrc;
class CKiv_DevNode;
class CParmObj;
class CProgressDisplay;
class CProjNodeArchiveCtx;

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

class CQuorixDoc : public CDocument, public CCustViewOwner {
    DECLARE_DYNCREATE(CQuorixDoc)
public:
    // The project file's first two words and the schema this program writes.
    static constexpr DWORD kMagic1 = 0x4B6F7276;
    static constexpr DWORD kMagic2 = 0x71505231;
    static constexpr int kSchema = 37;
    // Causes of the archive errors the loader raises itself.
    enum : int { kCauseBadMagic = 10, kCauseBadVersion = 20, kCauseDataSource = 30 };

    // Operating modes of the copy.
    enum : int { kModeStandalone = 0, kModeClient = 1, kModeServer = 2 };

    // Update hints the document sends to its views.
    enum : int {
        kHintSettingsSaved = 1,
        kHintNewDataAvailable = 2,
        kHintGraphProperties = 3,
        kHintDeviceAdded = 6,
        kHintDevicesRemoved = 7,
        kHintLiveDataStarted = 9,
        kHintLiveDataEnded = 10,
        kHintLiveDataAcquired = 11,
        kHintDeviceEnabled = 12,
        kHintFailInterrogation = 13,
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
    BOOL SelectDevice(int nIndex);
    BOOL SelectFirstSiteDevice();
    BOOL RenameGroup(int nIndex, LPCTSTR name);
    int SetSelGroup(int nIndex);

    // Data-source type codes of the project file.
    static int GetDataSrcTypeCode(const CBaseDataSrc& dataSrc);
    static CBaseDataSrc* NewDataSrcOfTypeCode(int nCode, DWORD* pDefaultDevType);

    int GetDataSrcCount() const { return static_cast<int>(m_DataSrcArray.GetSize()); }
    CBaseDataSrc* GetDataSrc(int nIndex) const;
    CDataStorage* GetStorage(int nIndex) const;
    CProgressDisplay* GetProgressDlg() const { return m_pProgressDlg.get(); }

    // Project file blocks.
    void SerializeDataSrcs(CArchive& ar, int nSchema);
    void SerializeViewProps(CArchive& ar, int nSchema);
    void SerializeCustViewProps(CArchive& ar);
    void SerializeGroupArray(CArchive& ar, BOOL bPresent, CGroupDataSrcArray& groups, BOOL bMakeDefault);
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
    CDataBackup m_DataBackup;
    std::unique_ptr<CDocMessageDisplay> m_pMsgDlg;
    std::unique_ptr<CProgressDisplay> m_pProgressDlg;
    int m_nCurDevIndex = 0;
    BOOL m_bPauseAutoInterrogation = FALSE;
    CCustViewInfoArray m_CustViewArray;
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
    CString m_strLiveUserName;
    // The live web data service's password. The project file keeps it as it
    // always has; it is never written to the log or the diagnostic output.
    CString m_strLivePassword;
    BOOL m_bLivePosting = FALSE;
    BOOL m_bLivePostBusy = FALSE;

private:
    BOOL CreateNewProject();
    BOOL HasChildDeviceNodes() const;
    void StartOperatingMode();
    void OpenProjectDatabase();

    void StoreProject(CArchive& ar);
    void LoadProject(CArchive& ar);
    void LoadVersionRows(CArchive& ar, int nSchema);
    void StoreDataSrc(CArchive& ar, int nIndex);
    void LoadDataSrc(CArchive& ar, int nSchema);
    void AddViewParm(CQPRViewProp& prop, LONG lRef) const;
    void StoreCustViews(CArchive& ar);
    void LoadCustViews(CArchive& ar);
    void LoadSiteWebInfo(CArchive& ar, int nSchema);
    void ReadProjNode(CProjNodeArchiveCtx& context, CProjNode* pParent, std::map<int, CProjNode*>& nodesById, int nDepth);
    void LoadSiteTree(CArchive& ar, int nSchema);
    void OfferOldProjectConversion();
    static BOOL IsPelkDataSrc(const CBaseDataSrc& dataSrc);
};
