// The run view's Calibrate menu and the alarm colours of the run views, in
// the running program on the sample project with its simulated logger
// pair: the menu calibrates the inlet logger's temperature channel against
// the logger's current reading, and the project file keeps the new offset;
// a calibration asked for while the logger is being read, or for a
// parameter the device does not have, stores nothing; a temperature above
// its alarm's set point turns its value cells to the alarm colours, in the
// device view and in the all-devices view, and back to the normal ones as
// soon as the alarm is cleared. Screenshots of both views in alarm.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "alarms/CAlarmObjArray.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "core/CDebugObj.h"
#include "shell/CParmDisp.h"
#include "shell/CRunDevAllView.h"
#include "shell/CValWnd.h"
#include "tests/support/Screenshot.h"
#include "tests/support/EventWait.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

// The inlet logger's input registers, in hundredths: temperature 21
// degrees C, then its conductance and battery.
constexpr const char* kInletRegisters = ",modbus=2100/1300/1200";
constexpr double kInletTemperature = 21.0;
constexpr UINT kCalibrateTemperature = CRunDevOpView::ID_CALIBRATE_FIRST + 0;
// The value dialog's edit and OK button.
constexpr int kValueEdit = 1862;
constexpr int kValueOK = 977;
constexpr UINT kCmdClearAlarm = 32813;

// Pixels of a picture by the colour of the value text drawn in them: the
// default value colours draw normal values in blue and values in alarm in
// red, both on white.
struct TextColours {
    int red = 0;
    int blue = 0;
};

TextColours CountTextColours(QWidget* widget)
{
    TextColours counts;
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++counts.red;
            else if (c.blue() > 180 && c.red() < 90 && c.green() < 90)
                ++counts.blue;
        }
    }
    return counts;
}

class SampleRunViewAlarmsTest : public SampleProjectTest {
protected:
    SampleRunViewAlarmsTest() { inletFields = kInletRegisters; }

    void SetUp() override
    {
        SampleProjectTest::SetUp();
        // The logger's current values are read over Modbus.
        std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\nTestModbus=1\n";
    }

    CQuorixDoc* Open()
    {
        CQuorixDoc* doc = OpenSample();
        if (doc != nullptr) {
            app->m_pMainWnd->m_hWnd->resize(1200, 900);
            Settle();
        }
        return doc;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    CRunDevOpView* RunView(CQuorixDoc& doc) const
    {
        POSITION pos = doc.GetFirstViewPosition();
        while (pos != nullptr) {
            if (auto* view = dynamic_cast<CRunDevOpView*>(doc.GetNextView(pos)))
                return view;
        }
        return nullptr;
    }

    static C420maConfig& TemperatureChannel(CQuorixDoc& doc)
    {
        auto& source = dynamic_cast<CPelkParmSrc&>(*doc.GetDataSrc(0)->GetParmSrc());
        return *source.GetKorvaneConfig()->m_Channels.GetAt(0);
    }

    void ChooseFromMenuBar(UINT nID)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID), "") << nID;
    }
};

