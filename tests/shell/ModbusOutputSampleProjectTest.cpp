// Project > Modbus Output on the sample project's inlet logger: the dialog
// sets a libmodbus slave on COM2 (a pseudo-terminal pair), POSIX time
// stamps and the least significant word first; Interrogate All then reads
// the logger from its simulator, and every sample set it stores reaches
// the slave as the registers the simulator's record gives. Cancel changes
// nothing; with no logger selected the command only says so.

#include "SampleProjectFixture.h"

#include "modbusserver/CModbusOutput.h"
#include "modbusserver/ui/CModbusOutputDlg.h"
#include "modbusserver/ui/ModbusOutputDialog.h"
#include "project/ModbusOutputEditor.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/sim/ModbusSlaveProcess.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace {

constexpr int kOutputComIndex = 1; // COM2
constexpr int kOutputBeginReg = 100;
constexpr int kOutputSlaveRegisters = 64;

// "REGS 100 w0 w1 ..." lines of the slave, each as its words.
std::vector<std::vector<unsigned>> SlaveWrites(const std::string& output)
{
    std::vector<std::vector<unsigned>> writes;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("REGS ", 0) != 0)
            continue;
        std::istringstream words(line.substr(5));
        unsigned first = 0;
        words >> std::dec >> first;
        std::vector<unsigned> regs;
        for (unsigned word = 0; words >> std::hex >> word;)
            regs.push_back(word);
        if (first == kOutputBeginReg)
            writes.push_back(regs);
    }
    return writes;
}

// A 32-bit number whose least significant word comes first.
unsigned LowWordFirst(const std::vector<unsigned>& regs, size_t at)
{
    return (regs[at] & 0xFFFF) | (regs[at + 1] & 0xFFFF) << 16;
}

// The simulator's records: logger seconds and values.
std::map<long, std::vector<double>> SimulatorRecords(const fs::path& path)
{
    std::map<long, std::vector<double>> records;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long seconds = 0;
        if (!(fields >> seconds))
            continue;
        std::vector<double> values;
        for (double value = 0; fields >> value;)
            values.push_back(value);
        records[seconds] = values;
    }
    return records;
}

class ModbusOutputSampleProjectTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        std::string error;
        ASSERT_TRUE(cable.Start(error)) << error;
        outputPort = std::make_unique<CScopedComPort>(kOutputComIndex + 1, cable.EndA());
        RegisterModbusOutputDialog();
    }

    void TearDown() override
    {
        SetModbusOutputEditor(nullptr);
        SampleProjectTest::TearDown();
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID); }

    static void ChooseOutputPort(CModbusOutputDlg& dlg)
    {
        auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(CModbusOutputDlg::IDC_COM_PORT));
        for (int i = 0; i < pCombo->GetCount(); ++i)
            if (static_cast<int>(pCombo->GetItemData(i)) == kOutputComIndex)
                CUserInput::Choose(dlg, CModbusOutputDlg::IDC_COM_PORT, i);
    }

    CPtyPair cable;
    std::unique_ptr<CScopedComPort> outputPort;
    CModbusSlaveProcess slave;
};

