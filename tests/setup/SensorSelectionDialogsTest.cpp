// The dialogs that add a sensor to a logger, driven as a user drives them:
// the rain gauge type with its description, and the SDI-12 sensor with its
// address, its parameters or arguments by type, and the refusals of what
// the sensor cannot take.

#include "model/C420maDevLibDB.h"
#include "setup/CAddRainGaugeDlg.h"
#include "setup/CAddSDI12Dlg.h"
#include "setup/CSelDeviceDlg.h"
#include "tests/setup/SelectionDialogsTestSupport.h"

#include <QListWidget>

#include <functional>

namespace sensor_selection_test {

using namespace selection_test;

using SDI = CAddSDI12Dlg;

class SensorSelectionDialogsTest : public SelectionDialogFixture {
protected:
    static int GaugeIndexOfType(int nType)
    {
        for (int i = 0; i < GetAppDevLibDB().GetRainGaugeCount(); ++i)
            if (GetAppDevLibDB().GetRainGaugeAt(i)->m_nID == nType)
                return i;
        return -1;
    }
};

TEST_F(SensorSelectionDialogsTest, TheRainGaugeDialogShowsTheCallersGaugeAndAnswersTheChosenType)
{
    const int nFirst = GetAppDevLibDB().GetRainGaugeAt(0)->m_nID;
    const int nLast = GetAppDevLibDB().GetRainGaugeAt(GetAppDevLibDB().GetRainGaugeCount() - 1)->m_nID;
    struct Case {
        int nCallerType;
        int nShownType; // the gauge the dialog opens on
        int nChosenType; // 0: the user changes nothing
    };
    const Case cases[] = {{4, 4, 0}, {4, 4, nLast}, {999, nFirst, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCallerType);
        CAddRainGaugeDlg dlg;
        dlg.m_nTypeID = c.nCallerType;
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(CAddRainGaugeDlg::IDC_TYPE));
            EXPECT_EQ(pCombo->GetCurSel(), GaugeIndexOfType(c.nShownType));
            EXPECT_EQ(Text(window, CAddRainGaugeDlg::IDC_DESC),
                      GetAppDevLibDB().GetRainGaugeAt(GaugeIndexOfType(c.nShownType))->m_strDesc);
            CUserInput::PressEnter(window);
            CUserInput::PressEscape(window);
            EXPECT_TRUE(window.IsWindowVisible());
            if (c.nChosenType != 0) {
                CUserInput::Choose(window, CAddRainGaugeDlg::IDC_TYPE, GaugeIndexOfType(c.nChosenType));
                EXPECT_EQ(Text(window, CAddRainGaugeDlg::IDC_DESC),
                          GetAppDevLibDB().GetRainGaugeAt(GaugeIndexOfType(c.nChosenType))->m_strDesc);
            }
            if (c.nCallerType == 4 && c.nChosenType == 0) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "add-rain-gauge.png"));
            }
            CUserInput::Press(window, CAddRainGaugeDlg::IDC_OK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(dlg.m_nTypeID, c.nChosenType != 0 ? c.nChosenType : c.nShownType);
    }
}

// A device catalogue whose built-in tables are empty, registered as the
// application's for the test.
class CEmptyDevLibServices : public CDevLibServices {
public:
    CEmptyDevLibServices() { SetDevLibServices(this); }
    ~CEmptyDevLibServices() override { SetDevLibServices(nullptr); }
    CKiv_DevLib* GetDevLib() override { return nullptr; }
    CDevLibDB& GetDevLibDB() override { return m_db; }
    C420maDevLibDB& Get420maDevLibDB() override { return m_db420; }

private:
    CDevLibDB m_db;
    C420maDevLibDB m_db420;
};

