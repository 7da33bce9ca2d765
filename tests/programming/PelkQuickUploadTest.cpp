// The quick data upload dialog driven as a user would, against the
// simulated logger of tests/sim/prog_sim.py holding a program and a log
// memory of known records: the CSV file it writes is read back by
// tests/sim/pelk_csv_check.py (Python's csv module) and compared with the
// records the simulator held.

#include "comm/CCommOption.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/upload/CPelkQuickUpload.h"
#include "programming/upload/PelkLogRecordText.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kQuickUploadComNumber = 71;
// 1 June 2026 00:00:00 on the logger's clock.
constexpr long kQuickUploadBase = 1780272000;
constexpr long kQuickUploadStep = 900;

// A program record as the logger keeps it: NID, channel code, type, word,
// two reals.
std::string ProgRecordHex(DWORD nid, BYTE type)
{
    BYTE bytes[16] = {};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(nid >> (8 * i));
    bytes[5] = type;
    std::string hex;
    char digits[3];
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}

// Three channels: a three-value type (16) and two one-value analog
// channels (type 1), one logging a byte-wide NID, one a float-wide NID.
std::string QuickUploadProgram()
{
    return ProgRecordHex(0x30000, 16) + "/" + ProgRecordHex(0x230000, 1) + "/" + ProgRecordHex(0x790000, 1);
}

// What the program logs per record: from firmware 8.00 on five floats;
// before it three 16-bit words, a byte and a float.
const std::vector<int> kQuickUploadFloatSizes = {4, 4, 4, 4, 4};
const std::vector<int> kQuickUploadOldSizes = {2, 2, 2, 1, 4};

int RecordSize(const std::vector<int>& sizes)
{
    int nSize = 4;
    for (int n : sizes)
        nSize += n;
    return nSize;
}

// A log memory of records at the given stamps, every value different.
std::string MakeLog(const std::vector<long>& stamps, const std::vector<int>& sizes)
{
    std::string bytes;
    for (size_t r = 0; r < stamps.size(); ++r) {
        const int32_t stamp = static_cast<int32_t>(stamps[r]);
        bytes.append(reinterpret_cast<const char*>(&stamp), 4);
        for (size_t v = 0; v < sizes.size(); ++v) {
            const int nRaw = static_cast<int>(37 * r + 11 * v + 3);
            if (sizes[v] == 1) {
                bytes.push_back(static_cast<char>(nRaw & 0xFF));
            } else if (sizes[v] == 2) {
                const uint16_t word = static_cast<uint16_t>(nRaw * 97);
                bytes.append(reinterpret_cast<const char*>(&word), 2);
            } else {
                const float value = static_cast<float>(nRaw) / 8.0F - 20.0F;
                bytes.append(reinterpret_cast<const char*>(&value), 4);
            }
        }
    }
    return bytes;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SizesText(const std::vector<int>& sizes)
{
    std::string text;
    for (int n : sizes)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

std::string ItemText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItem(nID)->GetWindowText(text);
    return text.GetString();
}

struct StatTexts {
    std::string count;
    std::string first;
    std::string last;
};

class PelkQuickUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        const CCommOption direct;
        SaveDefCommOpt(CCommPortInfo(), &direct);
        char pattern[] = "/tmp/quick-upload-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Starts a logger at address 2 of the model, with the program above and
    // the records as its log memory.
    void StartLogger(int nModel, const std::string& log, int nRecordSize, const std::string& more = "")
    {
        logPath = folder + "/log.bin";
        std::ofstream(logPath, std::ios::binary) << log;
        const std::string fields = "addr=2,model=" + std::to_string(nModel) + ",progrecs=" + QuickUploadProgram()
                                   + ",logfile=" + logPath + ",recsize=" + std::to_string(nRecordSize) + more;
        ASSERT_TRUE(StartProgSim(sim, port, kQuickUploadComNumber, {"--device", fields}));
    }

    // Runs the dialog with the action working it, then Exit.
    void RunDialog(const std::function<void(CPelkQuickUpload&)>& action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& dlg = static_cast<CPelkQuickUpload&>(window);
            auto* pPorts = static_cast<CComboBox*>(dlg.GetDlgItem(CPelkQuickUpload::IDC_PORT));
            for (int i = 0; i < pPorts->GetCount(); ++i)
                if (static_cast<int>(pPorts->GetItemData(i)) == kQuickUploadComNumber - 1)
                    CUserInput::Choose(dlg, CPelkQuickUpload::IDC_PORT, i);
            action(dlg);
            CUserInput::Press(dlg, CPelkQuickUpload::IDC_EXIT);
        });
        CPelkQuickUpload dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    // Address 0 (the logger tells its own), the file, Upload; the
    // statistics dialog's texts are kept and it is closed.
    StatTexts Upload(CPelkQuickUpload& dlg, const std::string& csv, const char* shot = nullptr)
    {
        StatTexts texts;
        responder.ExpectWindow([&texts, shot](CWnd& window) {
            texts.count = ItemText(window, 2639);
            texts.first = ItemText(window, 2640);
            texts.last = ItemText(window, 2641);
            if (shot != nullptr) {
                window.m_hWnd->adjustSize();
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shot));
            }
            CUserInput::Press(window, IDOK);
        });
        CUserInput::Type(dlg, CPelkQuickUpload::IDC_ADDRESS, "0");
        CUserInput::Type(dlg, CPelkQuickUpload::IDC_FILE, csv.c_str());
        CUserInput::Press(dlg, CPelkQuickUpload::IDC_UPLOAD);
        return texts;
    }

    // The checker's verdict on the CSV file against the log memory (its
    // first nRows records that are written, -1 all of them).
    std::string CheckCsv(const std::string& csv, const std::vector<int>& sizes, int nRows = -1) const
    {
        const std::string command = "python3 '" QUORIX_SOURCE_DIR "/tests/sim/pelk_csv_check.py' '" + csv + "' '"
                                    + logPath + "' " + std::to_string(RecordSize(sizes)) + " " + SizesText(sizes)
                                    + (nRows >= 0 ? " " + std::to_string(nRows) : std::string()) + " 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    std::string folder;
    std::string logPath;
};