TEST_F(ModbusOutputSampleProjectTest, TheDialogSetsTheSlaveAndInterrogateAllSendsEveryStoredSampleSet)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    doc->SelectDevice(0);
    auto* pOutput = dynamic_cast<CModbusOutput*>(doc->GetCurDataSrc()->GetModbusOutput());
    ASSERT_NE(pOutput, nullptr);
    EXPECT_FALSE(pOutput->IsEnabled());

    // Cancel leaves the settings as they were, whatever was edited.
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::SetCheck(window, CModbusOutputDlg::IDC_ENABLE, BST_CHECKED);
        CUserInput::Type(window, CModbusOutputDlg::IDC_BEGIN_REG, "7");
        CUserInput::Press(window, CModbusOutputDlg::IDC_CANCEL);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdModbusOutput), "");
    EXPECT_FALSE(pOutput->IsEnabled());
    EXPECT_EQ(pOutput->GetBeginRegister(), 0u);

    // An address out of range keeps the dialog open with the range message.
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = dynamic_cast<CModbusOutputDlg&>(window);
        EXPECT_FALSE(dlg.GetDlgItem(CModbusOutputDlg::IDC_SLAVE_ADDR)->IsWindowEnabled());
        CUserInput::SetCheck(dlg, CModbusOutputDlg::IDC_ENABLE, BST_CHECKED);
        EXPECT_TRUE(dlg.GetDlgItem(CModbusOutputDlg::IDC_SLAVE_ADDR)->IsWindowEnabled());
        ChooseOutputPort(dlg);
        CUserInput::Type(dlg, CModbusOutputDlg::IDC_BEGIN_REG, std::to_string(kOutputBeginReg).c_str());
        CUserInput::Choose(dlg, CModbusOutputDlg::IDC_TIMESTAMP, 1);
        CUserInput::SetCheck(dlg, CModbusOutputDlg::IDC_LITTLE_ENDIAN, BST_CHECKED);
        CUserInput::Type(dlg, CModbusOutputDlg::IDC_SLAVE_ADDR, "248");
        CUserInput::Press(dlg, CModbusOutputDlg::IDC_OK);
        EXPECT_NE(std::find(Messages().begin(), Messages().end(), "Please enter an integer between 1 and 247."),
                  Messages().end());
        CUserInput::Type(dlg, CModbusOutputDlg::IDC_SLAVE_ADDR, "1");
        CUserInput::Type(dlg, CModbusOutputDlg::IDC_TIMEOUT, "1000");
        quorix_test::SaveScreenshot(dlg.m_hWnd, "modbus-output-dialog.png");
        CUserInput::Press(dlg, CModbusOutputDlg::IDC_OK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdModbusOutput), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(pOutput->IsEnabled());
    EXPECT_EQ(pOutput->GetSlaveAddress(), 1);
    EXPECT_EQ(pOutput->GetBeginRegister(), static_cast<DWORD>(kOutputBeginReg));
    EXPECT_EQ(pOutput->GetTimeStampMode(), 1);
    EXPECT_EQ(pOutput->GetWordOrder(), 1);
    EXPECT_EQ(pOutput->GetPortInfo().GetPortIndex(), kOutputComIndex);
    EXPECT_FALSE(doc->IsModified()) << "the command does not mark the project";

    std::vector<std::string> args{cable.EndB(), "1", std::to_string(pOutput->GetPortInfo().GetBaudRate()), "--start",
                                  std::to_string(kOutputBeginReg)};
    for (int i = 0; i < kOutputSlaveRegisters; ++i)
        args.push_back("0");
    std::string error;
    ASSERT_TRUE(slave.Start(args, error)) << error;

    InterrogateAllFromMenu(*doc);
    const std::string written = slave.ReadOutput(3000);
    const std::vector<std::vector<unsigned>> writes = SlaveWrites(written);
    ASSERT_FALSE(writes.empty()) << written << DiagText();
    EXPECT_EQ(DiagText().find("Fail sending Modbus output."), std::string::npos) << DiagText();

    const std::map<long, std::vector<double>> records = SimulatorRecords(simFolder.Path() / "inlet.txt");
    for (const std::vector<unsigned>& regs : writes) {
        ASSERT_GE(regs.size(), 4u);
        const long seconds = static_cast<long>(LowWordFirst(regs, 0));
        SCOPED_TRACE(seconds);
        const auto record = records.find(seconds);
        ASSERT_NE(record, records.end()) << "a time the simulator logged";
        // Each value a float, least significant word first.
        for (size_t at = 2, nValue = 0; at + 1 < regs.size() && nValue < record->second.size(); at += 2, ++nValue) {
            const unsigned bits = LowWordFirst(regs, at);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            EXPECT_NEAR(value, record->second[nValue], 0.01 + std::fabs(record->second[nValue]) * 1e-4) << nValue;
        }
    }
}

TEST_F(ModbusOutputSampleProjectTest, WithoutASelectedLoggerTheCommandOnlySaysSo)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    doc->m_nCurDevIndex = -1;
    responder.ClearMessageBoxes();
    ASSERT_EQ(Choose(CQuorixDoc::kCmdModbusOutput), "");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please select a data logger first."});
}

} // namespace
