// A PC6000 file on its way from the sonde: the scripted sonde
// (tests/sim/sonde6000_sim.py) sends it by a real gkermit through the
// command-line link on a pseudo-terminal, and the reader reads what
// arrived record by record.

#include "comm/CComm6000.h"
#include "drivers/instruments/sondes/CPC6File.h"

#include "tests/comm/SondeTestRig.h"
#include "tests/drivers/instruments/PC6TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pc6test::ExpectSeriesRecord;

constexpr int kComNumber = 57;
constexpr int kChannels = 6;
constexpr int kRecords = 2000;

class PC6UploadTest : public CSondeTestRig<CComm6000> {
protected:
    // Two tries, a short retry pause, a short screen time-out.
    PC6UploadTest() : CSondeTestRig(kComNumber, {0, 2, 1, 100, 5, 400}) {}
};

TEST_F(PC6UploadTest, UploadedFileReadsRecordByRecord)
{
    pc6test::WritePC6File(m_theirs + "/sonde.dat", "--hp " + pc6test::SeriesArgs(kChannels, kRecords));
    Open({"--row", kSondeLogRow});
    CTime from(2024, 2, 1, 0, 0, 0);
    CTime to(2024, 12, 31, 0, 0, 0);
    const std::string saveAs = m_ours + "/~Y6Data1.pc6";
    ASSERT_TRUE(m_sonde.UploadUnattendedFile(saveAs.c_str(), from, to)) << m_shell.diag;

    CPC6File file;
    ASSERT_EQ(file.OpenFile(saveAs.c_str()), CPC6File::PC6_OK);
    ASSERT_EQ(file.GetNumChannels(), kChannels);
    for (int c = 0; c < kChannels; ++c)
        EXPECT_EQ(file.GetChannelParmCode(c), c + 1);
    ASSERT_EQ(file.GetNumLogged(), DWORD(kRecords));
    const DWORD nFirstTime = CPC6File::GetLoggedTime(file.GetLoggedRec(0));
    for (long i = 0; i < kRecords; ++i)
        ExpectSeriesRecord(file.GetLoggedRec(i), i, kChannels, nFirstTime);
    file.Close();
}

} // namespace
