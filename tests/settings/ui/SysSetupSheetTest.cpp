// The System Setup sheet: every page loaded from and applied to the
// settings, pages never opened left alone, Cancel discarding, and each
// page's own rules. One screenshot per page is saved with the other
// screenshots of the build tree.

#include "SettingsUiTest.h"

#include "comm/CCommPortInfo.h"
#include "settings/ui/CSysSetupSht.h"
#include "settings/ui/PortSettingsEditor.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<CString>;

// Sets the baud rate the way a user would in the port settings dialog.
class CFakePortEditor : public CPortSettingsEditor {
public:
    CFakePortEditor() { SetPortSettingsEditor(this); }
    ~CFakePortEditor() override { SetPortSettingsEditor(nullptr); }
    BOOL EditPortSettings(CCommPortInfo& portInfo, CWnd*) override
    {
        ++calls;
        if (!answerOk)
            return FALSE;
        portInfo.SetBaudRate(baud);
        return TRUE;
    }
    int calls = 0;
    bool answerOk = true;
    int baud = 19200;
};

class CFakeMailSender : public CSetupMailSender {
public:
    CFakeMailSender() { SetSetupMailSender(this); }
    ~CFakeMailSender() override { SetSetupMailSender(nullptr); }
    BOOL PromptRecipient(CString& address, CWnd*) override
    {
        address = "tech@example.org";
        return recipientOk;
    }
    BOOL SendMail(LPCTSTR to, LPCTSTR subject, LPCTSTR body) override
    {
        sent.push_back(std::string(to) + "|" + subject + "|" + body);
        if (onSend)
            onSend();
        return sendOk;
    }
    std::function<void()> onSend;
    bool recipientOk = true;
    bool sendOk = true;
    std::vector<std::string> sent;
};

class SysSetupSheetTest : public SettingsUiTest {
protected:
    void SetUp() override
    {
        SettingsUiTest::SetUp();
        CAppProfile& p = settings->appProfile;
        p.m_strTimeFmtShort = "%H:%M";
        p.m_strTimeFmtLong = "%H:%M:%S";
        p.m_strDateFmtLong = "%m/%d/%Y";
        p.m_strDateTimeFmtShort = "%m/%d/%Y %H:%M";
        p.m_strDateTimeFmtLong = "%m/%d/%Y %H:%M:%S";
        p.m_strDateTimeFmtLongStingray = "MM/dd/yyyy h:mm:ss tt";
    }

    // Runs the sheet: the action works on it while it is up and ends it.
    INT_PTR RunSheet(const std::function<void(CSysSetupSht&)>& action)
    {
        CSysSetupSht sheet;
        responder.ExpectWindow([&action](CWnd& window) { action(static_cast<CSysSetupSht&>(window)); });
        return sheet.DoModal();
    }

    static void Show(CSysSetupSht& sheet, CPropertyPage& page) { ASSERT_TRUE(sheet.SetActivePage(&page)); }

    static bool IsEnabled(CWnd& page, int nID) { return page.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    static bool IsShown(CWnd& page, int nID) { return page.GetDlgItem(nID)->IsWindowVisible() != FALSE; }

    CScriptedResponder responder;
};

TEST_F(SysSetupSheetTest, NinePagesInOrderUnderTheSystemSetupCaption)
{
    RunSheet([](CSysSetupSht& sheet) {
        EXPECT_STREQ(sheet.GetTitle(), "System Setup");
        ASSERT_EQ(sheet.GetPageCount(), 9);
        std::vector<std::string> tabs;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            tabs.push_back(sheet.GetPage(i)->GetTabCaption().GetString());
        EXPECT_EQ(tabs, (std::vector<std::string>{" General ", " Email/FTP ", " Advanced ", " GUI ", " ODBC ",
                                                  " Others ", " Data Flag Text", " Linear Wave ", " Iridium "}));
        CUserInput::Press(sheet, IDCANCEL);
    });
}

TEST_F(SysSetupSheetTest, EveryPageShowsTheSettingsAndSavesAPictureOfItself)
{
    CAppProfile& p = settings->appProfile;
    p.m_bShowOpeningDialog = FALSE;
    p.m_AutoloadReportFiles.Add("/reports/daily.qrp");
    p.m_nEmailProtocol = 1;
    p.m_strSenderEmail = "station@example.org";
    p.m_strServer = "smtp.example.org";
    p.m_nNumReadoutPerCol = 8;
    p.m_strMVBEmailSubj = "MVB Blending Calculation";
    p.m_strEmptyFlagXMLText = "-Empty-";
    p.m_fCConstant = 1.25f;
    settings->iridiumCfg.SetServerType(1);
    settings->iridiumCfg.SetCustomServer("pop.example.org");

    struct Shown {
        int nID;
        const char* text;
    };
    const std::vector<std::vector<Shown>> shown = {
        {{2595, ""}, {1936, "0"}},
        {{934, "station@example.org"}, {936, "smtp.example.org"}, {938, "25"}},
        {{1026, ""}},
        {{1967, "8"}, {2292, "5"}},
        {},
        {{2732, "MVB Blending Calculation"}},
        {{2802, "-Empty-"}},
        {{2806, "1.25"}},
        {{2805, "pop.example.org"}, {2806, "110"}},
    };
    std::set<QString> saved; // one distinct picture per page
    RunSheet([&](CSysSetupSht& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            CPropertyPage& page = *sheet.GetPage(i);
            Show(sheet, page);
            for (const Shown& s : shown[static_cast<size_t>(i)])
                EXPECT_STREQ(TextOf(page, s.nID), s.text) << "page " << i << " control " << s.nID;
            const QString name = QString("system-setup-%1-%2.png")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(page.GetTabCaption().GetString()).trimmed()
                                              .replace(QLatin1Char(' '), QLatin1Char('-'))
                                              .replace(QLatin1Char('/'), QLatin1Char('-')));
            ASSERT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, name)) << name.toStdString();
            EXPECT_FALSE(QImage(quorix_test::ScreenshotPath(name)).isNull());
            saved.insert(name);
        }
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(saved.size(), 9u);
}

