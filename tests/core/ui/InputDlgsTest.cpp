// The small input dialogs: what each shows, what it refuses, and what the
// caller reads back.

#include "CoreUiTest.h"

#include "core/CCSVFile.h"
#include "core/ui/CDialogValueInput.h"
#include "core/ui/CImportFilterDlg.h"
#include "core/ui/CSigmaThetaDlg.h"
#include "core/ui/CStatOptionDlg.h"
#include "core/ui/CTimeDateFormatDlg.h"
#include "core/ui/InputDlgs.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<CString>;

class InputDlgsTest : public CoreUiTest {
protected:
    CScriptedResponder responder;
};

TEST_F(InputDlgsTest, GlobalIntervalsMustBePositiveAndTheLogAMultipleOfTheSample)
{
    struct Case {
        const char* sample;
        const char* log;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {"60", "600", nullptr},
        {"0", "90", nullptr},
        {"60", "0", nullptr},
        {"60", "90", "Log interval must be multiple of sample interval."},
        {"600", "60", "Log interval must be multiple of sample interval."},
        {"-60", "600", "Interval must be positive."},
        {"60", "-600", "Interval must be positive."},
        {"6O", "600", "Please enter an integer."},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        CGlobalIntvDlg dlg;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, 1012, c.sample);
            CUserInput::Type(window, 1142, c.log);
            CUserInput::Press(window, IDOK);
            if (c.message != nullptr) {
                EXPECT_EQ(responder.MessageTexts(), Texts{c.message}) << c.sample << " " << c.log;
                CUserInput::Press(window, IDCANCEL);
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.message == nullptr ? IDOK : IDCANCEL) << c.sample << " " << c.log;
        if (c.message == nullptr) {
            EXPECT_EQ(dlg.m_lSampleIntervalSec, std::atol(c.sample));
            EXPECT_EQ(dlg.m_lLogIntervalSec, std::atol(c.log));
        }
    }
}

TEST_F(InputDlgsTest, FtpLocationsNeedAnFtpServerAndComeBackTrimmed)
{
    struct Case {
        const char* typed;
        const char* url; // nullptr: refused
    };
    const Case cases[] = {
        {"  ftp://ftp.example.org/data  ", "ftp://ftp.example.org/data"},
        {"ftp.example.org/incoming", "ftp.example.org/incoming"},
        {"FTP://files.example.org:2121", "FTP://files.example.org:2121"},
        {"files.example.org:2121/up", "files.example.org:2121/up"},
        {"http://www.example.org/", nullptr},
        {"ftp:///nohost", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        CFTPLocationDlg dlg;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, 1007, c.typed);
            CUserInput::Type(window, 1214, "loader");
            CUserInput::Type(window, 1727, "pw");
            CUserInput::Press(window, IDOK);
            if (c.url == nullptr) {
                CString trimmed = c.typed;
                trimmed.Trim();
                EXPECT_EQ(responder.MessageTexts(), Texts{CString("Invalid URL. '") + trimmed + "'."}) << c.typed;
                CUserInput::Press(window, IDCANCEL);
            }
        });
        const INT_PTR result = dlg.DoModal();
        EXPECT_EQ(result, c.url != nullptr ? IDOK : IDCANCEL) << c.typed;
        if (c.url != nullptr) {
            EXPECT_STREQ(dlg.m_strURL, c.url);
            EXPECT_STREQ(dlg.m_strLoginName, "loader");
            EXPECT_STREQ(dlg.m_strPassword, "pw");
        }
    }
}

