// What start-up registers for the subsystems below the shell.

#include "shell/AppStartup.h"

#include "comm/CFileTransferDisplay.h"
#include "drivers/base/CModbusOutputRecord.h"
#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "drivers/korvane/loggers/WaveRawData.h"
#include "modbusserver/CModbusOutput.h"
#include "platform/ui/ResourceStore.h"
#include "protocols/CCommNanoQ.h"
#include "protocols/CCommQualSense.h"
#include "protocols/ui/CCommSetupEditor.h"
#include "protocols/ui/CFileTransferDlg.h"
#include "services/CWaveStats.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/services/WaveRecordSupport.h"

#include <gtest/gtest.h>

// Every parameter source takes its Modbus output from the registered maker
// when it is built: after start-up it is the program's own, so that the
// source's record can be read and written.
TEST(SubsystemServices, ParameterSourcesGetTheModbusOutput)
{
    RegisterSubsystemServices();
    ModbusOutputMaker maker = GetModbusOutputMaker();
    ASSERT_NE(maker, nullptr);
    const std::unique_ptr<CModbusOutputRecord> output = maker();
    EXPECT_NE(dynamic_cast<CModbusOutput*>(output.get()), nullptr);
    UnregisterSubsystemServices();
    EXPECT_EQ(GetModbusOutputMaker(), nullptr);
}

// The logger drivers hand raw wave bursts to the registered analysis: after
// start-up it is the program's wave statistics, tuned by its settings.
TEST(SubsystemServices, WaveBurstsGetTheWaveStatistics)
{
    CSettingsSet settings;
    SetSettingsServices(&settings);
    RegisterSubsystemServices();
    const std::vector<double> readings = wavetest::PressureRecord(1024, 2.0, 5.0, {{64, 0.25}});
    wavetest::CBurstFile burst(2.0, readings);

    EXPECT_NE(dynamic_cast<CWaveStats*>(MakeWaveAnalysis(1024).get()), nullptr);
    const CWaveBurstResult result = ReadWaveRawDataFile(burst.Path().c_str(), {});

    CWaveStats direct(1024, CWaveTuning::FromProfile(settings.GetAppProfile()));
    ASSERT_TRUE(direct.LoadSamples(readings.data(), 2.0));
    double hm0 = 0.0;
    double tp = 0.0;
    ASSERT_TRUE(direct.CalcSpectralStats(hm0, tp));
    EXPECT_EQ(result.nCode, WAVE_OK);
    EXPECT_DOUBLE_EQ(result.dFirst, hm0);
    EXPECT_DOUBLE_EQ(result.dSecond, tp);

    UnregisterSubsystemServices();
    EXPECT_EQ(MakeWaveAnalysis(1024), nullptr);
    SetSettingsServices(nullptr);
}

// The settings pages edit a port through the registered editor: after
// start-up it is the port settings dialog, and it goes at the end.
TEST(SubsystemServices, PortSettingsAreEditedInThePortSettingsDialog)
{
    RegisterSubsystemServices();
    EXPECT_NE(dynamic_cast<CCommSetupEditor*>(GetPortSettingsEditor()), nullptr);
    UnregisterSubsystemServices();
    EXPECT_EQ(GetPortSettingsEditor(), nullptr);
}

// A nano-Q source talks through the program's 1-Wire link: after start-up
// it gets one, and none once the shell is gone.
TEST(SubsystemServices, NanoQSourcesGetTheOneWireLink)
{
    RegisterSubsystemServices();
    EXPECT_NE(dynamic_cast<CCommNanoQ*>(MakeNanoQLink().get()), nullptr);
    UnregisterSubsystemServices();
    EXPECT_EQ(MakeNanoQLink(), nullptr);
}

// A serial file transfer shows the program's transfer window: after
// start-up the link layer makes one, and none once the shell is gone.
TEST(SubsystemServices, FileTransfersShowTheTransferWindow)
{
    TestApplication();
    CString errors;
    ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    RegisterSubsystemServices();
    std::unique_ptr<CFileTransferDisplay> window = CreateFileTransferDisplay();
    auto* dlg = dynamic_cast<CFileTransferDlg*>(window.get());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_hWnd->windowTitle(), "File Transfer");
    window.reset();
    UnregisterSubsystemServices();
    EXPECT_EQ(CreateFileTransferDisplay(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A QualSense source talks through the registered link: after start-up it
// is the sensor's own link, so the source has a port ("NULL PORT." no
// more); none once the shell is gone.
TEST(SubsystemServices, QualSenseSourcesGetTheSensorsLink)
{
    RegisterSubsystemServices();
    EXPECT_NE(dynamic_cast<CCommQualSense*>(MakeQualSenseLink().get()), nullptr);
    UnregisterSubsystemServices();
    EXPECT_EQ(MakeQualSenseLink(), nullptr);
}