TEST_F(SysSetupSheetTest, OkAppliesTheVisitedPagesAndLeavesTheOthersAlone)
{
    CAppProfile& p = settings->appProfile;
    p.m_nBaseMapFailGreenInterrogate = 5;
    p.m_nBaseMapFailRedInterrogate = 9;
    p.m_strMVBEmailAddr = "old@example.org";
    p.m_bKeepConnectionOpen = TRUE;
    EXPECT_EQ(RunSheet([](CSysSetupSht& sheet) {
                  Show(sheet, sheet.m_odbcPage);
                  CUserInput::SetCheck(sheet.m_odbcPage, 2718, BST_UNCHECKED);
                  Show(sheet, sheet.m_dataFlagPage);
                  CUserInput::Type(sheet.m_dataFlagPage, 1694, "BAD");
                  CUserInput::Press(sheet, IDOK);
              }),
              IDOK);
    EXPECT_FALSE(p.m_bKeepConnectionOpen);
    EXPECT_STREQ(p.m_strBadFlagXMLText, "BAD");
    // The GUI page would have written one number to both thresholds.
    EXPECT_EQ(p.m_nBaseMapFailRedInterrogate, 9);
    EXPECT_STREQ(p.m_strMVBEmailAddr, "old@example.org");
    EXPECT_EQ(settings->iridiumCfg.GetServerType(), 0);
}

