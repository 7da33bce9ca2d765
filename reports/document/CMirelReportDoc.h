#pragma once
// The report document: a copy of the project it reports on (the project
// document it derives from, loaded from the project file when the report is
// made) with the report's settings, its items (one per reported parameter),
// their columns, the per-data-source setting groups, the scheduled-output
// queue and the paths of the files it generates.
//
// A report file (.qrp) is the project part without the view properties,
// data storages and backup section, followed by the report part (version
// 12; versions 1 to 11 are read with defaults for what they lack).
//
// The document works without windows: the side bar, the help pages and
// the navigation panel are reached through CReportShellLink, message boxes
// through the platform's responder. Unattended runs log instead of asking.

#include "project/CQuorixDoc.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "reports/document/CReportShellLink.h"
#include "reports/model/CGraphProperty.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptItemRef.h"
#include "reports/model/CReptParm.h"
#include "reports/model/CReptParmSetting.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"
#include "settings/CFontProp.h"

#include <memory>
#include <vector>

class CArchive;
class CAutoCmd;
class CGXGridParam;
class CCmdUI;
class CCommBase;
class CFrameWnd;
class CView;

// One data source's settings, one per parameter.
using CReptParmSettingGroup = COwnedPtrArray<CReptParmSetting>;
// One group per data source of the project copy.
using CReptSettingGroups = std::vector<std::unique_ptr<CReptParmSettingGroup>>;

class CMirelReportDoc : public CQuorixDoc {
    DECLARE_DYNCREATE(CMirelReportDoc)
public:
    // The report part this program writes, and the document string of the
    // report template.
    static constexpr int kReportVersion = 12;
    static constexpr const char* kDocString =
        "\nQuorix Report\nQuorix Report\nQuorix Report Files (*.qrp)\n.qrp\nQuorixReportDocument\nQuorixReportDocument";
    // Update hints the document sends to its views.
    enum : int { kHintStatModeChanged = 4, kHintRefreshed = 6, kHintCommitEdits = 24 };
    // Resolutions of the main page.
    enum : int {
        kResDefault = 0,
        kResHour = 1,
        kResDay = 2,
        kResMonth = 3,
        kResYear = 4,
        kResUserDefined = 5,
        kResNone = 6,
    };
    static constexpr const char* kFieldNoteFileName = "fieldnote.xml";
    static constexpr const char* kLowMemoryText = "Low memory.  Unable to allocate report data buffer.";

    CMirelReportDoc();
    ~CMirelReportDoc() override;

    // ---- Document framework.
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    BOOL SaveModified() override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    void OnCloseDocument() override;
    void Serialize(CArchive& ar) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The report part alone, as it follows the project part in the file.
    void SerializeReportPart(CArchive& ar);
    // The project file the report was built from.
    CString GetDocPathName() const override { return m_strProjectPath; }

    // ---- Side bar exchange.
    BOOL UpdateReportBar();
    // Loads the side bar with this report when the bar edits another one
    // (its window was activated).
    void AttachReportBar();
    // Takes the main page's values and rebuilds the items from its checked
    // parameters.
    BOOL SetVars(CReportMainPage& page);
    // The same from values without a page (checked: parameter addresses).
    BOOL SetVars(CReportMainPageValues& values);
    // The advanced page's setting groups and eight graph markers.
    BOOL SetAdvVars(const CReptSettingGroups& groups, const CTime* pMarkerTimes, const CString* pMarkerTexts,
                    CReportMainPage& mainPage);
    // The schedule page's destination, texts, format, file name, folder and
    // schedule.
    int SetSchVars(const CReptSchedule& page);

    // ---- Report generation.
    // FALSE when the items' data could not be read (said to the user, or
    // logged while unattended); the page then still shows the old data.
    virtual BOOL RefreshReport();
    int GenerateHtmlReport();
    int PrepareTimeWindows();
    BOOL LoadReportData();
    BOOL ComputeStatistics();
    int SetItemProperties(const CReptProperty& property);
    int CountLeadingEmptyRows();
    int GetMaxRowCount() const;
    int BuildColumns();
    void ApplyItemOrder();

    // ---- Texts and names.
    CString GetReportTitle() const;
    CString GetReportPeriodText() const;
    int GetDataTimeRange(CTime& first, CTime& last) const;
    CString GetAutoReportName(BOOL bWithTime) const;
    // lpszExt: null for the output format's extension, "." for none.
    CString GetAutoReportPath(LPCTSTR lpszExt = nullptr) const;
    // The project's export folder, made when missing; empty, after telling
    // the user, when it cannot be made.
    CString MakeExportFolder() const;
    // The tab export file the user picks, the dialog opened in the export
    // folder; empty when the folder cannot be made (said as above) or the
    // user cancels. Both report views export through it.
    CString PromptExportFile() const;
    // The extension of an output format; empty above 8.
    static CString GetOutputFormatExt(int nFormat);

