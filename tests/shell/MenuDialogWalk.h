#pragma once
// The dialogs the menu bar opens, on the sample project (Quick Upload
// without it), with the dialogs the program registers at start-up, and
// what Escape and the close box do in each: in most dialogs both act as
// Cancel. The dialogs that must not be left by a stray key (a running
// upload, unsaved marks, a half-typed password) ignore Escape; most of
// them take the close box as a click on their own Close, Exit or Cancel
// button, a few ignore it too and close only through their own buttons.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "alarms/ui/AlarmDialogs.h"
#include "app/AppTerminalConnection.h"
#include "graphics/basemap/MapViewServices.h"
#include "graphics/charts/ui/GraphPropertyRun.h"
#include "graphics/customview/CustViewDialogs.h"
#include "modbusserver/ui/ModbusOutputDialog.h"
#include "alarms/ui/CKiv2_SetupQuorixDataFlgDlg.h"
#include "graphics/charts/ui/CGraphPropDlg.h"
#include "graphics/customview/CCustODBCTableDlg.h"
#include "graphics/customview/CCustViewMgtDlg.h"
#include "modbusserver/ui/CModbusOutputDlg.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CPropertySheet.h"
#include "programming/firmware/CCodeUpdateDlg.h"
#include "programming/logger/CPelkCmdQueueDlg.h"
#include "programming/upload/CPelkQuickUpload.h"
#include "programming/znode/CZNodeFRAutoAddrDlg.h"
#include "shell/CDataMarkingDlg.h"
#include "shell/CDataSrcGroupDlg.h"
#include "shell/CManageQuorixAlarmDlg.h"
#include "shell/CPromptFromToTimeDlg.h"
#include "setup/device/C6500DiagDlg.h"
#include "setup/device/CISCO2150SetupDlg.h"
#include "setup/device/CISCODiagDlg.h"
#include "setup/device/CProbeCamDlg.h"
#include "setup/device/CSampLogIntvInputDlg.h"
#include "setup/device/DevicePages.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "setup/orra/COrraSetupDlgBase.h"
#include "setup/orra/OrraSetupDialogs.h"
#include "widgets/CustViewHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

