// Firmware images programmed through the simulated logger's boot loader
// (tests/sim/pelk_boot.py): the flash the logger ends with is held against
// objcopy's reading of the image and python3-crcmod's CRC, and the boot
// loader starts the application only when the CRC word is right.

#include "comm/CImageProgrammer.h"
#include "comm/CommChain.h"
#include "core/CPelkHexFile.h"
#include "tests/comm/FirmwareImageMaker.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/core/CoreTempDir.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kMega128 = 0x0002971E;
constexpr DWORD kMega2561 = 0x0002981E;
constexpr DWORD kImgProgRetryPauseMs = 20;

struct CpuLayout {
    DWORD signature;
    const char* simSig;
    unsigned crcPage;
};
constexpr CpuLayout kImgProgMega128{kMega128, "0x0002971E", 495};
constexpr CpuLayout kImgProgMega2561{kMega2561, "0x0002981E", 1007};

class CRecordingView : public CImageProgramView {
public:
    BOOL IsCancelled() override { return cancelAfterLines >= 0 && positions.size() > size_t(cancelAfterLines); }
    void SetStatusLine(int nLine, LPCTSTR text) override { statuses.push_back(std::to_string(nLine) + ":" + text); }
    void SetProgressRange(int nBar, LONGLONG range) override
    {
        if (nBar == BAR2)
            this->range = range;
    }
    void SetProgressPos(int nBar, LONGLONG pos) override
    {
        if (nBar == BAR2)
            positions.push_back(pos);
    }
    BOOL PickCpu(DWORD& signature) override
    {
        ++picks;
        signature = picked;
        return picked != 0;
    }

    int cancelAfterLines = -1;
    std::vector<std::string> statuses;
    std::vector<LONGLONG> positions;
    LONGLONG range = 0;
    DWORD picked = 0;
    int picks = 0;
};

class ImageProgrammerTest : public ::testing::Test {
protected:
    // A logger in its boot loader with an erased flash.
    void StartLogger(const CpuLayout& cpu, const std::vector<std::string>& extra = {},
                     const std::string& extraFields = "")
    {
        m_cpu = cpu;
        std::vector<std::string> args = {"--latency", "0", "--device",
                                         "addr=1,boot=1,flash=" + FlashPath() + ",wire=" + WirePath() +
                                             ",sig=" + cpu.simSig + ",verat=0x40" + extraFields};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(m_link.Start(args, error)) << error;
        m_link.FillPortInfo(m_info);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, m_info, nullptr));
        m_target.pComm = &m_comm;
        m_target.nAddress = 1;
        m_target.dwCpuSignature = cpu.signature;
        m_target.nRetryPauseMs = kImgProgRetryPauseMs;
    }

    std::string FlashPath() const { return m_dir / "flash.bin"; }
    // Every request frame the boot loader received, in hex, one a line.
    std::string WirePath() const { return m_dir / "wire.log"; }
    unsigned CrcWordAddr() const { return m_cpu.crcPage * 256 + 254; }

    // Random bytes as a HEX file; its text.
    std::string MakeImage(std::size_t size, fwimage::HexTool tool, unsigned offset, unsigned seed)
    {
        const std::string bin = m_dir / ("img" + std::to_string(seed) + ".bin");
        const std::string hex = m_dir / ("img" + std::to_string(seed) + ".hex");
        fwimage::WriteBytes(bin, fwimage::RandomBytes(size, seed));
        std::string error;
        EXPECT_TRUE(fwimage::MakeHex(bin, hex, tool, offset, error)) << error;
        m_lastHex = hex;
        return fwimage::ReadText(hex);
    }

    BOOL ProgramContainer(const std::string& hexText, CRecordingView& view)
    {
        const std::string path = m_dir / "MPU_PELK_061601.HEX";
        std::ofstream(path, std::ios::binary) << fwimage::Container({"61601 0 61600 0"}, {hexText});
        CPelkHexFile container;
        EXPECT_TRUE(container.OpenImageFile(path.c_str()));
        EXPECT_TRUE(container.ReadHeader());
        return ProgramImage(view, m_target, container, 0);
    }

    // The flash the logger should hold after the image at offset: objcopy's
    // bytes, 0xFF elsewhere, and in the CRC word (high byte first) crcmod's
    // CRC of the image's bytes and the erased flash after them.
    std::vector<unsigned char> ExpectedFlash(unsigned offset)
    {
        const std::string back = m_dir / "back.bin";
        std::string error;
        EXPECT_TRUE(fwimage::HexToBinary(m_lastHex, back, error)) << error;
        const auto image = fwimage::ReadBytes(back);
        std::vector<unsigned char> flash((m_cpu.crcPage + 1) * 256, 0xFF);
        std::copy(image.begin(), image.end(), flash.begin() + offset);
        const std::string expected = m_dir / "expected.bin";
        fwimage::WriteBytes(expected, flash);
        const long crc = fwimage::CrcmodUmts(expected, CrcWordAddr(), offset);
        EXPECT_GE(crc, 0) << "python3-crcmod";
        flash[CrcWordAddr()] = static_cast<unsigned char>(crc >> 8);
        flash[CrcWordAddr() + 1] = static_cast<unsigned char>(crc & 0xFF);
        return flash;
    }

    std::vector<std::string> BootEvents() const { return m_link.sim.EventsAfter("BOOT "); }
    bool AppRuns() { return m_comm.RunAppCode(1) && m_link.sim.WaitEvent("BOOT RUN 1", CSimLink::EventWaitMs); }

    CKorvaneTestShell m_shell;
    CCoreTempDir m_dir;
    CSimLink m_link;
    CCommOption m_chain;
    CCommPortInfo m_info;
    CCommKorvane m_comm;
    CImageTarget m_target;
    CpuLayout m_cpu = kImgProgMega128;
    std::string m_lastHex;
};

} // namespace

