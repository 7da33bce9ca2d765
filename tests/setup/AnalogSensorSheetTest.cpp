// The analog sensor and 4-20 mA wave gauge sheets played as a user would:
// what the page shows of an entry, what Finish writes into the working
// copy, the refusals of bad input (the sheet stays and Cancel gives the
// working copy back unchanged), the check of the logger's inputs, and the
// switched power of an entry on a continuous supply.

#include "setup/CKiv2_Setup420maWaveSensorSht.h"
#include "setup/CKiv2_SetupDumbSensorSht.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <functional>
#include <string>

namespace analog_sheet_test {

using namespace sensor_sheet_test;
using Pg = CKiv2_SetupDumbSensorPg;
using WavePg = CKiv2_Setup420maWaveSensorPg;

class AnalogSensorSheetTest : public SensorSheetFixture {
protected:
    INT_PTR Run(CKiv_DevLibNode& work, const CKiv_DevLibNode& ref, int nOptionFlag,
                CScriptedResponder::WindowAction action)
    {
        return RunSheet<CKiv2_SetupDumbSensorSht>(work, ref, nOptionFlag, std::move(action), Pg::IDS_TITLE,
                                                  Pg::IDS_SUBTITLE);
    }
    INT_PTR RunWave(CKiv_DevLibNode& work, const CKiv_DevLibNode& ref, CScriptedResponder::WindowAction action)
    {
        return RunSheet<CKiv2_Setup420maWaveSensorSht>(work, ref, 1, std::move(action), WavePg::IDS_TITLE,
                                                       WavePg::IDS_SUBTITLE);
    }
    // A 4-20 mA sensor of two parameters on AD0 and AD1, as the working
    // copy and its reference.
    void MakeTwoParmSensor(int nType = DEVTYPE_4_20MA)
    {
        MakeAnalogEntry(ref, nType, DEVCONN_SE, 1,
                        {MakeScalingParm(NID(1, 0), DEVCONN_SE, 0), MakeScalingParm(NID(2, 0), DEVCONN_SE, 1)});
        work.CopyFrom(ref);
        before.CopyFrom(work);
    }

