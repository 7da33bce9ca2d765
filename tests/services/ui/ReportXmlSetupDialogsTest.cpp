// The CAP and NDBC/GLOS setup dialogs of a report's XML outputs, driven as
// a user would: the parameter rows keep what was typed for them, the tag
// list file fills the combos as the combos' own prefix search allows, and
// bad tag files and stored global tags are handled without losing the
// dialog.

#include "tests/core/ui/CoreUiTest.h"
#include "tests/support/Screenshot.h"

#include "services/ui/CMapNDBCXMLTagDlg.h"
#include "services/ui/CZarvoCAPXMLDlg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <string>
#include <vector>

namespace {

using Texts = std::vector<CString>;

class ReportXmlSetupDialogsTest : public CoreUiTest {
protected:
    void SetUp() override
    {
        CoreUiTest::SetUp();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        CoreUiTest::TearDown();
    }

    static Texts ComboItems(CWnd& window, int nID)
    {
        auto* combo = static_cast<CComboBox*>(window.GetDlgItem(nID));
        Texts items;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }

    static Texts ListItems(CWnd& window, int nID)
    {
        auto* list = static_cast<CListBox*>(window.GetDlgItem(nID));
        Texts items;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            items.push_back(text);
        }
        return items;
    }

    // A tag dialog over two parameters on the given tag file text.
    void MakeTagDialog(CMapNDBCXMLTagDlg& dlg, const std::string& tagFile)
    {
        const std::string path = dir / "_ndbcxmltag.txt";
        CCoreTempDir::WriteFile(path, tagFile);
        dlg.m_strTagFile = path.c_str();
        dlg.m_strStationID = "00000";
        dlg.m_ParmTexts = {"Water Temp (C)", "DO (mg/L)"};
        dlg.m_ParmTags = {"", "zox3"};
        dlg.m_DepthTags = {"", ""};
        dlg.m_DepthValues = {"", ""};
    }

    CSettingsSet settings;
    CScriptedResponder responder;
};

// ---- CAP

TEST_F(ReportXmlSetupDialogsTest, CapRowsKeepTheirSensorTextsAndOkNeedsNumbersForTheArea)
{
    CZarvoCAPXMLDlg dlg;
    dlg.m_strProjectID = "0";
    dlg.m_strSender = "Korvane Quorix";
    dlg.m_ParmTexts = {"Water Temp (C)", "Air Temp (C)", "Rain (mm)"};
    dlg.m_SensorNames = {"", "air", ""};
    dlg.m_SensorUnits = {"", "", ""};
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_STREQ(caption, "Zarvo CAP XML Setup");
        EXPECT_EQ(ListItems(window, CZarvoCAPXMLDlg::IDC_PARM_LIST), dlg.m_ParmTexts);
        EXPECT_STREQ(TextOf(window, CZarvoCAPXMLDlg::IDC_SENDER), "Korvane Quorix");
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_SENSOR_NAME, "water & <temp>");
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_SENSOR_UNIT, "degC");
        CUserInput::Choose(window, CZarvoCAPXMLDlg::IDC_PARM_LIST, 1);
        EXPECT_STREQ(TextOf(window, CZarvoCAPXMLDlg::IDC_SENSOR_NAME), "air");
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_SENSOR_UNIT, "F");
        CUserInput::Choose(window, CZarvoCAPXMLDlg::IDC_PARM_LIST, 0);
        EXPECT_STREQ(TextOf(window, CZarvoCAPXMLDlg::IDC_SENSOR_NAME), "water & <temp>");
        CUserInput::Choose(window, CZarvoCAPXMLDlg::IDC_PARM_LIST, 2);
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_SENSOR_NAME, "rain"); // still on the row at OK
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_PROJECT_ID, "17");
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_LATITUDE, "north");
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible());
        EXPECT_EQ(responder.MessageBoxes().size(), 1u);
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_LATITUDE, "45.25");
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_LONGITUDE, "-81.5");
        ASSERT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "cap-xml-setup-dialog.png"));
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_SensorNames, (Texts{"water & <temp>", "air", "rain"}));
    EXPECT_EQ(dlg.m_SensorUnits, (Texts{"degC", "F", ""}));
    EXPECT_STREQ(dlg.m_strProjectID, "17");
    EXPECT_DOUBLE_EQ(dlg.m_dLatitude, 45.25);
    EXPECT_DOUBLE_EQ(dlg.m_dLongitude, -81.5);

    // A report without parameters: an empty list, the report's fields only.
    CZarvoCAPXMLDlg empty;
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_TRUE(ListItems(window, CZarvoCAPXMLDlg::IDC_PARM_LIST).empty());
        CUserInput::Type(window, CZarvoCAPXMLDlg::IDC_SENDER, "Lake Varn");
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(empty.DoModal(), IDOK);
    EXPECT_STREQ(empty.m_strSender, "Lake Varn");
}

