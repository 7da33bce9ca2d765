// The project's device commands that ask which device: Remove Device and
// Clear Device Data open the device selection dialog through the shell,
// act on the device the user chooses and on nothing when the user cancels;
// a new device's parameters are chosen in the parameter selection dialog.

#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "setup/CSelDeviceDlg.h"
#include "setup/CSelParmDlg.h"
#include "shell/CShellProjectServices.h"
#include "tests/project/EngineTestSupport.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellTest.h"

#include <functional>
#include <string>
#include <vector>

namespace device_selection_test {

using namespace enginetest;

// The recording services with the shell's own device selection.
class CShellChoiceServices : public CRecordingProjectServices {
public:
    using CRecordingProjectServices::CRecordingProjectServices;
    int ChooseDevice(CQuorixDoc& doc, const CStringArray& names) override
    {
        return GetShellProjectServices().ChooseDevice(doc, names);
    }
};

class DeviceSelectionCommandsTest : public ShellTest, public CEngineFixture {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AddSiteOfDevices({"North", "Dam", "Weir"});
        AddGroup("Default Site", {0, 1, 2}, FALSE);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < doc->GetDataSrcCount(); ++i)
            names.emplace_back(doc->GetDataSrc(i)->GetName());
        return names;
    }

    CShellChoiceServices services{log};
    CScriptedResponder responder;
};

TEST_F(DeviceSelectionCommandsTest, TheChosenDeviceIsRemovedOrClearedAndCancelChangesNothing)
{
    struct Case {
        const char* name;
        UINT nCommand;
        int nChoice; // -1: the user cancels
        std::vector<std::string> names;
        size_t nSaves;
    };
    const Case cases[] = {
        {"remove cancelled", CQuorixDoc::kCmdRemoveChosenDevice, -1, {"North", "Dam", "Weir"}, 0},
        {"clear cancelled", CQuorixDoc::kCmdClearDeviceData, -1, {"North", "Dam", "Weir"}, 0},
        {"clear", CQuorixDoc::kCmdClearDeviceData, 2, {"North", "Dam", "Weir"}, 1},
        {"remove", CQuorixDoc::kCmdRemoveChosenDevice, 1, {"North", "Weir"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t nSavesBefore = Entries(log, "save ").size();
        const int nCountBefore = doc->GetDataSrcCount();
        responder.ExpectWindow([&](CWnd& window) {
            std::vector<CString> expected;
            for (int i = 0; i < nCountBefore; ++i)
                expected.push_back(doc->GetDataSrc(i)->GetNameWithID());
            EXPECT_EQ(sheet_test::ListItems(window, CSelDeviceDlg::IDC_DEVICES), expected);
            CString caption;
            window.GetWindowText(caption);
            EXPECT_EQ(caption, "Data Source Selection");
            if (c.nChoice < 0) {
                CUserInput::Press(window, IDCANCEL);
                return;
            }
            CUserInput::Choose(window, CSelDeviceDlg::IDC_DEVICES, c.nChoice);
            if (c.nCommand == CQuorixDoc::kCmdRemoveChosenDevice) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "data-source-selection.png"));
            }
            CUserInput::Press(window, IDOK);
        });
        doc->OnCmdMsg(c.nCommand, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Entries(log, "save ").size() - nSavesBefore, c.nSaves);
    }
}

TEST_F(DeviceSelectionCommandsTest, ANewDevicesParametersAreChosenInTheParameterDialog)
{
    responder.ExpectWindow([](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, "Select Parameters");
        CUserInput::Press(window, CSelParmDlg::IDC_CANCEL);
    });
    CDWordArray ids;
    EXPECT_FALSE(GetShellProjectServices().SelectNewDeviceParms(ids));
    EXPECT_EQ(responder.PendingWindowActions(), 0);

    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CSelParmDlg::IDC_OK); });
    EXPECT_TRUE(GetShellProjectServices().SelectNewDeviceParms(ids));
    EXPECT_EQ(ids.GetSize(), 0) << "nothing was added";
}

} // namespace device_selection_test
