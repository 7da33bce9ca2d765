// The new-device wizard's logger page inside its wizard, driven as a user
// would: the add-sensor buttons with their dialogs, the checks that refuse
// a channel, the order buttons and Next's interval checks.

#include "core/ui/InputDlgs.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "platform/ui/CListCtrl.h"
#include "setup/CAddSDI12Dlg.h"
#include "setup/newdev/CAdd420maParmDlg.h"
#include "setup/newdev/CAddModbusSenDlg.h"
#include "setup/newdev/CAddNMEA183Sonar.h"
#include "setup/newdev/CAddRS232SenDlg.h"
#include "setup/newdev/CAddmVParmDlg.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "tests/setup/newdev/AddSensorDlgTestSupport.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using add_sensor_test::AddSensorFixture;
using Pg = CNewDevWizPelkPg;

constexpr UINT kPelkPageIndex = 10;

class NewDevWizPelkPgTest : public AddSensorFixture {
protected:
    void SetUp() override
    {
        AddSensorFixture::SetUp();
        GetAppDevLibDB().LoadSDI12Table();
    }

    // Runs the wizard on the logger page; the script works on the page and
    // the wizard is cancelled after it.
    void RunOnPage(const std::function<void(CWnd& page)>& script)
    {
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& page = sheet_test::Page(window);
            script(page);
            CUserInput::Press(window, IDCANCEL);
        });
        sheet.DoModal();
    }

    // The texts of the channel view's rows, column by column.
    static std::vector<CString> Column(CWnd& page, int nColumn)
    {
        auto& view = *static_cast<CListCtrl*>(page.GetDlgItem(Pg::IDC_CHANNELS));
        std::vector<CString> texts;
        for (int i = 0; i < view.GetItemCount(); ++i)
            texts.push_back(view.GetItemText(i, nColumn));
        return texts;
    }

    // The next dialog takes this script; a refused OK reopens the dialog,
    // whose next showing takes the script queued after it.
    void Then(const std::function<void(CWnd& dlg)>& script) { m_pScript->ExpectWindow(script); }
    void ThenCancel(int nCancelID) { Then([nCancelID](CWnd& dlg) { CUserInput::Press(dlg, nCancelID); }); }

    // Presses an add button whose dialog takes the script; when the page
    // is expected to refuse it, the reopened dialog is cancelled with
    // nCancelID.
    void PressAdd(CWnd& page, int nButton, const std::function<void(CWnd& dlg)>& script, int nCancelID = 0)
    {
        Then(script);
        if (nCancelID != 0)
            ThenCancel(nCancelID);
        CUserInput::Press(page, nButton);
    }

    void Add420ma(CWnd& page, int nChannel, int nLoggedRadio, int nCancelID = 0)
    {
        PressAdd(
            page, Pg::IDC_ADD_420MA,
            [=](CWnd& dlg) {
                CUserInput::Choose(dlg, CAdd420maParmDlg::IDC_CHANNEL, nChannel);
                CUserInput::SetCheck(dlg, nLoggedRadio, BST_CHECKED);
                CUserInput::Press(dlg, IDOK);
            },
            nCancelID);
    }

    // A Generic mV sensor, whose parameter differs from the 4-20 mA one.
    void AddmV(CWnd& page, int nChannel, int nLoggedRadio, int nCancelID = 0, const char* point2mV = "2500")
    {
        PressAdd(
            page, Pg::IDC_ADD_MV,
            [=](CWnd& dlg) {
                CUserInput::Choose(dlg, CAddmVParmDlg::IDC_CHANNEL, nChannel);
                CUserInput::SetCheck(dlg, nLoggedRadio, BST_CHECKED);
                CUserInput::Type(dlg, CAddmVParmDlg::IDC_POINT2_MV, point2mV);
                CUserInput::Press(dlg, IDOK);
            },
            nCancelID);
    }

    void AddAtPort(CWnd& page, int nButton, int nPortCombo, int nSensorCombo, int nSensor, int nPort, int nOK,
                   int nCancelID = 0)
    {
        PressAdd(
            page, nButton,
            [=](CWnd& dlg) {
                if (nSensorCombo != 0)
                    CUserInput::Choose(dlg, nSensorCombo, nSensor);
                CUserInput::Choose(dlg, nPortCombo, nPort);
                CUserInput::Press(dlg, nOK);
            },
            nCancelID);
    }

    void AddSDI12(CWnd& page, const char* address, int nCancelID = 0)
    {
        PressAdd(
            page, Pg::IDC_ADD_SDI12,
            [=](CWnd& dlg) {
                CUserInput::Choose(dlg, CAddSDI12Dlg::IDC_SENSOR, 3);
                CUserInput::Type(dlg, CAddSDI12Dlg::IDC_ADDRESS, address);
                CUserInput::Press(dlg, CAddSDI12Dlg::IDC_OK);
            },
            nCancelID);
    }

    CNewDevWizSheet sheet{nullptr, "Wizard", nullptr, kPelkPageIndex};
    // Where the scripts go: the fixture's user, or one of a table case.
    CScriptedResponder* m_pScript = &responder;
};

