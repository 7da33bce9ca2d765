// A round of automatic interrogation over a network of Pelk loggers
// (tests/sim/pelk_sim.py on pseudo-terminals reached as COM ports, the
// loggers of up to 200 addresses sharing each simulator's line), in a
// process of its own that is killed with SIGKILL half way through the
// round. The round saves the project once, at its end, so the killed round
// leaves the project file as the last save wrote it and the data files
// with what the loggers read before the kill. The project opened again
// resumes every logger from what its data files hold: after its round
// every record every logger logged is stored exactly once.

#include "PelkProjectSupport.h"
#include "ProjectTestSupport.h"

#include "datasrc/CInterrogateSch.h"
#include "datasrc/ScheduleClock.h"
#include "datasrc/CPelkDataSrc.h"
#include "model/CCreateDevContext.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using pelkuploadtest::LoggedRecord;

constexpr int kKilledRoundPelkTypeCode = 42;
constexpr int kLoggersPerSimulator = 200;
constexpr int kKilledRoundLoggersPerSite = 10;
constexpr int kFirstSimulatorCom = 61;
constexpr int kKilledRoundHour = 3600;
// Records in each logger's memory, 15 minutes apart.
constexpr int kKilledRoundRecords = 3;
// The longest wait for the killed round to reach its middle: only a
// failure waits it out.
constexpr int kKilledRoundWaitMs = 120000;

// Every logger is opened with a DTR drop of about a tenth of a second, so
// a round takes that long a logger: the suite runs 40 loggers in four
// sites; QUORIX_KILLED_ROUND_LOGGERS=1000 runs the large network (some
// four minutes).
int KilledRoundLoggers()
{
    const char* value = std::getenv("QUORIX_KILLED_ROUND_LOGGERS");
    const int nLoggers = value != nullptr ? std::atoi(value) : 0;
    return nLoggers >= 2 * kKilledRoundLoggersPerSite ? nLoggers : 4 * kKilledRoundLoggersPerSite;
}

class KilledRound : public ::testing::Test, protected pelkproject::CLoggerProjectRig {
protected:
    std::string ProjectPath() const { return home.Path() + "Network.qpr"; }
    std::string DataFolder() const { return home.Path() + "Network.Data"; }
    std::string ValuesPath(int nLogger) const { return home.Path() + "logged" + std::to_string(nLogger) + ".txt"; }
    CTime DueTime() const { return hour + CTimeSpan(CBaseDataSrc::kDefaultInterrogateOffset); }

    // Logger i answers at address 1 + i % 200 on the port of simulator
    // i / 200, with the device id i + 1 and a memory of a few records
    // ending before the hour.
    void StartSimulators()
    {
        for (int s = 0; s * kLoggersPerSimulator < nLoggers; ++s) {
            std::vector<std::string> args;
            for (int i = s * kLoggersPerSimulator; i < (s + 1) * kLoggersPerSimulator && i < nLoggers; ++i) {
                const long start = static_cast<long>(hour.GetTime()) - 900L * (kKilledRoundRecords + 1) + i % 60;
                args.push_back("--device");
                args.push_back("addr=" + std::to_string(1 + i % kLoggersPerSimulator) + ",model=800,ver=1/5,id=" +
                               std::to_string(i + 1) + ",logch=12:2/7:1,logn=" + std::to_string(kKilledRoundRecords) +
                               ",logstart=" + std::to_string(start) + ",logstep=900,logvalues=" + ValuesPath(i));
            }
            args.push_back("--multidrop");
            args.push_back("--latency");
            args.push_back("0");
            sims.push_back(std::make_unique<CSimProcess>());
            std::string error;
            ASSERT_TRUE(sims.back()->Start(CSimLink::Script(), args, error)) << error;
            ports.push_back(std::make_unique<CScopedComPort>(kFirstSimulatorCom + s, sims.back()->PtyPath()));
        }
    }