struct QuickUploadCase {
    const char* name;
    int nModel;
    const std::vector<int>* pSizes;
    BOOL bAlwaysSendTime;
    const char* more; // further device fields
    std::vector<long> stamps;
    int nRecords;
    int nDuplicates;
    int nOutOfOrder;
    int nPointerMoves;
};

const QuickUploadCase kQuickUploadCases[] = {
    {"floats, each block asked for by time", 800, &kQuickUploadFloatSizes, TRUE, "",
     {kQuickUploadBase, kQuickUploadBase + 900, kQuickUploadBase + 1800, kQuickUploadBase + 2700,
      kQuickUploadBase + 3600, kQuickUploadBase + 4500, kQuickUploadBase + 5400, kQuickUploadBase + 6300,
      kQuickUploadBase + 7200, kQuickUploadBase + 8100, kQuickUploadBase + 9000, kQuickUploadBase + 9900},
     12, 0, 0, 0},
    // Two records a block, the pointer moved past each: a repeated stamp,
    // an earlier one and a stamp that gives no time are not written. The
    // block a time positions comes again to the first request without a
    // time (2 and 1 more repeats); each later one moves the pointer first.
    {"older layout, paged, with repeated, earlier and bad stamps", 612, &kQuickUploadOldSizes, FALSE, ",logblock=2",
     {kQuickUploadBase, kQuickUploadBase + 900, kQuickUploadBase + 900, kQuickUploadBase + 1800,
      kQuickUploadBase + 600, -5, kQuickUploadBase + 2700, kQuickUploadBase + 3600},
     5, 2, 2, 4},
};

TEST_F(PelkQuickUploadTest, TheCsvHoldsEveryNewRecordOfTheLogAsPythonReadsIt)
{
    for (const QuickUploadCase& c : kQuickUploadCases) {
        SCOPED_TRACE(c.name);
        settings.GetAppProfile().m_bPelkUploadAlwaysSendTime = c.bAlwaysSendTime;
        const std::vector<int>& sizes = *c.pSizes;
        ASSERT_NO_FATAL_FAILURE(StartLogger(c.nModel, MakeLog(c.stamps, sizes), RecordSize(sizes), c.more));
        const std::string csv = folder + "/data-" + std::to_string(&c - kQuickUploadCases) + ".csv";
        StatTexts texts;
        CPelkQuickUpload::UploadStats stats;
        int nAddress = -1;
        RunDialog([&](CPelkQuickUpload& dlg) {
            texts = Upload(dlg, csv, c.nModel == 800 ? "quick-upload-statistics.png" : nullptr);
            stats = dlg.GetLastStats();
            nAddress = dlg.m_nAddress;
            if (c.nModel == 800) {
                dlg.m_hWnd->adjustSize();
                EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "quick-upload.png"));
            }
        });
        EXPECT_EQ(nAddress, 2) << "the replying logger's address";
        EXPECT_EQ(CheckCsv(csv, sizes), "OK " + std::to_string(c.nRecords) + "\n");
        const std::string text = ReadText(csv);
        EXPECT_EQ(text.find("Bad"), std::string::npos) << "the file holds records only";
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "no partial line";
        EXPECT_EQ(stats.nRecords, c.nRecords);
        EXPECT_EQ(stats.nDuplicates, c.nDuplicates);
        EXPECT_EQ(stats.nOutOfOrder, c.nOutOfOrder);
        EXPECT_EQ(texts.count, std::to_string(c.nRecords));
        EXPECT_EQ(texts.first, stats.firstTime.Format("%x %X").GetString());
        EXPECT_EQ(texts.last, stats.lastTime.Format("%x %X").GetString());
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(sim.CountEvents("RX 2 cmd=141 "), c.nPointerMoves);
        port.reset();
        sim.Stop();
        responder.ClearMessageBoxes();
    }
}