TEST_F(SampleRunViewAlarmsTest, CalibrateMenuCalibratesTheChannelAndTheProjectKeepsIt)
{
    CQuorixDoc* doc = Open();
    ASSERT_NE(doc, nullptr) << DiagText();
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(doc->GetCurDataSrc(), doc->GetDataSrc(0));
    CWnd* button = view->GetDlgItem(CRunDevOpView::IDC_CALIBRATE);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->m_hWnd->isVisibleTo(view->m_hWnd));
    EXPECT_TRUE(button->IsWindowEnabled());
    // Temperature and conductance may be calibrated; the battery may not.
    CMenu& menu = view->GetCalMenu();
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(0), kCalibrateTemperature);
    EXPECT_EQ(menu.GetMenuItemID(1), kCalibrateTemperature + 1);

    // The user drops the menu, picks the temperature and types the
    // reading of a reference thermometer.
    CString caption;
    responder.ChoosePopupCommand(kCalibrateTemperature);
    responder.ExpectWindow([&](CWnd& window) {
        window.GetWindowText(caption);
        CUserInput::Type(window, kValueEdit, "25");
        CUserInput::Press(window, kValueOK);
    });
    CUserInput::Press(*view, CRunDevOpView::IDC_CALIBRATE);
    ASSERT_TRUE(WaitFor([&] { return TemperatureChannel(*doc).m_dExtraValue != 0.0; }))
        << DiagText() << ::testing::PrintToString(Messages()) << " caption: " << caption.GetString();
    EXPECT_EQ(caption, CString("Calibrate Sensor"));
    // The logger's current reading came over Modbus: the offset makes it
    // read what the user typed.
    EXPECT_TRUE(loggers.HasEvent("MODBUS 5 3"));
    EXPECT_DOUBLE_EQ(TemperatureChannel(*doc).m_dExtraValue, 25.0 - kInletTemperature);
    EXPECT_TRUE(Contains(DiagText(), "Cur conv val = 21.00; cal val = 25.00")) << DiagText();
    EXPECT_FALSE(doc->m_bCalibrating);
    EXPECT_TRUE(Messages().empty());

    // The saved project holds the offset: the project read again from its
    // file has it.
    app->CloseAllDocuments(TRUE);
    Settle();
    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_DOUBLE_EQ(TemperatureChannel(*doc).m_dExtraValue, 25.0 - kInletTemperature);
}

TEST_F(SampleRunViewAlarmsTest, CalibrationWhileTheLoggerIsReadOrOfAMissingParameterStoresNothing)
{
    CQuorixDoc* doc = Open();
    ASSERT_NE(doc, nullptr) << DiagText();
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    GetDebugObj().SetEnabled(TRUE);

    // A parameter the logger does not have.
    view->SendMessage(WM_COMMAND, CRunDevOpView::ID_CALIBRATE_FIRST + 7);
    EXPECT_TRUE(Contains(DiagText(), "Parm index out of bound.")) << DiagText();

    // A calibration that arrives while the logger is being read: no value
    // is asked for and the logger is not asked for its reading.
    bool bAskedWhileReading = false;
    std::function<void()> askWhenReading = [&] {
        if (doc->m_bAcquiringData) {
            bAskedWhileReading = true;
            view->SendMessage(WM_COMMAND, kCalibrateTemperature);
        } else if (!bAskedWhileReading) {
            QTimer::singleShot(5, askWhenReading);
        }
    };
    QTimer::singleShot(0, askWhenReading);
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    ASSERT_TRUE(WaitFor([&] { return !doc->m_bAcquiringData && bAskedWhileReading; })) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "System Busy.")) << DiagText();
    EXPECT_FALSE(loggers.HasEvent("MODBUS 5 3"));
    EXPECT_DOUBLE_EQ(TemperatureChannel(*doc).m_dExtraValue, 0.0);
    EXPECT_FALSE(doc->m_bCalibrating);
    EXPECT_TRUE(Messages().empty());

    app->CloseAllDocuments(TRUE);
    Settle();
    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_DOUBLE_EQ(TemperatureChannel(*doc).m_dExtraValue, 0.0);
}