namespace menudialogs {


enum class Keys {
    Cancel,       // Escape and the close box close the dialog
    CloseBoxOnly, // Escape is ignored; the close box presses the own button
    Ignored,      // both are ignored
};

struct MenuDialogCase {
    const char* what;
    UINT nCommand;
    Keys keys;
    // The dialog's own button that closes it when a key is ignored.
    int nOwnCloseButton;
};

// The buttons of the guarded dialogs that have no named constant.
inline constexpr int kGuardedOK = 977;
inline constexpr int kGuardedCancel = 1000;

// In the order of the menu bar.
inline const MenuDialogCase kProjectMenus[] = {
    {"File > Backup", 32783, Keys::Cancel, 0},
    {"File > Restore", 32784, Keys::Cancel, 0},
    {"Edit > Preferences", 32818, Keys::Cancel, 0},
    {"Project > Add Device", 1622, Keys::Cancel, 0},
    {"Project > Replace Device", 36337, Keys::Cancel, 0},
    {"Project > Setup Device Wizard", 36358, Keys::Cancel, 0},
    {"Project > Setup Site", 36268, Keys::CloseBoxOnly, CDataSrcGroupDlg::IDC_CANCEL_BUTTON},
    {"Project > Setup Group Interrogation", 36305, Keys::CloseBoxOnly, CDataSrcGroupDlg::IDC_CANCEL_BUTTON},
    {"Project > Data Marking", 36380, Keys::CloseBoxOnly, CDataMarkingDlg::IDC_CLOSE},
    {"Project > Manage Quorix Alarm", 36376, Keys::CloseBoxOnly, CManageQuorixAlarmDlg::IDC_CLOSE},
    {"Project > Project Monitor", 36336, Keys::Cancel, 0},
    {"Project > Command Queue", 36390, Keys::CloseBoxOnly, CPelkCmdQueueDlg::IDC_CANCEL},
    {"Project > Add Field Note", 36310, Keys::Ignored, kGuardedCancel},
    {"Project > ODBC > Repost Data", 36327, Keys::Ignored, CPromptFromToTimeDlg::IDC_CANCEL},
    {"Project > Property", 36350, Keys::Cancel, 0},
    {"Project > Setup Device", 36106, Keys::Cancel, 0},
    {"Project > Setup Schedule", 1663, Keys::Cancel, 0},
    {"Project > Copy Logger Settings", 36363, Keys::Cancel, 0},
    {"Project > Set All Pelk Log Interval", 36408, Keys::CloseBoxOnly, CSampLogIntvInputDlg::IDC_CANCEL},
    {"Project > Modbus Output", 36403, Keys::CloseBoxOnly, CModbusOutputDlg::IDC_CANCEL},
    {"Project > ODBC > Customize Table Name", 36374, Keys::Ignored, CCustODBCTableDlg::IDC_CLOSE},
    {"Project > Graph Property", 32822, Keys::CloseBoxOnly, CGraphPropDlg::IDC_CLOSE},
    {"Project > Setup Quorix Alarm", 36359, Keys::Cancel, 0},
    {"Project > Setup Quorix Data Flag", 36362, Keys::CloseBoxOnly, CKiv2_SetupQuorixDataFlgDlg::IDC_CLOSE},
    {"Project > New Device Wizard", 36442, Keys::Cancel, 0},
    // Disabling (then enabling) the selected device offers a field note.
    {"Project > Disable Device, its field note", 1626, Keys::Ignored, kGuardedCancel},
    {"Project > Setup Device..., the device choice", 32778, Keys::Cancel, 0},
    {"Basemap > Manage Basemap", 36053, Keys::CloseBoxOnly, CCustViewMgtDlg::IDC_EXIT},
    {"Basemap > New Basemap", 35983, Keys::Cancel, 0},
    {"Basemap > Create area map", 36318, Keys::Cancel, 0},
    {"Basemap > Create site map", 36319, Keys::Cancel, 0},
};

// The port settings dialog comes first before each terminal opens. The
// unique-id commands ask before their dialog; the default answer is Yes.
inline const MenuDialogCase kToolMenus[] = {
    {"Advanced > Pelk > Pelk", 35971, Keys::Cancel, 0},
    {"Advanced > Pelk > 7340-Pelk Radio", 36293, Keys::Cancel, 0},
    {"Advanced > Pelk > Code Update", 35972, Keys::Cancel, 0},
    {"Advanced > Pelk > Code Update Pelk-V2", 36438, Keys::CloseBoxOnly, CCodeUpdateDlg::IDC_CLOSE},
    {"Advanced > R7 > RTU", 36437, Keys::Cancel, 0},
    {"Advanced > ZNode FR/Ax-RS485 Adapter > Setup", 36388, Keys::Cancel, 0},
    {"Advanced > Hoistrel", 36395, Keys::Cancel, 0},
    {"Advanced > Sensor Interface > StageMax", 36392, Keys::Cancel, 0},
    {"Advanced > Sensor Interface > APG DO-500", 36402, Keys::Cancel, 0},
    {"Advanced > Sensor Interface > Camera", 36399, Keys::Cancel, 0},
    {"Advanced > Sensor Interface > Korvane > Orra230", 36043, Keys::CloseBoxOnly, COrraSetupDlgBase::IDC_CLOSE},
    {"Advanced > Sensor Interface > Korvane > Orra630", 32820, Keys::CloseBoxOnly, COrraSetupDlgBase::IDC_CLOSE},
    {"Advanced > Sensor Interface > Korvane > Orra830", 32824, Keys::CloseBoxOnly, COrraSetupDlgBase::IDC_CLOSE},
    {"Advanced > Sensor Interface > YSI 6500 Modbus", 32771, Keys::Cancel, 0},
    {"Advanced > Sensor Interface > YSI 6500 Raw", 32772, Keys::Ignored, C6500DiagDlg::IDC_CLOSE},
    {"Advanced > Sensor Interface > ISCO 2150 Modbus", 36383, Keys::CloseBoxOnly, CISCO2150SetupDlg::IDC_EXIT},
    {"Advanced > Sensor Interface > ISCO 62xx/42xx", 35970, Keys::CloseBoxOnly, CISCODiagDlg::IDC_CLOSE},
    {"Advanced > Sensor Interface > Modbus ASCII", 36382, Keys::Ignored, kGuardedOK},
    {"Advanced > Sensor Interface > YSI Sonde Terminal", 36033, Keys::Ignored, kGuardedCancel},
    {"Advanced > Sensor Interface > Airmar WS Terminal", 36409, Keys::Ignored, kGuardedCancel},
    {"Advanced > Sensor Interface > Sontek Terminal", 36262, Keys::Ignored, kGuardedCancel},
    {"Advanced > Terminal", 36036, Keys::Ignored, kGuardedCancel},
    {"Advanced > Global Sample Interval", 36100, Keys::Cancel, 0},
    {"Advanced > Autoaddress KS330/Z-Node FR String", 36407, Keys::CloseBoxOnly, CZNodeFRAutoAddrDlg::IDC_EXIT},
    {"Advanced > ProbeCam Display", 36405, Keys::CloseBoxOnly, CProbeCamDlg::IDC_EXIT},
    {"Advanced > Change Dev Unique ID", 36360, Keys::Cancel, 0},
    {"Advanced > Change Parm Unique ID", 36400, Keys::Cancel, 0},
    {"System > Set Password", 32781, Keys::Ignored, kGuardedCancel},
    {"Help > About Quorix", 57664, Keys::Cancel, 0},
};

// Quick Upload runs only while no project is open; its close box is Exit.
inline const MenuDialogCase kNoProjectMenus[] = {
    {"Advanced > Pelk > Quick Upload", 36367, Keys::CloseBoxOnly, CPelkQuickUpload::IDC_EXIT},
    {"Advanced > Pelk > Pelk", 35971, Keys::Cancel, 0},
};

// Whether the modal run of a dialog or property sheet has ended.
inline bool HasEnded(CWnd& window)
{
    if (auto* dialog = dynamic_cast<CDialog*>(&window))
        return dialog->HasEnded() != FALSE;
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&window))
        return sheet->HasEnded() != FALSE;
    ADD_FAILURE() << "neither a dialog nor a property sheet";
    return true;
}

