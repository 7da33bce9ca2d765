#pragma once
// A project document with test devices for the interrogation, tick and
// closing tests: data sources whose parameter sources answer as a test says
// and write what they are asked into one shared log, the shell's project
// services recorded into the same log, a progress box and a message dialog
// that record what they show, a view that records its update hints, and a
// clock the test pins.

#include "core/FieldNoteRec.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"

#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/DataSrcTestDoubles.h"

#include "comm/CProgressBoxFactory.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CGroupDataSrcObj.h"
#include "settings/CAppProfile.h"

#include "platform/afx/CException.h"
#include "platform/ui/CView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

using datasrctest::CTestAcquisitionServices;
using datasrctest::CTestAppSettings;
using datasrctest::CTestCmdQueueFactory;
using datasrctest::CTestParmSrc;
using datasrctest::CTestScheduleFactory;

// Everything the document and its devices did, in order.
using CallLog = std::vector<std::string>;

// The log's entries that begin with prefix, in order.
inline CallLog Entries(const CallLog& log, const std::string& prefix)
{
    CallLog found;
    for (const std::string& entry : log) {
        if (entry.rfind(prefix, 0) == 0)
            found.push_back(entry);
    }
    return found;
}

inline int IndexOf(const CallLog& log, const std::string& entry)
{
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i] == entry)
            return static_cast<int>(i);
    }
    return -1;
}

// The data source's parameters, in order.
inline std::vector<CParmObj*> ParmsOf(CBaseDataSrc& dataSrc)
{
    std::vector<CParmObj*> parms;
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i)
        parms.push_back(dataSrc.GetParmObj(i));
    return parms;
}

// The device NIDs of the data source's parameters, in order.
inline std::vector<DWORD> ParmNIDsOf(CBaseDataSrc& dataSrc)
{
    std::vector<DWORD> nids;
    for (CParmObj* pParm : ParmsOf(dataSrc))
        nids.push_back(pParm->GetDevParmNID());
    return nids;
}

// What the progress box was told and whether its Cancel is pressed.
struct CBoxState {
    std::vector<std::string> lines;
    bool cancelled = false;
    bool shown = false;
    int resets = 0;
    // Cancel checks made: each one pumps the event loop in the program.
    int cancelChecks = 0;
};

class CRecordingBox : public CProgressDisplay {
public:
    explicit CRecordingBox(CBoxState& state) : m_state(state) {}
    BOOL CheckCancel() override
    {
        ++m_state.cancelChecks;
        return m_state.cancelled ? TRUE : FALSE;
    }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override
    {
        m_state.cancelled = false;
        ++m_state.resets;
    }
    void SetCancel() override { m_state.cancelled = true; }
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int nLine, LPCTSTR text) override { m_state.lines.push_back(std::to_string(nLine) + ":" + text); }
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL bShow) override { m_state.shown = bShow != FALSE; }
    BOOL IsProgressWindowVisible() const override { return m_state.shown ? TRUE : FALSE; }
    void SetProgressParent(CWnd*) override {}

private:
    CBoxState& m_state;
};

class CRecordingBoxFactory : public CProgressBoxFactory {
public:
    CRecordingBoxFactory() { SetProgressBoxFactory(this); }
    ~CRecordingBoxFactory() override { SetProgressBoxFactory(nullptr); }
    std::unique_ptr<CProgressDisplay> CreateProgressBox() override
    {
        if (!makeBox)
            return nullptr;
        return std::make_unique<CRecordingBox>(state);
    }

    bool makeBox = true;
    CBoxState state;
};

// The project message dialog: the text shown last, empty while hidden.
class CRecordingDocMsg : public CDocMessageDisplay {
public:
    explicit CRecordingDocMsg(std::string& shown) : m_shown(shown) {}
    void ShowText(LPCTSTR text, BOOL) override { m_shown = text; }
    void Hide() override { m_shown.clear(); }

private:
    std::string& m_shown;
};

// The shell's side of the document, each call written into the log.
class CRecordingProjectServices : public CProjectServices {
public:
    explicit CRecordingProjectServices(CallLog& log) : m_log(log) { SetProjectServices(this); }
    ~CRecordingProjectServices() override { SetProjectServices(nullptr); }