TEST_F(SampleRunViewAlarmsTest, ATemperatureAboveItsSetPointShowsInTheAlarmColoursUntilCleared)
{
    CQuorixDoc* doc = Open();
    ASSERT_NE(doc, nullptr) << DiagText();
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    // The views draw values in the project's value colours: blue text here,
    // told apart from the alarm's red.
    doc->GetValueColorProp()->m_crText = RGB(0, 0, 255);
    // The inlet temperature's alarm: above 11.5 degrees C. The logger's last
    // record holds 11.875.
    CParmObj* temperature = doc->GetDataSrc(0)->GetParmObj(0);
    CAlarmObjArray* alarms = GetThresholdAlarms(temperature);
    ASSERT_NE(alarms, nullptr);
    auto* alarm = new CAlarmObj;
    alarm->SetEnabled(TRUE);
    alarm->SetCondType(CAlarmObj::kHighThreshold);
    alarm->GetCond().SetSetValue1(11.5);
    alarm->GetCond().SetResetValue(11.0);
    // It sounds the speaker, which brings up the alarm tool bar.
    alarm->GetActions().DeleteAll();
    alarm->GetActions().Add(new CAlarmAct(CAlarmAct::kSoundSpeaker));
    alarms->Add(alarm);

    // The all-devices view, which no command opens, in a window of the
    // test's own.
    CWnd liveWindow;
    ASSERT_TRUE(liveWindow.Create(nullptr, "Live", WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
    auto* live = new CRunDevAllView;
    ASSERT_TRUE(live->CreateView(&liveWindow, AFX_IDW_PANE_FIRST, nullptr));
    doc->AddView(live);
    live->m_hWnd->setGeometry(0, 0, 700, 500);
    liveWindow.m_hWnd->show();
    live->OnInitialUpdate();
    ASSERT_EQ(live->GetRows().GetSize(), 8) << "a header and three parameters per logger";
    CValWnd* liveValue = live->GetRows()[1]->GetValueWnd();
    ASSERT_NE(liveValue, nullptr);

    ChooseFromMenuBar(CQuorixDoc::kCmdInterrogateAll);
    ASSERT_TRUE(WaitFor([&] { return !doc->m_bAcquiringData && temperature->IsInAlarm(); })) << DiagText();
    ASSERT_TRUE(WaitFor([&] { return CountTextColours(liveValue->m_hWnd).red > 0; }));
    Settle();
    EXPECT_TRUE(temperature->HasActiveAlarm());
    EXPECT_FALSE(temperature->HasActiveAlert());
    EXPECT_FALSE(doc->GetDataSrc(0)->GetParmObj(1)->IsInAlarm());

    const TextColours viewInAlarm = CountTextColours(view->GetGrid().m_hWnd);
    const TextColours liveInAlarm = CountTextColours(liveValue->m_hWnd);
    EXPECT_GT(viewInAlarm.red, 0) << "the temperature's value in the alarm colour";
    EXPECT_GT(viewInAlarm.blue, 0) << "the other values in the normal colour";
    EXPECT_GT(liveInAlarm.red, 0);
    EXPECT_EQ(liveInAlarm.blue, 0);
    const TextColours liveOther = CountTextColours(live->GetRows()[2]->GetValueWnd()->m_hWnd);
    EXPECT_EQ(liveOther.red, 0);
    EXPECT_GT(liveOther.blue, 0);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sample-run-view-alarm.png");
    quorix_test::SaveScreenshot(liveWindow.m_hWnd, "sample-live-view-alarm.png");

    // The user clears the alarm with the alarm tool bar: both views show
    // the value in the normal colours at once.
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetAlarmToolBar().IsWindowVisible());
    frame->SendMessage(WM_COMMAND, kCmdClearAlarm);
    ASSERT_FALSE(temperature->IsInAlarm());
    EXPECT_FALSE(frame->GetAlarmToolBar().IsWindowVisible());
    ASSERT_TRUE(WaitFor([&] { return CountTextColours(liveValue->m_hWnd).red == 0; }));
    Settle();
    EXPECT_EQ(CountTextColours(view->GetGrid().m_hWnd).red, 0);
    EXPECT_GT(CountTextColours(view->GetGrid().m_hWnd).blue, 0);
    EXPECT_GT(CountTextColours(liveValue->m_hWnd).blue, 0);
    quorix_test::SaveScreenshot(liveWindow.m_hWnd, "sample-live-view-cleared.png");
    liveWindow.DestroyWindow();
}

} // namespace
