#include "platform/ui/CWinApp.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CIdleMessageFilter.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/win/RegistryStore.h"
#include "platform/ui/QtMessagePump.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include <cstdio>
#include <memory>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;
bool g_quitPending = false;

// Holds the idle hook's connections and its filter for one run of the
// loop: an application object that is gone must not be called by a later
// loop of the same process.
std::unique_ptr<CIdleMessageFilter> g_pIdleHook;

// OnIdle is asked for more work at most this often in one idle pass, so an
// OnIdle that always wants more cannot keep a core busy.
constexpr LONG kMaxIdleCallsPerPass = 16;

// A menu shows a recent file's path shortened to this many characters.
constexpr int kRecentFileDisplayLength = 30;

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName.GetString();
    }
    g_app = this;
    // A quit requested by an earlier application object of this process
    // (its main window destroyed without Run) is not this one's.
    g_quitPending = false;
}

CWinApp::~CWinApp()
{
    m_pRecentFileList.reset();
    if (g_app == this) {
        // The hook's connections call this object.
        g_pIdleHook.reset();
        g_app = nullptr;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate != nullptr)
        m_templates.emplace_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const
{
    const size_t index = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
    if (rPosition == nullptr || index >= m_templates.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = index + 1 < m_templates.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index) + 2) : nullptr;
    return m_templates[index].get();
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (const auto& candidate : m_templates) {
        CDocument* open = nullptr;
        const CDocTemplate::Confidence match = candidate->MatchDocType(lpszFileName, open);
        if (match == CDocTemplate::yesAlreadyOpen) {
            POSITION pos = open->GetFirstViewPosition();
            CView* view = open->GetNextView(pos);
            if (view != nullptr && view->GetParentFrame() != nullptr)
                view->GetParentFrame()->ActivateFrame();
            return open;
        }
        if (match > bestMatch) {
            bestMatch = match;
            best = candidate.get();
        }
    }
    if (best == nullptr) {
        TRACE("OpenDocumentFile: no document template\n");
        return nullptr;
    }
    return best->OpenDocumentFile(lpszFileName);
}

BOOL CWinApp::SaveAllModified()
{
    for (const auto& docTemplate : m_templates)
        if (!docTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments(bEndSession);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList == nullptr)
        return;
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    const CString path = (*m_pRecentFileList)[nIndex];
    if (path.IsEmpty())
        return;
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(nIndex);
}

void CWinApp::OnFileNew()
{
    CDocTemplate* chosen = nullptr;
    int kinds = 0;
    for (const auto& docTemplate : m_templates) {
        CString name;
        if (docTemplate->GetDocString(name, CDocTemplate::fileNewName) && !name.IsEmpty()) {
            chosen = docTemplate.get();
            ++kinds;
        }
    }
    if (kinds != 1) {
        TRACE("OnFileNew: %d document kinds can be made new; the program's own commands choose\n", kinds);
        return;
    }
    chosen->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString filter;
    for (const auto& docTemplate : m_templates) {
        CString name;
        CString ext;
        if (docTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            docTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
            filter += name + "|*" + ext + "|";
    }
    filter += "All Files (*.*)|*.*||";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    if (dialog.DoModal() != IDOK)
        return;
    OpenDocumentFile(dialog.GetPathName());
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
    return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    AfxGetRegistryStore().SetRegistryKey(lpszRegistryKey != nullptr ? lpszRegistryKey : "",
                                         m_pszAppName != nullptr ? m_pszAppName : "");
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_pRecentFileList.reset();
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList =
        std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, "Recent File List", "File%d", static_cast<int>(nMaxMRU),
                                           kRecentFileDisplayLength);
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount > 0)
        return FALSE;
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && m_pMainWnd->IsWindowVisible())
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    return pMsg == nullptr || pMsg->message != WM_PAINT ? TRUE : FALSE;
}

void CWinApp::SetCommandLine(int argc, char** argv)
{
    __argc = argc;
    __argv = argv;
    if (argc > 0 && argv[0] != nullptr) {
        CString exe(argv[0]);
        int slash = exe.ReverseFind('/');
        m_strExeName = slash >= 0 ? exe.Mid(slash + 1) : exe;
        m_pszExeName = m_strExeName.GetString();
        if (m_pszAppName == nullptr) {
            m_strAppName = m_strExeName;
            m_pszAppName = m_strAppName.GetString();
        }
    }
    m_strCmdLine.Empty();
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            m_strCmdLine += ' ';
        m_strCmdLine += argv[i];
    }
    m_lpCmdLine = m_strCmdLine.GetBuffer();
}

void CWinApp::InstallIdleHook()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr)
        return;
    g_pIdleHook = std::make_unique<CIdleMessageFilter>();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, g_pIdleHook.get(), [this] {
        m_bIdleDone = false;
        m_lIdleCount = 0;
    });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, g_pIdleHook.get(),
                     [this] { RunIdleChain(); });
}

void CWinApp::RunIdleChain()
{
    // Only the main loop idles: modal loops and message-pumping waits run
    // their own idle work where they need it.
    if (m_bIdleDone || QThread::currentThread()->loopLevel() != 1 || CQtMessagePump::IsWaiting())
        return;
    // A wake-up that brought only what leaves the idle work's result as it
    // was (a timer step with nothing due, painting) runs none of it.
    if (g_pIdleHook != nullptr && !g_pIdleHook->TakeIdleWork()) {
        m_bIdleDone = true;
        return;
    }
    for (LONG calls = 0; calls < kMaxIdleCallsPerPass; ++calls) {
        if (!OnIdle(m_lIdleCount++))
            break;
    }
    m_bIdleDone = true;
}

int CWinApp::Run()
{
    InstallIdleHook();
    if (g_quitPending || m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) {
        if (!g_quitPending)
            std::fprintf(stderr, "%s: no main window after start-up\n", m_pszAppName != nullptr ? m_pszAppName : "");
        g_pIdleHook.reset();
        g_quitPending = false;
        return ExitInstance();
    }
    QApplication::exec();
    g_pIdleHook.reset();
    g_quitPending = false;
    return ExitInstance();
}

BOOL CWinApp::PumpMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return g_quitPending ? FALSE : TRUE;
}

void CWinApp::OnMainWindowDestroyed()
{
    m_pMainWnd = nullptr;
    AfxPostQuitMessage(0);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName()
{
    if (g_app == nullptr || g_app->m_pszAppName == nullptr)
        return "";
    return g_app->m_pszAppName;
}

void AfxPostQuitMessage(int nExitCode)
{
    g_quitPending = true;
    // Qt refuses every later event loop of the thread once exit() was
    // called outside one, so a quit before the loop runs is only noted and
    // Run does not start the loop.
    if (QCoreApplication::instance() != nullptr && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(nExitCode);
}

BOOL AfxIsQuitPending()
{
    return g_quitPending ? TRUE : FALSE;
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "AfxWinMain: the program defines no application object\n");
        return 1;
    }
    // QApplication keeps a reference to the argument count for its lifetime.
    static int qtArgc = argc;
    std::unique_ptr<QApplication> qtApp;
    if (QCoreApplication::instance() == nullptr)
        qtApp = std::make_unique<QApplication>(qtArgc, argv);
    app->SetCommandLine(argc, argv);

    CQtMessagePump pump;
    AfxSetMessagePump(&pump);
    int exitCode = 0;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        exitCode = app->ExitInstance();
    } else {
        exitCode = app->Run();
    }
    AfxSetMessagePump(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
