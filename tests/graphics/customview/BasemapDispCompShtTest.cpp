// The display component property sheet: which parameters it offers for
// each kind, the checks at OK, the wind direction it finds, the ranges it
// remembers per unit (in a ring of sixteen), and a screenshot.

#include "graphics/customview/CBasemapDispCompSht.h"

#include "graphics/drawing/CDrawingComp.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CCustViewInfo.h"
#include "settings/CPersistProfile.h"
#include "settings/CSettingsSet.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTempNID = 0x30000;       // a temperature
constexpr DWORD kSpeedNID = 0x2F0001;     // group 47: wind speed
constexpr DWORD kDirNID = 0x300000;       // group 48: wind direction
constexpr DWORD kSpeed2NID = 0xC30002;    // group 195: wind speed
constexpr DWORD kDir2NID = 0xC40000;      // group 196: wind direction
constexpr DWORD kStageNID = 0x40001;

// Two devices: "Mast" with a temperature, a wind speed and a wind
// direction; "Buoy" with a stage, a second wind speed and its direction;
// both in the group "Lake".
class DispCompProject {
public:
    struct SParm {
        std::string name;
        DWORD nid = 0;
        int decimals = 0;
    };

    DispCompProject()
    {
        SetSettingsServices(&settings);
        AddDevice("Mast", 11, {{"Air temp", kTempNID, 1}, {"Wind speed", kSpeedNID, 2}, {"Wind dir", kDirNID, 0}});
        AddDevice("Buoy", 12, {{"Stage", kStageNID, 3}, {"Gust", kSpeed2NID, 1}, {"Gust dir", kDir2NID, 0}});
        // Sixteen remembered ranges, as a loaded profile has them.
        CPersistProfile& persist = settings.GetPersistProfile();
        persist.m_ParmNID.SetSize(CPersistProfile::NumParmRanges);
        persist.m_MinParmVal.SetSize(CPersistProfile::NumParmRanges);
        persist.m_MaxParmVal.SetSize(CPersistProfile::NumParmRanges);
        for (int i = 0; i < CPersistProfile::NumParmRanges; ++i) {
            persist.m_ParmNID[i] = 0xFFFFFFFF;
            persist.m_MinParmVal[i] = 0.0f;
            persist.m_MaxParmVal[i] = 100.0f;
        }
    }
    ~DispCompProject()
    {
        view.m_ViewProp.RemoveAllParms();
        SetSettingsServices(nullptr);
    }

    // A device in the group "Lake" with the parameters.
    void AddDevice(const char* name, WORD id, const std::vector<SParm>& parms)
    {
        auto* device = new CSiteTreeDataSrc(static_cast<int>(parms.size()), id, name);
        device->SetName(name);
        for (std::size_t i = 0; i < parms.size(); ++i) {
            CParmObj* parm = device->GetParmObj(static_cast<int>(i));
            parm->SetLongName(parms[i].name.c_str());
            parm->SetLongUnit("u");
            parm->SetParmNID(parms[i].nid);
            parm->SetPrecision(parms[i].decimals);
        }
        doc.m_DataSrcArray.Add(device);
        if (doc.m_GroupArray.GetSize() == 0) {
            auto* group = new CGroupDataSrcObj;
            group->SetName("Lake");
            doc.m_GroupArray.Add(group);
        }
        doc.m_GroupArray.GetAt(0)->AddDataSrc(doc.GetDataSrcCount() - 1, device);
    }
    CParmObj* Parm(int d, int p) const { return doc.GetDataSrc(d)->GetParmObj(p); }

    CSettingsSet settings;
    CQuorixDoc doc;
    CCustViewInfo view;
};

class BasemapDispCompShtTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<DispCompProject>();
    }
    void TearDown() override
    {
        project.reset();
        ShellTest::TearDown();
    }

    static HTREEITEM Find(CBasemapDispCompPg1& page, const char* text)
    {
        auto* widget = qobject_cast<QTreeWidget*>(page.m_ParmTree.m_hWnd);
        const auto found = widget->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : reinterpret_cast<HTREEITEM>(found.first());
    }
    static void Click(CBasemapDispCompPg1& page, const char* text)
    {
        const HTREEITEM item = Find(page, text);
        ASSERT_NE(item, nullptr) << text;
        // The user scrolls the item to the top of the list, clear of the
        // scroll bars, and the items take their places before the hand
        // moves there.
        page.m_ParmTree.EnsureVisible(item);
        qobject_cast<QTreeWidget*>(page.m_ParmTree.m_hWnd)
            ->scrollToItem(reinterpret_cast<QTreeWidgetItem*>(item), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        TreeMouse(page.m_ParmTree).Click(TreeMouse(page.m_ParmTree).LabelOf(item));
        EXPECT_EQ(page.m_ParmTree.GetSelectedItem(), item) << text;
    }
    static CString Edit(CWnd& page, int nID)
    {
        CString text;
        page.GetDlgItemText(nID, text);
        return text;
    }
    // The parameter names the tree offers, in order.
    static std::vector<std::string> Offered(CBasemapDispCompPg1& page)
    {
        std::vector<std::string> names;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item != nullptr; item = page.m_ParmTree.GetNextSiblingItem(item)) {
                const auto data = static_cast<DWORD>(page.m_ParmTree.GetItemData(item));
                if (data != CParmTreeCtrl::kNoData && (data & 0xFFFF) != 0xFFFF)
                    names.push_back(page.m_ParmTree.GetItemText(item).GetString());
                walk(page.m_ParmTree.GetChildItem(item));
            }
        };
        walk(page.m_ParmTree.GetRootItem());
        return names;
    }

    std::unique_ptr<DispCompProject> project;
};

TEST_F(BasemapDispCompShtTest, EachKindIsOfferedItsParametersAndItsRangeEdits)
{
    struct SKindCase {
        int kind;
        std::vector<std::string> offered;
        bool range;
    };
    const std::vector<std::string> allButTemp = {"Wind speed (u)", "Wind dir (u)", "Stage (u)", "Gust (u)",
                                                 "Gust dir (u)"};
    const SKindCase cases[] = {
        {DC_THERMOMETER, allButTemp, true},     {DC_HALFGAUGE, allButTemp, true},
        {DC_READOUT, allButTemp, false},        {DC_DIGITALREADOUT, allButTemp, false},
        {DC_WINDGAUGE, {"Wind speed (u)", "Gust (u)"}, false},
    };
    // The temperature is on the page already.
    project->view.m_ViewProp.AddParm(project->Parm(0, 0));
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CScriptedResponder responder;
        CBasemapDispCompSht sheet(&project->doc, &project->view, c.kind);
        responder.ExpectWindow([&](CWnd& window) {
            CString caption;
            window.GetWindowText(caption);
            EXPECT_EQ(caption, CString("Basemap Displayed Component Property"));
            CBasemapDispCompPg1& page = sheet.m_Page1;
            EXPECT_EQ(Offered(page), c.offered);
            for (int nID : {CBasemapDispCompPg1::IDC_MIN, CBasemapDispCompPg1::IDC_MAX,
                            CBasemapDispCompPg1::IDC_MIN_LABEL, CBasemapDispCompPg1::IDC_MAX_LABEL})
                EXPECT_EQ(page.GetDlgItem(nID)->IsWindowVisible() != FALSE, c.range) << nID;
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

TEST_F(BasemapDispCompShtTest, OkChecksTheChoiceAndTheRangeInOrder)
{
    project->view.m_ViewProp.AddParm(project->Parm(1, 0));
    CScriptedResponder responder;
    CBasemapDispCompSht sheet(&project->doc, &project->view, DC_THERMOMETER);
    responder.ExpectWindow([&](CWnd& window) {
        CBasemapDispCompPg1& page = sheet.m_Page1;
        // The first parameter is chosen at the start, with its decimals.
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MIN), CString("0.0 "));
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MAX), CString("100.0 "));
        Click(page, "Mast");
        EXPECT_FALSE(page.GetDlgItem(CBasemapDispCompPg1::IDC_MIN)->IsWindowEnabled());
        CUserInput::Press(window, IDOK);
        Click(page, "Wind speed");
        EXPECT_TRUE(page.GetDlgItem(CBasemapDispCompPg1::IDC_MIN)->IsWindowEnabled());
        struct SRangeCase {
            const char* min;
            const char* max;
        };
        for (const SRangeCase& r : {SRangeCase{"10", "10"}, SRangeCase{"20", "5"}, SRangeCase{"nan", "5"},
                                    SRangeCase{"abc", "0"}}) {
            CUserInput::Type(page, CBasemapDispCompPg1::IDC_MIN, r.min);
            CUserInput::Type(page, CBasemapDispCompPg1::IDC_MAX, r.max);
            CUserInput::Press(window, IDOK);
            EXPECT_TRUE(window.IsWindowVisible()) << r.min << " " << r.max;
        }
        CUserInput::Type(page, CBasemapDispCompPg1::IDC_MIN, "10");
        CUserInput::Type(page, CBasemapDispCompPg1::IDC_MAX, "10.5");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{
                                            "Please select a parameter to associate with the basemap component.",
                                            "Min value must be less than max value.",
                                            "Min value must be less than max value.",
                                            "Min value must be less than max value.",
                                            "Min value must be less than max value.",
                                        }));
    EXPECT_EQ(sheet.m_Page1.m_pParm, project->Parm(0, 1));
    EXPECT_EQ(sheet.m_Page1.m_pWindDirParm, nullptr);
    EXPECT_EQ(sheet.m_Page1.m_dMin, 10.0);
    EXPECT_EQ(sheet.m_Page1.m_dMax, 10.5);
    double dMin = 0.0, dMax = 0.0;
    EXPECT_TRUE(project->settings.GetPersistProfile().GetParmRange(kSpeedNID, dMin, dMax));
    EXPECT_EQ(dMin, 10.0);
    EXPECT_EQ(dMax, 10.5);
}

