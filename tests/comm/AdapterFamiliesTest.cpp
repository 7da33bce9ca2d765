// The adapter and node operations against a libmodbus slave: calibration
// points by gain, polynomial coefficients, gain and offset writes, the live
// readings whose frames and failure texts stay on the object, a failure
// that stops the remaining requests, and the logger route's session around
// them.

#include "tests/comm/AdapterTestRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLogger = CAdapterRig::LoggerAddress;
constexpr int kSlave = CAdapterRig::Slave;

// Calibration floats: the float at 0x4000 + 2k is 100 k + 0.5, so that every
// register of the table is told apart.
float CalValue(WORD reg)
{
    return 100.0f * static_cast<float>((reg - 0x4000) / 2) + 0.5f;
}

class CRecordingProgress : public CTestProgress {
public:
    void SetMsg(int nLine, LPCTSTR text) override
    {
        if (nLine == 2)
            lines.emplace_back(text);
    }
    bool Showed(const std::string& text) const
    {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    std::vector<std::string> lines;
};

class AdapterFamiliesTest : public CAdapterRig {
protected:
    // An adapter with every register of the family: live readings, the
    // identity block with the mV offset, the calibration table and the
    // polynomial. Registers in leave out are not served.
    std::vector<std::string> FullAdapter(const std::vector<WORD>& leaveOut = {})
    {
        std::vector<std::string> regs;
        auto put = [&](WORD first, const std::vector<std::string>& words) {
            for (size_t i = 0; i < words.size(); ++i) {
                const WORD reg = static_cast<WORD>(first + i);
                if (std::find(leaveOut.begin(), leaveOut.end(), reg) != leaveOut.end())
                    continue;
                regs.insert(regs.end(), {"--start", Hex(reg), words[i]});
            }
        };
        put(0x0002, {"0x4148", "0x0000"}); // 12.5 mV
        put(0x0006, {"0xC049", "0x0FD0"}); // -3.14159 degrees
        put(0x1000, {"17", "0x0001", "0xE240", "0", "0", "0", "10", "0x0010", "0x010F", "0", "310", "0", "0"});
        put(0x100D, FloatWords(0.75f));
        put(0x2000, FloatWords(250.5f));
        for (WORD reg = 0x4000; reg < 0x4018; reg += 2)
            put(reg, FloatWords(CalValue(reg)));
        put(0x4020, FloatWords(1.5f));
        put(0x4022, FloatWords(-2.25f));
        put(0x4024, FloatWords(0.003f));
        return regs;
    }

    void StartDirect(const std::vector<std::string>& regs, const std::vector<std::string>& options = {})
    {
        StartSlave(regs, options);
        OpenDirect();
    }

    float ReadBackFloat(WORD reg)
    {
        CAx485Modbus direct = DirectRegisters();
        float value = 0;
        EXPECT_EQ(0, direct.ReadFloat(reg, value)) << "register " << Hex(reg);
        return value;
    }