// ---- NDBC/GLOS: the tag file

TEST_F(ReportXmlSetupDialogsTest, TagFileFillsTheCombosAsTheirPrefixSearchAllows)
{
    struct Case {
        const char* what;
        std::string file;
        Texts parmTags;
        Texts depthTags;
        Texts depthValues;
        const char* message; // "" for none
    };
    const std::string longLine(200, 'x');
    const Case cases[] = {
        {"wtmp10 listed before wtmp1", "[ParameterTag]\nwtmp10\nwtmp1\nWTMP10\natmp1\n", {"atmp1", "wtmp10"}, {}, {}, ""},
        {"the three sections, comments and blank lines",
         "ignored before a section\n; comment\n[DepthTag]\n\n  dp001\n[DepthValue]\n1.5\n[ParameterTag]\n<auto-tag>\n",
         {"<auto-tag>"}, {"dp001"}, {"1.5"}, ""},
        {"a section in other letter case and an unknown one",
         "[parametertag]\nwtmp1\n[Units]\nC\n[DepthTag]\ndp002\n", {}, {"dp002"}, {}, ""},
        {"a line too long for the reader", "[ParameterTag]\nwtmp1\n" + longLine + "\natmp1\n", {"atmp1", "wtmp1"}, {}, {},
         "line 3 is longer than 127 characters and was left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        CMapNDBCXMLTagDlg dlg;
        MakeTagDialog(dlg, c.file);
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_EQ(ComboItems(window, CMapNDBCXMLTagDlg::IDC_PARM_TAG), c.parmTags);
            EXPECT_EQ(ComboItems(window, CMapNDBCXMLTagDlg::IDC_DEPTH_TAG), c.depthTags);
            EXPECT_EQ(ComboItems(window, CMapNDBCXMLTagDlg::IDC_DEPTH_VALUE), c.depthValues);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const Texts boxes = responder.MessageTexts();
        if (c.message[0] == '\0') {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(std::string(boxes[0].GetString()).find(c.message), std::string::npos) << boxes[0].GetString();
        }
    }

    // No tag file: the user is told, and typed texts still work.
    CMapNDBCXMLTagDlg missing;
    MakeTagDialog(missing, "");
    missing.m_strTagFile = (dir / "nowhere.txt").c_str();
    responder.ClearMessageBoxes();
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, CMapNDBCXMLTagDlg::IDC_PARM_TAG, "wtmp4");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(missing.DoModal(), IDOK);
    CString expect;
    expect.Format("XML tag file '%s' does not exist.", (dir / "nowhere.txt").c_str());
    EXPECT_EQ(responder.MessageTexts(), Texts{expect});
    EXPECT_EQ(missing.m_ParmTags, (Texts{"wtmp4", "zox3"}));
}

// ---- NDBC/GLOS: rows and global tags

