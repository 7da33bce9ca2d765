// The add-sensor dialogs of the logger page driven as a user would: what
// each refuses, what it hands back, and the keys that must not end it.

#include "setup/newdev/CAdd420maParmDlg.h"
#include "setup/newdev/CAddKS230Dlg.h"
#include "setup/newdev/CAddModbusSenDlg.h"
#include "setup/newdev/CAddNMEA183Sonar.h"
#include "setup/newdev/CAddRS232SenDlg.h"
#include "setup/newdev/CAddmVParmDlg.h"
#include "setup/newdev/CAirmarAltDlg.h"
#include "setup/newdev/CLevel2FlowPropDlg.h"
#include "tests/setup/newdev/AddSensorDlgTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using add_sensor_test::AddSensorFixture;
using add_sensor_test::NID;
using sheet_test::ListItems;

class AddSensorDlgTest : public AddSensorFixture {};

// ---- 4-20 mA

struct ResistorCase {
    const char* text;
    bool bAccepted;
};

TEST_F(AddSensorDlgTest, SenseResistorOutside1To650IsRefusedAndTheDialogStays)
{
    const ResistorCase cases[] = {{"650", true},     {"0.5", false}, {"651", false},  {"abc", false},
                                   {"1", true},       {"100", true},  {"250 ohm", false}, {"nan", false},
                                   {"", false},       {"1e29", false}, {"-250", false}};
    for (const ResistorCase& c : cases) {
        SCOPED_TRACE(c.text);
        responder.ClearMessageBoxes();
        bool bStartsAt56 = false;
        bool bOpenAfterOK = false;
        responder.ExpectWindow([&](CWnd& window) {
            bStartsAt56 = sheet_test::Text(window, CAdd420maParmDlg::IDC_RESISTOR) == "56";
            CUserInput::Choose(window, CAdd420maParmDlg::IDC_CHANNEL, 3);
            CUserInput::Type(window, CAdd420maParmDlg::IDC_RESISTOR, c.text);
            CUserInput::Press(window, IDOK);
            // An accepted dialog is on its way out; a refused one stays.
            if (!c.bAccepted) {
                bOpenAfterOK = IsOpen(window);
                CUserInput::Press(window, IDCANCEL);
            }
        });
        CAdd420maParmDlg dlg;
        const INT_PTR result = dlg.DoModal();
        EXPECT_TRUE(bStartsAt56);
        EXPECT_EQ(result, c.bAccepted ? IDOK : IDCANCEL);
        EXPECT_EQ(bOpenAfterOK, !c.bAccepted) << "a refused OK keeps the dialog";
        if (c.bAccepted) {
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_DOUBLE_EQ(dlg.m_Config.m_Scaling.dWorking, std::stod(c.text));
            EXPECT_EQ(dlg.m_Config.GetChannel(), 3);
        } else {
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(responder.MessageTexts()[0], "Invalid sense resistor value.");
        }
    }
}

// "Flow Conversion..." is offered for levels and stages only; its dialog
// is not part of the program yet, which the button says instead of doing
// nothing.
TEST_F(AddSensorDlgTest, FlowConversionIsOfferedForLevelsAndOpensTheLevelToFlowDialog)
{
    const struct {
        DWORD dwNID;
        bool bShown;
    } cases[] = {{0x00100000, true}, {0x009B0001, true}, {0x00030000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwNID);
        responder.ClearMessageBoxes();
        bool bShown = !c.bShown;
        CString flowCaption;
        responder.ExpectWindow([&](CWnd& window) {
            CWnd* pFlow = window.GetDlgItem(CAdd420maParmDlg::IDC_FLOW_CONVERSION);
            bShown = pFlow != nullptr && pFlow->IsWindowVisible() != FALSE;
            if (bShown) {
                responder.ExpectWindow([&](CWnd& flow) {
                    flow.GetWindowText(flowCaption);
                    CUserInput::Press(flow, IDCANCEL);
                });
                CUserInput::Press(window, CAdd420maParmDlg::IDC_FLOW_CONVERSION);
            }
            CUserInput::Press(window, IDCANCEL);
        });
        CAdd420maParmDlg dlg;
        dlg.m_Config.SetParmNID(c.dwNID);
        dlg.DoModal();
        EXPECT_EQ(bShown, c.bShown);
        EXPECT_EQ(flowCaption, c.bShown ? "Level to Flow Property" : "");
        EXPECT_TRUE(responder.MessageTexts().empty());
    }
}