    CRecordingProgress m_progress;
};

TEST_F(AdapterFamiliesTest, CalibrationPointsAreReadFromTheirGainsRegisters)
{
    StartDirect(FullAdapter());
    struct Case {
        int point;
        int gain;
        WORD mvReg;
        WORD concReg;
    };
    const Case cases[] = {
        {0, 10, 0x4008, 0x400A},
        {1, 100, 0x4014, 0x4016},
        {0, 1, 0x4000, 0x4002},
        {1, 7, 0x4004, 0x4006}, // any other gain counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("point " + std::to_string(c.point) + " gain " + std::to_string(c.gain));
        float mV = -1;
        float conc = -1;
        ASSERT_TRUE(m_comm.RdAdapterCalPoint(c.point, c.gain, mV, conc, kLogger, kSlave, &m_progress))
            << m_shell.diag;
        EXPECT_FLOAT_EQ(CalValue(c.mvReg), mV);
        EXPECT_FLOAT_EQ(CalValue(c.concReg), conc);
    }
    EXPECT_TRUE(m_progress.Showed("Reading cal point1 Conc..."));
}

TEST_F(AdapterFamiliesTest, CalibrationPointWritesLandOnTheirRegistersOnly)
{
    StartDirect(FullAdapter());
    ASSERT_TRUE(m_comm.WrAdapterCalPoint(0, 10, 4.5f, 99.25f, kLogger, kSlave, &m_progress)) << m_shell.diag;
    EXPECT_FLOAT_EQ(4.5f, ReadBackFloat(0x4008));
    EXPECT_FLOAT_EQ(99.25f, ReadBackFloat(0x400A));
    EXPECT_FLOAT_EQ(CalValue(0x4004), ReadBackFloat(0x4004));
    EXPECT_FLOAT_EQ(CalValue(0x400C), ReadBackFloat(0x400C));
    EXPECT_TRUE(m_progress.Showed("Writing cal point0 Conc..."));

    // Point 1 of gain 100 shares its mV register with the node's
    // temperature offset.
    ASSERT_TRUE(m_comm.WrAdapterCalPoint(1, 100, -12.0f, 0.125f, kLogger, kSlave, nullptr)) << m_shell.diag;
    float offset = 0;
    ASSERT_TRUE(m_comm.RdZNodeTempOffset(offset, kLogger, kSlave, nullptr)) << m_shell.diag;
    EXPECT_FLOAT_EQ(-12.0f, offset);
    float mV = 0;
    float conc = 0;
    ASSERT_TRUE(m_comm.RdAdapterCalPoint(1, 100, mV, conc, kLogger, kSlave, nullptr));
    EXPECT_FLOAT_EQ(0.125f, conc);
}

TEST_F(AdapterFamiliesTest, PolynomialRoundTripAndBadIndex)
{
    StartDirect(FullAdapter());
    ASSERT_TRUE(m_comm.WrAdapterPoly(1.25f, -0.5f, 6.0e-4f, kLogger, kSlave, &m_progress)) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Writing coefficient c..."));
    float a = 0, b = 0, c = 0;
    ASSERT_TRUE(m_comm.RdAdapterPoly(a, b, c, kLogger, kSlave, &m_progress)) << m_shell.diag;
    EXPECT_FLOAT_EQ(1.25f, a);
    EXPECT_FLOAT_EQ(-0.5f, b);
    EXPECT_FLOAT_EQ(6.0e-4f, c);
    EXPECT_TRUE(m_progress.Showed("Reading polynominal coefficient b..."));
    EXPECT_EQ(3, CountSlaveRequests(16));

    // An index outside a, b, c never reaches the device; the register
    // object shows nothing to the user, its code tells the caller.
    CAx485Modbus reg = DirectRegisters();
    float value = 0;
    EXPECT_EQ(-13, reg.RdPolyCoef(value, 3));
    EXPECT_EQ(-13, reg.WrPolyCoef(2.0f, -1));
    EXPECT_TRUE(m_shell.boxes.empty());
    EXPECT_EQ(0, CountSlaveRequests(16) + CountSlaveRequests(4));
}

// The reads that keep their frames and failure text on the object.
struct KeptRead {
    const char* name;
    BOOL (CCommOrra::*read)(float&, int, int, CProgressDisplay*);
    WORD reg;
    float value;
    const char* progressText;
    const char* logLine;
    const char* failText;
};

const KeptRead kKeptReads[] = {
    {"RT mV", &CCommOrra::RdAdapterRTmV, 0x0002, 12.5f, "Reading RT mV...", "Read RT mV...",
     "Fail reading Ax-RS485 RT mV - Ecode = -9 - Received exception."},
    {"mV offset", &CCommOrra::RdAdapterMvOffset, 0x100D, 0.75f, "Reading mV offset...", "Read mV offset...",
     "Fail reading Ax-RS485 mV offset - Ecode = -9 - Received exception."},
    {"RT value", &CCommOrra::RdAdapterRTValue, 0x2000, 250.5f, "Reading RT value...", "Read RT Conc...",
     "Fail reading Ax-RS485 RT value - Ecode = -9 - Received exception."},
    {"temperature", &CCommOrra::RdZNodeTemp, 0x0006, -3.14159f, "Reading temperature...", "Read Temperature...",
     "Fail reading Z-Node FR Temperature - Ecode = -9 - Received exception."},
    {"temperature offset", &CCommOrra::RdZNodeTempOffset, 0x4014, CalValue(0x4014),
     "Reading temperature Offset...", "Read Temperature Offset...",
     "Fail reading Z-Node FR Temperature Offset - Ecode = -9 - Received exception."},
};

TEST_F(AdapterFamiliesTest, LiveReadingsAreFloatsHighWordFirstAndKeepTheirFrames)
{
    StartDirect(FullAdapter());
    m_comm.m_lastErrText = "earlier";
    for (const KeptRead& k : kKeptReads) {
        SCOPED_TRACE(k.name);
        float value = 0;
        ASSERT_TRUE((m_comm.*k.read)(value, kLogger, kSlave, &m_progress)) << m_shell.diag;
        EXPECT_FLOAT_EQ(k.value, value);
        EXPECT_TRUE(m_progress.Showed(k.progressText));
        EXPECT_TRUE(m_shell.DiagHas(k.logLine));
        // Length byte, then the request: slave, function 4, register, count 2.
        const BYTE* req = m_comm.m_lastModbusReq;
        EXPECT_EQ(8, req[0]);
        EXPECT_EQ((std::vector<int>{kSlave, 4, k.reg >> 8, k.reg & 0xFF, 0, 2}),
                  (std::vector<int>{req[1], req[2], req[3], req[4], req[5], req[6]}));
        EXPECT_EQ(9, m_comm.m_lastModbusResp[0]);
        EXPECT_EQ(4, m_comm.m_lastModbusResp[2]);
    }
    EXPECT_EQ("earlier", std::string(m_comm.m_lastErrText.GetString()));
}

TEST_F(AdapterFamiliesTest, RefusedLiveReadingsLeaveTheirTextAndTheExceptionFrame)
{
    StartDirect(FullAdapter(), {"--refuse-input"});
    for (const KeptRead& k : kKeptReads) {
        SCOPED_TRACE(k.name);
        float value = 42;
        EXPECT_FALSE((m_comm.*k.read)(value, kLogger, kSlave, nullptr));
        EXPECT_FLOAT_EQ(42.0f, value);
        EXPECT_EQ(k.failText, std::string(m_comm.m_lastErrText.GetString()));
        EXPECT_TRUE(m_shell.DiagHas(k.failText));
        EXPECT_EQ(5, m_comm.m_lastModbusResp[0]);
        EXPECT_EQ(0x84, m_comm.m_lastModbusResp[2]);
    }
}

TEST_F(AdapterFamiliesTest, WritesLandOnTheirRegisters)
{
    StartDirect(FullAdapter());
    struct Case {
        const char* name;
        std::function<BOOL(CCommOrra&, CProgressDisplay*)> write;
        WORD reg;
        std::vector<WORD> words;
        const char* progressText;
    };
    const Case cases[] = {
        {"sensor ID", [](CCommOrra& c, CProgressDisplay* p) { return c.WrAdapterSensorID(0x00ABCDEF, kLogger, kSlave, p); },
         0x1001, {0x00AB, 0xCDEF}, "Writing sensor ID..."},
        {"write gain 100", [](CCommOrra& c, CProgressDisplay* p) { return c.WrAdapterGain(2, kLogger, kSlave, p); },
         0x1006, {100}, "Writing gain..."},
        {"set gain 1", [](CCommOrra& c, CProgressDisplay* p) { return c.SetAdapterGain(0, kLogger, kSlave, p); },
         0x1006, {1}, "Writing gain..."},
        {"read and set mV offset",
         [](CCommOrra& c, CProgressDisplay* p) { return c.SetAdapterMvOffset(1, kLogger, kSlave, p); }, 0x100D, {1},
         "Reading and setting mV offset..."},
        {"clear mV offset",
         [](CCommOrra& c, CProgressDisplay* p) { return c.SetAdapterMvOffset(0, kLogger, kSlave, p); }, 0x100D, {0},
         "Clearing mV offset..."},
        {"temperature offset",
         [](CCommOrra& c, CProgressDisplay* p) { return c.WrZNodeTempOffset(-1.5f, kLogger, kSlave, p); }, 0x4014,
         {0xBFC0, 0x0000}, "Writing temperature offset..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_progress.lines.clear();
        ASSERT_TRUE(c.write(m_comm, &m_progress)) << m_shell.diag;
        EXPECT_EQ(std::vector<std::string>{c.progressText}, m_progress.lines);
        CAx485Modbus direct = DirectRegisters();
        std::vector<WORD> words(c.words.size());
        ASSERT_EQ(0, direct.ReadRegisters(c.reg, static_cast<int>(words.size()), words.data()));
        EXPECT_EQ(c.words, words);
    }
    // The gain just set reads back as its code.
    int code = -1;
    ASSERT_TRUE(m_comm.RdAdapterGain(code, kLogger, kSlave, nullptr));
    EXPECT_EQ(0, code);
}

TEST_F(AdapterFamiliesTest, BadCodesAreRefusedBeforeAnythingIsSent)
{
    StartDirect(FullAdapter());
    struct Case {
        const char* name;
        std::function<BOOL(CCommOrra&)> write;
        const char* failText;
    };
    const Case cases[] = {
        {"write gain", [](CCommOrra& c) { return c.WrAdapterGain(3, kLogger, kSlave, nullptr); },
         "Fail writing gain - Ecode = -14 - Bad gain number (only 0, 1, 2 are allowed)."},
        {"set gain", [](CCommOrra& c) { return c.SetAdapterGain(-1, kLogger, kSlave, nullptr); },
         "Fail setting gain - Ecode = -14 - 'Bad gain number (only 0, 1, 2 are allowed).'"},
        // Point 2 of gain 1 would be point 0 of gain 10.
        {"calibration point 2",
         [](CCommOrra& c) { return c.WrAdapterCalPoint(2, 1, 1.0f, 2.0f, kLogger, kSlave, nullptr); },
         "Fail writing Ax-RS485 Point2 mV - Ecode = -16 - Bad calibration point number (only 0, 1 are allowed)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.write(m_comm));
        EXPECT_TRUE(m_shell.DiagHas(c.failText)) << m_shell.diag;
    }
    EXPECT_EQ(0, CountSlaveRequests(16));
    EXPECT_FLOAT_EQ(CalValue(0x4008), ReadBackFloat(0x4008));
}

TEST_F(AdapterFamiliesTest, AFailureStopsTheRemainingRequests)
{
    // Coefficient b and point 1's mV of gain 10 are missing.
    StartDirect(FullAdapter({0x4022, 0x4023, 0x400C, 0x400D}));
    struct Case {
        const char* name;
        std::function<BOOL(CCommOrra&)> run;
        int function;
        int requests;
        const char* failText;
    };
    const Case cases[] = {
        {"polynomial write",
         [](CCommOrra& c) { return c.WrAdapterPoly(1.0f, 2.0f, 3.0f, kLogger, kSlave, nullptr); }, 16, 2,
         "Fail writing coefficient b - Ecode = -9 - Received exception."},
        {"polynomial read",
         [](CCommOrra& c) {
             float a, b, x;
             return c.RdAdapterPoly(a, b, x, kLogger, kSlave, nullptr);
         },
         4, 2, "Fail reading polynomial coefficient b - Ecode = -9 - Received exception."},
        {"calibration write",
         [](CCommOrra& c) { return c.WrAdapterCalPoint(1, 10, 1.0f, 2.0f, kLogger, kSlave, nullptr); }, 16, 1,
         "Fail writing Ax-RS485 Point1 mV - Ecode = -9 - Received exception."},
        {"calibration read",
         [](CCommOrra& c) {
             float mV, conc;
             return c.RdAdapterCalPoint(1, 10, mV, conc, kLogger, kSlave, nullptr);
         },
         4, 1, "Fail reading Ax-RS485 Point1 mV - Ecode = -9 - Received exception."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.run(m_comm));
        EXPECT_TRUE(m_shell.DiagHas(c.failText)) << m_shell.diag;
        EXPECT_EQ(c.requests, CountSlaveRequests(c.function));
    }
    EXPECT_FALSE(m_shell.DiagHas("Writing coefficient c..."));
    // The concentration of the refused point was left as it was.
    EXPECT_FLOAT_EQ(CalValue(0x400E), ReadBackFloat(0x400E));
}

// ---------------------------------------------------------------- through the logger

TEST_F(AdapterFamiliesTest, CalibrationPointThroughTheLoggerAndItsFramesKept)
{
    StartSlave(FullAdapter());
    StartLogger();
    ASSERT_TRUE(m_comm.WrAdapterCalPoint(1, 100, 2.5f, 7.75f, kLogger, kSlave, nullptr))
        << m_shell.diag << ::testing::PrintToString(m_sim.Events());
    // Function 16 to 0x4014 and then 0x4016, two registers of four bytes.
    EXPECT_TRUE(m_sim.HasEvent("RS485 OUT 1110401400020440200000")) << ::testing::PrintToString(m_sim.Events());
    EXPECT_TRUE(m_sim.HasEvent("RS485 OUT 1110401600020440f80000"));
    float offset = 0;
    ASSERT_TRUE(m_comm.RdZNodeTempOffset(offset, kLogger, kSlave, nullptr)) << m_shell.diag;
    EXPECT_FLOAT_EQ(2.5f, offset);
    EXPECT_EQ(9, m_comm.m_lastModbusResp[0]);
    EXPECT_EQ((std::vector<int>{kSlave, 4, 4, 0x40, 0x20}),
              (std::vector<int>{m_comm.m_lastModbusResp[1], m_comm.m_lastModbusResp[2], m_comm.m_lastModbusResp[3],
                                m_comm.m_lastModbusResp[4], m_comm.m_lastModbusResp[5]}));
    // Each session put the logger's port back.
    EXPECT_EQ(2, m_sim.CountEvents("OP 126 01030300"));
}

TEST_F(AdapterFamiliesTest, FailedOffsetThroughTheLoggerStillRestoresThePort)
{
    StartSlave(FullAdapter({0x100D, 0x100E}));
    StartLogger();
    EXPECT_FALSE(m_comm.SetAdapterMvOffset(1, kLogger, kSlave, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("Fail reading and setting mv offset - Ecode = -9 - 'Received exception.'"))
        << m_shell.diag;
    std::vector<std::string> steps;
    for (const std::string& line : m_sim.Events()) {
        if (line.rfind("ROUTE 1 close", 0) == 0 || line.rfind("OP 126 0103", 0) == 0)
            steps.push_back(line);
    }
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    EXPECT_EQ((std::vector<std::string>{"OP 126 01030400", "ROUTE 1 close", "OP 126 01030300"}), steps);
}

TEST_F(AdapterFamiliesTest, ASessionThatNeverStartsLeavesNoEarlierFrames)
{
    StartSlave(FullAdapter());
    StartLogger({"--fault", "nak@126"});
    m_comm.m_lastModbusReq[0] = 8;
    m_comm.m_lastModbusResp[0] = 9;
    m_comm.m_lastErrText = "earlier";
    float value = 0;
    EXPECT_FALSE(m_comm.RdAdapterRTValue(value, kLogger, kSlave, nullptr));
    EXPECT_EQ(0, m_comm.m_lastModbusReq[0]);
    EXPECT_EQ(0, m_comm.m_lastModbusResp[0]);
    // Only the read's own failure is kept as the last error.
    EXPECT_EQ("earlier", std::string(m_comm.m_lastErrText.GetString()));
    EXPECT_EQ(0, m_sim.CountEvents("ROUTE"));
}

} // namespace