TEST_F(ReportXmlSetupDialogsTest, TagRowsShowPlaceholdersAndOkStoresOnlyTheSwitchedGlobalTags)
{
    CMapNDBCXMLTagDlg dlg;
    MakeTagDialog(dlg, "[ParameterTag]\n<auto-tag>\nwtmp1\n[DepthTag]\n<none>\ndp001\n[DepthValue]\n<none>\n2\n");
    // A stored name that is not one of the seven is not shown and is lost
    // on OK; a stored one comes with its value.
    dlg.m_GlobalTagNames = {"fm64k1", "custom"};
    dlg.m_GlobalTagValues = {"8", "x"};
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_STREQ(caption, "NDBC/GLOS Setup");
        EXPECT_STREQ(TextOf(window, CMapNDBCXMLTagDlg::IDC_PARM_TAG), "<auto-tag>");
        EXPECT_STREQ(TextOf(window, CMapNDBCXMLTagDlg::IDC_DEPTH_TAG), "<none>");
        EXPECT_EQ(window.IsDlgButtonChecked(2815), static_cast<UINT>(BST_CHECKED));
        EXPECT_STREQ(TextOf(window, 2816), "8");
        EXPECT_TRUE(window.GetDlgItem(2816)->IsWindowEnabled());
        EXPECT_FALSE(window.GetDlgItem(2812)->IsWindowEnabled());
        EXPECT_STREQ(TextOf(window, 2812), "820");
        CUserInput::Choose(window, CMapNDBCXMLTagDlg::IDC_PARM_TAG, 1);
        CUserInput::Choose(window, CMapNDBCXMLTagDlg::IDC_DEPTH_TAG, 1);
        CUserInput::Type(window, CMapNDBCXMLTagDlg::IDC_DEPTH_VALUE, "2");
        // Row 2 had "zox3": choosing <auto-tag> clears it.
        CUserInput::Choose(window, CMapNDBCXMLTagDlg::IDC_PARM_LIST, 1);
        EXPECT_STREQ(TextOf(window, CMapNDBCXMLTagDlg::IDC_PARM_TAG), "zox3");
        CUserInput::Choose(window, CMapNDBCXMLTagDlg::IDC_PARM_TAG, 0);
        CUserInput::SetCheck(window, 2811, BST_CHECKED);
        EXPECT_TRUE(window.GetDlgItem(2812)->IsWindowEnabled());
        CUserInput::Type(window, 2812, "830");
        CUserInput::SetCheck(window, 2815, BST_UNCHECKED);
        EXPECT_FALSE(window.GetDlgItem(2816)->IsWindowEnabled());
        CUserInput::SetCheck(window, 2823, BST_CHECKED);
        CUserInput::Type(window, CMapNDBCXMLTagDlg::IDC_STATION, "45013");
        ASSERT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "ndbc-xml-tag-dialog.png"));
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strStationID, "45013");
    EXPECT_EQ(dlg.m_ParmTags, (Texts{"wtmp1", ""}));
    EXPECT_EQ(dlg.m_DepthTags, (Texts{"dp001", ""}));
    EXPECT_EQ(dlg.m_DepthValues, (Texts{"2", ""}));
    EXPECT_EQ(dlg.m_GlobalTagNames, (Texts{"fm64iii", "fm64k6"}));
    EXPECT_EQ(dlg.m_GlobalTagValues, (Texts{"830", "5"}));

    // Stored arrays of different lengths cannot be paired: all switches
    // stay off, and OK stores what the switches show.
    CMapNDBCXMLTagDlg unequal;
    MakeTagDialog(unequal, "[ParameterTag]\nwtmp1\n");
    unequal.m_GlobalTagNames = {"fm64iii", "fm64xx"};
    unequal.m_GlobalTagValues = {"820"};
    responder.ExpectWindow([&](CWnd& window) {
        for (int nSwitch = 2811; nSwitch <= 2823; nSwitch += 2)
            EXPECT_EQ(window.IsDlgButtonChecked(nSwitch), static_cast<UINT>(BST_UNCHECKED)) << nSwitch;
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(unequal.DoModal(), IDOK);
    EXPECT_TRUE(unequal.m_GlobalTagNames.empty());
    EXPECT_TRUE(unequal.m_GlobalTagValues.empty());
}

} // namespace