    CKiv_DevLibNode ref;
    CKiv_DevLibNode work;
    CKiv_DevLibNode before;
};

TEST_F(AnalogSensorSheetTest, ShowsTheScalingAndStoresTheTypedValuesOnFinish)
{
    MakeTwoParmSensor();
    CString group, rawUnit, resistor, engUnit;
    const INT_PTR nResult = Run(work, ref, 1, [&](CWnd& window) {
        CWnd& page = Page(window);
        group = Text(page, Pg::IDC_SENSOR_GROUP);
        rawUnit = Text(page, Pg::IDC_RAW1_UNIT);
        engUnit = Text(page, Pg::IDC_ENG1_UNIT);
        resistor = Text(page, Pg::IDC_RESISTOR);
        EXPECT_EQ(Text(page, Pg::IDC_RAW1), "4.00");
        EXPECT_EQ(Text(page, Pg::IDC_ENG2), "100.00");
        EXPECT_EQ(ComboText(page, Pg::IDC_CHANNEL), "AD0");
        quorix_test::SaveScreenshot(window.m_hWnd, "AnalogSensorSheet-scaling.png");
        CUserInput::Type(page, Pg::IDC_ENG2, "250");
        CUserInput::Choose(page, Pg::IDC_CHANNEL, 6);
        CUserInput::Choose(page, Pg::IDC_SELECTED, 1);
        CUserInput::Type(page, Pg::IDC_RAW1, "0");
        CUserInput::Press(page, Pg::IDC_DETAIL);
        quorix_test::SaveScreenshot(window.m_hWnd, "AnalogSensorSheet-detail.png");
        CUserInput::Type(page, Pg::IDC_RESISTOR, "250");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(group, "Gauge-A1");
    EXPECT_EQ(rawUnit, "mA =");
    EXPECT_EQ(engUnit, GetParmDB().GetShortUnitName(NID(1, 0)));
    EXPECT_EQ(resistor, "120.0");
    ASSERT_EQ(work.m_DefParmList.GetSize(), 2);
    EXPECT_FLOAT_EQ(work.m_DefParmList.GetAt(0)->m_ArgList.GetAt(3)->m_fValue, 250.0f);
    EXPECT_EQ(work.m_DefParmList.GetAt(0)->m_nDevAddr, 6);
    EXPECT_FLOAT_EQ(work.m_DefParmList.GetAt(1)->m_ArgList.GetAt(0)->m_fValue, 0.0f);
    EXPECT_FLOAT_EQ(work.m_fResistor, 250.0f);
}

TEST_F(AnalogSensorSheetTest, MillivoltSensorHasNoResistor)
{
    MakeTwoParmSensor(DEVTYPE_GENMV);
    CString rawUnit;
    bool bResistorShown = true;
    const INT_PTR nResult = Run(work, ref, 1, [&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Press(page, Pg::IDC_DETAIL);
        rawUnit = Text(page, Pg::IDC_RAW2_UNIT);
        bResistorShown = Shown(page, Pg::IDC_RESISTOR);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(rawUnit, "mV =");
    EXPECT_FALSE(bResistorShown);
}

// Bad input of the page: the message, the sheet stays, and Cancel leaves
// the working copy as it came.
struct BadInputCase {
    const char* name;
    std::function<void(CKiv_DevLibNode& entry)> prepare;
    std::function<void(CWnd& page)> type;
    std::string message;
};

TEST_F(AnalogSensorSheetTest, BadInputIsRefusedAndCancelChangesNothing)
{
    const BadInputCase cases[] = {
        // Each scaling field named; nothing of the scaling is stored when
        // one field is refused, not even the fields read before it.
        {"scaling letters", nullptr, [](CWnd& page) { CUserInput::Type(page, Pg::IDC_ENG1, "abc"); },
         "Invalid parameter argument: the low output 'abc' is not a number a 32-bit float can hold."},
        {"scaling blank after a good one", nullptr,
         [](CWnd& page) {
             CUserInput::Type(page, Pg::IDC_RAW1, "2");
             CUserInput::Type(page, Pg::IDC_RAW2, "  ");
         },
         "Invalid parameter argument: the high input '' is not a number a 32-bit float can hold."},
        {"scaling past a float", nullptr,
         [](CWnd& page) {
             CUserInput::Type(page, Pg::IDC_ENG1, "-5");
             CUserInput::Type(page, Pg::IDC_ENG2, "1e39");
         },
         "Invalid parameter argument: the high output '1e39' is not a number a 32-bit float can hold."},
        {"scaling not a number", nullptr, [](CWnd& page) { CUserInput::Type(page, Pg::IDC_RAW1, "nan"); },
         "Invalid parameter argument: the low input 'nan' is not a number a 32-bit float can hold."},
        {"resistor below one ohm", nullptr, [](CWnd& page) { CUserInput::Type(page, Pg::IDC_RESISTOR, "0.5"); },
         "Bad resistor value."},
        {"resistor not a number", nullptr, [](CWnd& page) { CUserInput::Type(page, Pg::IDC_RESISTOR, "ohm"); },
         "Bad resistor value."},
        {"duration past 255", nullptr,
         [](CWnd& page) { CUserInput::Type(page, CSwitchedPowerFields::IDC_POWER_DURATION, "256"); }, ""},
        {"powered without duration", nullptr,
         [](CWnd& page) {
             CUserInput::Choose(page, CSwitchedPowerFields::IDC_POWER_TYPE, 1);
             CUserInput::Type(page, CSwitchedPowerFields::IDC_POWER_DURATION, "0");
         },
         "Zero SW Pwr duration."},
        {"argument out of range",
         [](CKiv_DevLibNode& entry) {
             entry.m_nSubType = 1;
             entry.m_DefParmList.DeleteAll();
             entry.m_DefParmList.Add(MakeNonLinearParm(NID(1, 0), 0));
         },
         [](CWnd& page) { CUserInput::Type(page, Pg::kArgEditIDs[0], "12"); },
         "Argument 'Gain' out of range.  Value must be between 0.00 and 10.00."},
        {"argument not a number",
         [](CKiv_DevLibNode& entry) {
             entry.m_nSubType = 1;
             entry.m_DefParmList.DeleteAll();
             entry.m_DefParmList.Add(MakeNonLinearParm(NID(1, 0), 0));
         },
         [](CWnd& page) { CUserInput::Type(page, Pg::kArgEditIDs[1], "x1"); }, "Invalid argument 'x1'."},
    };
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode caseRef, caseWork, caseBefore;
        MakeAnalogEntry(caseRef, DEVTYPE_4_20MA, DEVCONN_SE, 1, {MakeScalingParm(NID(1, 0), DEVCONN_SE, 0)});
        if (c.prepare)
            c.prepare(caseRef);
        caseWork.CopyFrom(caseRef);
        caseBefore.CopyFrom(caseWork);
        responder.ClearMessageBoxes();
        bool bStayed = false;
        const INT_PTR nResult = Run(caseWork, caseRef, 1, [&](CWnd& window) {
            c.type(Page(window));
            CUserInput::Press(window, ID_WIZFINISH);
            bStayed = window.IsWindowVisible() != FALSE;
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_NE(nResult, ID_WIZFINISH);
        EXPECT_TRUE(bStayed);
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_FALSE(texts.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(texts.front(), c.message.c_str());
        }
        EXPECT_TRUE(SameEditedValues(caseWork, caseBefore));
    }
}

TEST_F(AnalogSensorSheetTest, TwoParametersOnOneInputAreRefused)
{
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 1,
                    {MakeScalingParm(NID(1, 0), DEVCONN_SE, 4), MakeScalingParm(NID(2, 0), DEVCONN_SE, 4)});
    work.CopyFrom(ref);
    before.CopyFrom(work);
    // Run by kind, as the wizard's Sensor page and the site tree do.
    SetupShtArgs args;
    args.pLoggerNode = &logger;
    args.pWorkLibNode = &work;
    args.pRefLibNode = &ref;
    args.nIDHeaderTitle = Pg::IDS_TITLE;
    args.nIDHeaderSubTitle = Pg::IDS_SUBTITLE;
    CString caption;
    responder.ExpectWindow([&](CWnd& window) {
        window.GetWindowText(caption);
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Press(window, IDCANCEL);
    });
    const INT_PTR nResult = RunSensorSetupSheet(SensorSheetKind::kAnalog, args, 1);
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_EQ(caption, "Analog Sensor Properties");
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Chanel 'AD4' is not free."});
    EXPECT_TRUE(SameEditedValues(work, before));
}

TEST_F(AnalogSensorSheetTest, InputOfAnotherSensorIsRefusedButAnExistingSensorKeepsItsOwn)
{
    struct Case {
        int nOptionFlag;
        bool bOwnInputInMap;
        bool bAccepted;
    };
    const Case cases[] = {{1, false, false}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nOptionFlag);
        CKiv_DevNode caseLogger(kLoggerNID, CAT_PRIMARY);
        auto* pSensor = new CKiv_DevNode(0x00200001, CAT_SECONDARY);
        MakeAnalogEntry(pSensor->GetLibNode(), DEVTYPE_4_20MA, DEVCONN_SE, 1,
                        {MakeScalingParm(NID(1, 0), DEVCONN_SE, 4)});
        caseLogger.AddChild(pSensor);
        CKiv_DevLibNode caseRef, caseWork;
        caseRef.CopyFrom(pSensor->GetLibNode());
        caseWork.CopyFrom(caseRef);
        responder.ClearMessageBoxes();
        responder.ExpectWindow([&c](CWnd& window) {
            CUserInput::Press(window, ID_WIZFINISH);
            if (!c.bAccepted)
                CUserInput::Press(window, IDCANCEL);
        });
        CKiv2_SetupDumbSensorSht sheet(&caseLogger, &caseWork, &caseRef, nullptr, Pg::IDS_TITLE, Pg::IDS_SUBTITLE);
        sheet.SetOptionFlag(c.nOptionFlag);
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(nResult == ID_WIZFINISH, c.bAccepted);
        if (!c.bAccepted) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Chanel 'AD4' is not free."});
        }
    }
}

// An entry whose alternate connection appends inputs after the sixteen of
// its own: their positions name inputs the logger does not have.
TEST_F(AnalogSensorSheetTest, InputBeyondTheLoggersSixteenIsRefused)
{
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 1, {MakeScalingParm(NID(1, 0), DEVCONN_SE, 0)});
    ref.m_Conn[2].m_nConnType = DEVCONN_DE;
    work.CopyFrom(ref);
    before.CopyFrom(work);
    int nChannels = 0;
    bool bStayed = false;
    const INT_PTR nResult = Run(work, ref, 1, [&](CWnd& window) {
        CWnd& page = Page(window);
        nChannels = static_cast<CComboBox*>(page.GetDlgItem(Pg::IDC_CHANNEL))->GetCount();
        CUserInput::Choose(page, Pg::IDC_CHANNEL, 17);
        CUserInput::Press(window, ID_WIZFINISH);
        bStayed = window.IsWindowVisible() != FALSE;
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(nChannels, 24);
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_TRUE(bStayed);
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_NE(texts.front().Find("AD17"), -1) << texts.front().GetString();
    EXPECT_NE(texts.front().Find("AD0 to AD15"), -1) << texts.front().GetString();
    EXPECT_TRUE(SameEditedValues(work, before));
}

TEST_F(AnalogSensorSheetTest, ContinuousSupplyIsKeptUnlessAnotherTypeIsChosen)
{
    struct Case {
        int nChooseType; // -1 leaves the type as shown
        int nChannel;
        int nDuration;
    };
    const Case cases[] = {{-1, 16, 30}, {1, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nChooseType);
        CKiv_DevLibNode caseRef, caseWork;
        MakeAnalogEntry(caseRef, DEVTYPE_4_20MA, DEVCONN_SE, 1, {MakeScalingParm(NID(1, 0), DEVCONN_SE, 0)});
        caseRef.m_nPwrChannel = 16;
        caseRef.m_nPwrDuration = 30;
        caseWork.CopyFrom(caseRef);
        responder.ClearMessageBoxes();
        const INT_PTR nResult = Run(caseWork, caseRef, 1, [&](CWnd& window) {
            CWnd& page = Page(window);
            if (c.nChooseType >= 0)
                CUserInput::Choose(page, CSwitchedPowerFields::IDC_POWER_TYPE, c.nChooseType);
            CUserInput::Type(page, Pg::IDC_RESISTOR, "56");
            CUserInput::Press(window, ID_WIZFINISH);
        });
        ASSERT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Bad SW Pwr channel."});
        EXPECT_EQ(caseWork.m_nPwrChannel, c.nChannel);
        EXPECT_EQ(caseWork.m_nPwrDuration, c.nDuration);
    }
}

// ---- The wave gauge

class WaveGaugeSheetTest : public AnalogSensorSheetTest {
protected:
    void MakeGauge(int nInput, int nParms = 3)
    {
        std::vector<CKiv_DevParm*> parms;
        for (int i = 0; i < nParms; ++i)
            parms.push_back(MakeScalingParm(NID(1 + i, 0), DEVCONN_SE, i == 0 ? nInput : 0));
        MakeAnalogEntry(ref, DEVTYPE_420MAWAVE, DEVCONN_SE, 0, parms);
        work.CopyFrom(ref);
    }
};

TEST_F(WaveGaugeSheetTest, OnlyTheFirstParameterIsEditedAndAllShareItsInput)
{
    MakeGauge(5);
    bool bAnyListButton = true;
    CString shownForSecond;
    const INT_PTR nResult = RunWave(work, ref, [&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Choose(page, WavePg::IDC_AVAILABLE, 0);
        CUserInput::Choose(page, WavePg::IDC_SELECTED, 1);
        bAnyListButton = Enabled(page, WavePg::IDC_ADD) || Enabled(page, WavePg::IDC_REMOVE) ||
                         Enabled(page, WavePg::IDC_MOVE_UP) || Enabled(page, WavePg::IDC_MOVE_DOWN);
        shownForSecond = ComboText(page, WavePg::IDC_CHANNEL);
        // Typed while the second is selected: not stored.
        CUserInput::Type(page, WavePg::IDC_ENG2, "77");
        CUserInput::Choose(page, WavePg::IDC_SELECTED, 0);
        CUserInput::Choose(page, WavePg::IDC_CHANNEL, 7);
        quorix_test::SaveScreenshot(window.m_hWnd, "WaveGaugeSheet.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(nResult, ID_WIZFINISH);
    EXPECT_FALSE(bAnyListButton);
    EXPECT_EQ(shownForSecond, "AD5");
    for (int i = 0; i < work.m_DefParmList.GetSize(); ++i) {
        EXPECT_EQ(work.m_DefParmList.GetAt(i)->m_nDevAddr, 7);
        EXPECT_FLOAT_EQ(work.m_DefParmList.GetAt(i)->m_ArgList.GetAt(3)->m_fValue, 100.0f);
    }
}

TEST_F(WaveGaugeSheetTest, SharedInputIsNotedButAnotherSensorsInputIsRefused)
{
    struct Case {
        bool bOtherSensorOnAD5;
        bool bAccepted;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.bOtherSensorOnAD5);
        CKiv_DevLibNode caseRef, caseWork;
        std::vector<CKiv_DevParm*> parms;
        for (int i = 0; i < 3; ++i)
            parms.push_back(MakeScalingParm(NID(1 + i, 0), DEVCONN_SE, 5));
        MakeAnalogEntry(caseRef, DEVTYPE_420MAWAVE, DEVCONN_SE, 0, parms);
        caseWork.CopyFrom(caseRef);
        if (c.bOtherSensorOnAD5)
            AddOtherSensor({5});
        shell.ClearDiagOutput();
        responder.ClearMessageBoxes();
        const INT_PTR nResult = RunWave(caseWork, caseRef, [&](CWnd& window) {
            CUserInput::Press(window, ID_WIZFINISH);
            if (!c.bAccepted)
                CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult == ID_WIZFINISH, c.bAccepted);
        if (c.bAccepted) {
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_TRUE(shell.DiagHas("Chanel 'AD5' is not free."));
        } else {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Chanel 'AD5' is not free."});
        }
    }
}

// A thermistor that may also sit on an analog input: the thermistor
// inputs are stored by their place in the logger's channel table, and
// the resistor only counts off the thermistor inputs.
TEST_F(AnalogSensorSheetTest, ThermistorInputsAreStoredByTheirTableEntry)
{
    struct Case {
        int nItem;
        int nDevAddr;
        bool bResistorShown;
    };
    for (const Case& c : {Case{1, 25, false}, Case{7, 3, true}}) {
        SCOPED_TRACE(c.nItem);
        CKiv_DevLibNode caseRef, caseWork;
        auto* pParm = new CKiv_DevParm(NID(1, 0));
        pParm->m_nConnType = DEVCONN_THERMISTER;
        pParm->m_nDevAddr = 24;
        MakeAnalogEntry(caseRef, DEVTYPE_THERMISTER, DEVCONN_THERMISTER, 0, {pParm});
        caseRef.m_Conn[2].m_nConnType = DEVCONN_SE;
        caseWork.CopyFrom(caseRef);
        bool bResistorShown = !c.bResistorShown;
        CString shownAtStart;
        const INT_PTR nResult = Run(caseWork, caseRef, 1, [&](CWnd& window) {
            CWnd& page = Page(window);
            shownAtStart = ComboText(page, Pg::IDC_CHANNEL);
            CUserInput::Choose(page, Pg::IDC_CHANNEL, c.nItem);
            bResistorShown = Shown(page, Pg::IDC_RESISTOR);
            CUserInput::Press(window, ID_WIZFINISH);
        });
        ASSERT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(shownAtStart, "T0");
        EXPECT_EQ(bResistorShown, c.bResistorShown);
        EXPECT_EQ(caseWork.m_DefParmList.GetAt(0)->m_nDevAddr, c.nDevAddr);
    }
}

// A new paired-channel sensor: the first channel's parameters share the
// first one's input, the second channel's the next input, and each input
// is counted once.
TEST_F(AnalogSensorSheetTest, PairedChannelsShareTwoInputs)
{
    MakeAnalogEntry(ref, DEVTYPE_GENMV, DEVCONN_SE, 0,
                    {MakeScalingParm(NID(47, 0), DEVCONN_SE, 4), MakeScalingParm(NID(48, 0), DEVCONN_SE, 0),
                     MakeScalingParm(NID(49, 0), DEVCONN_SE, 9), MakeScalingParm(NID(50, 0), DEVCONN_SE, 2)});
    ref.m_nSubType = 3;
    work.CopyFrom(ref);
    const INT_PTR nResult = Run(work, ref, 1, [&](CWnd& window) { CUserInput::Press(window, ID_WIZFINISH); });
    ASSERT_EQ(nResult, ID_WIZFINISH);
    EXPECT_TRUE(responder.MessageTexts().empty());
    const int expected[] = {4, 5, 4, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(work.m_DefParmList.GetAt(i)->m_nDevAddr, expected[i]) << i;
}

TEST_F(AnalogSensorSheetTest, TestPortWithoutATestForTheKindSaysSo)
{
    auto* pParm = MakeScalingParm(NID(3, 0), DEVCONN_Q630, 24);
    pParm->m_ArgList.DeleteAll();
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_Q630, 0, {pParm});
    work.CopyFrom(ref);
    const INT_PTR nResult = Run(work, ref, 1, [&](CWnd& window) {
        CUserInput::Press(Page(window), Pg::IDC_TEST_PORT);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Unknown sensor type."});
}

} // namespace analog_sheet_test