TEST_F(SensorSelectionDialogsTest, WithoutAGaugeOKSaysSoAndTheDialogStays)
{
    CEmptyDevLibServices emptyLibrary;
    CAddRainGaugeDlg dlg;
    const INT_PTR nResult = Run(dlg, [](CWnd& window) {
        CUserInput::Press(window, CAddRainGaugeDlg::IDC_OK);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, CAddRainGaugeDlg::IDC_CANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{CAddRainGaugeDlg::kNoGaugeMessage});
    EXPECT_EQ(dlg.m_nTypeID, 1);
}

TEST_F(SensorSelectionDialogsTest, TheDeviceSelectionAnswersTheChosenIndex)
{
    struct Case {
        const char* name;
        std::vector<const char*> names;
        std::function<void(CWnd&)> act;
        INT_PTR nResult;
        int nIndex;
    };
    const auto choose = [](int nIndex) {
        return [nIndex](CWnd& window) {
            CUserInput::Choose(window, CSelDeviceDlg::IDC_DEVICES, nIndex);
            CUserInput::Press(window, IDOK);
        };
    };
    const Case cases[] = {
        {"first is preselected", {"North [1]", "Dam [2]"}, [](CWnd& w) { CUserInput::PressEnter(w); }, IDOK, 0},
        {"chosen", {"North [1]", "Dam [2]", "Weir [3]"}, choose(2), IDOK, 2},
        {"double click",
         {"North [1]", "Dam [2]"},
         [](CWnd& w) {
             CUserInput::Choose(w, CSelDeviceDlg::IDC_DEVICES, 1);
             auto* pList = qobject_cast<QListWidget*>(w.GetDlgItem(CSelDeviceDlg::IDC_DEVICES)->m_hWnd);
             ASSERT_NE(pList, nullptr);
             emit pList->itemDoubleClicked(pList->item(1));
         },
         IDOK, 1},
        {"empty list", {}, [](CWnd& w) { CUserInput::Press(w, IDOK); }, IDOK, -1},
        {"escape", {"North [1]"}, [](CWnd& w) { CUserInput::PressEscape(w); }, IDCANCEL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringArray names;
        for (const char* name : c.names)
            names.Add(name);
        CSelDeviceDlg dlg(names);
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            std::vector<CString> expected(c.names.begin(), c.names.end());
            EXPECT_EQ(ListItems(window, CSelDeviceDlg::IDC_DEVICES), expected);
            c.act(window);
        });
        EXPECT_EQ(nResult, c.nResult);
        EXPECT_EQ(dlg.m_nSelIndex, c.nIndex);
    }
}

TEST_F(SensorSelectionDialogsTest, EachSensorTypeShowsItsArgumentsOrTheParameterPicker)
{
    struct Case {
        WORD wType;
        std::vector<CString> argCaptions;
        std::vector<CString> argValues;
        bool bPicker;
        bool bOptions;
    };
    const Case cases[] = {
        {0, {}, {}, true, false},
        {2,
         {"Avg method\n(0:Scalar; 1:Vector)", "Wind dir coasting\nthreshold (0.0 to 9.9)", "Gust wind samples\n(from 1 to 9)",
          "Avg window\n(3 to 3600 seconds)"},
         {"0", "0", "5", "300"},
         false,
         false},
        {9, {"Wind Avg interval\n(1 to 600 seconds)", "Wind dir correction\n(-180 to 180 degree)"}, {"5", "0"}, true, true},
        {4, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wType);
        SDI dlg;
        dlg.m_nSensorIndex = SDI12SensorOfType(c.wType);
        ASSERT_GE(dlg.m_nSensorIndex, 0);
        const CSDI12Dev* pSensor = GetAppDevLibDB().GetSDI12Sensor(dlg.m_nSensorIndex);
        Run(dlg, [&](CWnd& window) {
            for (int i = 0; i < SDI::ArgCount; ++i) {
                const bool bShown = i < static_cast<int>(c.argCaptions.size());
                EXPECT_EQ(Shown(window, SDI::kArgEditIDs[i]), bShown) << i;
                if (!bShown)
                    continue;
                EXPECT_EQ(Text(window, SDI::kArgLabelIDs[i]), c.argCaptions[i]);
                EXPECT_EQ(Text(window, SDI::kArgEditIDs[i]), c.argValues[i]);
            }
            for (int nID : {SDI::IDC_AVAILABLE, SDI::IDC_ADD, SDI::IDC_REMOVE, SDI::IDC_HELP_TEXT})
                EXPECT_EQ(Shown(window, nID), c.bPicker) << nID;
            EXPECT_EQ(Shown(window, SDI::kUnitButtonIDs[0]), c.bPicker);
            EXPECT_EQ(Shown(window, SDI::IDC_OPTION1), c.bOptions);
            if (c.bOptions) {
                EXPECT_EQ(Text(window, SDI::IDC_OPTION1), "Measure total rain");
                EXPECT_EQ(Text(window, SDI::IDC_OPTION2), "Sensor offline");
            }
            std::vector<CString> labels;
            for (int i = 0; i < pSensor->m_ParmNIDs.GetSize(); ++i)
                labels.push_back(GetParmDB().GetNIDLabel(pSensor->m_ParmNIDs.GetAt(i)));
            EXPECT_EQ(ListItems(window, SDI::IDC_SELECTED), labels);
            if (c.wType == 9) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "add-sdi12-sensor.png"));
            }
            CUserInput::Press(window, SDI::IDC_CANCEL);
        });
    }
}