    // Logger i as the setup wizard leaves it: the logged channels in LOG
    // mode, hourly interrogation, its simulator's COM port.
    CBaseDataSrc* MakeLogger(int i)
    {
        CBaseDataSrc* pDataSrc = projecttest::NewLoadedDataSrc(kKilledRoundPelkTypeCode);
        if (pDataSrc == nullptr)
            return nullptr;
        CString name;
        name.Format("Logger %04d", i + 1);
        pDataSrc->SetName(name);
        pDataSrc->SetDevUniqueID(i + 1);
        auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());
        if (pParmSrc == nullptr)
            return pDataSrc;
        pelkuploadtest::ConfigureLoggedChannels(*pParmSrc);
        pParmSrc->GetKorvaneConfig()->SetLoggerAttached(FALSE);
        CDWordArray nids;
        pelkuploadtest::FillLoggedNIDs(nids);
        pDataSrc->SetDeviceParmNIDList(nids, 8);
        pDataSrc->SetDeviceID(static_cast<WORD>(i + 1));
        pDataSrc->setSampleInterval(0);
        pDataSrc->setLogInterval(0);
        CCommPortInfo info;
        info.SetPortIndex(kFirstSimulatorCom + i / kLoggersPerSimulator - 1);
        info.SetBaudRate(9600);
        pDataSrc->SetPortInfo(info);
        pDataSrc->GetCommOption()->AddConnection(new CCommConnection(CONN_DIRECT));
        pDataSrc->GetCommOption()->SetTimeout(2);
        pDataSrc->SetDeviceAddress(1 + i % kLoggersPerSimulator);
        auto& schedule = dynamic_cast<CInterrogateSch&>(*pDataSrc->GetInterrogateSch());
        schedule.SetInterval(kKilledRoundHour, pDataSrc->GetInterrogateOffset());
        schedule.UpdateNextTime();
        return pDataSrc;
    }

    // The new project of every logger, sites of 20 device nodes, saved.
    void MakeProject()
    {
        auto pDoc = std::make_unique<CQuorixDoc>();
        pDoc->SetPathName(ProjectPath().c_str(), FALSE);
        pDoc->m_strProjectName = "Network";
        CKiv2_SiteObj* pSite = nullptr;
        for (int i = 0; i < nLoggers; ++i) {
            CBaseDataSrc* pDataSrc = MakeLogger(i);
            ASSERT_NE(pDataSrc, nullptr);
            pDoc->m_DataSrcArray.Add(pDataSrc);
            CDataStorage* pStorage = pDoc->CreateDataStorage(pDataSrc);
            pDoc->m_StorageArray.Add(pStorage);
            ASSERT_TRUE(pStorage->IsOpen()) << shell.diag;
            if (i % kKilledRoundLoggersPerSite == 0) {
                CString name;
                name.Format("Site %02d", i / kKilledRoundLoggersPerSite + 1);
                pSite = projecttest::AddSite(*pDoc, name);
                pSite->SetSiteID(i / kKilledRoundLoggersPerSite + 1);
            }
            auto* pNode = new CKiv_DevNode;
            pNode->SetDataSrcIdx(i);
            pSite->AddDevNode(pNode);
        }
        pDoc->m_SiteArray.m_nNextSiteID = nLoggers / kKilledRoundLoggersPerSite + 1;
        pDoc->m_GroupArray.ResetToDefault(pDoc->m_DataSrcArray);
        ASSERT_TRUE(pDoc->InitNewProject());
    }

    // The loggers asked so far for their whole memory, as a logger whose
    // data files hold nothing is: from the start of 2000.
    int WholeUploads() const
    {
        int count = 0;
        for (const auto& pSim : sims)
            count += pSim->CountEvents("UPLOAD time=946684801 ");
        return count;
    }

    // Every logger's samples in the data files, by its index: its device
    // unique id less one.
    std::map<int, std::vector<parmsrctest::StoredSample>> StoredByLogger() const
    {
        std::map<int, std::vector<parmsrctest::StoredSample>> stored;
        for (auto& [nDevice, samples] : pelkproject::StoredSamplesByDevice(DataFolder()))
            stored[nDevice - 1] = std::move(samples);
        return stored;
    }

    const int nLoggers = KilledRoundLoggers();
    std::vector<std::unique_ptr<CSimProcess>> sims;
    std::vector<std::unique_ptr<CScopedComPort>> ports;
};