struct QuickUploadFaultCase {
    const char* name;
    std::vector<long> stamps;
    int nLoggerRecordSize; // the logger's own, when it differs from the program's
    const char* more;
    int nRecords;
    const char* message; // the one message box, or null
    const char* firstText;
};

// A logger whose records do not match its program, an empty memory and a
// logger that stops answering after its first block.
const QuickUploadFaultCase kQuickUploadFaultCases[] = {
    {"blocks that are not whole records", {kQuickUploadBase, kQuickUploadBase + 900, kQuickUploadBase + 1800},
     20, ",logblock=3", -1, "Bad data record size.", "NA"},
    {"an empty log", {}, 0, "", 0, nullptr, "NA"},
    {"a logger that stops mid-upload",
     {kQuickUploadBase, kQuickUploadBase + 900, kQuickUploadBase + 1800, kQuickUploadBase + 2700}, 0,
     ",logblock=2,dieafter=1", 2, nullptr, nullptr},
};

TEST_F(PelkQuickUploadTest, BadLogsEndTheUploadWithWholeLinesOnly)
{
    // One retry of one try: the logger that stopped is given up quickly.
    settings.GetAppProfile().m_nNumQuickUploadRetry = 1;
    shell.numPelkRetry = 1;
    for (const QuickUploadFaultCase& c : kQuickUploadFaultCases) {
        SCOPED_TRACE(c.name);
        const std::vector<int>& sizes = kQuickUploadFloatSizes;
        const int nLoggerSize = c.nLoggerRecordSize != 0 ? c.nLoggerRecordSize : RecordSize(sizes);
        std::vector<int> loggerSizes(static_cast<size_t>((nLoggerSize - 4) / 4), 4);
        ASSERT_NO_FATAL_FAILURE(StartLogger(800, MakeLog(c.stamps, loggerSizes), nLoggerSize, c.more));
        const std::string csv = folder + "/fault-" + std::to_string(&c - kQuickUploadFaultCases) + ".csv";
        StatTexts texts;
        RunDialog([&](CPelkQuickUpload& dlg) { texts = Upload(dlg, csv); });
        EXPECT_EQ(texts.count, std::to_string(c.nRecords));
        if (c.firstText != nullptr) {
            EXPECT_EQ(texts.first, c.firstText);
        }
        const std::vector<std::string> messages = Messages();
        if (c.message != nullptr)
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        const std::string text = ReadText(csv);
        if (c.nRecords > 0) {
            EXPECT_EQ(CheckCsv(csv, sizes, c.nRecords), "OK " + std::to_string(c.nRecords) + "\n");
            EXPECT_EQ(text.back(), '\n');
        } else {
            EXPECT_TRUE(text.empty()) << text;
        }
        port.reset();
        sim.Stop();
        responder.ClearMessageBoxes();
    }
}

TEST_F(PelkQuickUploadTest, AnExistingFileIsKeptWhenTheUserDoesNotOverwriteIt)
{
    ASSERT_NO_FATAL_FAILURE(
        StartLogger(800, MakeLog({kQuickUploadBase}, kQuickUploadFloatSizes), RecordSize(kQuickUploadFloatSizes)));
    const std::string csv = folder + "/kept.csv";
    std::ofstream(csv) << "earlier work\n";
    responder.AnswerMessageBox(IDNO);
    RunDialog([&](CPelkQuickUpload& dlg) {
        CUserInput::Type(dlg, CPelkQuickUpload::IDC_FILE, csv.c_str());
        CUserInput::Press(dlg, CPelkQuickUpload::IDC_UPLOAD);
    });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "File '" + csv + "' already exists.  Do you want to overwrite it?");
    EXPECT_EQ(ReadText(csv), "earlier work\n");
    EXPECT_FALSE(sim.HasEvent("RX 2 cmd=1")) << "nothing was sent";
}