    // ---- Field notes.
    BOOL ReadFieldNotes(LPCTSTR lpszSource, CString& resultPath);
    void WriteReportFieldNotes(LPCTSTR lpszPath);
    BOOL WriteFieldNotesXml(LPCTSTR lpszPath, CTime from, CTime to);
    const std::vector<CTime>& GetNoteTimes() const { return m_noteTimes; }
    const std::vector<CString>& GetNoteTexts() const { return m_noteTexts; }
    const std::vector<int>& GetNoteOrder() const { return m_noteOrder; }

    // ---- Scheduled output (the queue's steps run from the main frame's
    // 200 ms timer, RunAutoCommands first).
    static constexpr int kMaxAutoCommands = 16;
    // Hands every due command to the report view, last queued first, and
    // drops it from the queue.
    void RunAutoCommands();
    // When the schedule is due: refreshes the report for the due period,
    // queues the destination's command one second ahead (nothing when the
    // refresh failed), and advances the schedule.
    void CheckSchedule();
    // Appends a command of a destination type (1 to 5) due nDelaySec from
    // now; a full queue drops it with "Too many auto commands.".
    void QueueAutoCommand(int nType, int nDelaySec);
    int GetAutoCommandCount() const { return static_cast<int>(m_AutoCmds.size()); }
    // Each posts its command to the report view, or logs that there is none.
    void PostAutoPrint();
    void PostAutoEmail();
    void PostAutoFtp();
    void PostAutoFolder();
    void PostAutoZarvo();
    // The remote link's REPORT command: a report shown as a page has no
    // text to send, so this sends nothing and returns FALSE.
    BOOL SendReportRemote(CCommBase& link);

    // ---- Commands.
    void OnReportTools();
    void OnReportOtherSetup();
    void OnUpdateReportOtherSetup(CCmdUI* pCmdUI);
    void OnReportMode();
    // "Create PDF Report": the report as a PDF file beside its HTML page,
    // written by the first view, which offers to open it.
    void OnCreatePdfReport();
    // The file Create PDF Report writes at the time given.
    CString GetCreatePdfPath(CTime now) const;
    // "Page Property": the page setup sheet of the HTML page's margins and
    // breaks and of the PDF page; applied only when the sheet ends with OK.
    void SetHtmlPageMargins();
    // Sets one margin value of the browser's page setup; FALSE (after a
    // message) when the setting cannot be written.
    static BOOL WriteHtmlPageMargin(LPCTSTR lpszName, LPCTSTR lpszValue);
    void OnFileSave();
    void OnFileSaveAs();
    void OnUpdateReportTools(CCmdUI* pCmdUI);
    void OnUpdateNewReport(CCmdUI* pCmdUI);
    void OnUpdateEnabled(CCmdUI* pCmdUI);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnDoNothing();

    // ---- Setting groups.
    BOOL BuildSettingGroups(CReptSettingGroups& groups);
    static BOOL CopySettingGroups(CReptSettingGroups& target, const CReptSettingGroups& source);
    static void FreeSettingGroups(CReptSettingGroups& groups);

    // ---- Unattended runs (scheduled output): their messages go to the log
    // file instead of message boxes, which nobody would answer.
    void SetUnattended(BOOL bUnattended) { m_bUnattended = bUnattended; }
    BOOL IsUnattended() const { return m_bUnattended; }
    // A message box, or the log file while unattended.
    void ReportMessage(LPCTSTR lpszText, UINT nType);

