// The report window's Send To commands chosen from its menu as a user
// chooses them: each writes the report's output file and delivers it to a
// real FTP server, a folder, a real SMTP server or a stand-in Zarvo script.

#include "tests/reports/ReportWindowFixture.h"
#include "tests/sim/SimProcess.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include "comm/InetTransfer.h"
#include "core/ui/CFolderBrowser.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportDelivery.h"
#include "reports/document/ReportTemplateClasses.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "services/EmailSending.h"
#include "settings/CAppProfile.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSendToFtpUser = "uploader";
constexpr const char* kSendToFtpPassword = "menu-pw-77";

const bool kSendToEngine = [] {
    RegisterReportView();
    return true;
}();

std::string SendToReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The menu item of command nID, searched through the sub-menus.
QAction* SendToFindItem(QMenu* popup, UINT nID)
{
    const QList<QAction*> actions = popup->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->menu() != nullptr) {
            Q_EMIT action->menu()->aboutToShow();
            if (QAction* found = SendToFindItem(action->menu(), nID))
                return found;
        } else if (!action->isSeparator() && CMenu::FromHandle(popup)->GetMenuItemID(i) == nID) {
            return action;
        }
    }
    return nullptr;
}

class ReportSendToTest : public reportwindowtest::ReportWindowFixture {
protected:
    CRuntimeClass* ReportViewClass() override { return GetReportViewClass(); }

    void SetUp() override
    {
        ASSERT_TRUE(kSendToEngine);
        ReportWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(home.Path() + "System");
        for (const char* shipped : {"korvane_report_header.jpg", "_indexhtml.tmpl"})
            std::filesystem::copy_file(std::string(QUORIX_SOURCE_DIR "/resources/System/") + shipped,
                                       home.Path() + "System/" + shipped,
                                       std::filesystem::copy_options::overwrite_existing);
        frame->MoveWindow(0, 0, 900, 900);
        doc = NewReport();
        ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
        SetFtpDeliveryLimits(inet::TransferLimits{5, 10, 5});
    }

    void TearDown() override
    {
        SetFtpDeliveryLimits(inet::TransferLimits{});
        ReportWindowFixture::TearDown();
    }

    CAppProfile& Profile() { return ::GetAppProfile(); }

    // Chooses the command from the window's menu bar, as a click does.
    void ChooseFromMenu(UINT nID)
    {
        QMenuBar* bar = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar();
        ASSERT_NE(bar, nullptr);
        QAction* item = nullptr;
        for (QAction* top : bar->actions()) {
            if (top->menu() == nullptr)
                continue;
            Q_EMIT top->menu()->aboutToShow();
            if ((item = SendToFindItem(top->menu(), nID)) != nullptr)
                break;
        }
        ASSERT_NE(item, nullptr) << nID;
        ASSERT_TRUE(item->isEnabled()) << nID;
        item->trigger();
    }

    // The pop-up menu holding command nID, opened where a user sees it.
    QMenu* OpenMenuOf(UINT nID)
    {
        QMenuBar* bar = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar();
        for (QAction* top : bar->actions()) {
            if (top->menu() == nullptr)
                continue;
            Q_EMIT top->menu()->aboutToShow();
            if (QAction* item = SendToFindItem(top->menu(), nID)) {
                QMenu* holder = nullptr;
                for (QObject* object : item->associatedObjects())
                    if ((holder = qobject_cast<QMenu*>(object)) != nullptr)
                        break;
                if (holder != nullptr)
                    holder->popup(QPoint(40, 40));
                return holder;
            }
        }
        return nullptr;
    }

    // The one file the output folder of the report holds after a send.
    std::string OutputFile() const
    {
        const CString path = doc->GetAutoReportPath();
        return path.GetString();
    }

    CMirelReportDoc* doc = nullptr;
};