    BOOL IsSimulationMode() override { return FALSE; }
    BOOL ConfirmSupervisor() override
    {
        m_log.push_back("supervisor");
        return supervisor;
    }
    std::unique_ptr<CDocMessageDisplay> CreateDocMsgDlg(CQuorixDoc&) override
    {
        return std::make_unique<CRecordingDocMsg>(docMsg);
    }
    void SetCommQualityPane(int nPercent) override { m_log.push_back("quality " + std::to_string(nPercent)); }
    void SetSamplePane(DWORD n, DWORD total) override
    {
        m_log.push_back("samples " + std::to_string(n) + "/" + std::to_string(total));
    }
    void SendNavBarMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        m_log.push_back("nav " + std::to_string(nMsg) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    }
    BOOL AskTimeWindow(CTime& from, CTime& to) override
    {
        m_log.push_back("ask window");
        if (!windowAnswer)
            return FALSE;
        from = windowFrom;
        to = windowTo;
        return TRUE;
    }
    void ShowWarningMessage(CQuorixDoc&, LPCTSTR text) override
    {
        m_log.push_back(std::string("warning '") + text + "'");
        ++activeWarnings;
    }
    void ClearWarningMessage(CQuorixDoc&) override
    {
        m_log.push_back("clear warning");
        activeWarnings = 0;
    }
    int GetWarningActiveCount(const CQuorixDoc&) override { return activeWarnings; }
    void FlashWarningStep(CQuorixDoc&) override { m_log.push_back("flash"); }
    void UpdateRainTotals(CQuorixDoc&) override { m_log.push_back("rain"); }
    void PostToWebDataService(CQuorixDoc&) override { m_log.push_back("web post"); }
    void PingServer(CQuorixDoc&) override { m_log.push_back("ping"); }
    void RemoveEndedClients(CQuorixDoc&) override { m_log.push_back("remove clients"); }
    void SendQuit(CQuorixDoc&) override { m_log.push_back("send quit"); }
    void CloseServerSocket(CQuorixDoc&) override { m_log.push_back("close server socket"); }
    void SyncLoggerClocks(CQuorixDoc&) override { m_log.push_back("sync clocks"); }
    BOOL IsLiveAlarmSwitchOn() override { return liveAlarmSwitch; }
    void ProcessLiveAlarms(CQuorixDoc&) override { m_log.push_back("live alarms"); }
    int SendMonitorStatusMail(CQuorixDoc&) override
    {
        m_log.push_back("status mail");
        return 11;
    }
    int SendMonitorAlertMail(CQuorixDoc&) override
    {
        m_log.push_back("alert mail");
        return 22;
    }
    BOOL CustomViewsMayClose(CQuorixDoc&) override
    {
        m_log.push_back("custom views");
        return customViewsMayClose;
    }
    void HideWalkthroughHelp() override { m_log.push_back("hide help"); }
    void ResetAlarmExecutors() override { m_log.push_back("reset alarms"); }
    void DetachNavPanel() override { m_log.push_back("detach nav panel"); }
    void HideCompanionViewerBar() override { m_log.push_back("hide companion bar"); }
    void RebuildSiteTree(CQuorixDoc&) override { m_log.push_back("rebuild tree"); }
    int ChooseDevice(CQuorixDoc&, const CStringArray& names) override
    {
        std::string entry = "choose";
        for (int i = 0; i < names.GetSize(); ++i)
            entry += std::string(" '") + static_cast<LPCTSTR>(names.GetAt(i)) + "'";
        m_log.push_back(entry);
        return chosenDevice;
    }
    BOOL IsShiftKeyDown() override { return shiftDown; }
    void ShowDeviceToolBarState(BOOL bEnabled) override { m_log.push_back("toolbar " + std::to_string(bEnabled)); }
    BOOL AskFieldNote(CQuorixDoc&, FieldNoteRec& note) override
    {
        m_log.push_back(std::string("field note '") + static_cast<LPCTSTR>(note.m_strNote) + "'");
        return noteConfirmed;
    }
    int OnAlarmStateChange(CParmAlarm& alarm, CQuorixDoc&) override
    {
        alarmsHanded.push_back(&alarm);
        return 0;
    }

    BOOL supervisor = TRUE;
    BOOL customViewsMayClose = TRUE;
    BOOL liveAlarmSwitch = FALSE;
    BOOL windowAnswer = FALSE;
    CTime windowFrom;
    CTime windowTo;
    int activeWarnings = 0;
    std::string docMsg;
    int chosenDevice = -1;
    BOOL shiftDown = FALSE;
    BOOL noteConfirmed = TRUE;
    // The alarms handed to the main frame's alarm-state handler, in order.
    std::vector<const CParmAlarm*> alarmsHanded;

private:
    CallLog& m_log;
};