TEST_F(BasemapDispCompShtTest, WindDialFindsTheDirectionOfTheSameDevice)
{
    struct SWindCase {
        const char* what;
        const char* speed;
        bool directionShown;
        std::vector<CString> messages;
        int directionDevice;
    };
    const SWindCase cases[] = {
        {"mast", "Wind speed", false, {}, 0},
        {"buoy", "Gust (", false, {}, 1},
        {"direction on the page", "Gust (", true, {"Wind direction has already been assigned."}, -1},
    };
    for (const SWindCase& c : cases) {
        SCOPED_TRACE(c.what);
        project->view.m_ViewProp.RemoveAllParms();
        if (c.directionShown)
            project->view.m_ViewProp.AddParm(project->Parm(1, 2));
        CScriptedResponder responder;
        CBasemapDispCompSht sheet(&project->doc, &project->view, DC_WINDGAUGE);
        responder.ExpectWindow([&](CWnd& window) {
            Click(sheet.m_Page1, c.speed);
            CUserInput::Press(window, IDOK);
            if (c.directionDevice < 0)
                CUserInput::Press(window, IDCANCEL);
        });
        const INT_PTR result = sheet.DoModal();
        EXPECT_EQ(responder.MessageTexts(), c.messages);
        if (c.directionDevice >= 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(sheet.m_Page1.m_pWindDirParm, project->Parm(c.directionDevice, 2));
        } else {
            EXPECT_EQ(result, IDCANCEL);
        }
    }
}

