#include "platform/ui/CWinApp.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/QtMessagePump.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include <cstdio>
#include <memory>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;
bool g_quitPending = false;

// OnIdle is asked for more work at most this often in one idle pass, so an
// OnIdle that always wants more cannot keep a core busy.
constexpr LONG kMaxIdleCallsPerPass = 16;

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName.GetString();
    }
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount > 0)
        return FALSE;
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && m_pMainWnd->IsWindowVisible())
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return FALSE;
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
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, qApp, [this] {
        m_bIdleDone = false;
        m_lIdleCount = 0;
    });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] { RunIdleChain(); });
}

void CWinApp::RunIdleChain()
{
    // Only the main loop idles: modal loops and message-pumping waits run
    // their own idle work where they need it.
    if (m_bIdleDone || QThread::currentThread()->loopLevel() != 1 || CQtMessagePump::IsWaiting())
        return;
    for (LONG calls = 0; calls < kMaxIdleCallsPerPass; ++calls) {
        if (!OnIdle(m_lIdleCount++))
            break;
    }
    m_bIdleDone = true;
}

int CWinApp::Run()
{
    InstallIdleHook();
    g_quitPending = false;
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) {
        std::fprintf(stderr, "%s: no main window after start-up\n", m_pszAppName != nullptr ? m_pszAppName : "");
        return ExitInstance();
    }
    QApplication::exec();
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
    if (QCoreApplication::instance() != nullptr)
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