TEST_F(InputDlgsTest, RealValueWithinLimits)
{
    struct Case {
        const char* typed;
        const char* message; // nullptr: accepted
        double value;
    };
    const Case cases[] = {
        {"10", nullptr, 10.0},
        {"250.5", nullptr, 250.5},
        {"abc", nullptr, 0.0}, // not a number reads as 0, inside the limits
        {"", "Empty input.", 5.0},
        {"250.51", "Invalid input.  The input must between 10.00 and 250.50.", 250.51},
        {"-3", "Invalid input.  The input must between 10.00 and 250.50.", -3.0},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        CDoubleValInputDlg dlg;
        dlg.m_strCaption = "Calibrate";
        dlg.m_strLabel = "Standard (mg/L)";
        dlg.m_dValue = 5.0;
        dlg.m_dMin = std::string(c.typed) == "abc" ? 0.0 : 10.0;
        dlg.m_dMax = 250.5;
        responder.ExpectWindow([&](CWnd& window) {
            CString caption;
            window.GetWindowText(caption);
            EXPECT_STREQ(caption, "Calibrate");
            EXPECT_STREQ(TextOf(window, 1863), "Standard (mg/L)");
            EXPECT_STREQ(TextOf(window, 1862), "5.00");
            EXPECT_FALSE(window.GetDlgItem(1956)->IsWindowVisible());
            CUserInput::PressEscape(window);
            CUserInput::Type(window, 1862, c.typed);
            CUserInput::Press(window, 977);
            if (c.message != nullptr) {
                EXPECT_EQ(responder.MessageTexts(), Texts{c.message}) << c.typed;
                CUserInput::Press(window, 1000);
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.message == nullptr ? IDOK : IDCANCEL) << c.typed;
        EXPECT_DOUBLE_EQ(dlg.m_dValue, c.value) << c.typed;
    }

    CDoubleValInputDlg factory;
    factory.m_bShowFactoryCal = TRUE;
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_TRUE(window.GetDlgItem(1956)->IsWindowVisible());
        CUserInput::Press(window, 1956);
    });
    EXPECT_EQ(factory.DoModal(), CDoubleValInputDlg::IDC_FACTORY_CAL);
}