TEST_F(SysSetupSheetTest, CancelLeavesEverySettingAsItWas)
{
    CFakePortEditor ports;
    CAppProfile& p = settings->appProfile;
    p.m_RemoteAccessPort.SetBaudRate(9600);
    p.m_AutoloadReportFiles.Add("/reports/daily.qrp");
    const float cConstant = p.m_fCConstant;
    const CString customServer = settings->iridiumCfg.GetCustomServer();
    const std::string formats = std::string(p.m_strDateTimeFmtLong) + p.m_strTimeFmtShort.GetString();
    responder.AnswerMessageBox(IDYES); // removing the report
    responder.AnswerMessageBox(IDYES); // the wave defaults
    EXPECT_EQ(RunSheet([&](CSysSetupSht& sheet) {
                  Show(sheet, sheet.m_genPage);
                  CUserInput::SetCheck(sheet.m_genPage, 2795, BST_CHECKED);
                  CUserInput::Choose(sheet.m_genPage, 2595, 1);
                  CUserInput::Press(sheet.m_genPage, 2872);
                  Show(sheet, sheet.m_advPage);
                  CUserInput::Press(sheet.m_advPage, 1638);
                  EXPECT_NE(TextOf(sheet.m_advPage, 1636).Find("19200"), -1);
                  Show(sheet, sheet.m_wavePage);
                  CUserInput::Press(sheet.m_wavePage, 1575);
                  Show(sheet, sheet.m_iridiumPage);
                  CUserInput::Choose(sheet.m_iridiumPage, 2804, 1);
                  CUserInput::Type(sheet.m_iridiumPage, 2805, "pop.example.org");
                  CUserInput::Press(sheet, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(ports.calls, 1);
    EXPECT_EQ(p.m_RemoteAccessPort.GetBaudRate(), 9600);
    EXPECT_EQ(p.m_AutoloadReportFiles.GetSize(), 1);
    EXPECT_FLOAT_EQ(p.m_fCConstant, cConstant);
    EXPECT_EQ(std::string(p.m_strDateTimeFmtLong) + p.m_strTimeFmtShort.GetString(), formats);
    EXPECT_EQ(settings->iridiumCfg.GetServerType(), 0);
    EXPECT_STREQ(settings->iridiumCfg.GetCustomServer(), customServer);
}

// ---------------------------------------------------------------------------
// General page

TEST_F(SysSetupSheetTest, HourAndYearChoicesRewriteTheDisplayFormats)
{
    struct Case {
        const char* name;
        const char* dateFmtLong;
        const char* dateTimeShort;
        int hourShown;   // 2795 AM/PM or 1301 24 Hours
        int yearShown;   // 2796, 2797, or 0 for neither
        int hourChosen;
        int yearChosen;
        const char* timeShort;
        const char* dateTimeShortAfter;
        const char* dateTimeLongAfter;
        const char* dateFmtLongAfter;
    };
    const Case cases[] = {
        {"unchanged", "%m/%d/%Y", "%m/%d/%Y %H:%M", 1301, 2796, 0, 0, "%H:%M", "%m/%d/%Y %H:%M",
         "%m/%d/%Y %H:%M:%S", "%m/%d/%Y"},
        {"to AM/PM keeps four digits", "%m/%d/%Y", "%m/%d/%Y %H:%M", 1301, 2796, 2795, 0, "%#I:%M %p",
         "%m/%d/%Y %#I:%M %p", "%m/%d/%Y %#I:%M:%S %p", "%m/%d/%Y"},
        {"to two digits", "%m/%d/%Y", "%m/%d/%Y %H:%M", 1301, 2796, 0, 2797, "%H:%M", "%m/%d/%y %H:%M",
         "%m/%d/%y %H:%M:%S", "%m/%d/%y"},
        // The hour rewrite writes the two-digit forms first, then the year
        // step turns them into four digits.
        {"from AM/PM and two digits", "%m/%d/%y", "%m/%d/%y %#I:%M %p", 2795, 2797, 1301, 2796, "%H:%M",
         "%m/%d/%Y %H:%M", "%m/%d/%Y %H:%M:%S", "%m/%d/%Y"},
        {"no year in the long date", "%B %d", "%m/%d/%Y %H:%M", 1301, 0, 0, 2796, "%H:%M", "%m/%d/%Y %H:%M",
         "%m/%d/%Y %H:%M:%S", "%B %d"},
    };
    for (const Case& c : cases) {
        CAppProfile& p = settings->appProfile;
        p.m_strTimeFmtShort = "%H:%M";
        p.m_strTimeFmtLong = "%H:%M:%S";
        p.m_strDateFmtLong = c.dateFmtLong;
        p.m_strDateTimeFmtShort = c.dateTimeShort;
        p.m_strDateTimeFmtLong = CString(c.dateTimeShort) == "%m/%d/%y %#I:%M %p" ? "%m/%d/%y %#I:%M:%S %p"
                                                                                   : "%m/%d/%Y %H:%M:%S";
        RunSheet([&c](CSysSetupSht& sheet) {
            CSysSetupGenPg& page = sheet.m_genPage;
            EXPECT_EQ(page.IsDlgButtonChecked(c.hourShown), 1u) << c.name;
            for (int nID : {2796, 2797})
                EXPECT_EQ(page.IsDlgButtonChecked(nID), nID == c.yearShown ? 1u : 0u) << c.name << " " << nID;
            if (c.hourChosen != 0)
                CUserInput::SetCheck(page, c.hourChosen, BST_CHECKED);
            if (c.yearChosen != 0)
                CUserInput::SetCheck(page, c.yearChosen, BST_CHECKED);
            CUserInput::Press(sheet, IDOK);
        });
        EXPECT_STREQ(p.m_strTimeFmtShort, c.timeShort) << c.name;
        EXPECT_STREQ(p.m_strDateTimeFmtShort, c.dateTimeShortAfter) << c.name;
        EXPECT_STREQ(p.m_strDateTimeFmtLong, c.dateTimeLongAfter) << c.name;
        EXPECT_STREQ(p.m_strDateFmtLong, c.dateFmtLongAfter) << c.name;
    }
}

TEST_F(SysSetupSheetTest, AutoloadReportListTakesSixteenReportFiles)
{
    CAppProfile& p = settings->appProfile;
    p.m_bAutoloadReport = TRUE;
    for (int i = 0; i < 14; ++i)
        p.m_AutoloadReportFiles.Add(CString("/reports/r") + CString(std::to_string(i).c_str()) + ".qrp");
    auto choose = [this](const char* path) {
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            auto& files = static_cast<CFileDialog&>(dialog);
            EXPECT_TRUE(files.IsOpenDialog());
            if (path == nullptr)
                return IDCANCEL;
            files.SetChosenPaths({path});
            return IDOK;
        });
    };
    choose(nullptr);
    choose("/REPORTS/R3.QRP");
    choose("/reports/notes.txt");
    choose("/reports/extra.QRP");
    choose("/reports/last.qrp");
    RunSheet([this](CSysSetupSht& sheet) {
        CSysSetupGenPg& page = sheet.m_genPage;
        auto& list = *static_cast<CListBox*>(page.GetDlgItem(2595));
        ASSERT_EQ(list.GetCount(), 15);
        CString line;
        list.GetText(0, line);
        EXPECT_STREQ(line, "--- ADD NEW ---");
        EXPECT_EQ(list.GetCurSel(), LB_ERR);

        CUserInput::Press(page, 2872);
        for (int attempt = 0; attempt < 5; ++attempt)
            CUserInput::Choose(page, 2595, 0);
        EXPECT_EQ(list.GetCount(), 17);
        EXPECT_EQ(list.GetCurSel(), 16);
        CUserInput::Choose(page, 2595, 0);
        EXPECT_EQ(responder.MessageTexts(),
                  (Texts{"Please select a report file to remove.", "File '/REPORTS/R3.QRP' is in the list already.",
                         "File '/reports/notes.txt' is NOT Quorix report.",
                         "You have reached the maximum number of report that can be autoloaded."}));

        // Removing asks first; removing the last line leaves no selection.
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(IDNO);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Choose(page, 2595, 16);
        CUserInput::Press(page, 2872);
        EXPECT_EQ(list.GetCount(), 17);
        CUserInput::Press(page, 2872);
        EXPECT_EQ(responder.MessageTexts(),
                  (Texts{"Are you sure you want to remove the file '/reports/last.qrp' from the autoload report list?",
                         "Are you sure you want to remove the file '/reports/last.qrp' from the autoload report list?"}));
        EXPECT_EQ(list.GetCount(), 16);
        EXPECT_EQ(list.GetCurSel(), LB_ERR);
        CUserInput::Press(sheet, IDOK);
    });
    ASSERT_EQ(p.m_AutoloadReportFiles.GetSize(), 15);
    EXPECT_STREQ(p.m_AutoloadReportFiles.GetAt(14), "/reports/extra.QRP");
}

TEST_F(SysSetupSheetTest, GeneralChecksGreyTheirDependentsAndTheOffsetIsRangeChecked)
{
    CAppProfile& p = settings->appProfile;
    struct Case {
        const char* offset;
        bool accepted;
    };
    const Case cases[] = {{"-50400", true}, {"43200", true}, {"-50401", false}, {"43201", false}};
    for (const Case& c : cases) {
        p.m_bShowOpeningDialog = TRUE;
        p.m_bReloadFileOnOpen = TRUE;
        p.m_bAutoloadReport = FALSE;
        p.m_nEnableRotateDisplay = 0;
        responder.ClearMessageBoxes();
        RunSheet([&](CSysSetupSht& sheet) {
            CSysSetupGenPg& page = sheet.m_genPage;
            for (int nID : {1391, 1393, 1400})
                EXPECT_FALSE(IsEnabled(page, nID)) << nID;
            EXPECT_FALSE(IsEnabled(page, 2595));
            EXPECT_FALSE(IsEnabled(page, 1935));
            for (int nID : {2365, 2366, 2367, 2368})
                EXPECT_FALSE(IsShown(page, nID)) << nID;
            CUserInput::SetCheck(page, 1392, BST_UNCHECKED);
            EXPECT_TRUE(IsEnabled(page, 1400));
            CUserInput::SetCheck(page, 1400, BST_CHECKED);
            EXPECT_TRUE(IsEnabled(page, 2595));
            EXPECT_TRUE(IsEnabled(page, 2872));
            CUserInput::SetCheck(page, 1859, BST_CHECKED);
            EXPECT_TRUE(IsEnabled(page, 1935));
            CUserInput::SetCheck(page, 1392, BST_CHECKED);
            CUserInput::Type(page, 1935, "30");
            CUserInput::Type(page, 1936, c.offset);
            CUserInput::Press(sheet, IDOK);
            if (!c.accepted) {
                EXPECT_EQ(responder.MessageTexts(), Texts{"Please enter an integer between -50400 and 43200."});
                CUserInput::Press(sheet, IDCANCEL);
            }
        });
        if (!c.accepted)
            continue;
        EXPECT_EQ(p.m_lTZOffsetSec, std::atoi(c.offset));
        // Greyed boxes keep and store their values.
        EXPECT_TRUE(p.m_bReloadFileOnOpen);
        EXPECT_TRUE(p.m_bAutoloadReport);
        EXPECT_EQ(p.m_nEnableRotateDisplay, 1);
        EXPECT_EQ(p.m_lRotateDisplayIntvSec, 30);
    }
}

// ---------------------------------------------------------------------------
// Email/FTP page

TEST_F(SysSetupSheetTest, MapiHidesTheSmtpSettingsAndLeavesThemStored)
{
    CAppProfile& p = settings->appProfile;
    p.m_nEmailProtocol = 1;
    p.m_strServer = "smtp.example.org";
    p.m_strSenderEmail = "station@example.org";
    RunSheet([](CSysSetupSht& sheet) {
        CSMTPSetupPage& page = sheet.m_smtpPage;
        Show(sheet, page);
        EXPECT_TRUE(IsShown(page, 936));
        EXPECT_STREQ(TextOf(page, 1749), "");
        CUserInput::SetCheck(page, 1748, BST_CHECKED);
        for (int nID : {1737, 932, 934, 956, 958, 960, 936, 938, 950, 941, 943, 952})
            EXPECT_FALSE(IsShown(page, nID)) << nID;
        // The page says what the desktop mail program cannot do.
        EXPECT_NE(std::string(TextOf(page, 1749)).find("alarm and scheduled e-mail cannot be sent"),
                  std::string::npos);
        EXPECT_TRUE(IsShown(page, 2626));
        EXPECT_FALSE(IsShown(page, 954));
        CUserInput::Type(page, 936, "");
        CUserInput::SetCheck(page, 2626, BST_CHECKED);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(p.m_nEmailProtocol, 0);
    EXPECT_STREQ(p.m_strServer, "smtp.example.org");
    EXPECT_TRUE(p.m_bPassiveFTP);
}

TEST_F(SysSetupSheetTest, SmtpSettingsAreCheckedAndStored)
{
    CAppProfile& p = settings->appProfile;
    p.m_nEmailProtocol = 0;
    p.m_strBoundIP = "";
    RunSheet([this](CSysSetupSht& sheet) {
        CSMTPSetupPage& page = sheet.m_smtpPage;
        Show(sheet, page);
        EXPECT_FALSE(IsShown(page, 936));
        CUserInput::SetCheck(page, 1303, BST_CHECKED);
        EXPECT_TRUE(IsShown(page, 936));
        // "None" greys the login; any other method opens it.
        EXPECT_FALSE(IsEnabled(page, 941));
        CUserInput::Choose(page, 950, 2);
        EXPECT_TRUE(IsEnabled(page, 941));
        EXPECT_TRUE(IsEnabled(page, 943));
        // HTML mail is MIME mail; clearing HTML leaves MIME.
        CUserInput::SetCheck(page, 958, BST_UNCHECKED);
        CUserInput::SetCheck(page, 960, BST_CHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(958), 1u);
        CUserInput::SetCheck(page, 960, BST_UNCHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(958), 1u);

        CUserInput::Press(sheet, IDOK);
        CUserInput::Type(page, 934, "station@example.org");
        CUserInput::Press(sheet, IDOK);
        CUserInput::Type(page, 936, "smtp.example.org");
        CUserInput::Press(sheet, IDOK);
        CUserInput::Type(page, 938, "32001");
        CUserInput::Type(page, 941, "logger");
        CUserInput::Press(sheet, IDOK);
        EXPECT_EQ(responder.MessageTexts(),
                  (Texts{"Please specify a valid email address", "Please specify a valid SMTP host",
                         "Please specify a valid username", "Please enter an integer between 1 and 32000."}));
        EXPECT_EQ(page.m_hWnd->focusWidget(), page.GetDlgItem(938)->m_hWnd);
        CUserInput::Type(page, 938, "587");
        CUserInput::Type(page, 943, "s3cret");
        auto& encoding = *static_cast<CComboBox*>(page.GetDlgItem(956));
        CUserInput::Choose(page, 956, 20); // the second "Turkish (Windows)"
        EXPECT_STREQ(TextOf(page, 954), "ANY_IP_ADDRESS");
        EXPECT_EQ(encoding.GetItemData(20), 20u);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(p.m_nEmailProtocol, 1);
    EXPECT_STREQ(p.m_strSenderEmail, "station@example.org");
    EXPECT_STREQ(p.m_strServer, "smtp.example.org");
    EXPECT_EQ(p.m_nPort, 587);
    EXPECT_EQ(p.m_lAuthentication, 2);
    EXPECT_STREQ(p.m_strUserName, "logger");
    EXPECT_STREQ(p.m_Password.GetPassword(), "s3cret");
    EXPECT_STRNE(p.m_Password.GetScrambled(), "s3cret");
    EXPECT_STREQ(p.m_strEncodingFriendly, "Turkish (Windows)");
    EXPECT_STREQ(p.m_strEncodingCharset, "windows-1254");
    EXPECT_TRUE(p.m_bMIMECoding);
    EXPECT_FALSE(p.m_bHTMLFormat);
    EXPECT_STREQ(p.m_strBoundIP, "");
}

TEST_F(SysSetupSheetTest, TestEmailUsesThePagesSettingsAndRecordsTheOutcome)
{
    CAppProfile& p = settings->appProfile;
    p.m_nEmailProtocol = 1;
    p.m_strSenderEmail = "station@example.org";
    p.m_strServer = "smtp.example.org";
    p.m_bTestSuccess = FALSE;

    // Without a mail sender the test says so and records nothing.
    RunSheet([this](CSysSetupSht& sheet) {
        Show(sheet, sheet.m_smtpPage);
        CUserInput::Press(sheet.m_smtpPage, 1352);
        EXPECT_EQ(responder.MessageTexts(),
                  Texts{"The test e-mail cannot be sent: this build has no e-mail sender installed."});
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_FALSE(p.m_bTestSuccess);

    CFakeMailSender mail;
    struct Case {
        bool sendOk;
        const char* message;
        BOOL testSuccess;
    };
    const Case cases[] = {
        {true, "Email successfully sent.", TRUE},
        {false,
         "Fail to email test message!\n\nThe most likely cause is incorrect host, authentication, or sender address.  "
         "Please try 'AUTH LOGIN' authentication method.",
         FALSE},
    };
    for (const Case& c : cases) {
        mail.sendOk = c.sendOk;
        responder.ClearMessageBoxes();
        RunSheet([this, &c](CSysSetupSht& sheet) {
            CSMTPSetupPage& page = sheet.m_smtpPage;
            Show(sheet, page);
            CUserInput::Type(page, 936, "mail.example.org");
            CUserInput::Press(page, 1352);
            EXPECT_EQ(responder.MessageTexts(), Texts{c.message});
            CUserInput::Press(sheet, IDCANCEL);
        });
        EXPECT_EQ(p.m_bTestSuccess, c.testSuccess);
        // The test applied the page before sending.
        EXPECT_STREQ(p.m_strServer, "mail.example.org");
    }
    ASSERT_EQ(mail.sent.size(), 2u);
    EXPECT_EQ(mail.sent[0].substr(0, 35), "tech@example.org|Quorix email test|");

    // Incomplete settings send nothing and say nothing.
    responder.ClearMessageBoxes();
    RunSheet([this](CSysSetupSht& sheet) {
        Show(sheet, sheet.m_smtpPage);
        CUserInput::Type(sheet.m_smtpPage, 936, "");
        CUserInput::Press(sheet.m_smtpPage, 1352);
        EXPECT_EQ(responder.MessageTexts(), Texts{"Please specify a valid SMTP host"});
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(mail.sent.size(), 2u);
}

// The connection security and the trusted certificates file sit with the
// server settings: shown for SMTP alone, picked from a list and a file
// dialog, stored on OK. A stored value the list does not know shows as the
// strictest STARTTLS choice.
TEST_F(SysSetupSheetTest, ConnectionSecurityAndTrustedCertificatesAreStored)
{
    CAppProfile& p = settings->appProfile;
    p.LoadProfile();
    // A settings file without them keeps a server without TLS working.
    EXPECT_EQ(p.m_nSmtpSecurity, 0);
    EXPECT_STREQ(p.m_strTrustedCertificates, "");
    p.m_nEmailProtocol = 1;
    p.m_strSenderEmail = "station@example.org";
    p.m_strServer = "smtp.example.org";
    p.m_nSmtpSecurity = 7;
    p.m_strTrustedCertificates = "";
    const std::string chosen = "/etc/quorix/site-ca.pem";
    RunSheet([this, &chosen](CSysSetupSht& sheet) {
        CSMTPSetupPage& page = sheet.m_smtpPage;
        Show(sheet, page);
        EXPECT_STREQ(TextOf(page, 971), "STARTTLS required");
        for (int nID : {970, 971, 972, 973, 974})
            EXPECT_TRUE(IsShown(page, nID)) << nID;
        CUserInput::SetCheck(page, 1748, BST_CHECKED);
        for (int nID : {970, 971, 972, 973, 974})
            EXPECT_FALSE(IsShown(page, nID)) << nID;
        CUserInput::SetCheck(page, 1303, BST_CHECKED);
        CUserInput::Choose(page, 971, 2);
        responder.ExpectCommonDialog([&chosen](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(chosen.c_str())});
            return IDOK;
        });
        CUserInput::Press(page, 974);
        EXPECT_STREQ(TextOf(page, 973), chosen.c_str());
        EXPECT_TRUE(quorix_test::SaveScreenshot(page.m_hWnd, "smtp-page-security.png"));
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(p.m_nSmtpSecurity, 2);
    EXPECT_STREQ(p.m_strTrustedCertificates, chosen.c_str());
    ASSERT_TRUE(p.SaveProfile(FALSE)) << p.GetLastSaveError().GetString();
    CAppProfile reloaded;
    reloaded.LoadProfile();
    EXPECT_EQ(reloaded.m_nSmtpSecurity, 2);
    EXPECT_STREQ(reloaded.m_strTrustedCertificates, chosen.c_str());
}

// While the test mail goes out the sheet takes no input, so it cannot be
// closed or the test pressed again under the send; afterwards it does.
TEST_F(SysSetupSheetTest, TheSheetTakesNoInputWhileTheTestMailGoesOut)
{
    CAppProfile& p = settings->appProfile;
    p.m_nEmailProtocol = 1;
    p.m_strSenderEmail = "station@example.org";
    p.m_strServer = "smtp.example.org";
    CFakeMailSender mail;
    std::vector<bool> enabledDuringSend;
    RunSheet([&](CSysSetupSht& sheet) {
        mail.onSend = [&] { enabledDuringSend.push_back(sheet.IsWindowEnabled() != FALSE); };
        Show(sheet, sheet.m_smtpPage);
        CUserInput::Press(sheet.m_smtpPage, 1352);
        EXPECT_TRUE(sheet.IsWindowEnabled());
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(enabledDuringSend, std::vector<bool>{false});
}

// ---------------------------------------------------------------------------
// Advanced, GUI, Others, Linear Wave and Iridium pages

TEST_F(SysSetupSheetTest, AdvancedPortSettingsAndReplication)
{
    CFakePortEditor ports;
    CAppProfile& p = settings->appProfile;
    p.m_bEnableRemoteAccess = TRUE;
    p.m_PassThroughPort.SetBaudRate(9600);
    p.m_bDataReplicationEnable = FALSE;
    p.m_strDataReplicationFolder = "/data/replica";
    RunSheet([&ports](CSysSetupSht& sheet) {
        CSysSetupAdvPg& page = sheet.m_advPage;
        Show(sheet, page);
        EXPECT_FALSE(IsEnabled(page, 1026));
        EXPECT_TRUE(static_cast<QLineEdit*>(page.GetDlgItem(1026)->m_hWnd)->isReadOnly());
        EXPECT_STREQ(TextOf(page, 1026), "/data/replica");
        EXPECT_FALSE(IsShown(page, 1027));
        CUserInput::SetCheck(page, 1402, BST_CHECKED);
        EXPECT_TRUE(IsEnabled(page, 1026));
        CUserInput::SetCheck(page, 1425, BST_UNCHECKED);
        EXPECT_FALSE(IsEnabled(page, 1638));
        CUserInput::SetCheck(page, 1425, BST_CHECKED);
        EXPECT_TRUE(IsEnabled(page, 1638));
        CUserInput::SetCheck(page, 2228, BST_CHECKED);
        ports.answerOk = false;
        CUserInput::Press(page, 1028);
        EXPECT_EQ(TextOf(page, 1023).Find("19200"), -1);
        ports.answerOk = true;
        CUserInput::Press(page, 1028);
        EXPECT_NE(TextOf(page, 1023).Find("19200"), -1);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(p.m_PassThroughPort.GetBaudRate(), 19200);
    EXPECT_TRUE(p.m_bDataReplicationEnable);
    EXPECT_EQ(p.m_nDataReplicationFormat, 1);
}

TEST_F(SysSetupSheetTest, WithoutAPortDialogThePortSettingsCannotBeEdited)
{
    RunSheet([this](CSysSetupSht& sheet) {
        Show(sheet, sheet.m_advPage);
        CUserInput::Press(sheet.m_advPage, 1638);
        EXPECT_EQ(responder.MessageTexts(),
                  Texts{"The port settings dialog is not installed; the port settings cannot be edited."});
        CUserInput::Press(sheet, IDCANCEL);
    });
}

TEST_F(SysSetupSheetTest, GuiNumbersAreRangeCheckedAndRetryGoesToBothThresholds)
{
    CAppProfile& p = settings->appProfile;
    p.m_nBaseMapFailGreenInterrogate = 5;
    p.m_nBaseMapFailRedInterrogate = 9;
    p.m_nAppSkin = 1;
    RunSheet([this](CSysSetupSht& sheet) {
        CSysSetupGUIPg& page = sheet.m_guiPage;
        Show(sheet, page);
        EXPECT_STREQ(TextOf(page, 2292), "5");
        EXPECT_FALSE(IsShown(page, 1633));
        struct Entry {
            int nID;
            const char* text;
            const char* message;
        };
        for (const Entry& e : {Entry{1967, "0", "Please enter an integer between 1 and 100."},
                               Entry{1967, "101", "Please enter an integer between 1 and 100."},
                               Entry{2292, "101", "Please enter an integer between 0 and 100."},
                               Entry{2292, "-1", "Please enter a positive integer."}}) {
            responder.ClearMessageBoxes();
            CUserInput::Type(page, 1967, "50");
            CUserInput::Type(page, 2292, "7");
            CUserInput::Type(page, e.nID, e.text);
            CUserInput::Press(sheet, IDOK);
            EXPECT_EQ(responder.MessageTexts().size(), 1u) << e.text;
            EXPECT_TRUE(sheet.IsWindowVisible());
        }
        CUserInput::Type(page, 1967, "100");
        CUserInput::Type(page, 2292, "0");
        CUserInput::Choose(page, 2202, 3);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(p.m_nNumReadoutPerCol, 100);
    EXPECT_EQ(p.m_nBaseMapFailGreenInterrogate, 0);
    EXPECT_EQ(p.m_nBaseMapFailRedInterrogate, 0);
    EXPECT_EQ(p.m_nAppSkin, 3);
}

// The connection check's interval is on the ODBC page beside the keep-open
// switch: shown, range-checked, and stored on OK.
TEST_F(SysSetupSheetTest, OdbcCheckIntervalIsShownRangeCheckedAndStored)
{
    CAppProfile& p = settings->appProfile;
    p.m_nCheckODBCIntervalMin = 0;
    RunSheet([this](CSysSetupSht& sheet) {
        CSysSetupODBCPg& page = sheet.m_odbcPage;
        Show(sheet, page);
        EXPECT_STREQ(TextOf(page, CSysSetupODBCPg::IDC_CHECK_INTERVAL), "0");
        for (const char* text : {"-1", "1441", "ten"}) {
            responder.ClearMessageBoxes();
            CUserInput::Type(page, CSysSetupODBCPg::IDC_CHECK_INTERVAL, text);
            CUserInput::Press(sheet, IDOK);
            EXPECT_EQ(responder.MessageTexts().size(), 1u) << text;
            EXPECT_TRUE(sheet.IsWindowVisible()) << text;
        }
        CUserInput::Type(page, CSysSetupODBCPg::IDC_CHECK_INTERVAL, "15");
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(p.m_nCheckODBCIntervalMin, 15);
}

TEST_F(SysSetupSheetTest, WaveDefaultsAskFirstAndReachTheSettingsOnlyOnOk)
{
    CAppProfile& p = settings->appProfile;
    p.m_fMaxSignificantFrequency = 0.9f;
    p.m_fCConstant = 3.0f;
    p.m_bCalculateWaveInPelk = FALSE;
    responder.AnswerMessageBox(IDNO);
    responder.AnswerMessageBox(IDYES);
    RunSheet([this](CSysSetupSht& sheet) {
        CSysSetupWavePg& page = sheet.m_wavePage;
        Show(sheet, page);
        CUserInput::SetCheck(page, 2839, BST_CHECKED);
        CUserInput::Press(page, 1575);
        EXPECT_STREQ(TextOf(page, 2806), "3");
        CUserInput::Press(page, 1575);
        EXPECT_STREQ(TextOf(page, 2804), "0.5");
        EXPECT_STREQ(TextOf(page, 2806), "1");
        EXPECT_EQ(page.IsDlgButtonChecked(2839), 1u);
        EXPECT_EQ(responder.MessageTexts(),
                  (Texts{"Are you sure you want to set the all linear wave coefficients to default?",
                         "Are you sure you want to set the all linear wave coefficients to default?"}));
        EXPECT_FLOAT_EQ(settings->appProfile.m_fCConstant, 3.0f);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_FLOAT_EQ(p.m_fMaxSignificantFrequency, 0.5f);
    EXPECT_FLOAT_EQ(p.m_fMinAttenuationFactor, 0.05f);
    EXPECT_FLOAT_EQ(p.m_fCConstant, 1.0f);
    EXPECT_TRUE(p.m_bCalculateWaveInPelk);
}

TEST_F(SysSetupSheetTest, IridiumShowsTheUserMailboxOnlyWhenChosen)
{
    CIridiumCfg& config = settings->iridiumCfg;
    const CString standardServer = config.GetServer();
    RunSheet([](CSysSetupSht& sheet) {
        CSysSetupIridiumPg& page = sheet.m_iridiumPage;
        Show(sheet, page);
        for (int nID : {2805, 2808, 2806, 2809, 2807, 2810, 1727, 1219})
            EXPECT_FALSE(IsShown(page, nID)) << nID;
        CUserInput::Choose(page, 2804, 1);
        for (int nID : {2805, 2806, 2807, 1727})
            EXPECT_TRUE(IsShown(page, nID)) << nID;
        CUserInput::Type(page, 2805, "pop.example.org");
        CUserInput::Type(page, 2806, "995");
        CUserInput::Type(page, 2807, "sbd");
        CUserInput::Type(page, 1727, "mail pw");
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(config.GetServerType(), 1);
    EXPECT_STREQ(config.GetServer(), "pop.example.org");
    EXPECT_EQ(config.GetPort(), 995);
    EXPECT_STREQ(config.GetUser(), "sbd");
    EXPECT_STREQ(config.GetPassword(), "mail pw");

    RunSheet([](CSysSetupSht& sheet) {
        Show(sheet, sheet.m_iridiumPage);
        CUserInput::Choose(sheet.m_iridiumPage, 2804, 0);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_STREQ(config.GetServer(), standardServer);
}

// ---------------------------------------------------------------------------

TEST_F(SysSetupSheetTest, EditsReachTheSettingsFileWhenTheOwnerSavesThem)
{
    CAppProfile& p = settings->appProfile;
    p.LoadProfile();
    RunSheet([](CSysSetupSht& sheet) {
        Show(sheet, sheet.m_otherPage);
        CUserInput::Type(sheet.m_otherPage, 2731, "blend@example.org");
        Show(sheet, sheet.m_guiPage);
        CUserInput::Type(sheet.m_guiPage, 1967, "20");
        CUserInput::Press(sheet, IDOK);
    });
    ASSERT_TRUE(p.SaveProfile(FALSE)) << p.GetLastSaveError().GetString();

    CAppProfile reloaded;
    reloaded.LoadProfile();
    EXPECT_STREQ(reloaded.m_strMVBEmailAddr, "blend@example.org");
    EXPECT_EQ(reloaded.m_nNumReadoutPerCol, 20);
}

} // namespace
