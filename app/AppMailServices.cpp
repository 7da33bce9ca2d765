#include "app/AppMailServices.h"

#include "drivers/korvane/derived/DerivedMailSender.h"
#include "platform/ui/CWinApp.h"
#include "services/EmailSending.h"
#include "settings/ui/CSMTPSetupPage.h"
#include "shell/CPromptEmailAddr.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringList>

namespace {

constexpr const char* kComposer = "xdg-email";
constexpr int kComposerStartTimeoutMs = 10000;
// The exit code that xdg-email gives for a failed action, taken for a
// composer that crashed.
constexpr int kComposerActionFailed = 4;

// The test message of the e-mail settings page: the recipient as the user
// types it, then a send that shows its own errors; the page shows the
// success.
class CAppSetupMailSender : public CSetupMailSender {
public:
    BOOL PromptRecipient(CString& strAddress, CWnd* pParentWnd) override
    {
        CPromptEmailAddr prompt(pParentWnd);
        if (prompt.DoModal() != IDOK)
            return FALSE;
        strAddress = prompt.m_strAddress;
        return TRUE;
    }

    BOOL SendMail(LPCTSTR lpszTo, LPCTSTR lpszSubject, LPCTSTR lpszBody) override
    {
        return SendEmailShowingErrors(lpszTo, lpszSubject, lpszBody);
    }
};

// The composer runs as a modal step: the windows take no input meanwhile,
// yet keep painting.
class CDisabledMainWindow {
public:
    CDisabledMainWindow() : m_pMain(AfxGetMainWnd())
    {
        if (m_pMain != nullptr && m_pMain->m_hWnd != nullptr)
            m_pMain->EnableWindow(FALSE);
    }
    ~CDisabledMainWindow()
    {
        if (m_pMain != nullptr && m_pMain->m_hWnd != nullptr) {
            m_pMain->EnableWindow(TRUE);
            m_pMain->SetFocus();
        }
    }
    CDisabledMainWindow(const CDisabledMainWindow&) = delete;
    CDisabledMainWindow& operator=(const CDisabledMainWindow&) = delete;

private:
    CWnd* m_pMain;
};

} // namespace

int RunDesktopMailComposer(const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(kComposer);
    process.setArguments(list);
    CDisabledMainWindow disabled;
    process.start();
    if (!process.waitForStarted(kComposerStartTimeoutMs))
        return -1;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.exitStatus() != QProcess::NormalExit)
        return kComposerActionFailed;
    return process.exitCode();
}

void RegisterMailServices()
{
    static CAppSetupMailSender setupSender;
    SetSetupMailSender(&setupSender);
    SetDesktopMailClient(RunDesktopMailComposer);
    SetDerivedMailSender([](LPCTSTR address, LPCTSTR subject, LPCTSTR body) {
        return SendEmail(address, subject, body, FALSE, nullptr);
    });
}