TEST_F(BasemapDispCompShtTest, DeviceWithoutDirectionAndPageWithEverythingAreRefused)
{
    project->AddDevice("Anemometer", 13, {{"Calm speed", kSpeedNID, 1}});
    {
        CScriptedResponder responder;
        CBasemapDispCompSht sheet(&project->doc, &project->view, DC_WINDGAUGE);
        responder.ExpectWindow([&](CWnd& window) {
            Click(sheet.m_Page1, "Calm speed");
            CUserInput::Press(window, IDOK);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Unable to select wind direction parameter."}));
    }
    for (int d = 0; d < project->doc.GetDataSrcCount(); ++d)
        for (int p = 0; p < project->doc.GetDataSrc(d)->GetParmObjCount(); ++p)
            project->view.m_ViewProp.AddParm(project->Parm(d, p));
    CScriptedResponder responder;
    CBasemapDispCompSht sheet(&project->doc, &project->view, DC_PERCENTBAR);
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_TRUE(Offered(sheet.m_Page1).empty());
        CUserInput::Press(window, IDOK);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"No item is selected."}));
}

TEST_F(BasemapDispCompShtTest, RangesComeBackPerUnitWithTheParametersDecimals)
{
    CScriptedResponder responder;
    CBasemapDispCompSht sheet(&project->doc, &project->view, DC_TANK);
    responder.ExpectWindow([&](CWnd& window) {
        CBasemapDispCompPg1& page = sheet.m_Page1;
        Click(page, "Stage");
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MAX), CString("100.000 "));
        CUserInput::Type(page, CBasemapDispCompPg1::IDC_MIN, "-2");
        CUserInput::Type(page, CBasemapDispCompPg1::IDC_MAX, "12.5");
        Click(page, "Wind speed");
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MIN), CString("0.00 "));
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MAX), CString("100.00 "));
        CUserInput::Type(page, CBasemapDispCompPg1::IDC_MAX, "40");
        Click(page, "Stage");
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MIN), CString("-2.000 "));
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MAX), CString("12.500 "));
        Click(page, "Wind speed");
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MAX), CString("40.00 "));
        // The edits take sixteen characters at most.
        CUserInput::Type(page, CBasemapDispCompPg1::IDC_MAX, "12345678901234567890");
        EXPECT_EQ(Edit(page, CBasemapDispCompPg1::IDC_MAX), CString("1234567890123456"));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(BasemapDispCompShtTest, SeventeenthUnitOverwritesTheOldestRange)
{
    // The temperature and sixteen parameters of one device, each in a unit
    // of its own: seventeen units.
    std::vector<DispCompProject::SParm> probes;
    for (int i = 0; i < 16; ++i)
        probes.push_back({"Probe " + std::string(1, static_cast<char>('A' + i)),
                          0x500000u + static_cast<DWORD>(i) * 0x10000u, 1});
    project->AddDevice("Sonde", 14, probes);
    CScriptedResponder responder;
    CBasemapDispCompSht sheet(&project->doc, &project->view, DC_PERCENTBAR);
    responder.ExpectWindow([&](CWnd& window) {
        CBasemapDispCompPg1& page = sheet.m_Page1;
        // The sheet opens on the temperature: its range is the first kept.
        for (int i = 0; i < 16; ++i) {
            Click(page, probes[static_cast<std::size_t>(i)].name.c_str());
            CUserInput::Type(page, CBasemapDispCompPg1::IDC_MAX, std::to_string(1000 + i).c_str());
        }
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    const CPersistProfile& persist = project->settings.GetPersistProfile();
    double dMin = 0.0, dMax = 0.0;
    EXPECT_FALSE(persist.GetParmRange(kTempNID, dMin, dMax)) << "the oldest range was overwritten";
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(persist.GetParmRange(probes[static_cast<std::size_t>(i)].nid, dMin, dMax));
        EXPECT_EQ(dMax, 1000.0 + i);
    }
}

TEST_F(BasemapDispCompShtTest, Screenshot)
{
    CScriptedResponder responder;
    CBasemapDispCompSht sheet(&project->doc, &project->view, DC_FULLGAUGE);
    responder.ExpectWindow([&](CWnd& window) {
        Click(sheet.m_Page1, "Gust (");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "basemap-display-component-sheet.png"));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

} // namespace
