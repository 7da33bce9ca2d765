#pragma once
// The documents of the six laboratory server kinds and their MDI frames.
// A document holds the server of its kind and is saved as a 12-byte marker
// file (two magic words and a version); the server's settings go to the
// kind's configuration file in the Users folder through the server's own
// Serialize. The main frame drives every open document on each tick of its
// 200 ms timer: automatic start, the periodic result-folder check with its
// countdown, and the scheduled restart.
//
// The server runs on a serve thread of its own (StartServing), so two
// documents serve side by side; a scan writes the register table under the
// server's register lock, and the serve thread's diagnostic texts are
// passed on from here on every tick.
//
// The kinds differ in data only (ServerKinds.h): CServerDoc holds the code,
// each kind's class names the kind.

#include "modbusserver/ui/ServerKinds.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"

#include <memory>

class CServerView;
class CInterrogateSch;

class CServerDoc : public CDocument {
    DECLARE_DYNAMIC(CServerDoc)
public:
    static constexpr UINT IDS_UNKNOWN_FORMAT = 62558;
    static constexpr UINT IDS_NEWER_VERSION = 62559;
    static constexpr int kRestartAutoStartDelay = 10;
    static constexpr int kRescanDelaySec = 60;

    ~CServerDoc() override;

    const CServerKindInfo& GetKindInfo() const { return m_info; }
    CModbusServer& GetServer() { return *m_pServer; }
    BOOL IsInitialised() const { return m_bInit; }
    int GetAutoStartDelay() const { return m_nAutoStartDelay; }
    void SetAutoStartDelay(int nTicks) { m_nAutoStartDelay = nTicks; }

    // The Users folder's default file of the kind.
    static CString GetDefaultPath(int nKind);
    // How many server documents of any kind exist: a document in a
    // template's list exists, so none here means no kind has one open.
    static int GetLiveCount() { return s_nLiveCount; }

    void Serialize(CArchive& ar) override;
    void SetTitle(LPCTSTR lpszTitle) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    BOOL SaveModified() override;

    // The main frame's tick: when the kind's restart schedule is due the
    // server is stopped (TRUE when it ran); otherwise the automatic start
    // and the periodic check.
    BOOL StopServerForRestart();
    void CheckAutoStart();
    void CheckNProcessResultFile();

    // The document's first view when it is a view of the kind.
    CServerView* GetServerView() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    explicit CServerDoc(int nKind);

private:
    // GUI thread only, as the documents are.
    inline static int s_nLiveCount = 0;

    BOOL AreFolderSettingsComplete() const;
    BOOL IsServerPortTaken() const;
    CString PortTakenText() const;
    void ScanResultFolder();
    template <class Fn>
    void ForEachServerView(Fn fn);

    const CServerKindInfo& m_info;
    std::unique_ptr<CModbusServer> m_pServer;
    int m_nAutoStartDelay = 0;
    BOOL m_bInit = FALSE;
};

class CDorevorDoc : public CServerDoc {
    DECLARE_DYNCREATE(CDorevorDoc)
public:
    static constexpr UINT ID_SHOW_SERVER_STATUS = 36368;
    CDorevorDoc();
    void CheckNProcessRQLSUMFile() { CheckNProcessResultFile(); }
    afx_msg void OnShowServerStatus();

protected:
    DECLARE_MESSAGE_MAP()
};

class CBivioDoc : public CServerDoc {
    DECLARE_DYNCREATE(CBivioDoc)
public:
    CBivioDoc();
    void CheckNProcessBivioXMLFile() { CheckNProcessResultFile(); }
};

class CTFisherDoc : public CServerDoc {
    DECLARE_DYNCREATE(CTFisherDoc)
public:
    CTFisherDoc();
    void CheckNProcessTFisherXMLFile() { CheckNProcessResultFile(); }
};

class CAgilentDoc : public CServerDoc {
    DECLARE_DYNCREATE(CAgilentDoc)
public:
    CAgilentDoc();
    void CheckNProcessAgilentXMLFile() { CheckNProcessResultFile(); }
};

class CThermoTracefinderDoc : public CServerDoc {
    DECLARE_DYNCREATE(CThermoTracefinderDoc)
public:
    CThermoTracefinderDoc();
    void CheckNProcessThermoTracefinderCSVFile() { CheckNProcessResultFile(); }
};

class CChromeleonDoc : public CServerDoc {
    DECLARE_DYNCREATE(CChromeleonDoc)
public:
    CChromeleonDoc();
    void CheckNProcessChromeleonTSVFile() { CheckNProcessResultFile(); }
};

// The frames add nothing but showing maximised.
class CServerFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CServerFrame)
public:
    void ActivateFrame(int nCmdShow = -1) override;
};

class CDorevorFrame : public CServerFrame {
    DECLARE_DYNCREATE(CDorevorFrame)
};
class CBivioFrame : public CServerFrame {
    DECLARE_DYNCREATE(CBivioFrame)
};
class CTFisherFrame : public CServerFrame {
    DECLARE_DYNCREATE(CTFisherFrame)
};
class CAgilentFrame : public CServerFrame {
    DECLARE_DYNCREATE(CAgilentFrame)
};
class CThermoTracefinderFrame : public CServerFrame {
    DECLARE_DYNCREATE(CThermoTracefinderFrame)
};
class CChromeleonFrame : public CServerFrame {
    DECLARE_DYNCREATE(CChromeleonFrame)
};

// One tick of the main frame's server stage for the open documents of one
// kind: a due restart schedule stops each running server (and arms its
// automatic start again), after which the schedule is advanced; otherwise
// each document's automatic start and periodic check.
void RunServerDocsStep(CDocTemplate& docTemplate, CInterrogateSch& restartSch);