// The level-to-flow settings come back only from OK, and the sensor
// dialog keeps what the user had typed before opening it.
TEST_F(AddSensorDlgTest, LevelToFlowSettingsReturnOnlyFromOK)
{
    const struct {
        const char* name;
        int nCloseWith;
        int nKind;
        double dK;
    } cases[] = {{"OK", IDOK, CLevel2FlowObj::KindTriangularWeir, 2.5}, {"Cancel", IDCANCEL, CLevel2FlowObj::KindNone, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString lowAfter;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CAdd420maParmDlg::IDC_LOW_VALUE, "-5");
            responder.ExpectWindow([&](CWnd& flow) {
                CUserInput::Choose(flow, CLevel2FlowPropDlg::IDC_DEVICE, CLevel2FlowObj::KindTriangularWeir);
                CUserInput::Type(flow, CLevel2FlowPropDlg::IDC_CONST1, "2.5");
                CUserInput::Press(flow, c.nCloseWith);
            });
            CUserInput::Press(window, CAdd420maParmDlg::IDC_FLOW_CONVERSION);
            lowAfter = sheet_test::Text(window, CAdd420maParmDlg::IDC_LOW_VALUE);
            CUserInput::Press(window, IDCANCEL);
        });
        CAdd420maParmDlg dlg;
        dlg.m_Config.SetParmNID(0x00100000);
        dlg.DoModal();
        EXPECT_EQ(dlg.m_Config.m_Level2Flow.m_nKind, c.nKind);
        EXPECT_EQ(dlg.m_Config.m_Level2Flow.m_dK, c.dK);
        EXPECT_EQ(lowAfter, "-5");
    }
}

TEST_F(AddSensorDlgTest, TheRecordTakesTheValuesPowerAndLoggedValue)
{
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, CAdd420maParmDlg::IDC_CHANNEL, 20);
        CUserInput::Type(window, CAdd420maParmDlg::IDC_LOW_VALUE, "-5");
        CUserInput::Type(window, CAdd420maParmDlg::IDC_HIGH_VALUE, "45.5");
        CUserInput::Choose(window, CAdd420maParmDlg::IDC_POWER, 2);
        CUserInput::Type(window, CAdd420maParmDlg::IDC_DURATION, "30");
        CUserInput::SetCheck(window, CAdd420maParmDlg::IDC_LOGGED_MAX, BST_CHECKED);
        quorix_test::SaveScreenshot(window.m_hWnd, "CAdd420maParmDlg.png");
        CUserInput::Press(window, IDOK);
    });
    CAdd420maParmDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Config.GetChannel(), 20);
    EXPECT_EQ(dlg.m_Config.GetChannelName(), "AD8-AD9");
    EXPECT_DOUBLE_EQ(dlg.m_Config.m_Scaling.dOutLow, -5.0);
    EXPECT_DOUBLE_EQ(dlg.m_Config.m_Scaling.dOutHigh, 45.5);
    EXPECT_EQ(dlg.m_Config.m_dwOutputSelector, 2u);
    EXPECT_EQ(dlg.m_Config.m_dwOutputTime, 30u);
    EXPECT_EQ(dlg.m_Config.GetLogValueType(), 3u);
}

// The scaling values go to the logger as 32-bit floats: a value past a
// float is refused at OK in a box named after its field, and the dialog
// stays.
struct ScalingCase {
    bool bMillivolt;
    int nID;
    const char* text;
    const char* caption;
};