class MenuDialogWalkTest : public SampleProjectTest {
protected:
    // The dialogs the program's main() registers before start-up, so that
    // each menu command opens its dialog rather than the notice of a
    // dialog not built in.
    void SetUp() override
    {
        RegisterNewDevWizard();
        RegisterDevicePages();
        RegisterOrraSetupDialogs();
        RegisterTerminalConnectionDialog();
        RegisterAlarmDialogs();
        RegisterCustViewDialogs();
        RegisterGraphPropertyDialog();
        RegisterMapView();
        RegisterModbusOutputDialog();
        SampleProjectTest::SetUp();
    }
    void TearDown() override
    {
        SampleProjectTest::TearDown();
        SetCustViewHooks(CCustViewHooks{});
        UnregisterMapView();
    }

    // Chooses the command and, once its dialog is up, does what act does;
    // whether act closed the dialog is the result. A dialog left open is
    // closed through its own button.
    bool ClosedBy(const MenuDialogCase& c, const std::function<void(CWnd&)>& act, std::string& caption)
    {
        bool closed = false;
        responder.ExpectWindow([&](CWnd& window) {
            CString text;
            window.GetWindowText(text);
            caption = text.GetString();
            act(window);
            closed = HasEnded(window);
            if (!closed && c.nOwnCloseButton != 0)
                CUserInput::Press(window, c.nOwnCloseButton);
            EXPECT_TRUE(HasEnded(window)) << "its own button did not close it";
        });
        const std::string failure = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, c.nCommand);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(responder.PendingWindowActions(), 0) << "no dialog came up";
        return closed;
    }
};

} // namespace menudialogs