// A parameter source that writes the device's name into the shared log
// when it is interrogated, runs what the test wants to happen while the
// device is read (as a message pumped during the wait would), and keeps a
// channel that opens and closes.
class CEngineParmSrc : public CTestParmSrc {
public:
    CEngineParmSrc(CTestAcquisitionServices& services, CallLog& log, std::string name)
        : CTestParmSrc(services), m_log(log), m_name(std::move(name))
    {
    }

    BOOL interrogateDevData(CInterogateDevContext* pContext) override
    {
        m_log.push_back("read " + m_name);
        lastManual = pContext->m_bManual;
        lastGroup = pContext->m_nGroup;
        lastGroupComm = pContext->m_pGroupComm;
        lastFrom = pContext->m_From;
        lastTo = pContext->m_To;
        lastProject = pContext->m_pszProject != nullptr ? pContext->m_pszProject : "";
        lastHadBox = pContext->m_pStatusWnd != nullptr;
        lastHadDatabase = pContext->m_pDatabase != nullptr;
        if (whileReading)
            whileReading();
        return CTestParmSrc::interrogateDevData(pContext);
    }
    BOOL isCommChannelOpen() override { return channelOpen; }
    BOOL openCommChannel() override
    {
        m_log.push_back("open " + m_name);
        channelOpen = canOpen;
        return canOpen;
    }
    BOOL closeCommChannel() override
    {
        m_log.push_back("close " + m_name);
        channelOpen = FALSE;
        return TRUE;
    }
    BOOL openCommChannelTo(int nHop) override
    {
        m_log.push_back("open " + m_name + " to " + std::to_string(nHop));
        channelOpen = canOpen;
        return canOpen;
    }
    BOOL closeCommChannelTo(int nHop) override
    {
        m_log.push_back("close " + m_name + " to " + std::to_string(nHop));
        channelOpen = FALSE;
        return canClose;
    }
    int getCommSuccessRate() override { return successRate; }

    std::function<void()> whileReading;
    BOOL channelOpen = FALSE;
    BOOL canOpen = TRUE;
    BOOL canClose = TRUE;
    int successRate = 90;
    int lastManual = -1;
    int lastGroup = -1;
    CCommBase* lastGroupComm = nullptr;
    CTime lastFrom;
    CTime lastTo;
    std::string lastProject;
    bool lastHadBox = false;
    bool lastHadDatabase = false;

private:
    CallLog& m_log;
    std::string m_name;
};

class CEngineDataSrc : public datasrctest::CTestDataSrc {
public:
    CEngineDataSrc(CEngineParmSrc* pParmSrc, CallLog& log) : CTestDataSrc(pParmSrc), m_log(log) {}
    void stopAcquisition() override { m_log.push_back("stop " + std::string(GetName())); }

private:
    CallLog& m_log;
};

// A document that counts its saves instead of writing a file and tells
// when it is deleted.
class CEngineDoc : public CQuorixDoc {
public:
    CEngineDoc(CallLog& log, bool& deleted) : m_log(log), m_deleted(deleted) {}
    ~CEngineDoc() override
    {
        m_deleted = true;
        m_log.push_back("deleted");
    }
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override
    {
        m_log.push_back(std::string("save ") + lpszPathName);
        if (throwOnSave)
            AfxThrowFileException(CFileException::diskFull, -1, lpszPathName);
        return TRUE;
    }

    // The engine's offline reload: recorded, the file is not read.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override
    {
        m_log.push_back(std::string("reopen ") + lpszPathName);
        m_bDoneInit = TRUE;
        return TRUE;
    }

    bool throwOnSave = false;
    // The device creation of Add: the test's, else the document's own.
    std::function<BOOL()> createDevice;

protected:
    BOOL CreateNewDevice() override { return createDevice ? createDevice() : CQuorixDoc::CreateNewDevice(); }

private:
    CallLog& m_log;
    bool& m_deleted;
};

// Records the update hints the document sends, with the data source's
// name when the hint names one.
class CHintView : public CView {
public:
    explicit CHintView(CallLog& log) : m_log(log) {}
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override
    {
        std::string entry = "hint " + std::to_string(lHint);
        if (auto* pDataSrc = dynamic_cast<CBaseDataSrc*>(pHint))
            entry += std::string(" ") + static_cast<LPCTSTR>(pDataSrc->GetName());
        m_log.push_back(entry);
    }

private:
    CallLog& m_log;
};