TEST_F(AddSensorDlgTest, ScalingValuesPastAFloatAreRefusedByName)
{
    const ScalingCase cases[] = {
        {false, CAdd420maParmDlg::IDC_HIGH_VALUE, "1e39", "20ma Value"},
        {false, CAdd420maParmDlg::IDC_LOW_VALUE, "-1e39", "4ma Value"},
        {true, CAddmVParmDlg::IDC_POINT2_VALUE, "1e39", "Point 2 Value"},
        {true, CAddmVParmDlg::IDC_POINT1_MV, "-4e38", "Point 1 (mV)"},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.text);
        responder.ClearMessageBoxes();
        bool bOpenAfterOK = false;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Choose(window, CAdd420maParmDlg::IDC_CHANNEL, 3);
            CUserInput::Type(window, c.nID, c.text);
            CUserInput::Press(window, IDOK);
            bOpenAfterOK = IsOpen(window);
            CUserInput::Press(window, IDCANCEL);
        });
        std::unique_ptr<CDialog> pDlg;
        if (c.bMillivolt)
            pDlg = std::make_unique<CAddmVParmDlg>();
        else
            pDlg = std::make_unique<CAdd420maParmDlg>();
        EXPECT_EQ(pDlg->DoModal(), IDCANCEL);
        EXPECT_TRUE(bOpenAfterOK);
        ASSERT_EQ(responder.MessageBoxes().size(), 1u);
        EXPECT_EQ(responder.MessageBoxes()[0].text, "Please enter a number.");
        EXPECT_EQ(responder.MessageBoxes()[0].caption, c.caption);
    }
}

// ---- mV

struct MultiplierCase {
    const char* name;
    int nProfile; // combo position
    const char* multiplier;
    int nAnswer;  // to the question, when asked
    bool bAsked;
    bool bAccepted;
    double dHighValue;
    double dHighInput;
};

TEST_F(AddSensorDlgTest, RadiationSensorsTakeTheirScaleFromTheMultiplier)
{
    const MultiplierCase cases[] = {
        {"quantum -170", 1, "-170.00", IDYES, false, true, 170 * 1.5563, 1.0},
        {"quantum 50 turned down", 1, "50", IDNO, true, false, 0, 0},
        {"quantum 50 accepted", 1, "50", IDYES, true, true, 50 * 1.5563, 1.0},
        {"pyranometer 25", 2, "25", IDYES, true, true, 1000.0, 25.0},
        {"pyranometer -10", 2, "-10.00", IDYES, false, true, 1000.0, 10.0},
        {"not a number", 1, "x", IDYES, false, false, 0, 0},
        {"digits and more", 1, "170x", IDYES, false, false, 0, 0},
        {"blank", 1, "  ", IDYES, false, false, 0, 0},
        {"nan", 1, "nan", IDYES, false, false, 0, 0},
        {"past a float", 1, "1e39", IDYES, false, false, 0, 0},
    };
    for (const MultiplierCase& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        if (c.bAsked)
            responder.AnswerMessageBox(c.nAnswer);
        bool bOpenAfterOK = false;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Choose(window, CAddmVParmDlg::IDC_SENSOR, c.nProfile);
            CUserInput::Type(window, CAddmVParmDlg::IDC_MULTIPLIER, c.multiplier);
            CUserInput::Press(window, IDOK);
            // An accepted dialog is on its way out; a refused one stays.
            if (!c.bAccepted) {
                bOpenAfterOK = IsOpen(window);
                CUserInput::Press(window, IDCANCEL);
            }
        });
        CAddmVParmDlg dlg;
        const INT_PTR result = dlg.DoModal();
        EXPECT_EQ(result, c.bAccepted ? IDOK : IDCANCEL);
        EXPECT_EQ(bOpenAfterOK, !c.bAccepted) << "a refused OK keeps the dialog";
        const bool bAsked = !responder.MessageTexts().empty() &&
                            responder.MessageTexts()[0] ==
                                "Multiplier might be incorrect.\n\nDo you want to accept it and continue?";
        EXPECT_EQ(bAsked, c.bAsked);
        if (c.bAccepted) {
            EXPECT_NEAR(dlg.m_Config.m_Scaling.dOutHigh, c.dHighValue, 1e-9);
            EXPECT_DOUBLE_EQ(dlg.m_Config.m_Scaling.dInHigh, c.dHighInput);
            EXPECT_EQ(dlg.m_Config.GetChannelName().Left(4), "AD0-") << "a differential sensor takes a pair";
        }
    }
}