TEST_F(SensorSelectionDialogsTest, RefusedSDI12InputShowsItsMessageAndKeepsTheDialogOpen)
{
    struct Case {
        const char* name;
        WORD wType;
        LONG lSampleInterval;
        const char* address;
        std::vector<const char*> args; // typed into the shown arguments, in order
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {"letter address", 4, 0, "A", {}, SDI::kInvalidAddressMessage},
        {"empty address", 4, 0, " ", {}, SDI::kInvalidAddressMessage},
        {"two digits", 4, 0, "10", {}, SDI::kInvalidAddressMessage},
        {"digit", 4, 0, "3", {}, nullptr},
        {"empty generic list", 0, 0, "0", {}, SDI::kEmptyListMessage},
        {"method", 2, 0, "1", {"2", "0", "5", "300"}, "Averaging method must be either 0 or 1."},
        {"coasting", 2, 0, "1", {"0", "10", "5", "300"}, "Coasting speed must be from 0.0 to 9.9"},
        {"window", 2, 0, "1", {"0", "0", "5", "2"}, "Averaging window must be from 3 to 3600 seconds."},
        {"gust", 2, 0, "1", {"0", "0", "0", "300"}, "Gust wind samples must be from 1 to 9"},
        {"gust above window", 2, 0, "1", {"0", "0", "9", "5"}, "Gust wind samples must be less than averaging window."},
        {"not a number", 2, 0, "1", {"x", "0", "5", "300"}, "Please enter a number."},
        {"wind interval", 9, 3600, "2", {"0", "0"}, "Wind averaging interval must be from 1 to 600 seconds."},
        {"correction", 9, 3600, "2", {"5", "181"}, "Wind direction correction must be from -180 to 180 degree."},
        {"interval above a quarter", 9, 60, "2", {"16", "0"},
         "Wind averaging interval must be less than or equal to 1/4 of sample interval."},
        {"interval of a quarter", 9, 60, "2", {"15", "0"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        SDI dlg;
        dlg.m_nSensorIndex = SDI12SensorOfType(c.wType);
        dlg.m_lSampleInterval = c.lSampleInterval;
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            CUserInput::Type(window, SDI::IDC_ADDRESS, c.address);
            for (size_t i = 0; i < c.args.size(); ++i)
                CUserInput::Type(window, SDI::kArgEditIDs[i], c.args[i]);
            CUserInput::Press(window, SDI::IDC_OK);
            if (c.message == nullptr)
                return;
            EXPECT_TRUE(window.IsWindowVisible());
            EXPECT_EQ(Text(window, SDI::IDC_ADDRESS), c.address);
            for (size_t i = 0; i < c.args.size(); ++i)
                EXPECT_EQ(Text(window, SDI::kArgEditIDs[i]), c.args[i]);
            CUserInput::Press(window, SDI::IDC_CANCEL);
        });
        if (c.message == nullptr) {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(dlg.m_wSensorType, c.wType);
        } else {
            EXPECT_EQ(nResult, IDCANCEL);
            ASSERT_FALSE(Messages().empty());
            EXPECT_EQ(Messages().front(), c.message);
        }
    }
}