// Images of every shape the programming meets: the flash ends as the image
// with the CRC word, and the boot loader starts the application.
TEST_F(ImageProgrammerTest, ImagesEndInFlashWithTheirCrcAndTheApplicationStarts)
{
    struct ImageCase {
        const char* what;
        const CpuLayout* cpu;
        std::size_t size;
        fwimage::HexTool tool;
        unsigned offset;
    };
    const ImageCase cases[] = {
        {"16-byte records, last block short", &kImgProgMega128, 1000, fwimage::HexTool::Objcopy, 0},
        {"32-byte records ending on a page", &kImgProgMega128, 512, fwimage::HexTool::SrecCat, 0},
        {"ending on a block in mid-page", &kImgProgMega128, 384, fwimage::HexTool::SrecCat, 0},
        {"segment record past 64 KiB", &kImgProgMega128, 66000, fwimage::HexTool::Objcopy, 0},
        {"last block in the CRC block", &kImgProgMega128, 64, fwimage::HexTool::Objcopy, 0x1EF80},
        {"last block below the CRC block", &kImgProgMega128, 100, fwimage::HexTool::Objcopy, 0x1EF00},
        {"the larger CPU", &kImgProgMega2561, 700, fwimage::HexTool::SrecCat, 0},
    };
    unsigned seed = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLogger(*c.cpu);
        CRecordingView view;
        const std::string hex = MakeImage(c.size, c.tool, c.offset, ++seed);
        ASSERT_TRUE(ProgramContainer(hex, view)) << (m_shell.boxes.empty() ? "" : m_shell.boxes.back());
        EXPECT_TRUE(m_shell.boxes.empty());
        ASSERT_TRUE(m_link.sim.WaitEvent("BOOT PROG 1 " + std::to_string(c.cpu->crcPage), CSimLink::EventWaitMs));
        EXPECT_EQ(fwimage::ReadBytes(FlashPath()), ExpectedFlash(c.offset));
        // The boot loader checks the flash from address 0: only an image
        // that starts there makes an application it starts.
        if (c.offset == 0) {
            EXPECT_TRUE(AppRuns());
        }
        EXPECT_GT(view.range, 0);
        ASSERT_FALSE(view.positions.empty());
        EXPECT_LE(view.positions.back(), view.range);
        m_comm.Close();
        m_link.sim.Stop();
        m_link.comPort.reset();
    }
}