TEST_F(InputDlgsTest, TemperatureChannelMustBeChosen)
{
    CTempChanelInputDlg dlg;
    responder.ExpectWindow([this](CWnd& window) {
        CUserInput::PressEnter(window);
        EXPECT_EQ(responder.MessageTexts(), Texts{"Please select a temperature chanel."});
        CUserInput::Choose(window, 2217, 2);
        CUserInput::PressEnter(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nChannel, 2);

    CTempChanelInputDlg escaped;
    responder.ExpectWindow([](CWnd& window) { CUserInput::PressEscape(window); });
    EXPECT_EQ(escaped.DoModal(), IDCANCEL);
}

TEST_F(InputDlgsTest, PlainValueDialogsGiveBackWhatWasTyped)
{
    {
        CEnterStringDlg dlg;
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, 1829, "Upstream gauge");
            CUserInput::PressEnter(window);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_STREQ(dlg.m_strText, "Upstream gauge");
    }
    {
        CInputStringDlg dlg;
        dlg.m_strPrompt = "Site name";
        dlg.m_strHeading = "New site";
        dlg.m_strText = "Site 1";
        responder.ExpectWindow([](CWnd& window) {
            EXPECT_STREQ(TextOf(window, 1863), "Site name");
            EXPECT_STREQ(TextOf(window, 1864), "New site");
            EXPECT_EQ(window.m_hWnd->focusWidget(), window.GetDlgItem(2917)->m_hWnd);
            CUserInput::PressEscape(window);
            CUserInput::CloseWindow(window);
            CUserInput::Type(window, 2917, "Weir");
            CUserInput::Press(window, 977);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_STREQ(dlg.m_strText, "Weir");
    }
    {
        CInputIntDlg dlg;
        dlg.m_strPrompt = "Sonde address";
        responder.ExpectWindow([this](CWnd& window) {
            EXPECT_STREQ(TextOf(window, 1863), "Sonde address");
            CUserInput::Type(window, 1862, "4x");
            CUserInput::Press(window, IDOK);
            EXPECT_EQ(responder.MessageTexts(), Texts{"Please enter an integer."});
            CUserInput::Type(window, 1862, "4");
            CUserInput::SetCheck(window, 2547, BST_CHECKED);
            CUserInput::SetCheck(window, 2549, BST_CHECKED);
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ((std::vector<int>{dlg.m_nValue, dlg.m_bReplaceDO, dlg.m_bReplaceDOPercent, dlg.m_bReplaceTurbidity,
                                    dlg.m_bReplaceChlorophyll}),
                  (std::vector<int>{4, 0, 1, 0, 1}));
    }
    {
        CCalPointInputDlg dlg;
        responder.ExpectWindow([](CWnd& window) {
            EXPECT_EQ(window.GetCheckedRadioButton(1864, 1866), 1864);
            CUserInput::SetCheck(window, 1866, BST_CHECKED);
            CUserInput::PressEscape(window);
            CUserInput::Press(window, 977);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nCalPoints, 2);
    }
    {
        CTempScale dlg;
        responder.ExpectWindow([](CWnd& window) {
            EXPECT_STREQ(TextOf(window, 2225), "100");
            EXPECT_STREQ(TextOf(window, 1685), "0");
            CUserInput::Type(window, 2225, "35.5");
            CUserInput::Type(window, 1685, "-5");
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_DOUBLE_EQ(dlg.m_dMaxTemp, 35.5);
        EXPECT_DOUBLE_EQ(dlg.m_dMinTemp, -5.0);
    }
    {
        CEditLookupTableEntryDlg dlg;
        dlg.m_nEntryNumber = 3;
        dlg.m_strSourceParmName = "Stage (ft)";
        dlg.m_strCalcParmName = "Flow (cfs)";
        responder.ClearMessageBoxes();
        responder.ExpectWindow([this](CWnd& window) {
            EXPECT_STREQ(TextOf(window, 2624), "3");
            EXPECT_STREQ(TextOf(window, 2623), "Stage (ft)");
            EXPECT_STREQ(TextOf(window, 2626), "Flow (cfs)");
            CUserInput::Type(window, 2625, "1.25");
            CUserInput::Type(window, 2627, "a lot");
            CUserInput::Press(window, IDOK);
            EXPECT_EQ(responder.MessageTexts().size(), 1u);
            CUserInput::Type(window, 2627, "14.5");
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_FLOAT_EQ(dlg.m_fSourceValue, 1.25f);
        EXPECT_FLOAT_EQ(dlg.m_fCalcValue, 14.5f);
    }
}

TEST_F(InputDlgsTest, StatisticsChecksShowAndStoreTheirOwnFlags)
{
    CStatOptionDlg dlg;
    dlg.m_statOpt.SetAt(CStatOptionFlags::Sum, 1);
    dlg.m_statOpt.SetAt(CStatOptionFlags::StdDev, 1);
    responder.ExpectWindow([](CWnd& window) {
        // Sum, Min, Max, Avg, Std, Number of Samples.
        std::vector<UINT> shown;
        for (int nID : {1226, 1228, 1231, 1232, 1233, 1225})
            shown.push_back(window.IsDlgButtonChecked(nID));
        EXPECT_EQ(shown, (std::vector<UINT>{1, 0, 0, 0, 1, 0}));
        CUserInput::SetCheck(window, 1226, BST_UNCHECKED);
        CUserInput::SetCheck(window, 1228, BST_CHECKED);
        CUserInput::SetCheck(window, 1225, BST_CHECKED);
        CUserInput::PressEscape(window);
        CUserInput::Press(window, 977);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    std::vector<int> flags;
    for (int i = 0; i < CStatOptionFlags::Count; ++i)
        flags.push_back(dlg.m_statOpt.GetAt(i));
    // Number of samples, sum, average, maximum, minimum, deviation.
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 0, 1, 1}));
}

TEST_F(InputDlgsTest, ImportFilterKeepsEachColumnsFilterAndCancelDiscardsThem)
{
    CImportColumnArray columns;
    for (DWORD nid : {0x100u, 0x200u}) {
        auto* column = new CImportColumn(columns.GetSize(), nid);
        column->SetFilterBit(CImportColumn::FilterEqual, TRUE);
        column->SetLimit(CImportColumn::LimitEqual, 42.0);
        columns.Add(column);
    }
    auto label = [](DWORD nid) { return nid == 0x100 ? CString("Flow (cfs)") : CString("Stage (ft)"); };

    for (int button : {IDOK, IDCANCEL}) {
        CImportFilterDlg dlg;
        dlg.m_columns.Copy(columns);
        dlg.m_parmLabel = label;
        responder.ExpectWindow([button](CWnd& window) {
            EXPECT_STREQ(TextOf(window, 2564), "Remove whole data record when 'Flow (cfs)'");
            CUserInput::SetCheck(window, 2551, BST_CHECKED);
            CUserInput::Type(window, 2554, "0");
            CUserInput::Choose(window, 1021, 1);
            EXPECT_STREQ(TextOf(window, 2564), "Remove whole data record when 'Stage (ft)'");
            EXPECT_EQ(window.IsDlgButtonChecked(2551), 0u);
            CUserInput::SetCheck(window, 2553, BST_CHECKED);
            CUserInput::Type(window, 1686, "1.5");
            CUserInput::Type(window, 1687, "2.5");
            CUserInput::Choose(window, 1021, 0);
            EXPECT_EQ(window.IsDlgButtonChecked(2551), 1u);
            EXPECT_STREQ(TextOf(window, 2554), "0");
            CUserInput::Choose(window, 1021, 1);
            EXPECT_EQ(window.IsDlgButtonChecked(2553), 1u);
            CUserInput::Press(window, button);
        });
        ASSERT_EQ(dlg.DoModal(), button);
        if (button == IDCANCEL)
            continue; // the caller keeps its own columns
        columns.Copy(dlg.m_columns);
    }
    const CImportColumn& flow = *columns.GetAt(0);
    const CImportColumn& stage = *columns.GetAt(1);
    EXPECT_TRUE(flow.GetFilterBit(CImportColumn::FilterLessThan));
    EXPECT_TRUE(flow.IsFilteredOut(-0.1));
    EXPECT_TRUE(stage.GetFilterBit(CImportColumn::FilterInRange));
    EXPECT_DOUBLE_EQ(stage.GetLimit(CImportColumn::LimitRangeLow), 1.5);
    EXPECT_DOUBLE_EQ(stage.GetLimit(CImportColumn::LimitRangeHigh), 2.5);
    // The hidden conditions keep what they had.
    for (const CImportColumn* column : {&flow, &stage}) {
        EXPECT_TRUE(column->GetFilterBit(CImportColumn::FilterEqual));
        EXPECT_DOUBLE_EQ(column->GetLimit(CImportColumn::LimitEqual), 42.0);
    }
}

TEST_F(InputDlgsTest, ImportFormatDialogAnswersTheCsvReadersQuestion)
{
    const std::string path = dir / "ambiguous.csv";
    CCoreTempDir::WriteFile(path, "01/02/2010 10:00:00,5\r\n");
    CTimeDateFormatPrompt prompt;
    SetCSVLayoutPrompt(&prompt);
    CCSVFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));

    responder.ExpectWindow([](CWnd& window) {
        // Date unknown; h:m:s and 24 hour found; date and time together.
        std::vector<int> checked;
        for (int nID : {2380, 1301, 1302, 1303, 2381, 1304, 1305, 1306, 1307, 2382, 1308, 1309, 2383})
            if (window.IsDlgButtonChecked(nID))
                checked.push_back(nID);
        EXPECT_EQ(checked, (std::vector<int>{2380, 1305, 1309}));
        CUserInput::SetCheck(window, 1302, BST_CHECKED);
        CUserInput::PressEscape(window);
        CUserInput::Press(window, 977);
    });
    EXPECT_TRUE(file.ChooseDateTimeLayout());
    EXPECT_EQ(file.GetLayout().nDate, CCSVDateTimeLayout::DateDMY);
    EXPECT_EQ(file.GetLayout().nTime, CCSVDateTimeLayout::TimeHMS);

    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, 1000); });
    EXPECT_FALSE(file.ChooseDateTimeLayout());
    SetCSVLayoutPrompt(nullptr);
}

TEST_F(InputDlgsTest, SigmaThetaListsTheParametersWithTheirValues)
{
    CSigmaThetaDlg dlg;
    for (const char* name : {"Wind speed", "Wind direction", "Gust"})
        dlg.m_names.Add(name);
    for (DWORD value : {2u, 1u, DWORD(-1)})
        dlg.m_values.Add(value);
    dlg.m_nSelected = 1;
    responder.ExpectWindow([](CWnd& window) {
        auto* combo = static_cast<CComboBox*>(window.GetDlgItem(1680));
        EXPECT_EQ(combo->GetCount(), 3);
        ASSERT_GE(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), 1u);
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        // An entry whose value is -1 cannot be chosen.
        CUserInput::Choose(window, 1680, combo->FindStringExact(-1, "Gust"));
        CUserInput::Press(window, 977);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Choose(window, 1680, combo->FindStringExact(-1, "Wind speed"));
        CUserInput::Press(window, 977);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSelected, 2);

    // A preset value not below the number of names selects nothing.
    CSigmaThetaDlg beyond;
    beyond.m_names.Copy(dlg.m_names);
    beyond.m_values.Copy(dlg.m_values);
    beyond.m_nSelected = 3;
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_EQ(static_cast<CComboBox*>(window.GetDlgItem(1680))->GetCurSel(), CB_ERR);
        CUserInput::Press(window, 977);
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(beyond.DoModal(), IDCANCEL);

    CSigmaThetaDlg mismatch;
    mismatch.m_names.Add("Wind direction");
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_EQ(static_cast<CComboBox*>(window.GetDlgItem(1680))->GetCount(), 0);
        // The close box is Cancel.
        CUserInput::CloseWindow(window);
    });
    EXPECT_EQ(mismatch.DoModal(), IDCANCEL);
    EXPECT_EQ(responder.MessageTexts().back(), CString("Mismatch array size."));
}

} // namespace

namespace {

// The program's value input opens "Input value" with the request, offers
// "&Factory Cal" only when the request does, and tells the three endings
// apart.
TEST_F(InputDlgsTest, ValueInputAnswersValueFactoryOrCancel)
{
    CDialogValueInput input;
    CValueRequest request;
    request.caption = "Calibrate Turbidity Sensor";
    request.prompt = "Enter turbidity value";
    request.dInitial = 100.0;
    request.dMin = 10.0;
    request.dMax = 1000.0;
    request.bShowFactoryCal = TRUE;
    struct {
        int nButton;
        const char* typed;
        EValueAnswer answer;
        double value;
    } const cases[] = {
        {977, "250", EValueAnswer::Value, 250.0},
        {1956, "250", EValueAnswer::FactoryCal, -1.0},
        {1000, "250", EValueAnswer::Cancel, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nButton);
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_TRUE(window.GetDlgItem(1956)->IsWindowVisible());
            CUserInput::Type(window, 1862, c.typed);
            CUserInput::Press(window, c.nButton);
        });
        double value = -1.0;
        EXPECT_EQ(input.AskValueOrFactory(request, value), c.answer);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    // A plain request shows no factory button even when asked for one.
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_FALSE(window.GetDlgItem(1956)->IsWindowVisible());
        CUserInput::Type(window, 1862, "42");
        CUserInput::Press(window, 977);
    });
    double value = 0.0;
    EXPECT_TRUE(input.AskValue(request, value));
    EXPECT_DOUBLE_EQ(value, 42.0);
}

} // namespace
