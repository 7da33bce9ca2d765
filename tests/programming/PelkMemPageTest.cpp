// The logging and memory page: interval texts, the flash figures, the
// interval write, and the flash upload and test against the simulated
// logger's flash.

#include "PelkProgSheetTestSupport.h"
#include "core/ui/ValidateSampLogIntervals.h"

#include "programming/logger/PelkIntervalText.h"
#include "tests/support/KillDuringSave.h"
#include "widgets/CUploadFlsDlg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace progsheettest {
namespace {

TEST(PelkIntervalText, TextsReadAndShowAsTheLoggingPageHasThem)
{
    struct Shown {
        long seconds;
        const char* text;
    };
    for (const Shown& c : {Shown{30, "30 sec"}, Shown{90, "1"}, Shown{-1, "0"}, Shown{0, "0"}, Shown{900, "15"}})
        EXPECT_EQ(std::string(pelkinterval::FormatText(c.seconds).GetString()), c.text) << c.seconds;
    struct Typed {
        const char* text;
        long seconds;
    };
    for (const Typed& c : {Typed{"30 sec", 30}, Typed{" 30 SEC ", 30}, Typed{"15", 900}, Typed{"sec", 0}})
        EXPECT_EQ(pelkinterval::ParseText(c.text), c.seconds) << c.text;
}

TEST(PelkIntervalText, IntervalPairsAreRefusedInTheirOrder)
{
    TestApplication();
    CScriptedResponder responder;
    struct Case {
        long sample;
        long log;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {60, 90, "Log interval must be multiple of sample interval."},
        {5, 10, "Log and sample interval must be greater than 10 seconds."},
        {0, 600, "Both log and sample intervals must be 0."},
        {300, 900, nullptr},
        {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        responder.ClearMessageBoxes();
        EXPECT_EQ(ValidateSampLogIntervals(c.sample, c.log) != FALSE, c.message == nullptr);
        if (c.message != nullptr) {
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(std::string(responder.MessageTexts()[0].GetString()), c.message);
        }
    }
}

TEST(PelkFlashFigures, UsageAndRemainingTimeFollowTheFlashInformation)
{
    struct Case {
        const char* what;
        int sizeCode, pageSize, pageCount, used, status, recordSize, logMode;
        long logIntv;
        const char* usage;
        const char* remaining;
        const char* recordText;
    };
    const Case cases[] = {
        {"600 s records", 4, 528, 4096, 96, 3, 24, 0, 600, "2 %", "611 days 2 hrs", "24 bytes"},
        {"no record size", 4, 528, 4096, 96, 3, 0, 0, 600, "2 %", "-", "-"},
        {"usage not valid", 4, 528, 4096, 96, 2, 24, 0, 600, "?", "?", ""},
        {"no pages", 4, 528, 0, 0, 3, 24, 0, 600, "-", "?", "24 bytes"},
        {"event mode", 4, 528, 10, 0, 3, 24, 1, 600, "0 %", "220 events", "24 bytes"},
        {"no log interval", 4, 528, 10, 0, 3, 24, 0, 0, "0 %", "220 rec", "24 bytes"},
        {"hours only", 4, 528, 1, 0, 3, 24, 0, 600, "0 %", "3 hours", "24 bytes"},
        {"record larger than a page", 4, 16, 10, 0, 3, 24, 0, 600, "0 %", "0 minutes", "24 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BYTE info[9] = {static_cast<BYTE>(c.sizeCode), static_cast<BYTE>(c.pageSize & 0xFF),
                              static_cast<BYTE>(c.pageSize >> 8), static_cast<BYTE>(c.pageCount & 0xFF),
                              static_cast<BYTE>(c.pageCount >> 8)};
        const BYTE status[16] = {static_cast<BYTE>(c.status), static_cast<BYTE>(c.recordSize)};
        const auto texts = CPelkProgMemPg::FormatFlash(info, c.used, status, c.logMode, c.logIntv);
        EXPECT_EQ(std::string(texts.usage.GetString()), c.usage);
        EXPECT_EQ(std::string(texts.remaining.GetString()), c.remaining);
        EXPECT_EQ(std::string(texts.recordSize.GetString()), c.recordText);
    }
    const BYTE unknownSize[9] = {8, 0x10, 0x02, 0x00, 0x10};
    const BYTE status[16] = {3, 24};
    const auto texts = CPelkProgMemPg::FormatFlash(unknownSize, 0, status, 0, 600);
    EXPECT_EQ(std::string(texts.size.GetString()), "?");
    EXPECT_EQ(std::string(texts.pageCount.GetString()), "?");
}

// 5 and 15 typed as minutes reach the logger as 300 and 900 seconds.
TEST_F(PelkProgSheetTest, TheLoggingPageReadsTheLoggerAndWritesTheIntervals)
{
    StartLogger({"--device", "addr=1,model=612,flashpages=4096,flashused=96,recsize=24"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgMemPg>(sheet), nullptr);
        CPelkProgMemPg& mem = *Activate<CPelkProgMemPg>(sheet);
        EXPECT_EQ(std::string(mem.m_strSampIntv.GetString()), "1");
        EXPECT_EQ(std::string(mem.m_strLogIntv.GetString()), "15");
        EXPECT_EQ(std::string(mem.m_strFlashSize.GetString()), "1 MB");
        EXPECT_EQ(std::string(mem.m_strRemaining.GetString()), "916 days 16 hrs");
        Shot(sheet, "pelk-sheet-logging.png");
        CUserInput::SetCheck(mem, CPelkProgMemPg::IDC_SAMP_INTV_CHECK, BST_CHECKED);
        CUserInput::SetCheck(mem, CPelkProgMemPg::IDC_LOG_INTV_CHECK, BST_CHECKED);
        CUserInput::Type(mem, CPelkProgMemPg::IDC_SAMP_INTV, "5");
        CUserInput::Type(mem, CPelkProgMemPg::IDC_LOG_INTV, "15");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(mem.m_bSampIntv, 0);
        EXPECT_EQ(mem.m_bLogIntv, 0);
    });
    const std::vector<std::string> writes = sim.EventsAfter("LOGGER 140 ");
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), "2c01000084030000");
}