TEST_F(ReportSendToTest, FtpAsksForTheLocationAndUploadsTheOutput)
{
    const std::string root = home.Path() + "ftproot";
    std::filesystem::create_directories(root + "/incoming");
    CSimProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py",
                             {"--root", root, "--user", kSendToFtpUser, "--password", kSendToFtpPassword}, error))
        << error;
    doc->GetSchedule().SetURL("ftp://127.0.0.1:1/old");
    doc->GetSchedule().SetLogin(kSendToFtpUser);
    doc->GetSchedule().SetPassword(kSendToFtpPassword);
    const std::string url = "127.0.0.1:" + std::to_string(server.TcpPort()) + "/incoming";

    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, 1007, url.c_str());
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "send-to-ftp-location.png"));
        CUserInput::Press(window, IDOK);
    });
    ChooseFromMenu(ReportIds::ID_SEND_FTP);
    const std::string name = std::filesystem::path(OutputFile()).filename();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(SendToReadFile(root + "/incoming/" + name), SendToReadFile(OutputFile()));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"FTP SUCCESSFUL"}));
    // The edited location served this send only.
    EXPECT_STREQ(doc->GetSchedule().GetURL(), "ftp://127.0.0.1:1/old");

    // Cancel sends nothing and says nothing.
    std::filesystem::remove(root + "/incoming/" + name);
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, IDCANCEL); });
    ChooseFromMenu(ReportIds::ID_SEND_FTP);
    EXPECT_FALSE(std::filesystem::exists(root + "/incoming/" + name));
    EXPECT_EQ(shell.boxes.size(), 1u);
}

TEST_F(ReportSendToTest, FolderAsksForTheFolderAndCopiesTheOutput)
{
    const std::string target = home.Path() + "shared";
    std::filesystem::create_directories(target);
    QMenu* sendTo = OpenMenuOf(ReportIds::ID_SEND_FOLDER);
    ASSERT_NE(sendTo, nullptr);
    EXPECT_TRUE(quorix_test::SaveScreenshot(sendTo, "send-to-menu.png"));
    sendTo->hide();
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        auto& folders = dynamic_cast<CFolderDialog&>(dialog);
        EXPECT_STREQ(folders.GetTitle(), "Select the folder to send the report output to:");
        folders.SetChosenFolder(target.c_str());
        return IDOK;
    });
    ChooseFromMenu(ReportIds::ID_SEND_FOLDER);
    const std::string name = std::filesystem::path(OutputFile()).filename();
    EXPECT_EQ(SendToReadFile(target + "/" + name), SendToReadFile(OutputFile()));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"SUCCESSFULLY sent report to '" + target + "/'."}));
}

TEST_F(ReportSendToTest, MailRecipientMailsTheOutputFile)
{
    mailtest::CTestSmtpServer server;
    std::string error;
    const std::string out = home.Path() + "mail";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(server.Start(out, {}, error)) << error;
    SendMailThrough(server.Port());
    doc->GetSchedule().SetEmailAddress("ops@site.test");
    doc->GetSchedule().SetSubject("Lake report");

    ChooseFromMenu(ReportIds::ID_SEND_MAIL);
    const std::optional<mailtest::ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail.has_value()) << (shell.boxes.empty() ? "" : shell.boxes.back());
    EXPECT_EQ((*mail)["subject"], "Lake report");
    EXPECT_EQ(mail->attachment, SendToReadFile(OutputFile()));
}

TEST_F(ReportSendToTest, ZarvoRunsTheScriptWithTheOutputFile)
{
    const std::string script = home.Path() + "zarvo.py";
    std::ofstream(script) << "import sys\n"
                             "open(sys.argv[0] + '.args', 'w').write('\\n'.join(sys.argv[1:]))\n";
    Profile().m_strPythonProg = testpython::Command().c_str();
    Profile().m_strZarvoPythonScript = script.c_str();
    doc->GetSchedule().SetLogin("alerts");
    doc->GetSchedule().SetPassword("zarvo-pw");

    ChooseFromMenu(ReportIds::ID_SEND_ZARVO);
    EXPECT_EQ(SendToReadFile(script + ".args"), "alerts\nzarvo-pw\n" + OutputFile());
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
}

} // namespace