TEST_F(AddSensorDlgTest, ProfileChoiceMovesTheChannelBetweenInputsAndPairs)
{
    CString afterDifferential;
    CString afterSingle;
    bool bPointsShownForGeneric = false;
    bool bPointsHiddenForQuantum = false;
    responder.ExpectWindow([&](CWnd& window) {
        bPointsShownForGeneric = IsShown(window, CAddmVParmDlg::IDC_POINT1_MV);
        CUserInput::Choose(window, CAddmVParmDlg::IDC_CHANNEL, 5);
        CUserInput::Choose(window, CAddmVParmDlg::IDC_SENSOR, 1);
        afterDifferential = ComboText(window, CAddmVParmDlg::IDC_CHANNEL);
        bPointsHiddenForQuantum = !IsShown(window, CAddmVParmDlg::IDC_POINT1_MV) &&
                                  IsShown(window, CAddmVParmDlg::IDC_MULTIPLIER);
        quorix_test::SaveScreenshot(window.m_hWnd, "CAddmVParmDlg.png");
        CUserInput::Choose(window, CAddmVParmDlg::IDC_SENSOR, 3);
        afterSingle = ComboText(window, CAddmVParmDlg::IDC_CHANNEL);
        CUserInput::Press(window, IDCANCEL);
    });
    CAddmVParmDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bPointsShownForGeneric);
    EXPECT_TRUE(bPointsHiddenForQuantum);
    EXPECT_EQ(afterDifferential, "AD0-AD1");
    EXPECT_EQ(afterSingle, "AD0");
}

// ---- Modbus and RS-232

TEST_F(AddSensorDlgTest, ModbusGenericPicksSurviveLookingAtAnotherSensor)
{
    std::vector<CString> picksBack;
    std::vector<CString> statusParms;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_SENSOR, 0);
        CUserInput::Press(window, CAddModbusSenDlg::IDC_OK);
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_AVAILABLE, 0);
        CUserInput::Press(window, CAddModbusSenDlg::IDC_ADD);
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_AVAILABLE, 3);
        CUserInput::Press(window, CAddModbusSenDlg::IDC_ADD);
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_SENSOR, 2);
        statusParms = ListItems(window, CAddModbusSenDlg::IDC_SELECTED);
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_SENSOR, 0);
        picksBack = ListItems(window, CAddModbusSenDlg::IDC_SELECTED);
        quorix_test::SaveScreenshot(window.m_hWnd, "CAddModbusSenDlg.png");
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_PORT, 6);
        CUserInput::Press(window, CAddModbusSenDlg::IDC_OK);
    });
    CAddModbusSenDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(responder.MessageTexts()[0], "Empty parameter list.");
    EXPECT_EQ(statusParms.size(), 7u) << "the status sensor brings its own seven parameters";
    ASSERT_EQ(picksBack.size(), 2u);
    ASSERT_EQ(dlg.m_SelNIDs.GetSize(), 2);
    EXPECT_EQ(dlg.m_nPort, 6);
    EXPECT_EQ(dlg.m_nSensorKind, 0);
    // The Generic row's link: 9600 baud, N81, function 3.
    EXPECT_EQ(dlg.m_nBaudCode, 3);
    EXPECT_EQ(dlg.m_nFrameCode, 0);
    EXPECT_EQ(dlg.m_nFunctionCode, 3);
}

TEST_F(AddSensorDlgTest, ModbusLinkSettingsFollowTheSensorAndAreRangeChecked)
{
    bool bOpenAfterBadAddress = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, CAddModbusSenDlg::IDC_SENSOR, 4);
        CUserInput::Type(window, CAddModbusSenDlg::IDC_SLAVE_ADDRESS, "248");
        CUserInput::Press(window, CAddModbusSenDlg::IDC_OK);
        bOpenAfterBadAddress = IsOpen(window);
        CUserInput::Type(window, CAddModbusSenDlg::IDC_SLAVE_ADDRESS, "7");
        CUserInput::Press(window, CAddModbusSenDlg::IDC_OK);
    });
    CAddModbusSenDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterBadAddress);
    EXPECT_EQ(dlg.m_bySlaveAddress, 7);
    // "s::can spectro::lyser": base 130, command 0x04, 9600 O81, 500 ms.
    EXPECT_EQ(dlg.m_dwBaseRegister, 130u);
    EXPECT_EQ(dlg.m_nFunctionCode, 4);
    EXPECT_EQ(dlg.m_nBaudCode, 3);
    EXPECT_EQ(dlg.m_nFrameCode, 3);
    EXPECT_EQ(dlg.m_dwTimeout, 500u);
    EXPECT_EQ(dlg.m_nSensorKind, 6);
}