TEST_F(PelkQuickUploadTest, EraseEmptiesTheLogAndRollOverIsSwitchedOff)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(800, MakeLog({kQuickUploadBase, kQuickUploadBase + 900}, kQuickUploadFloatSizes),
                                        RecordSize(kQuickUploadFloatSizes)));
    const std::string csv = folder + "/after-erase.csv";
    StatTexts texts;
    responder.AnswerMessageBox(IDYES); // erase
    responder.AnswerMessageBox(IDNO);  // no wait for the first record
    RunDialog([&](CPelkQuickUpload& dlg) {
        CUserInput::Type(dlg, CPelkQuickUpload::IDC_ADDRESS, "2");
        CUserInput::Press(dlg, CPelkQuickUpload::IDC_ERASE);
        CUserInput::Press(dlg, CPelkQuickUpload::IDC_DISABLE_ROLLOVER);
        texts = Upload(dlg, csv);
    });
    EXPECT_TRUE(sim.HasEvent("ERASELOG 2"));
    EXPECT_TRUE(sim.HasEvent("LOGGER 142 01")) << "stop when full";
    const std::vector<std::string> expected = {
        "Are you sure you want to erase the Pelk logging memory?",
        "Successfully erased Pelk logging memory.  Would you like to wait for the first log data record?",
        "Successfully disabled Pelk memory roll-over."};
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(texts.count, "0");
    EXPECT_EQ(texts.last, "NA");
}

TEST_F(PelkQuickUploadTest, StopDuringTheUploadKeepsTheWholeLinesWrittenSoFar)
{
    std::vector<long> stamps;
    for (int i = 0; i < 40; ++i)
        stamps.push_back(kQuickUploadBase + kQuickUploadStep * i);
    ASSERT_NO_FATAL_FAILURE(StartLogger(800, MakeLog(stamps, kQuickUploadFloatSizes),
                                        RecordSize(kQuickUploadFloatSizes), ",logblock=1"));
    const std::string csv = folder + "/stopped.csv";
    responder.AnswerMessageBox(IDYES); // cancel the upload
    StatTexts texts;
    RunDialog([&](CPelkQuickUpload& dlg) {
        // Stop is pressed as soon as the upload waits for the logger. The
        // close box before it does nothing: it is Exit, off meanwhile.
        QTimer::singleShot(0, [&dlg] {
            CUserInput::CloseWindow(dlg);
            EXPECT_FALSE(dlg.HasEnded());
            CUserInput::Press(dlg, CPelkQuickUpload::IDC_STOP);
        });
        texts = Upload(dlg, csv);
    });
    ASSERT_EQ(Messages(), std::vector<std::string>{"Are you sure you want to cancel current data upload?"});
    ASSERT_FALSE(texts.count.empty()) << "the statistics were shown";
    const int nWritten = std::stoi(texts.count);
    EXPECT_LT(nWritten, 40) << "the upload stopped";
    EXPECT_EQ(CheckCsv(csv, kQuickUploadFloatSizes, nWritten), "OK " + std::to_string(nWritten) + "\n");
}

struct RecordLineCase {
    const char* name;
    std::vector<BYTE> record; // time stamp included
    std::vector<BYTE> sizes;
    const char* values;       // the line after its time
};

// Values are read inside the record only: a layout longer than the record
// ends the line where the record ends.
const RecordLineCase kRecordLineCases[] = {
    {"byte, word and float", {1, 0, 0, 0, 200, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F}, {1, 2, 4}, ",200.000,4660.000,1.500"},
    {"a layout past the record's end", {1, 0, 0, 0, 7, 0x00, 0x00}, {1, 4, 4}, ",7.000"},
    {"a filler entry read as a float", {1, 0, 0, 0, 0x00, 0x00, 0x20, 0x41}, {0}, ",10.000"},
    {"no values", {1, 0, 0, 0}, {2}, ""},
};

TEST(PelkLogRecordTextTest, ValuesFollowTheirSizesAndStayInsideTheRecord)
{
    const CTime time(2026, 6, 1, 12, 30, 0);
    const std::string stamp = time.Format("%x %X").GetString();
    for (const RecordLineCase& c : kRecordLineCases) {
        SCOPED_TRACE(c.name);
        // A record of exactly its own length: a read past it is a fault
        // the address sanitizer reports.
        std::unique_ptr<BYTE[]> exact(new BYTE[c.record.size()]);
        std::memcpy(exact.get(), c.record.data(), c.record.size());
        const CString line = FormatPelkRecordLine(time, exact.get(), static_cast<int>(c.record.size()), c.sizes);
        EXPECT_EQ(std::string(line.GetString()), stamp + c.values);
    }
    const BYTE negative[4] = {0xFB, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(PelkRecordStamp(negative), -5);
}

} // namespace
