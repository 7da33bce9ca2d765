// Ctrl+Alt+B on the general page: the custom Modbus scale dialog, its
// checks, and the scale as the simulated logger decodes it.

#include "PelkProgSheetTestSupport.h"

#include "programming/logger/CModbusScaleDlg.h"

#include <QKeyEvent>

namespace progsheettest {
namespace {

// Ctrl+Alt+B as the keyboard gives it to the control with the focus.
void PressCtrlAltB(CWnd& page, int nFocusID)
{
    QWidget* target = page.GetDlgItem(nFocusID)->m_hWnd;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("b"));
    QApplication::sendEvent(target, &press);
}

struct ScaleCase {
    const char* what;
    const char* fault;              // simulator fault, or null
    std::function<void(CWnd&)> fill; // works the dialog; ends it
    const char* logged;             // the scale as the simulator decodes it, or null: nothing sent
    std::vector<std::string> messages;
};

TEST_F(PelkProgSheetTest, CtrlAltBSetsTheModbusScaleTheDialogAccepts)
{
    const char* kDifferent = "Low and high sensor values must be different.";
    const std::vector<ScaleCase> cases = {
        {"enabled range", nullptr,
         [](CWnd& dlg) {
             CUserInput::SetCheck(dlg, CModbusScaleDlg::IDC_ENABLE, BST_CHECKED);
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_LOW_VALUE, "-5.5");
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_HIGH_VALUE, "120.25");
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_LOW_REG, "100");
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_HIGH_REG, "64000");
             Shot(dlg, "modbus-scale-dialog.png");
             CUserInput::Press(dlg, IDOK);
         },
         "MBSCALE 1 1 -5.5 120.25 100 64000", {"Successfully set Modbus scale."}},
        {"defaults, off", nullptr, [](CWnd& dlg) { CUserInput::Press(dlg, IDOK); },
         "MBSCALE 1 255 0 10000 0 65535", {"Successfully set Modbus scale."}},
        {"equal sensor values are refused while enabled", nullptr,
         [](CWnd& dlg) {
             CUserInput::SetCheck(dlg, CModbusScaleDlg::IDC_ENABLE, BST_CHECKED);
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_HIGH_VALUE, "0");
             CUserInput::Press(dlg, IDOK);
             EXPECT_NE(dlg.GetSafeHwnd(), nullptr) << "the dialog stays open";
             CUserInput::Press(dlg, IDCANCEL);
         },
         nullptr, {kDifferent}},
        {"equal sensor values pass while off", nullptr,
         [](CWnd& dlg) {
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_HIGH_VALUE, "0");
             CUserInput::Press(dlg, IDOK);
         },
         "MBSCALE 1 255 0 0 0 65535", {"Successfully set Modbus scale."}},
        {"a register past 65535 is refused", nullptr,
         [](CWnd& dlg) {
             CUserInput::Type(dlg, CModbusScaleDlg::IDC_HIGH_REG, "65536");
             CUserInput::Press(dlg, IDOK);
             EXPECT_NE(dlg.GetSafeHwnd(), nullptr) << "the dialog stays open";
             CUserInput::Press(dlg, IDCANCEL);
         },
         nullptr, {}},
        {"the logger refuses", "nak@159", [](CWnd& dlg) { CUserInput::Press(dlg, IDOK); },
         "MBSCALE 1 255 0 10000 0 65535", {"Fail to set Modbus scale."}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        port.reset();
        std::vector<std::string> args{"--device", "addr=1,model=612"};
        if (c.fault != nullptr)
            args.insert(args.end(), {"--fault", c.fault});
        StartLogger(args);
        responder.ClearMessageBoxes();
        RunSheet([&](CPelkProgSheet& sheet) {
            Connect(sheet, 1);
            auto* pGen = Activate<CPelkProgGenPg>(sheet);
            ASSERT_NE(pGen, nullptr);
            responder.ExpectWindow(c.fill);
            PressCtrlAltB(*pGen, CPelkProgGenPg::IDC_SYNC_TIME);
            EXPECT_EQ(responder.PendingWindowActions(), 0) << "the key opens the dialog";
        });
        std::vector<std::string> messages = Messages();
        if (c.messages.empty()) {
            // A refused register value is told by the field's own check.
            EXPECT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
        } else {
            EXPECT_EQ(messages, c.messages);
        }
        // A refused write may be tried again; an accepted one is sent once.
        if (c.fault == nullptr) {
            EXPECT_EQ(Ops(159).size(), c.logged != nullptr ? 1u : 0u);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(sim.HasEvent(c.logged)) << ::testing::PrintToString(sim.EventsAfter("MBSCALE "));
        }
    }
}

// Without a connection the key opens nothing: the responder would fail on
// any window.
TEST_F(PelkProgSheetTest, CtrlAltBDoesNothingWhileNotConnected)
{
    StartLogger();
    RunSheet([&](CPelkProgSheet& sheet) {
        auto* pGen = Activate<CPelkProgGenPg>(sheet);
        ASSERT_NE(pGen, nullptr);
        PressCtrlAltB(*pGen, CPelkProgGenPg::IDC_CONTINUOUS);
    });
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Ops(159).empty());
}

} // namespace
} // namespace progsheettest