    // ---- Accessors.
    BOOL IsReady() const { return m_bReady; }
    int GetStatMode() const { return m_nStatMode; }
    void SetStatMode(int nMode) { m_nStatMode = nMode; }
    int GetResolution() const { return m_nResolution; }
    void SetResolution(int nResolution) { m_nResolution = nResolution; }
    int GetCustomInterval() const { return m_nCustomInterval; }
    void SetCustomInterval(int nSeconds) { m_nCustomInterval = nSeconds; }
    const CString& GetReportProjectName() const { return m_strProjectName2; }
    const CString& GetText1() const { return m_strText1; }
    const CString& GetText2() const { return m_strText2; }
    const CString& GetTitleText() const { return m_strTitle; }
    const CString& GetProjectPath() const { return m_strProjectPath; }
    void SetProjectPath(const CString& path) { m_strProjectPath = path; }
    void SetPresetProjectPath(const CString& path) { m_strPresetProjectPath = path; }
    const CString& GetPresetProjectPath() const { return m_strPresetProjectPath; }
    CReptProperty& GetReptProperty() { return m_ReptProperty; }
    const CReptProperty& GetReptProperty() const { return m_ReptProperty; }
    CReptStatOpt& GetStatOpt() { return m_StatOpt; }
    int GetItemCount() const { return static_cast<int>(m_Items.GetSize()); }
    CReptParm* GetItem(int nIndex) const;
    COwnedPtrArray<CReptParm>& GetItems() { return m_Items; }
    CDWordArray& GetItemOrder() { return m_ItemOrder; }
    CReptItemRefPtrArray& GetColumns() { return m_Columns; }
    const CReptItemRefPtrArray& GetColumns() const { return m_Columns; }
    CReptHeadFoot& GetHeader() { return m_Header; }
    CReptHeadFoot& GetFooter() { return m_Footer; }
    CReptSettingGroups& GetSettingGroups() { return m_SettingGroups; }
    CFontProp& GetReportFont() { return m_ReportFont; }
    int GetLeadingEmptyRows() const { return m_nLeadingEmptyRows; }
    BOOL IsNewReport() const { return m_bNewReport; }
    BOOL GetBarWasHidden() const { return m_bBarWasHidden; }
    BOOL GetBarShown() const { return m_bBarShown; }
    void GetCreatedVersion(int& nMajor, int& nMinor, int& nBuild) const;
    void GetSavedVersion(int& nMajor, int& nMinor, int& nBuild) const;
    int GetLastOptionItem() const { return m_nLastOptionItem; }
    void SetLastOptionItem(int nItem) { m_nLastOptionItem = nItem; }
    int GetLastTreeItem() const { return m_nLastTreeItem; }
    void SetLastTreeItem(int nItem) { m_nLastTreeItem = nItem; }
    CReptFlagOutput& GetFlagOutput() { return m_FlagOutput; }
    CSummaryProperty& GetSummary() { return m_Summary; }
    const CSummaryProperty& GetSummary() const { return m_Summary; }
    CReptSchedule& GetSchedule() { return m_Schedule; }
    const CReptSchedule& GetSchedule() const { return m_Schedule; }
    CGraphProperty& GetGraphProperty() { return m_GraphProperty; }
    CPDFReptProp& GetPageProperty() { return m_PageProperty; }
    // Always ends with a "/".
    const CString& GetWorkFolder() const { return m_strWorkFolder; }
    const CString& GetHtmlPath() const { return m_strHtmlPath; }
    const CString& GetReportTimeFmt() const { return m_strReportTimeFmt; }
    const CString& GetReportDateFmt() const { return m_strReportDateFmt; }
    const CString& GetGraphDateFmt() const { return m_strGraphDateFmt; }
    const CString& GetGraphTimeFmt() const { return m_strGraphTimeFmt; }
    void SetReportFormats(const CString& reportDate, const CString& reportTime, const CString& graphDate,
                          const CString& graphTime)
    {
        m_strReportDateFmt = reportDate;
        m_strReportTimeFmt = reportTime;
        m_strGraphDateFmt = graphDate;
        m_strGraphTimeFmt = graphTime;
    }
    const CString& GetNDBCStation() const { return m_strNDBCStation; }
    void SetNDBCStation(const CString& station) { m_strNDBCStation = station; }
    CStringArray& GetNDBCTagNames() { return m_NDBCTagNames; }
    CStringArray& GetNDBCTagValues() { return m_NDBCTagValues; }
    double GetCAPLatitude() const { return m_dCAPLatitude; }
    void SetCAPLatitude(double dValue) { m_dCAPLatitude = dValue; }
    double GetCAPLongitude() const { return m_dCAPLongitude; }
    void SetCAPLongitude(double dValue) { m_dCAPLongitude = dValue; }
    const CString& GetCAPIdentifier() const { return m_strCAPIdentifier; }
    void SetCAPIdentifier(const CString& text) { m_strCAPIdentifier = text; }
    const CString& GetCAPSender() const { return m_strCAPSender; }
    void SetCAPSender(const CString& text) { m_strCAPSender = text; }
    // The texts the report grid edits.
    void SetReportProjectName(const CString& text) { m_strProjectName2 = text; }
    void SetText1(const CString& text) { m_strText1 = text; }
    void SetText2(const CString& text) { m_strText2 = text; }
    // The grid parameter object the report's grid views share; null until
    // a grid view makes one. A new or opened report starts without one.
    // The views share its ownership, so a report closed under its grid
    // leaves the grid its parameters.
    CGXGridParam* GetGridParam() const { return m_pGridParam.get(); }
    const std::shared_ptr<CGXGridParam>& ShareGridParam() const { return m_pGridParam; }
    void SetGridParam(std::shared_ptr<CGXGridParam> pParam) { m_pGridParam = std::move(pParam); }
    // CAP source 1 to 4.
    const CString& GetCAPSource(int nSource) const;
    void SetCAPSource(int nSource, const CString& text);
    // The CAP "source" element: sources 1 to 4 joined by commas.
    CString GetCAPSourceText() const;

protected:
    // The report part of the file.
    void StoreReport(CArchive& ar);
    void LoadReport(CArchive& ar);
    BOOL ValidateItems();
    BOOL PrepareReportFolders();
    BOOL InitNewReport();
    // Finds the project file of a report whose project moved; FALSE when
    // the user gives none.
    BOOL LocateMovedProject(LPCTSTR lpszReportPath);
    void DeleteItems();
    void DeleteReportData();
    // Makes a folder with its parents; shows the failure.
    BOOL MakeReportFolder(const CString& folder);
    // Remembers a .qrp path as the report opened at start-up.
    static void StoreAutoloadPath(const CString& path);
    // The folder the report file is saved into.
    CString GetSaveFolder() const;
    // The first view of the report view class; null when there is none.
    CView* FindReportView() const;
    void HandOverAutoCommand(int nType);
    void PostToReportView(int nType);
    // The default interval of a condensed report: the shortest log
    // interval of the items' devices, 900 when one of them is not known.
    int GetDefaultInterval() const;

private:
    // Members, in the order of the document's description.
    BOOL m_bProjectPartOnly = FALSE;
    BOOL m_bReady = FALSE;
    int m_nStatMode = 1;
    int m_nResolution = kResDefault;
    int m_nCustomInterval = 1;
    CString m_strProjectName2;
    CString m_strText1;
    CString m_strText2;
    CString m_strTitle;
    CString m_strProjectPath;
    CReptProperty m_ReptProperty;
    CReptStatOpt m_StatOpt;
    COwnedPtrArray<CReptParm> m_Items;
    CDWordArray m_ItemOrder;
    CReptItemRefPtrArray m_Columns;
    CReptHeadFoot m_Header;
    CReptHeadFoot m_Footer;
    CReptSettingGroups m_SettingGroups;
    CString m_strPresetProjectPath;
    std::vector<std::unique_ptr<CAutoCmd>> m_AutoCmds;
    BOOL m_bNewReport = FALSE;
    BOOL m_bBarWasHidden = FALSE;
    BOOL m_bBarShown = FALSE;
    CFontProp m_ReportFont;
    int m_nLeadingEmptyRows = 0;
    int m_nLastOptionItem = -1;
    int m_nLastOptionReserved = -1;
    int m_nLastTreeItem = -1;
    int m_nLastTreeReserved = -1;
    int m_nCreatedVersion[3] = {0, 0, 0};
    int m_nSavedVersion[3] = {0, 0, 0};
    CReptFlagOutput m_FlagOutput;
    CSummaryProperty m_Summary;
    CReptSchedule m_Schedule;
    CGraphProperty m_GraphProperty;
    CPDFReptProp m_PageProperty;
    CString m_strWorkFolder;
    CString m_strHtmlPath;
    CString m_strReportTimeFmt;
    CString m_strReportDateFmt;
    CString m_strGraphDateFmt;
    CString m_strGraphTimeFmt;
    std::vector<CTime> m_noteTimes;
    std::vector<CString> m_noteTexts;
    std::vector<int> m_noteOrder;
    CString m_strNDBCStation = "00000";
    CStringArray m_NDBCTagNames;
    CStringArray m_NDBCTagValues;
    double m_dCAPLatitude = 0.0;
    double m_dCAPLongitude = 0.0;
    CString m_strCAPSource3 = "0";
    CString m_strCAPIdentifier;
    CString m_strCAPSource2;
    CString m_strCAPSource1;
    CString m_strCAPSender = "Korvane Quorix";
    CString m_strCAPSource4;
    BOOL m_bUnattended = FALSE;
    std::shared_ptr<CGXGridParam> m_pGridParam;

    DECLARE_MESSAGE_MAP()
};
