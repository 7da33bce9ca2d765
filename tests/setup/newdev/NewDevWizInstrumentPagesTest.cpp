// The new-device wizard's instrument pages played as a user would: what
// Next writes into each page's configuration, and the refusals of bad
// input (the page stays and the configuration keeps what it held).

#include "tests/setup/newdev/NewDevWizPageTestSupport.h"

#include <QTemporaryDir>

#include <fstream>
#include <sys/stat.h>

namespace newdevwiz_test {
namespace {

struct TypedField {
    int nID;
    const char* text;
};

struct RefusalCase {
    const char* name;
    std::vector<TypedField> fields;
    const char* message;
};

class InstrumentPageTest : public NewDevWizPageFixture {
protected:
    // Types the fields, presses Next; the messages shown and whether the
    // page was left.
    bool TypeAndNext(CNewDevWizSheet& sheet, CPropertyPage& page, DWORD dwType, const std::vector<TypedField>& fields, const char* shot)
    {
        bool bLeft = false;
        RunPage(sheet, page, dwType, [&](CWnd&, CWnd& pg) {
            for (const TypedField& field : fields)
                CUserInput::Type(pg, field.nID, field.text);
            if (shot != nullptr)
                quorix_test::SaveScreenshot(sheet.m_hWnd, shot);
            bLeft = PressNext(sheet, pg);
        });
        return bLeft;
    }
};

// ---- Raymarine

using RayPg = CNewDevWizRaymarinePg;

TEST_F(InstrumentPageTest, RaymarineStoresTheDepthsAndInterval)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    RayPg& page = sheet.m_raymarinePg;
    ASSERT_TRUE(TypeAndNext(sheet, page, 0x10580,
                            {{RayPg::IDC_LOG_INTERVAL, "900"},
                             {RayPg::IDC_INTAKE_DEPTH, " 3.5 "},
                             {RayPg::IDC_MOUNTING_DEPTH, "-1.25"}},
                            "NewDevWizRaymarinePg.png"));
    EXPECT_TRUE(responder.MessageTexts().empty());
    EXPECT_EQ(page.GetConfig().m_nLogInterval, 900);
    EXPECT_DOUBLE_EQ(page.GetConfig().m_dIntakeDepthFt, 3.5);
    EXPECT_DOUBLE_EQ(page.GetConfig().m_dTransducerDepthFt, -1.25);
}

TEST_F(InstrumentPageTest, RaymarineRefusesEmptyOrNonNumericDepths)
{
    const RefusalCase cases[] = {
        {"empty intake", {{RayPg::IDC_INTAKE_DEPTH, "  "}, {RayPg::IDC_MOUNTING_DEPTH, "2"}},
         "Empty flowcell intake depth."},
        {"empty mounting", {{RayPg::IDC_INTAKE_DEPTH, "2"}, {RayPg::IDC_MOUNTING_DEPTH, ""}},
         "Empty transducer mounting depth."},
        {"intake not a number", {{RayPg::IDC_INTAKE_DEPTH, "abc"}, {RayPg::IDC_MOUNTING_DEPTH, "2"}},
         "The flowcell intake depth must be a number."},
        {"intake with trailing text", {{RayPg::IDC_INTAKE_DEPTH, "4ft"}, {RayPg::IDC_MOUNTING_DEPTH, "2"}},
         "The flowcell intake depth must be a number."},
        {"mounting not a number", {{RayPg::IDC_INTAKE_DEPTH, "4"}, {RayPg::IDC_MOUNTING_DEPTH, "x1"}},
         "The transducer mounting depth must be a number."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        RayPg& page = sheet.m_raymarinePg;
        std::vector<TypedField> fields = c.fields;
        fields.push_back({RayPg::IDC_LOG_INTERVAL, "60"});
        EXPECT_FALSE(TypeAndNext(sheet, page, 0x10580, fields, nullptr));
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        EXPECT_EQ(page.GetConfig().m_nLogInterval, 0);
        EXPECT_DOUBLE_EQ(page.GetConfig().m_dIntakeDepthFt, 0.0);
        EXPECT_DOUBLE_EQ(page.GetConfig().m_dTransducerDepthFt, 0.0);
    }
}

// ---- WXT510

using WxtPg = CNewDevWizWXT510Pg;

TEST_F(InstrumentPageTest, WXT510ShowsTheDefaultsAndStoresEveryChoice)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    WxtPg& page = sheet.m_wxt510Pg;
    RunPage(sheet, page, 0x10201, [&](CWnd&, CWnd& pg) {
        EXPECT_EQ(Text(pg, WxtPg::IDC_LOG_INTERVAL), "10");
        EXPECT_EQ(Text(pg, WxtPg::IDC_AVG_INTERVAL), "5");
        EXPECT_EQ(Text(pg, WxtPg::IDC_UNIT), "Imperial");
        EXPECT_EQ(ComboItems(pg, 2292).size(), 5u);
        auto* pPtu = static_cast<CCheckComboBox*>(pg.GetDlgItem(2291));
        EXPECT_TRUE(pPtu->GetCheck(0));
        EXPECT_FALSE(pPtu->GetCheck(2));
        quorix_test::SaveScreenshot(sheet.m_hWnd, "NewDevWizWXT510Pg.png");
        pPtu->SetCheck(2, TRUE);
        static_cast<CCheckComboBox*>(pg.GetDlgItem(2285))->SetCheck(1, FALSE);
        CUserInput::Type(pg, WxtPg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(pg, WxtPg::IDC_AVG_INTERVAL, "600");
        CUserInput::Type(pg, WxtPg::IDC_DIR_CORRECTION, "-180");
        CUserInput::Choose(pg, WxtPg::IDC_UNIT, 1);
        CUserInput::SetCheck(pg, WxtPg::IDC_LOG_HAIL_HITS, BST_CHECKED);
        EXPECT_TRUE(PressNext(sheet, pg));
    });
    const CWXT510Config& config = page.GetConfig();
    EXPECT_EQ(config.m_nLogInterval, 900);
    EXPECT_EQ(config.m_nAvgTime, 600);
    EXPECT_EQ(config.m_nDirCorrection, -180);
    EXPECT_EQ(config.m_nUnitSystem, 1);
    EXPECT_EQ(config.m_bLogHailHits, 1);
    EXPECT_EQ(config.m_bIntTemp, 1);
    EXPECT_EQ(config.m_bDirAvg, 0);
    EXPECT_EQ(config.m_bHumidity, 1);
}

TEST_F(InstrumentPageTest, WXT510RefusesOutOfRangeValuesAndWritesNothing)
{
    const RefusalCase cases[] = {
        {"average 0", {{WxtPg::IDC_AVG_INTERVAL, "0"}}, "The wind average interval must be from 1 to 600 degree"},
        {"average 601", {{WxtPg::IDC_AVG_INTERVAL, "601"}}, "The wind average interval must be from 1 to 600 degree"},
        {"correction 181", {{WxtPg::IDC_DIR_CORRECTION, "181"}}, "The wind correction must be from -180 to 180 degree"},
        {"correction -181", {{WxtPg::IDC_DIR_CORRECTION, "-181"}},
         "The wind correction must be from -180 to 180 degree"},
        {"log interval 0", {{WxtPg::IDC_LOG_INTERVAL, "0"}}, "Bad log interval."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        WxtPg& page = sheet.m_wxt510Pg;
        CWXT510Config before;
        before.Copy(page.GetConfig());
        RunPage(sheet, page, 0x10201, [&](CWnd&, CWnd& pg) {
            // Every other value changed too: none of them may reach the
            // configuration when one is refused.
            CUserInput::Choose(pg, WxtPg::IDC_UNIT, 1);
            CUserInput::SetCheck(pg, WxtPg::IDC_LOG_TOTAL_RAIN, BST_CHECKED);
            CUserInput::Type(pg, WxtPg::IDC_LOG_INTERVAL, "20");
            for (const TypedField& field : c.fields)
                CUserInput::Type(pg, field.nID, field.text);
            EXPECT_FALSE(PressNext(sheet, pg));
        });
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        EXPECT_TRUE(page.GetConfig().IsEqual(before));
    }
}

// ---- KS230

using KsPg = CNewDevWizKS230Pg;

class KS230PageTest : public InstrumentPageTest {
protected:
    CString WriteFile(const char* name, const std::string& content)
    {
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString()) << content;
        return CString(path.toStdString().c_str());
    }
    static std::string Profile(int nSensors)
    {
        std::string text = "FileVersion=1\nProgVersion=1\nNumSensor=" + std::to_string(nSensors) + "\n";
        for (int i = 0; i < nSensors; ++i)
            text += "Sensor=" + std::to_string(i) + " 1.0 0.5 0.0 000000000000000" + std::to_string(i + 1) + "\n";
        return text;
    }
    // Runs the page: string port 1, the profile, the sonar settings; Next.
    bool Next(CNewDevWizSheet& sheet, KsPg& page, const CString& profile, bool bSonar, int nSonarPort, const char* depth,
              const char* shot = nullptr)
    {
        bool bLeft = false;
        RunPage(sheet, page, 0x10083, [&](CWnd&, CWnd& pg) {
            CUserInput::Type(pg, KsPg::IDC_LOG_INTERVAL, "15");
            CUserInput::Choose(pg, KsPg::IDC_STRING_PORT, 1);
            CUserInput::Type(pg, KsPg::IDC_PROFILE, profile);
            if (bSonar) {
                CUserInput::SetCheck(pg, KsPg::IDC_SONAR_ENABLED, BST_CHECKED);
                EXPECT_TRUE(pg.GetDlgItem(KsPg::IDC_MOUNTING_DEPTH)->IsWindowVisible());
                CUserInput::Choose(pg, KsPg::IDC_SONAR_PORT, nSonarPort);
                CUserInput::Type(pg, KsPg::IDC_MOUNTING_DEPTH, depth);
            } else {
                EXPECT_FALSE(pg.GetDlgItem(KsPg::IDC_MOUNTING_DEPTH)->IsWindowVisible());
            }
            if (shot != nullptr)
                quorix_test::SaveScreenshot(sheet.m_hWnd, shot);
            bLeft = PressNext(sheet, pg);
        });
        return bLeft;
    }
    static void ExpectUnchanged(KsPg& page)
    {
        const CKorvaneConfig fresh;
        EXPECT_EQ(page.GetConfig().m_dwLogInterval, fresh.m_dwLogInterval);
        EXPECT_EQ(page.GetConfig().m_dwKS230Port, fresh.m_dwKS230Port);
        EXPECT_EQ(page.GetConfig().GetKS230SensorCfgArray().GetSize(), 0);
        EXPECT_EQ(page.GetConfig().m_dwSonarAttached, 0u);
    }

    QTemporaryDir dir;
};

TEST_F(KS230PageTest, StoresTheProfileSensorsPortsAndSonar)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    KsPg& page = sheet.m_ks230Pg;
    ASSERT_TRUE(Next(sheet, page, WriteFile("string.ks1", Profile(3)), true, 2, "15", "NewDevWizKS230Pg.png"));
    EXPECT_TRUE(responder.MessageTexts().empty());
    const CKorvaneConfig& config = page.GetConfig();
    EXPECT_EQ(config.m_dwLogInterval, 900u);
    EXPECT_EQ(config.m_dwSampleInterval, 900u);
    EXPECT_EQ(config.m_dwKS230Port, 1u);
    ASSERT_EQ(page.GetConfig().GetKS230SensorCfgArray().GetSize(), 3);
    EXPECT_EQ(config.m_dwSonarAttached, 1u);
    EXPECT_EQ(config.m_dwSonarPort, 2u);
    EXPECT_DOUBLE_EQ(config.m_dMountingDepth, 15.0);
}

TEST_F(KS230PageTest, AsksAboutAnUnusualMountingDepth)
{
    struct Case {
        const char* depth;
        int nAnswer;
        bool bLeaves;
    };
    const Case cases[] = {{"15.5", IDNO, false}, {"-1", IDNO, false}, {"-1", IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(c.nAnswer);
        CNewDevWizSheet sheet(nullptr, "Wizard");
        KsPg& page = sheet.m_ks230Pg;
        EXPECT_EQ(Next(sheet, page, WriteFile("string.ks1", Profile(2)), true, 3, c.depth), c.bLeaves);
        EXPECT_EQ(responder.MessageTexts(),
                  std::vector<CString>{"Mounting depth might be incorrect.  Do you want to accept it anyway? "});
        if (!c.bLeaves)
            ExpectUnchanged(page);
    }
}

TEST_F(KS230PageTest, RefusesBadSettingsAndBadProfilesAndWritesNothing)
{
    const CString good = WriteFile("good.ks1", Profile(2));
    const CString empty = WriteFile("empty.ks1", "");
    const CString noSensor = WriteFile("none.ks1", Profile(0));
    const CString unreadable = WriteFile("locked.ks1", Profile(2));
    ::chmod(unreadable.GetString(), 0);
    const bool bRoot = ::geteuid() == 0;
    struct Case {
        const char* name;
        CString profile;
        int nSonarPort; // -1: no sonar
        const char* message;
    };
    std::vector<Case> cases = {
        {"same ports", good, 1, "KS230 and Sonar ports are the same.  Please select different ports."},
        {"no profile", "", -1, "Empty profile name."},
        {"missing file", CString(dir.filePath("gone.ks1").toStdString().c_str()), -1, nullptr},
        {"empty file", empty, -1, nullptr},
        {"no sensor", noSensor, -1, nullptr},
    };
    if (!bRoot)
        cases.push_back({"unreadable file", unreadable, -1, nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        KsPg& page = sheet.m_ks230Pg;
        EXPECT_FALSE(Next(sheet, page, c.profile, c.nSonarPort >= 0, c.nSonarPort, "3"));
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_FALSE(texts.empty());
        if (c.message != nullptr) {
            EXPECT_EQ(texts, std::vector<CString>{c.message});
        }
        ExpectUnchanged(page);
    }
}

// ---- Orra

using OrraPg = CNewDevWizOrraPg;

TEST_F(InstrumentPageTest, OrraCountsProbesOfTheOrra630Only)
{
    struct Case {
        DWORD dwType;
        const char* probes; // null: the field is hidden
        bool bAccepted;
        DWORD dwProbeCount;
    };
    const Case cases[] = {
        {0x10081, "4", true, 4}, {0x10081, "1", true, 1}, {0x10081, "5", false, 0},
        {0x10081, "0", false, 0}, {0x10080, nullptr, true, 0}, {0x10082, nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dwType) + " " + (c.probes ? c.probes : "hidden"));
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        OrraPg& page = sheet.m_orraPg;
        bool bShown = false;
        bool bLeft = false;
        RunPage(sheet, page, c.dwType, [&](CWnd& sh, CWnd& pg) {
            EXPECT_EQ(Text(pg, OrraPg::IDC_NUM_PROBE), "1");
            bShown = pg.GetDlgItem(OrraPg::IDC_NUM_PROBE)->IsWindowVisible() &&
                     pg.GetDlgItem(OrraPg::IDC_NUM_PROBE_LABEL)->IsWindowVisible();
            CUserInput::Type(pg, OrraPg::IDC_LOG_INTERVAL, "20");
            if (c.probes != nullptr)
                CUserInput::Type(pg, OrraPg::IDC_NUM_PROBE, c.probes);
            bLeft = PressNext(sh, pg);
        });
        EXPECT_EQ(bShown, c.probes != nullptr);
        EXPECT_EQ(bLeft, c.bAccepted);
        EXPECT_EQ(responder.MessageTexts().size(), c.bAccepted ? 0U : 1U);
        EXPECT_EQ(page.GetConfig().m_dwProbeCount, c.dwProbeCount);
        EXPECT_EQ(page.GetConfig().GetLogInterval(), c.bAccepted ? 1200 : 1800);
        EXPECT_EQ(page.GetConfig().m_dwSampleInterval, c.bAccepted ? 1200U : 1800U);
    }
}

// ---- Kalesto

using KalPg = CNewDevWizKalestoPg;

TEST_F(InstrumentPageTest, KalestoWantsALogIntervalOfTwoMinutesOrMore)
{
    struct Case {
        const char* minutes;
        bool bAccepted;
    };
    for (const Case& c : {Case{"1", false}, Case{"0", false}, Case{"2", true}}) {
        SCOPED_TRACE(c.minutes);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        KalPg& page = sheet.m_kalestoPg;
        const bool bLeft = TypeAndNext(sheet, page, 0x10183,
                                       {{KalPg::IDC_LOG_INTERVAL, c.minutes}, {KalPg::IDC_Z_COEFFICIENT, "12.5"}},
                                       c.bAccepted ? "NewDevWizKalestoPg.png" : nullptr);
        EXPECT_EQ(bLeft, c.bAccepted);
        const C420maConfigPtrArray& list = page.GetConfig();
        const C420maConfig& channel = page.GetChannel();
        EXPECT_EQ(channel.GetParmNID(), 0x3C0001U);
        EXPECT_EQ(channel.m_nType, 2);
        EXPECT_DOUBLE_EQ(channel.m_Scaling.dOutLow, -1.0);
        if (c.bAccepted) {
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_EQ(list.GetLogInterval(), 120U);
            EXPECT_EQ(list.GetSampleInterval(), 120U);
            EXPECT_DOUBLE_EQ(channel.m_Scaling.dOutHigh, 12.5);
        } else {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Log interval must be 2 minutes or greater."});
            EXPECT_EQ(list.GetLogInterval(), 1800U);
            EXPECT_DOUBLE_EQ(channel.m_Scaling.dOutHigh, 0.0) << "nothing written";
        }
    }
}

// ---- Troll 9000

using TrollPg = CNewDevWizTroll9kPg;

TEST_F(InstrumentPageTest, Troll9000ShowsItsDefaultsAndStoresTheSensorsAndPorts)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    TrollPg& page = sheet.m_troll9kPg;
    RunPage(sheet, page, 0x10800, [&](CWnd& sh, CWnd& pg) {
        EXPECT_EQ(Text(pg, TrollPg::IDC_LOG_INTERVAL), "1800");
        EXPECT_EQ(Text(pg, TrollPg::kPortIDs[0]), "pH/ORP");
        EXPECT_EQ(Text(pg, TrollPg::kPortIDs[1]), "DO");
        EXPECT_EQ(Text(pg, TrollPg::kPortIDs[2]), "None");
        EXPECT_EQ(Text(pg, TrollPg::kPortIDs[3]), "Conductivity");
        EXPECT_EQ(pg.IsDlgButtonChecked(TrollPg::IDC_TEMPERATURE), BST_CHECKED);
        EXPECT_FALSE(pg.GetDlgItem(TrollPg::IDC_TEMPERATURE)->IsWindowEnabled());
        EXPECT_EQ(pg.IsDlgButtonChecked(TrollPg::IDC_TURBIDITY), BST_CHECKED);
        quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizTroll9kPg.png");
        CUserInput::Type(pg, TrollPg::IDC_LOG_INTERVAL, "900");
        CUserInput::SetCheck(pg, TrollPg::IDC_PRESSURE, BST_CHECKED);
        CUserInput::SetCheck(pg, TrollPg::IDC_TURBIDITY, BST_UNCHECKED);
        CUserInput::Choose(pg, TrollPg::kPortIDs[2], 2);
        EXPECT_TRUE(PressNext(sh, pg));
    });
    const CInsituConfig& config = page.GetConfig();
    EXPECT_EQ(config.m_nLogInterval, 900);
    EXPECT_EQ(config.m_Ports, (std::array<int, 4>{6, 6, 2, 7}));
    EXPECT_EQ(config.m_bTemperature, 1);
    EXPECT_EQ(config.m_bPressure, 1);
    EXPECT_EQ(config.m_bBarometer, 0);
    EXPECT_EQ(config.m_bTurbidity, 0);
}

// ---- Sentex

using SentexPg = CNewDevWizSentexPg;

TEST_F(InstrumentPageTest, SentexChecksThePostingSettingsOnlyWhilePostingIsOn)
{
    struct Case {
        const char* name;
        bool bPosting;
        const char* url;
        const char* login;
        const char* password;
        const char* message; // null: none
        bool bAccepted;
        const char* storedURL;
    };
    const Case cases[] = {
        {"posting off", false, "", "", "", nullptr, true, ""},
        {"no password", true, "ftp.example.org/results", "lab", " ", "Empty field.", false, nullptr},
        {"no login", true, "ftp.example.org/results", "", "pw", "Empty field.", false, nullptr},
        {"no URL", true, "  ", "lab", "pw", "Empty field.", false, nullptr},
        {"not an FTP address", true, "http://web.example.org/results", "lab", "pw", "Invalid URL.", false, nullptr},
        {"folder", true, " ftp.example.org/results ", "lab", "pw", nullptr, true, "ftp.example.org/results"},
        {"no folder", true, "ftp://ftp.example.org", "lab", "pw", "Warning: URL does not contain directory.", true,
         "ftp://ftp.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        SentexPg& page = sheet.m_sentexPg;
        bool bShownWithPosting = false;
        bool bLeft = false;
        RunPage(sheet, page, 0x10600, [&](CWnd& sh, CWnd& pg) {
            EXPECT_EQ(Text(pg, SentexPg::IDC_URL), SentexPg::kDefaultURL);
            EXPECT_EQ(pg.IsDlgButtonChecked(SentexPg::IDC_WEB_POSTING), BST_CHECKED);
            CUserInput::Type(pg, SentexPg::IDC_URL, c.url);
            CUserInput::Type(pg, SentexPg::IDC_LOGIN, c.login);
            CUserInput::Type(pg, SentexPg::IDC_PASSWORD, c.password);
            CUserInput::SetCheck(pg, SentexPg::IDC_RUN_LOCAL, BST_CHECKED);
            CUserInput::SetCheck(pg, SentexPg::IDC_WEB_POSTING, c.bPosting ? BST_CHECKED : BST_UNCHECKED);
            bShownWithPosting = pg.GetDlgItem(SentexPg::IDC_PASSWORD)->IsWindowVisible() &&
                                pg.GetDlgItem(SentexPg::IDC_URL_LABEL)->IsWindowVisible();
            if (std::string(c.name) == "folder")
                quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizSentexPg.png");
            bLeft = PressNext(sh, pg);
        });
        EXPECT_EQ(bShownWithPosting, c.bPosting);
        EXPECT_EQ(responder.MessageTexts(),
                  c.message != nullptr ? std::vector<CString>{c.message} : std::vector<CString>{});
        EXPECT_EQ(bLeft, c.bAccepted);
        const CSentexConfig& config = page.GetConfig();
        if (c.bAccepted) {
            EXPECT_EQ(config.m_bWebPosting, c.bPosting ? 1 : 0);
            EXPECT_EQ(config.m_bRunLocal, 1);
            if (c.bPosting) {
                EXPECT_EQ(config.m_strURL, c.storedURL);
            }
        } else {
            EXPECT_EQ(config.m_strURL, SentexPg::kDefaultURL) << "nothing written";
            EXPECT_EQ(config.m_strLoginName, "");
            EXPECT_EQ(config.m_bRunLocal, 0);
        }
    }
}

} // namespace
} // namespace newdevwiz_test