TEST_F(AddSensorDlgTest, ABivalveSensorGoesToPortZero)
{
    CString port;
    bool bPickerHidden = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, CAddRS232SenDlg::IDC_SENSOR, 5);
        port = ComboText(window, CAddRS232SenDlg::IDC_PORT);
        bPickerHidden = !IsShown(window, CAddRS232SenDlg::IDC_AVAILABLE);
        quorix_test::SaveScreenshot(window.m_hWnd, "CAddRS232SenDlg.png");
        CUserInput::Press(window, CAddRS232SenDlg::IDC_OK);
    });
    CAddRS232SenDlg dlg;
    dlg.m_nPort = 1;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(port, "0");
    EXPECT_TRUE(bPickerHidden);
    EXPECT_EQ(dlg.m_nSensorKind, 2);
    EXPECT_EQ(dlg.m_SelNIDs.GetSize(), 18);
    EXPECT_EQ(dlg.m_nPowerIndex, 1);
}

// ---- KS230 string

TEST_F(AddSensorDlgTest, AStringProfileMustBeNamedAndLoad)
{
    bool bOpenAfterEmpty = false;
    bool bOpenAfterMissing = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, CAddKS230Dlg::IDC_OK);
        bOpenAfterEmpty = IsOpen(window);
        CUserInput::Type(window, CAddKS230Dlg::IDC_PROFILE, "/nonexistent/folder/none.ks1");
        CUserInput::Press(window, CAddKS230Dlg::IDC_OK);
        bOpenAfterMissing = IsOpen(window);
        quorix_test::SaveScreenshot(window.m_hWnd, "CAddKS230Dlg.png");
        CUserInput::Press(window, CAddKS230Dlg::IDC_CANCEL);
    });
    CAddKS230Dlg dlg;
    dlg.m_nPort = 0;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bOpenAfterEmpty);
    EXPECT_TRUE(bOpenAfterMissing);
    ASSERT_FALSE(responder.MessageTexts().empty());
    EXPECT_EQ(responder.MessageTexts()[0], "Empty profile name.");
    EXPECT_EQ(dlg.m_Profile.GetSensorArray().GetSize(), 0);
}

// ---- Keys that must not end a dialog

struct KeyCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
    int nCancelID;
};

TEST_F(AddSensorDlgTest, EnterEscapeAndTheCloseBoxDoNotEndTheDialog)
{
    const KeyCase cases[] = {
        {"Modbus", [] { return std::make_unique<CAddModbusSenDlg>(); }, CAddModbusSenDlg::IDC_CANCEL},
        {"RS-232", [] { return std::make_unique<CAddRS232SenDlg>(); }, CAddRS232SenDlg::IDC_CANCEL},
        {"KS230", [] { return std::make_unique<CAddKS230Dlg>(); }, CAddKS230Dlg::IDC_CANCEL},
        {"sonar", [] { return std::make_unique<CAddNMEA183Sonar>(); }, CAddNMEA183Sonar::IDC_CANCEL},
        {"altitude", [] { return std::make_unique<CAirmarAltDlg>(); }, CAirmarAltDlg::IDC_CANCEL},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool bOpen = false;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::PressEscape(window);
            CUserInput::PressEnter(window);
            CUserInput::CloseWindow(window);
            bOpen = IsOpen(window);
            CUserInput::Press(window, c.nCancelID);
        });
        std::unique_ptr<CDialog> pDlg = c.make();
        EXPECT_EQ(pDlg->DoModal(), IDCANCEL);
        EXPECT_TRUE(bOpen);
    }
}

TEST_F(AddSensorDlgTest, AltitudeOutsideItsRangeIsRefused)
{
    bool bOpenAfterHigh = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, CAirmarAltDlg::IDC_ALTITUDE, "40001");
        CUserInput::Press(window, CAirmarAltDlg::IDC_OK);
        bOpenAfterHigh = IsOpen(window);
        CUserInput::Type(window, CAirmarAltDlg::IDC_ALTITUDE, "-999.9");
        CUserInput::SetCheck(window, CAirmarAltDlg::IDC_FIXED_NO + 1, BST_CHECKED);
        quorix_test::SaveScreenshot(window.m_hWnd, "CAirmarAltDlg.png");
        CUserInput::Press(window, CAirmarAltDlg::IDC_OK);
    });
    CAirmarAltDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterHigh);
    EXPECT_DOUBLE_EQ(dlg.m_dAltitude, -999.9);
    EXPECT_EQ(dlg.m_nFixedAltitude, 1);
    EXPECT_EQ(dlg.m_nCorrection, 2);
}

} // namespace