// ---- Analog inputs

struct CollisionCase {
    const char* name;
    int nFirst; // 4-20 mA, channel-table position
    int nFirstLogged;
    int nSecond; // mV
    int nSecondLogged;
    bool bRefused;
};

TEST_F(NewDevWizPelkPgTest, AnAnalogInputTakenByAnotherChannelIsRefused)
{
    constexpr int norm = CAdd420maParmDlg::IDC_LOGGED_NORM;
    constexpr int avg = CAdd420maParmDlg::IDC_LOGGED_AVG;
    const CollisionCase cases[] = {
        {"AD8-AD9 then AD8", 20, norm, 8, norm, true},
        {"AD14-AD15 then AD15", 23, norm, 15, norm, true},
        {"AD2-AD3 then AD3 averaged", 17, norm, 3, avg, true},
        {"AD10 averaged then AD10-AD11", 10, avg, 21, norm, true},
        {"AD1 then AD0-AD1", 1, norm, 16, norm, true},
        {"AD3 twice", 3, norm, 3, norm, true},
        {"AD3 then AD3 averaged", 3, norm, 3, avg, false},
        {"AD8 then AD10-AD11", 8, norm, 21, norm, false},
        {"AD4-AD5 then AD6", 18, norm, 6, norm, false},
        {"AD8-AD9 then AD8-AD9 averaged", 20, norm, 20, avg, false},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own user, so a case that goes wrong leaves
        // nothing behind for the next.
        CScriptedResponder caseUser;
        m_pScript = &caseUser;
        std::vector<CString> channels;
        CNewDevWizSheet caseSheet(nullptr, "Wizard", nullptr, kPelkPageIndex);
        caseUser.ExpectWindow([&](CWnd& window) {
            CWnd& page = sheet_test::Page(window);
            Add420ma(page, c.nFirst, c.nFirstLogged);
            AddmV(page, c.nSecond, c.nSecondLogged, c.bRefused ? IDCANCEL : 0);
            channels = Column(page, 0);
            CUserInput::Press(window, IDCANCEL);
        });
        try {
            caseSheet.DoModal();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        const auto texts = caseUser.MessageTexts();
        const bool bRefused = std::find(texts.begin(), texts.end(), "AD channel already allocated.") != texts.end();
        EXPECT_EQ(bRefused, c.bRefused);
        EXPECT_EQ(channels.size(), c.bRefused ? 1u : 2u);
        EXPECT_EQ(caseSheet.m_pelkPg.GetChannelList().GetSize(), c.bRefused ? 1 : 2);
        EXPECT_EQ(caseUser.PendingWindowActions(), 0);
        m_pScript = &responder;
    }
}

TEST_F(NewDevWizPelkPgTest, EqualMillivoltPointsAndARepeatedParameterAreRefused)
{
    std::vector<CString> channels;
    RunOnPage([&](CWnd& page) {
        AddmV(page, 0, CAddmVParmDlg::IDC_LOGGED_NORM, IDCANCEL, "0");
        AddmV(page, 1, CAddmVParmDlg::IDC_LOGGED_NORM);
        AddmV(page, 2, CAddmVParmDlg::IDC_LOGGED_NORM, IDCANCEL);
        channels = Column(page, 0);
        quorix_test::SaveScreenshot(page.GetParent()->m_hWnd, "CNewDevWizPelkPg.png");
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Invalid value.", "Parameter already exist."}));
    EXPECT_EQ(channels, std::vector<CString>{"AD1"});
    ASSERT_EQ(sheet.m_pelkPg.GetChannelList().GetSize(), 1);
    const C420maConfig& channel = *sheet.m_pelkPg.GetChannelList().GetAt(0);
    EXPECT_EQ(channel.m_nType, C420maConfig::TypeMillivolt);
    EXPECT_EQ(channel.m_StoredScaling, channel.m_Scaling) << "the stored copy follows the working values";
}

// ---- Internal inputs and order

TEST_F(NewDevWizPelkPgTest, OneBatteryAtATimeAndTheOrderButtonsMoveRecords)
{
    std::vector<CString> afterAdds;
    std::vector<CString> afterUp;
    std::vector<CString> afterDel;
    RunOnPage([&](CWnd& page) {
        CUserInput::Press(page, Pg::IDC_ADD_BATTERY);
        CUserInput::Press(page, Pg::IDC_ADD_BATTERY);
        Then([](CWnd& dlg) {
            CUserInput::Choose(dlg, 2217, 2);
            CUserInput::Press(dlg, 977);
        });
        CUserInput::Press(page, Pg::IDC_ADD_THERMISTOR);
        afterAdds = Column(page, 0);
        CUserInput::Choose(page, Pg::IDC_CHANNELS, 1);
        CUserInput::Press(page, Pg::IDC_UP);
        afterUp = Column(page, 0);
        CUserInput::Choose(page, Pg::IDC_CHANNELS, 1);
        CUserInput::Press(page, Pg::IDC_DEL);
        afterDel = Column(page, 0);
        CUserInput::Press(page, Pg::IDC_ADD_BATTERY);
    });
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Baterry input already been allocated."});
    EXPECT_EQ(afterAdds, (std::vector<CString>{"Bat", "Temp2"}));
    EXPECT_EQ(afterUp, (std::vector<CString>{"Temp2", "Bat"}));
    EXPECT_EQ(afterDel, std::vector<CString>{"Temp2"});
    const C420maConfigPtrArray& list = sheet.m_pelkPg.GetChannelList();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->GetParmNID(), 0x980000u);
    EXPECT_EQ(list.GetAt(1)->m_nType, C420maConfig::TypeBattery);
}

// ---- Serial ports and SDI-12 addresses

TEST_F(NewDevWizPelkPgTest, APortTakesOneSerialSensorExceptTheRS485Bus)
{
    std::vector<CString> channels;
    RunOnPage([&](CWnd& page) {
        AddAtPort(page, Pg::IDC_ADD_RS232, CAddRS232SenDlg::IDC_PORT, CAddRS232SenDlg::IDC_SENSOR, 1, 2,
                  CAddRS232SenDlg::IDC_OK);
        AddAtPort(page, Pg::IDC_ADD_SONAR, CAddNMEA183Sonar::IDC_PORT, 0, 0, 2, CAddNMEA183Sonar::IDC_OK,
                  CAddNMEA183Sonar::IDC_CANCEL);
        for (int i = 0; i < 2; ++i)
            AddAtPort(page, Pg::IDC_ADD_MODBUS, CAddModbusSenDlg::IDC_PORT, CAddModbusSenDlg::IDC_SENSOR, 1, 6,
                      CAddModbusSenDlg::IDC_OK);
        channels = Column(page, 0);
    });
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Port '2' has already been used."});
    EXPECT_EQ(channels, (std::vector<CString>{"AD2", "AD6", "AD6"}));
    const C420maConfigPtrArray& list = sheet.m_pelkPg.GetChannelList();
    ASSERT_EQ(list.GetSize(), 3);
    // "Hach event monitor measurement": 19200 baud, E81, slave 1, IEEE
    // float (big-endian) read by function 3, base 1000, 3000 ms.
    double dLink = list.GetAt(1)->m_Scaling.dWorking;
    BYTE link[4];
    std::memcpy(link, &dLink, sizeof link);
    EXPECT_EQ((std::vector<int>{link[0], link[1], link[2], link[3]}), (std::vector<int>{4, 2, 1, 4 + 16 * 3}));
    EXPECT_DOUBLE_EQ(list.GetAt(1)->m_Scaling.dOutLow, 1000.0);
    EXPECT_DOUBLE_EQ(list.GetAt(1)->m_Scaling.dOutHigh, 3000.0);
}

TEST_F(NewDevWizPelkPgTest, AnSDI12AddressIsOneUnusedDigit)
{
    std::vector<CString> channels;
    RunOnPage([&](CWnd& page) {
        Then([](CWnd& dlg) {
            CUserInput::Choose(dlg, CAddSDI12Dlg::IDC_SENSOR, 3);
            CUserInput::Type(dlg, CAddSDI12Dlg::IDC_ADDRESS, "A");
            CUserInput::Press(dlg, CAddSDI12Dlg::IDC_OK);
            CUserInput::Press(dlg, CAddSDI12Dlg::IDC_CANCEL);
        });
        CUserInput::Press(page, Pg::IDC_ADD_SDI12);
        AddSDI12(page, "3");
        AddSDI12(page, "3", CAddSDI12Dlg::IDC_CANCEL);
        channels = Column(page, 0);
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{CAddSDI12Dlg::kInvalidAddressMessage,
                                                              "SDI12 address '3' has already been used."}));
    EXPECT_EQ(channels, std::vector<CString>{"SDI-12"});
    ASSERT_EQ(sheet.m_pelkPg.GetChannelList().GetSize(), 1);
    EXPECT_EQ(sheet.m_pelkPg.GetChannelList().GetAt(0)->GetChannel(), 3);
}

// ---- Next

struct NextCase {
    const char* name;
    bool bAddBattery;
    const char* log;
    const char* sample;
    const char* message; // null: accepted
    DWORD dwLogSeconds;
    DWORD dwSampleSeconds;
};

TEST_F(NewDevWizPelkPgTest, NextWantsChannelsAndASampleIntervalThatDividesTheLogInterval)
{
    const NextCase cases[] = {
        {"empty list", false, "30", "30", "Empty parameter list.", 1800, 1800},
        {"log 15 sample 10", true, "15", "10", "Log interval must be multiple of sample interval.", 1800, 1800},
        {"log 10 sample 15", true, "10", "15", "Log interval must be multiple of sample interval.", 1800, 1800},
        {"sample 0", true, "7", "0", nullptr, 420, 0},
        {"log 60 sample 15", true, "60", "15", nullptr, 3600, 900},
        // The list keeps both intervals in seconds, in 32 bits, unsigned.
        {"log past the seconds", true, "99999999", "0", "Please enter an integer between 0 and 35791394.", 1800, 1800},
        {"negative sample", true, "30", "-5", "Please enter an integer between 0 and 35791394.", 1800, 1800},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CNewDevWizSheet caseSheet(nullptr, "Wizard", nullptr, kPelkPageIndex);
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& page = sheet_test::Page(window);
            if (c.bAddBattery)
                CUserInput::Press(page, Pg::IDC_ADD_BATTERY);
            CUserInput::Type(page, Pg::IDC_LOG_INTERVAL, c.log);
            CUserInput::Type(page, Pg::IDC_SAMPLE_INTERVAL, c.sample);
            CUserInput::Press(window, ID_WIZNEXT);
            CUserInput::Press(window, IDCANCEL);
        });
        caseSheet.DoModal();
        if (c.message != nullptr)
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        else
            EXPECT_TRUE(responder.MessageTexts().empty());
        const C420maConfigPtrArray& list = caseSheet.m_pelkPg.GetChannelList();
        EXPECT_EQ(list.GetLogInterval(), c.dwLogSeconds);
        EXPECT_EQ(list.GetSampleInterval(), c.dwSampleSeconds);
        EXPECT_EQ(list.m_dwBatteryRecord, c.message == nullptr ? 1u : 0u);
    }
}

} // namespace