TEST_F(KilledRound, AKillBetweenSitesLosesNoSampleAndTheNextStartResumesEveryLogger)
{
    ASSERT_NO_FATAL_FAILURE(StartSimulators());
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    const auto savedBefore = std::filesystem::last_write_time(ProjectPath());
    // An open works out each schedule's next due time from the clock: the
    // round's start opens the project just before the loggers fall due.
    clock.now = DueTime() - CTimeSpan(1);

    // The round in a process of its own, killed once it has read about
    // half of the loggers: between two sites, or in a site's walk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CQuorixDoc doc;
        if (!doc.OnOpenDocument(ProjectPath().c_str()))
            ::_exit(3);
        clock.now = DueTime() + CTimeSpan(1);
        doc.AutoInterrogate(FALSE);
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKilledRoundWaitMs);
    int status = 0;
    bool ended = false;
    while (WholeUploads() < nLoggers / 2 && std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        ::usleep(2000);
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the round ended by itself with " << WEXITSTATUS(status) << " after "
                                     << WholeUploads() << " uploads";
    const int readBeforeKill = WholeUploads();
    ASSERT_GE(readBeforeKill, nLoggers / 2);
    ASSERT_LT(readBeforeKill, nLoggers);
    // The killed round saved nothing: the file is the one its start read.
    EXPECT_EQ(std::filesystem::last_write_time(ProjectPath()), savedBefore);
    // The loggers read before the kill, but for the one the kill may have
    // come in, are in the data files.
    EXPECT_GE(static_cast<int>(StoredByLogger().size()), readBeforeKill - 1);

    // The program started again before the next hour's due time: at that
    // time every logger is read, and each resumes after the newest record
    // its data files hold.
    {
        clock.now = DueTime() + CTimeSpan(kKilledRoundHour - 1);
        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str())) << shell.diag;
        ASSERT_EQ(doc.GetDataSrcCount(), nLoggers);
        clock.now = DueTime() + CTimeSpan(kKilledRoundHour + 1);
        EXPECT_EQ(doc.AutoInterrogate(FALSE), 1) << shell.diag;
        for (int i = 0; i < nLoggers; ++i)
            ASSERT_FALSE(doc.GetDataSrc(i)->IsLastFailed()) << "logger " << i;
    }
    // Only the loggers the killed round had not read were asked for their
    // whole memory again (and the one it was reading, if its data files
    // got nothing before the kill); the others resumed after their newest
    // stored record.
    EXPECT_GE(WholeUploads(), nLoggers);
    EXPECT_LE(WholeUploads(), nLoggers + 1);
    EXPECT_GT(std::filesystem::last_write_time(ProjectPath()), savedBefore);

    const std::map<int, std::vector<parmsrctest::StoredSample>> stored = StoredByLogger();
    ASSERT_EQ(static_cast<int>(stored.size()), nLoggers);
    for (int i = 0; i < nLoggers; ++i) {
        SCOPED_TRACE("logger " + std::to_string(i));
        const std::vector<LoggedRecord> logged = pelkuploadtest::ReadLoggedValues(ValuesPath(i));
        ASSERT_EQ(static_cast<int>(logged.size()), kKilledRoundRecords);
        pelkuploadtest::ExpectStoredExactly(stored.at(i), logged);
        if (HasFailure())
            break;
    }
}

} // namespace