// A segment record after a block that left a page half loaded: that page
// is programmed before the next segment's data goes to another page, and
// both parts end in the flash.
TEST_F(ImageProgrammerTest, SegmentChangeProgramsThePartlyLoadedPage)
{
    StartLogger(kImgProgMega128);
    std::string first = MakeImage(384, fwimage::HexTool::SrecCat, 0, 51);
    first = first.substr(0, first.find(":00000001FF"));
    const std::string second = MakeImage(64, fwimage::HexTool::Objcopy, 0x10000, 52);
    ASSERT_EQ(second.rfind(":020000021000EC", 0), 0u) << "objcopy wrote no segment record";
    const std::string both = first + second;
    m_lastHex = m_dir / "both.hex";
    std::ofstream(m_lastHex, std::ios::binary) << both;
    CRecordingView view;
    ASSERT_TRUE(ProgramContainer(both, view)) << (m_shell.boxes.empty() ? "" : m_shell.boxes.back());
    ASSERT_TRUE(m_link.sim.WaitEvent("BOOT PROG 1 495", CSimLink::EventWaitMs));
    const std::vector<std::string> expected = {
        "ERASE 1",           "FILL 1 0x00000 128", "FILL 1 0x00080 128", "PROG 1 0",
        "FILL 1 0x00100 128", "PROG 1 1",          "FILL 1 0x10000 64",  "PROG 1 256",
        "FILL 1 0x1EF00 128", "FILL 1 0x1EF80 128", "PROG 1 495",
    };
    EXPECT_EQ(BootEvents(), expected);
    // The image's bytes where the records put them; the CRC covers the
    // records' data and the erased flash after the last block only.
    auto flash = fwimage::ReadBytes(FlashPath());
    auto wanted = ExpectedFlash(0);
    ASSERT_EQ(flash.size(), wanted.size());
    std::fill(flash.end() - 2, flash.end(), 0);
    std::fill(wanted.end() - 2, wanted.end(), 0);
    EXPECT_EQ(flash, wanted);
}

// The wire order of a 208-byte image in 16-byte records: two blocks, one
// page, then the CRC page in two halves and its program.
TEST_F(ImageProgrammerTest, ShortImageGoesOutInBlocksThenTheCrcPage)
{
    StartLogger(kImgProgMega128);
    CRecordingView view;
    ASSERT_TRUE(ProgramContainer(MakeImage(208, fwimage::HexTool::Objcopy, 0, 3), view));
    ASSERT_TRUE(m_link.sim.WaitEvent("BOOT PROG 1 495", CSimLink::EventWaitMs));
    const std::vector<std::string> expected = {
        "ERASE 1", "FILL 1 0x00000 128", "FILL 1 0x00080 80", "PROG 1 0",
        "FILL 1 0x1EF00 128", "FILL 1 0x1EF80 128", "PROG 1 495",
    };
    EXPECT_EQ(BootEvents(), expected);
    const auto flash = fwimage::ReadBytes(FlashPath());
    ASSERT_EQ(flash.size(), 496u * 256u);
    const WORD stored = static_cast<WORD>((flash[0x1EFFE] << 8) | flash[0x1EFFF]);
    EXPECT_EQ(stored, m_target.wImageCrc);
    EXPECT_EQ(static_cast<long>(stored), fwimage::CrcmodUmts(FlashPath(), 0x1EFFE));
    EXPECT_TRUE(m_shell.DiagHas("CRCWordAddr = 0x1EFFE, FirstUnused = 0x000D0,NumJunk = 3961, LeftOver=14."));
}

namespace {

std::vector<std::string> ReadLines(const std::string& path)
{
    return testtext::SplitLines(fwimage::ReadText(path));
}

} // namespace

// Good images reach the boot loader frame for frame, byte for byte, as the
// recordings in tests/fixtures/firmware hold them: erase, loads, programs
// and the CRC page of each image shape, of both callers.
TEST_F(ImageProgrammerTest, GoodImagesReachTheBootLoaderAsRecorded)
{
    struct WireCase {
        const char* image;
        const CpuLayout* cpu;
        bool container;
        int startPage;
        const char* recording;
    };
    const WireCase cases[] = {
        {"short-last-block.hex", &kImgProgMega128, true, 0, "short-last-block.wire"},
        {"segment-change.hex", &kImgProgMega128, true, 0, "segment-change.wire"},
        {"crc-block.hex", &kImgProgMega128, true, 0, "crc-block.wire"},
        {"block-end.hex", &kImgProgMega2561, true, 0, "block-end.wire"},
        {"plain.hex", &kImgProgMega128, false, 0, "plain.wire"},
        {"plain.hex", &kImgProgMega128, false, 2, "plain-from-page-2.wire"},
    };
    const std::string fixtures = QUORIX_FIXTURES_DIR "/firmware/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recording);
        StartLogger(*c.cpu);
        CRecordingView view;
        if (c.container) {
            ASSERT_TRUE(ProgramContainer(fwimage::ReadText(fixtures + c.image), view));
        } else {
            CBaseFile file((fixtures + c.image).c_str());
            ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
            ASSERT_TRUE(ProgramImage(view, m_target, file, c.startPage));
        }
        EXPECT_TRUE(m_shell.boxes.empty());
        const std::vector<std::string> recorded = ReadLines(fixtures + c.recording);
        ASSERT_FALSE(recorded.empty());
        EXPECT_EQ(ReadLines(WirePath()), recorded);
        m_comm.Close();
        m_link.sim.Stop();
        m_link.comPort.reset();
    }
}

