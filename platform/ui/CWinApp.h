#pragma once
// CWinApp: the application object over QApplication.
//
// The program defines one CWinApp-derived object (usually a global); its
// constructor makes it the object AfxGetApp returns. AfxWinMain creates the
// QApplication, installs the message pump that lets waits below the window
// layer keep the windows alive, runs InitInstance, then the event loop with
// OnIdle when the loop is about to wait after a wake-up that brought more
// than painting and the messages IsIdleMessage turns down
// (CIdleMessageFilter.h), and ExitInstance at the end.

#include "platform/afx/CString.h"
#include "platform/ui/CCmdTarget.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CRecentFileList;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The application's name (message-box captions), the executable's base
    // name, and the command line after the program name.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 1;
    int __argc = 0;
    char** __argv = nullptr;
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance();
    // Writes the recent-file list.
    virtual int ExitInstance();
    // Runs the event loop until the main window goes or a quit is posted;
    // returns ExitInstance's result.
    virtual int Run();
    // Background work while the loop has nothing to do. lCount counts the
    // calls since the last event; return TRUE to be called again.
    virtual BOOL OnIdle(LONG lCount);
    // Whether the idle work runs again after this message of the loop (a
    // window's timer, a posted message); every other event but painting
    // makes it run (CIdleMessageFilter.h). TRUE but for WM_PAINT.
    virtual BOOL IsIdleMessage(MSG* pMsg);

    // Dispatches the events waiting now; FALSE once a quit is pending.
    BOOL PumpMessage();
    // Hooks the idle work to the event loop; Run does it before the loop
    // starts, a caller that runs its own loop (a test) calls it first.
    void InstallIdleHook();

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // Document templates, kept in the order added; the application owns them.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;
    int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }

    // Opens a file with the template that knows its kind best; a document
    // already open on that file is brought forward instead.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Asks every open document to save its changes; FALSE when the user
    // cancelled or a save failed.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);

    // The registry key the profile functions and the recent-file list use
    // ("Software\<company>\<application name>").
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Creates the recent-file list ("Recent File List", "File%d") of
    // nMaxMRU entries and reads it; none for 0.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Called with the path of every document opened or saved under a new
    // name; the recent-file list takes it.
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    // Stores the command line (AfxWinMain calls it).
    void SetCommandLine(int argc, char** argv);

    // Called by the layer when the main window is gone.
    void OnMainWindowDestroyed();

protected:
    // New and Open of the one document kind that has a new-file name; with
    // several such kinds the program offers its own commands.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    // The recent-file list in the menu (the item of ID_FILE_MRU_FILE1),
    // and the opening of one of its entries: an entry that does not open
    // leaves the list.
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnOpenRecentFile(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    void RunIdleChain();

    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strCmdLine;
    LONG m_lIdleCount = 0;
    bool m_bIdleDone = false;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application's name, or an empty text before an application exists.
LPCTSTR AfxGetAppName();
// Ends the event loop with the exit code once control returns to it.
void AfxPostQuitMessage(int nExitCode);
// True from AfxPostQuitMessage until the loop has ended.
BOOL AfxIsQuitPending();

// Creates the QApplication (unless one exists), runs the application object
// and returns the process exit code.
int AfxWinMain(int argc, char** argv);