// The whole flash, uploaded page by page, is byte for byte the simulated
// logger's; the test reports the bad pages it met.
TEST_F(PelkProgSheetTest, TheFlashUploadCopiesTheLoggersPagesAndTheTestReportsBadPages)
{
    const std::string folder = testing::TempDir();
    const std::string dump = folder + "/pelk-flash-pages.bin";
    const std::string upload = folder + "/pelk-flash-upload.bin";
    std::filesystem::remove(upload);
    StartLogger({"--device", "addr=1,model=612,flashpages=25,flashpagesize=264,flashbad=13,flashdump=" + dump});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgMemPg>(sheet), nullptr);
        CPelkProgMemPg& mem = *Activate<CPelkProgMemPg>(sheet);
        responder.ExpectWindow([&](CWnd& dlg) {
            Shot(dlg, "pelk-upload-flash.png");
            CUserInput::Type(dlg, CUploadFlsDlg::IDC_FILE_NAME, upload.c_str());
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(mem, CPelkProgMemPg::IDC_UPLOAD_FLASH);
        EXPECT_EQ(Messages().back(), "Successfully uploaded the complete flash memory image.");
        responder.AnswerMessageBox(IDYES);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(mem, CPelkProgMemPg::IDC_TEST_FLASH);
        EXPECT_EQ(Messages().back(), "Test finished with 1 bad page: 13.\n\nPlease erase logging memory.");
    });
    EXPECT_EQ(std::system(("cmp -s '" + dump + "' '" + upload + "'").c_str()), 0);
    std::vector<std::string> batches;
    for (const std::string& args : Ops(240))
        batches.push_back(args.substr(0, 10));
    EXPECT_EQ(batches, (std::vector<std::string>{"0800000a00", "080a000a00", "080e000a00", "0818000100"}))
        << "0-9, 10-19 with page 13 bad, then 14-23 and 24";
}

// The bytes the simulated logger streams for its pages first to last - 1
// (byte i of page p is 7p + i).
std::string FlashPages(int first, int last, int pageSize)
{
    std::string bytes;
    for (int page = first; page < last; ++page)
        for (int i = 0; i < pageSize; ++i)
            bytes += static_cast<char>((7 * page + i) & 0xFF);
    return bytes;
}

std::string FlashFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A logger whose flash fails at page 7: an upload that reaches it leaves
// the file as it was, whether it was to overwrite or to append; one that
// completes replaces the file, or adds its pages to the old content.
TEST_F(PelkProgSheetTest, AFlashUploadThatFailsPartWayLeavesTheFileAsItWas)
{
    constexpr int kPageSize = 264;
    const std::string folder = testing::TempDir() + "/pelk-flash-cut";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string upload = folder + "/flash.bin";
    const std::string oldDump(3000, 'o');
    std::ofstream(upload, std::ios::binary) << oldDump;
    StartLogger({"--device", "addr=1,model=612,flashpages=12,flashpagesize=264,flashcut=7"});
    struct Step {
        const char* what;
        bool append;
        int first; // -1: the whole flash
        int count;
        std::string message;
        std::string content;
    };
    const std::string firstSeven = FlashPages(0, 7, kPageSize);
    const std::string withLastFour = firstSeven + FlashPages(8, 12, kPageSize);
    const Step steps[] = {
        {"a whole dump cut at page 7", false, -1, 0, "Fail uploading page 7.", oldDump},
        {"pages 0 to 6", false, 0, 7, "Successfully uploaded flash memory page 0 to 6.", firstSeven},
        {"pages 8 to 11 appended", true, 8, 4, "Successfully uploaded flash memory page 8 to 11.", withLastFour},
        {"pages 5 to 8 appended, cut at 7", true, 5, 4, "Fail uploading page 7.", withLastFour},
    };
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgMemPg>(sheet), nullptr);
        CPelkProgMemPg& mem = *Activate<CPelkProgMemPg>(sheet);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            responder.ExpectWindow([&](CWnd& dlg) {
                CUserInput::Type(dlg, CUploadFlsDlg::IDC_FILE_NAME, upload.c_str());
                if (step.append)
                    CUserInput::SetCheck(dlg, CUploadFlsDlg::IDC_APPEND, BST_CHECKED);
                if (step.first >= 0) {
                    CUserInput::SetCheck(dlg, CUploadFlsDlg::IDC_PARTIAL, BST_CHECKED);
                    CUserInput::Type(dlg, CUploadFlsDlg::IDC_FIRST_PAGE, std::to_string(step.first).c_str());
                    CUserInput::Type(dlg, CUploadFlsDlg::IDC_NUM_PAGES, std::to_string(step.count).c_str());
                }
                CUserInput::Press(dlg, IDOK);
            });
            CUserInput::Press(mem, CPelkProgMemPg::IDC_UPLOAD_FLASH);
            EXPECT_EQ(Messages().back(), step.message);
            EXPECT_TRUE(FlashFileText(upload) == step.content) << FlashFileText(upload).size() << " bytes";
            EXPECT_EQ(SaveTemporariesBeside(folder, "flash.bin"), std::vector<std::string>{});
        }
    });
}

} // namespace
} // namespace progsheettest