namespace {

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The image's lines with line n (from 1) changed by edit; edit may drop it
// (return false) or add lines after it.
template <class Edit>
std::string EditLine(const std::vector<std::string>& lines, std::size_t n, Edit edit)
{
    std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<long>(n - 1));
    std::string line = lines[n - 1];
    std::vector<std::string> after;
    if (edit(line, after))
        out.push_back(line);
    out.insert(out.end(), after.begin(), after.end());
    out.insert(out.end(), lines.begin() + static_cast<long>(n), lines.end());
    return JoinLines(out);
}

} // namespace

// Faults of the image are found before anything reaches the logger: the
// run stops with the user's message, the boot loader is sent nothing (no
// erase, no load), and the program the logger held is still there for its
// boot loader to start.
TEST_F(ImageProgrammerTest, CorruptImagesStopWithTheirMessage)
{
    // What the logger holds: an earlier image with its CRC word.
    MakeImage(600, fwimage::HexTool::Objcopy, 0, 61);
    const std::vector<unsigned char> installed = ExpectedFlash(0);
    const std::string installedPath = m_dir / "installed.bin";
    fwimage::WriteBytes(installedPath, installed);

    // 63 data records of 16 bytes and the end record: image line n is line
    // 9 + n of the container, after its header.
    const std::vector<std::string> good = testtext::SplitLines(MakeImage(1000, fwimage::HexTool::Objcopy, 0, 60));
    ASSERT_EQ(good.size(), 64u);
    const auto badChecksum = [](std::string& line, std::vector<std::string>&) {
        line.back() = line.back() == '0' ? '1' : '0';
        return true;
    };
    const auto dropped = [](std::string&, std::vector<std::string>&) { return false; };
    const auto followedBy = [](const char* next) {
        return [next](std::string&, std::vector<std::string>& after) {
            after.push_back(next);
            return true;
        };
    };
    // The file ends inside line 40.
    const std::string cut = JoinLines({good.begin(), good.begin() + 39}) + good[39].substr(0, 20);
    const std::string noEnd = JoinLines({good.begin(), good.end() - 1});
    const std::string corrupted = "Corrupted codeupdate file '%s'.\n\n";

    struct BadImageCase {
        const char* what;
        bool container;
        std::string hex;
        std::vector<std::string> boxes;  // "%s" is the container's path
    };
    const BadImageCase cases[] = {
        {"bad checksum late in the image", true, EditLine(good, 20, badChecksum),
         {"Corrupted code image file.\n\nLine 20: bad checksum.", corrupted + "Error reading line '29'."}},
        {"file cut inside a line", true, cut, {corrupted + "Error reading line '49'."}},
        {"no end record", true, noEnd, {corrupted + "Error reading line '72'."}},
        {"a record left out", true, EditLine(good, 10, dropped),
         {corrupted + "Line '10' addresses are non-contiguous."}},
        {"data in the CRC page before the end", true, MakeImage(200, fwimage::HexTool::Objcopy, 0x1EF00, 7),
         {"Error: program size is too big."}},
        {"data over the CRC word", true, MakeImage(128, fwimage::HexTool::Objcopy, 0x1EF80, 8),
         {"Error: program size is too big."}},
        {"data past the CRC page", true, MakeImage(64, fwimage::HexTool::Objcopy, 0x1F000, 9),
         {"Error: program size is too big."}},
        {"container: a blank line in the image", true, EditLine(good, 30, followedBy("")),
         {corrupted + "Error reading line '40'."}},
        {"container: the next image's section before the end record", true,
         EditLine(good, 30, followedBy("[CodeImage1]")), {corrupted + "Error reading line '40'."}},
        {"plain file: bad checksum", false, EditLine(good, 20, badChecksum),
         {"Line 20: bad checksum.", "Error reading .hex file at line 20."}},
        {"plain file: cut inside a line", false, cut, {"Error reading .hex file at line 40."}},
        {"plain file: no end record", false, noEnd, {"Error reading .hex file at line 63."}},
        {"plain file: a record left out", false, EditLine(good, 10, dropped),
         {"Line 10: addresses are not contiguous."}},
        {"plain file: too big", false, MakeImage(200, fwimage::HexTool::Objcopy, 0x1EF00, 7),
         {"Error: program size is too big for this device."}},
    };
    const std::string containerPath = m_dir / "MPU_PELK_061601.HEX";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.boxes.clear();
        StartLogger(kImgProgMega128, {}, ",flashin=" + installedPath);
        CRecordingView view;
        if (c.container) {
            EXPECT_FALSE(ProgramContainer(c.hex, view));
        } else {
            const std::string path = m_dir / "bad.hex";
            std::ofstream(path, std::ios::binary) << c.hex;
            CBaseFile file(path.c_str());
            ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
            EXPECT_FALSE(ProgramImage(view, m_target, file, 0));
        }
        std::vector<std::string> boxes;
        for (const std::string& box : c.boxes) {
            CString text;
            text.Format(box.c_str(), containerPath.c_str());
            boxes.emplace_back(text.GetString());
        }
        EXPECT_EQ(m_shell.boxes, boxes);
        EXPECT_TRUE(ReadLines(WirePath()).empty()) << ReadLines(WirePath()).size() << " requests sent";
        EXPECT_FALSE(m_link.sim.HasEvent("BOOT ERASE"));
        EXPECT_TRUE(fwimage::ReadBytes(FlashPath()) == installed) << "the flash changed";
        EXPECT_TRUE(AppRuns());
        m_comm.Close();
        m_link.sim.Stop();
        m_link.comPort.reset();
    }
}