// A ready project with no devices yet; Add* build its devices and sites.
class CEngineFixture {
public:
    static constexpr const char* kProjectPath = "/projects/Lake.qpr";

    CEngineFixture()
    {
        acq.now = CTime(1'700'000'000);
        doc = new CEngineDoc(log, docDeleted);
        doc->SetPathName(kProjectPath, FALSE);
        doc->m_bDoneInit = TRUE;
        doc->AddView(&view);
    }
    ~CEngineFixture() { DeleteDoc(); }
    CEngineFixture(const CEngineFixture&) = delete;
    CEngineFixture& operator=(const CEngineFixture&) = delete;

    void DeleteDoc()
    {
        if (docDeleted)
            return;
        // Without its last view the framework would close the document.
        doc->m_bAutoDelete = FALSE;
        doc->RemoveView(&view);
        delete doc;
    }

    // A device with one parameter and a storage, due unless told, at the
    // next data-source index.
    CEngineParmSrc& AddDevice(const std::string& name, WORD wID, BOOL bDue = TRUE)
    {
        parmSrcs.push_back(std::make_unique<CEngineParmSrc>(acq, log, name));
        CEngineParmSrc& parmSrc = *parmSrcs.back();
        parmSrc.SetDeviceID(wID);
        parmSrc.SetLogMode(TRUE);
        auto* pDataSrc = new CEngineDataSrc(&parmSrc, log);
        pDataSrc->SetName(name.c_str());
        pDataSrc->InsertParmObj(new CParmObj, -1);
        pDataSrc->Interrogate().due = bDue;
        pDataSrc->Interrogate().enabled = TRUE;
        doc->m_DataSrcArray.Add(pDataSrc);
        doc->m_StorageArray.Add(new CDataStorage);
        return parmSrc;
    }
    CEngineDataSrc& DataSrc(int i) { return static_cast<CEngineDataSrc&>(*doc->GetDataSrc(i)); }

    CKiv2_SiteObj& AddSite()
    {
        auto* pSite = new CKiv2_SiteObj;
        doc->m_SiteArray.Add(pSite);
        return *pSite;
    }
    // A primary node for data source nIndex (-1: none) with children for
    // the indexes given.
    static CKiv_DevNode& AddNode(CKiv2_SiteObj& site, int nIndex, const std::vector<int>& children = {})
    {
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(nIndex);
        for (int nChild : children) {
            auto* pChild = new CKiv_DevNode;
            pChild->SetDataSrcIdx(nChild);
            pNode->AddChild(pChild);
        }
        site.AddDevNode(pNode);
        return *pNode;
    }

    // Devices 0 .. names.size() - 1 as primary nodes of one site, all due.
    void AddSiteOfDevices(const std::vector<std::string>& names)
    {
        CKiv2_SiteObj& site = AddSite();
        for (const std::string& name : names) {
            const int nIndex = doc->GetDataSrcCount();
            AddDevice(name, static_cast<WORD>(nIndex + 1));
            AddNode(site, nIndex);
        }
    }

    // What the user's close request does (File > Close): the document's
    // SaveModified, then its close when that agrees.
    void RequestClose()
    {
        log.push_back("close request");
        if (doc->SaveModified())
            doc->OnCloseDocument();
    }

    // An interrogation group of the devices at the indexes, read over one
    // shared connection when bShared is set.
    CGroupDataSrcObj& AddGroup(const char* name, const std::vector<int>& members, BOOL bShared)
    {
        auto* pGroup = new CGroupDataSrcObj;
        pGroup->SetName(name);
        pGroup->SetAltName((std::string(name) + " group").c_str());
        for (int nIndex : members)
            pGroup->AddDataSrc(nIndex, doc->GetDataSrc(nIndex));
        pGroup->SetCommonComm(bShared);
        doc->m_GroupArray.Add(pGroup);
        return *pGroup;
    }

    CallLog Reads() const { return Entries(log, "read "); }

    CallLog log;
    CCoreTestShell shell;
    CTestAppSettings appSettings;
    CTestScheduleFactory schedules;
    CTestCmdQueueFactory cmdQueues;
    CTestAcquisitionServices acq;
    CRecordingProjectServices project{log};
    CRecordingBoxFactory boxes;
    std::vector<std::unique_ptr<CEngineParmSrc>> parmSrcs;
    CHintView view{log};
    bool docDeleted = false;
    CEngineDoc* doc = nullptr;
};

} // namespace enginetest