TEST_F(SensorSelectionDialogsTest, VectorAveragingClearsTheCoastingSpeedAfterSayingSo)
{
    SDI dlg;
    dlg.m_nSensorIndex = SDI12SensorOfType(2);
    const INT_PTR nResult = Run(dlg, [](CWnd& window) {
        CUserInput::Type(window, SDI::IDC_ADDRESS, "4");
        CUserInput::Type(window, SDI::kArgEditIDs[0], "1");
        CUserInput::Type(window, SDI::kArgEditIDs[1], "2.5");
        CUserInput::Press(window, SDI::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Coasting speed only valid for scalar averaging.  Set to 0.0 for vector averaging."});
    EXPECT_EQ(dlg.m_fArgs[0], 1.0);
    EXPECT_EQ(dlg.m_fArgs[1], 0.0);
    EXPECT_EQ(dlg.m_strAddress, "4");
}

TEST_F(SensorSelectionDialogsTest, TheWeatherSensorKeepsTheChosenParametersInItsOwnOrder)
{
    struct Case {
        int bTotalRain;
        int bOffline;
        DWORD dwRainNID;
    };
    for (const Case& c : {Case{0, 1, NID(45, 2)}, Case{1, 0, NID(46, 2)}}) {
        SCOPED_TRACE(c.bTotalRain);
        SDI dlg;
        dlg.m_nSensorIndex = SDI12SensorOfType(9);
        dlg.m_lSampleInterval = 600;
        const CSDI12Dev* pSensor = GetAppDevLibDB().GetSDI12Sensor(dlg.m_nSensorIndex);
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            CUserInput::Type(window, SDI::IDC_ADDRESS, "5");
            CUserInput::SetCheck(window, SDI::IDC_OPTION1, c.bTotalRain ? BST_CHECKED : BST_UNCHECKED);
            CUserInput::SetCheck(window, SDI::IDC_OPTION2, c.bOffline ? BST_CHECKED : BST_UNCHECKED);
            CUserInput::Press(window, SDI::IDC_OK);
        });
        ASSERT_EQ(nResult, IDOK);
        EXPECT_EQ(dlg.m_bSensorOffline, c.bOffline);
        // Every chosen group comes back once, in the weather table's order.
        ASSERT_EQ(dlg.m_SelNIDs.GetSize(), pSensor->m_ParmNIDs.GetSize());
        int nPrevious = -1;
        bool bRainSeen = false;
        for (int i = 0; i < dlg.m_SelNIDs.GetSize(); ++i) {
            const DWORD dwNID = dlg.m_SelNIDs.GetAt(i);
            bRainSeen = bRainSeen || dwNID == c.dwRainNID;
            WORD wTableGroup = static_cast<WORD>(dwNID >> 16);
            if (wTableGroup == SDI::kTotalRainGroup)
                wTableGroup = SDI::kRainGroup;
            int nRow = 0;
            while (SDI::kWeatherNIDs[nRow][0] != wTableGroup)
                ++nRow;
            EXPECT_GT(nRow, nPrevious);
            EXPECT_EQ(dwNID & 0xFFFF, SDI::kWeatherNIDs[nRow][1]);
            nPrevious = nRow;
        }
        EXPECT_TRUE(bRainSeen);
    }
}

TEST_F(SensorSelectionDialogsTest, AnAddedGroupLeavesTheListAndTheGenericListSurvivesAnotherSensor)
{
    SDI dlg;
    dlg.m_nSensorIndex = SDI12SensorOfType(0);
    const int nOther = SDI12SensorOfType(4);
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        const CString none = GetParmDB().GetGroupName(0);
        CUserInput::Choose(window, SDI::IDC_AVAILABLE, IndexOf(window, SDI::IDC_AVAILABLE, none));
        CUserInput::Press(window, SDI::IDC_ADD);
        EXPECT_EQ(IndexOf(window, SDI::IDC_AVAILABLE, none), -1) << "group 0 is not kept on offer";
        EXPECT_EQ(ListItems(window, SDI::IDC_SELECTED).size(), 1u);
        CUserInput::Choose(window, SDI::IDC_SENSOR, nOther);
        EXPECT_FALSE(Shown(window, SDI::IDC_AVAILABLE));
        CUserInput::Choose(window, SDI::IDC_SENSOR, dlg.m_nSensorIndex);
        EXPECT_EQ(ListItems(window, SDI::IDC_SELECTED), std::vector<CString>{GetParmDB().GetNIDLabel(NID(0, 0))});
        EXPECT_EQ(IndexOf(window, SDI::IDC_AVAILABLE, none), -1);
        CUserInput::Choose(window, SDI::IDC_SELECTED, 0);
        CUserInput::Press(window, SDI::IDC_REMOVE);
        EXPECT_GE(IndexOf(window, SDI::IDC_AVAILABLE, none), 0) << "a removed group is on offer again";
        CUserInput::Press(window, SDI::IDC_ADD);
        CUserInput::Type(window, SDI::IDC_ADDRESS, "8");
        CUserInput::Press(window, SDI::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_wSensorType, 0);
    ASSERT_EQ(dlg.m_SelNIDs.GetSize(), 1);
    EXPECT_EQ(dlg.m_CustomNIDs.GetSize(), 1);
}

} // namespace sensor_selection_test