// A boot loader that refuses loads: nine refusals are retried through, ten
// fail the run; one that falls silent mid-image leaves the rest unwritten.
TEST_F(ImageProgrammerTest, RefusedAndUnansweredLoads)
{
    struct LoadFaultCase {
        const char* what;
        std::vector<std::string> simArgs;
        std::string simField;
        bool succeeds;
    };
    const LoadFaultCase cases[] = {
        {"nine refusals", {"--fault", "nak@130x9"}, "", true},
        {"ten refusals", {"--fault", "nak@130x10"}, "", false},
        {"silent after three loads", {}, ",mute=3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.boxes.clear();
        StartLogger(kImgProgMega128, c.simArgs, c.simField);
        CRecordingView view;
        const std::string hex = MakeImage(1024, fwimage::HexTool::SrecCat, 0, 21);
        EXPECT_EQ(ProgramContainer(hex, view), c.succeeds ? TRUE : FALSE);
        if (c.succeeds) {
            EXPECT_TRUE(m_shell.boxes.empty());
            EXPECT_EQ(fwimage::ReadBytes(FlashPath()), ExpectedFlash(0));
        } else {
            ASSERT_FALSE(m_shell.boxes.empty());
            EXPECT_EQ(m_shell.boxes.back(), "Error filling flash temporary buffer.");
            const auto flash = fwimage::ReadBytes(FlashPath());
            EXPECT_TRUE(std::all_of(flash.begin() + 256, flash.end(), [](unsigned char b) { return b == 0xFF; }));
        }
        m_comm.Close();
        m_link.sim.Stop();
        m_link.comPort.reset();
    }
}

// A plain .hex file resumed from page 2: nothing is erased or sent below it,
// and the CRC word is still that of the whole file.
TEST_F(ImageProgrammerTest, PlainFileResumesFromItsStartingPage)
{
    StartLogger(kImgProgMega128);
    const std::string hex = MakeImage(1100, fwimage::HexTool::SrecCat, 0, 31);
    CBaseFile file(m_lastHex.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    CRecordingView view;
    ASSERT_TRUE(ProgramImage(view, m_target, file, 2));
    ASSERT_TRUE(m_link.sim.WaitEvent("BOOT PROG 1 495", CSimLink::EventWaitMs));
    for (const std::string& event : BootEvents()) {
        EXPECT_NE(event, "ERASE 1");
        EXPECT_NE(event.rfind("FILL 1 0x000", 0), 0u) << event;
        EXPECT_NE(event.rfind("FILL 1 0x001", 0), 0u) << event;
    }
    EXPECT_TRUE(m_link.sim.HasEvent("BOOT FILL 1 0x00200 128"));
    auto expected = ExpectedFlash(0);
    // The pages below the start were not written: erased.
    std::fill(expected.begin(), expected.begin() + 512, 0xFF);
    EXPECT_EQ(fwimage::ReadBytes(FlashPath()), expected);
    EXPECT_EQ(m_target.wImageCrc, static_cast<WORD>((expected[0x1EFFE] << 8) | expected[0x1EFFF]));
    EXPECT_TRUE(std::find(view.statuses.begin(), view.statuses.end(), "1:Skipp erasing flash...") !=
                view.statuses.end());
}

// An unknown CPU: the user may pick one; declining stops before any load.
TEST_F(ImageProgrammerTest, PlainFileOnAnUnknownCpuAsksForOne)
{
    StartLogger(kImgProgMega128);
    MakeImage(300, fwimage::HexTool::Objcopy, 0, 41);
    struct PickCase {
        int answer;
        DWORD picked;
        bool succeeds;
    };
    const PickCase cases[] = {{IDNO, kMega128, false}, {IDYES, 0, false}, {IDYES, kMega128, true}};
    for (const auto& c : cases) {
        m_shell.boxes.clear();
        m_shell.boxAnswer = c.answer;
        m_target.dwCpuSignature = 0x0001981E;
        CBaseFile file(m_lastHex.c_str());
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        CRecordingView view;
        view.picked = c.picked;
        const int fillsBefore = m_link.sim.CountEvents("BOOT FILL");
        m_shell.diag.clear();
        EXPECT_EQ(ProgramImage(view, m_target, file, 0), c.succeeds ? TRUE : FALSE) << m_shell.diag;
        ASSERT_FALSE(m_shell.boxes.empty());
        EXPECT_EQ(m_shell.boxes.front().rfind("ERROR: Unrecognized CPU Signature.", 0), 0u);
        if (!c.succeeds)
            EXPECT_EQ(m_link.sim.CountEvents("BOOT FILL"), fillsBefore);
        else
            EXPECT_EQ(m_target.dwCpuSignature, kMega128);
    }
    EXPECT_TRUE(AppRuns());
}

namespace {

// What avrdude's part description says of a part: its signature (first
// byte lowest) and its flash page size and size.
struct AvrPart {
    DWORD signature = 0;
    long flashPage = 0;
    long flashSize = 0;
};

bool ReadAvrPart(const std::string& id, AvrPart& part)
{
    FILE* pipe = popen(("avrdude -p '" + id + "/S' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return false;
    char line[256];
    bool inFlash = false;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        unsigned b0 = 0, b1 = 0, b2 = 0;
        long value = 0;
        if (std::sscanf(line, " signature = %x %x %x", &b0, &b1, &b2) == 3)
            part.signature = b0 | (b1 << 8) | (b2 << 16);
        if (std::strstr(line, "memory ") != nullptr)
            inFlash = std::strstr(line, "\"flash\"") != nullptr;
        if (inFlash && std::sscanf(line, " page_size = %li", &value) == 1)
            part.flashPage = value;
        if (inFlash && std::sscanf(line, " size = %li", &value) == 1)
            part.flashSize = value;
    }
    pclose(pipe);
    return part.signature != 0;
}

} // namespace

// The CPU table against avrdude's parts: the signatures are the parts',
// pages are 256 bytes, and the CRC page lies inside the flash.
TEST(FirmwareCpuTable, AgreesWithAvrdudeParts)
{
    struct PartCase {
        DWORD signature;
        const char* avrdudeId;
    };
    const PartCase cases[] = {{kMega128, "m128"}, {kMega2561, "m2561"}};
    int nCount = 0;
    const DWORD* pSignatures = GetCrcCpuSignatures(nCount);
    ASSERT_EQ(nCount, 2);
    for (int i = 0; i < nCount; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.avrdudeId);
        EXPECT_EQ(pSignatures[i], c.signature);
        AvrPart part;
        ASSERT_TRUE(ReadAvrPart(c.avrdudeId, part)) << "avrdude is not installed";
        EXPECT_EQ(part.signature, c.signature);
        EXPECT_EQ(part.flashPage, 256);
        EXPECT_LT(static_cast<long>(GetCrcBlockAddr(c.signature)) + 128, part.flashSize + 1);
        EXPECT_EQ(GetCrcBlockAddr(c.signature), GetCrcPageAddr(c.signature) + 128);
        EXPECT_FALSE(GetCrcCpuName(c.signature).IsEmpty());
    }
    // The CPUs of the family that have no CRC page in the table.
    for (DWORD other : {0x0003971Eu, 0x0004971Eu, 0x0001981Eu}) {
        EXPECT_EQ(GetCrcPage(other), 0);
        EXPECT_EQ(GetCrcBlockAddr(other), 0u);
    }
}
