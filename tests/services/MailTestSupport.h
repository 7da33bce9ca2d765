#pragma once
// The settings, shell and log file that the mail sender reads and writes,
// around a real SMTP server (tests/sim/TestSmtpServer.h).

#include "core/CLogFile.h"
#include "services/EmailSending.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/ChildProcess.h"  // RunCommand, for the tests

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mailtest {

inline const char* const kSender = "station@quorix.test";

// The settings, the shell and a log file that a send reads and writes,
// with SMTP chosen and time limits short enough for a test.
class MailFixture : public ::testing::Test {
protected:
    MailFixture()
    {
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
        SetSettingsServices(&settings);
        CAppProfile& profile = Profile();
        profile.m_nEmailProtocol = 1;
        profile.m_strSenderName = "Korvane Technology, Inc.";
        profile.m_strSenderEmail = kSender;
        profile.m_strServer = "127.0.0.1";
        profile.m_lAuthentication = 0;
        profile.m_strEncodingCharset = "iso-8859-1";
        profile.m_bMIMECoding = TRUE;
        profile.m_bHTMLFormat = FALSE;
        profile.m_strDateTimeFmtShort = "%m/%d/%Y %#I:%M %p";
        MailTransferSettings transfer;
        transfer.limits.connectSeconds = 5;
        // Generous for a loaded machine; the silent-server case shortens it.
        transfer.limits.replySeconds = 10;
        transfer.limits.stallSeconds = 5;
        SetMailTransferSettings(transfer);
    }
    ~MailFixture() override
    {
        SetMailTransferSettings({});
        SetSettingsServices(nullptr);
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    void StartServer(const ServerOptions& options = {})
    {
        std::string error;
        const std::string out = dir / "mail";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(server.Start(out, options, error)) << error;
        Profile().m_nPort = server.Port();
    }

    void UseLogin(int nMethod, const char* password = kPassword)
    {
        Profile().m_lAuthentication = nMethod;
        Profile().m_strUserName = kUser;
        Profile().m_Password.SetPassword(password);
    }

    std::string LogText() const { return ReadAll(dir / "quorix.log"); }
    // Whether the text reached the log file and the diagnostic output.
    bool Logged(const std::string& text) const
    {
        return LogText().find(text) != std::string::npos && shell.DiagHas(text);
    }

    std::string WriteFile(const std::string& name, const std::string& content)
    {
        CCoreTempDir::WriteFile(dir / name, content);
        return dir / name;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
    CSettingsSet settings;
    CTestSmtpServer server;
};

// Every byte value, line ends of every kind and a lone dot on a line, so
// that a text-mode or dot-stuffing mistake shows.
inline std::string BinaryContent()
{
    std::string content;
    for (int i = 0; i < 4000; ++i)
        content += static_cast<char>((i * 31 + 7) & 0xFF);
    content += "\r\n.\r\n\n.\n\r";
    return content;
}

} // namespace mailtest
