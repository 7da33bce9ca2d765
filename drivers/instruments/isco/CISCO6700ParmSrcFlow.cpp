// The flow and daily volume of an ISCO logger with a 750 module: the 750
// velocity, the 750 level and a second level are matched by time and give
// one flow sample and the day's running volume.
//
// The upload parser appends the three inputs to three flow sample files in
// the temporary folder (16 bytes a sample: status, time, value), and the
// computation after the interrogation consumes them. A level sample newer
// than the velocity being matched stays in its file for the next velocity
// or the next interrogation. The diagnostic texts call the computation
// Harvest, as the instrument's maker does.
#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

#include "drivers/instruments/isco/ISCOFlowFormulas.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/win/WinUser.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

constexpr DWORD kISCOFlowVelocityNID = 0x3E0003;
constexpr DWORD kISCOFlowLevelNID = 0x3C0000;
constexpr DWORD kISCOFlowLevel2NID = 0x7C0000;
constexpr DWORD kISCOFlowNID = 0x100000;
constexpr DWORD kISCOVolumeNID = (0x41u << 16) | 1u;
constexpr int kISCOVelocityConversion = 5;
constexpr int kISCORoundPipeCategory = 0;
// The device id whose flow files keep the names without a device id, so
// that a project's first (and usually only) logger finds the files it
// always wrote.
constexpr WORD kISCOFlowUnnumberedDeviceID = 1;
constexpr int kISCOFlowRecordBytes = 16;

const char* const kISCOFlowFileStems[CISCO6700ParmSrc::kFlowFileCount] = {"~ISCO750Vel", "~ISCO750Lev", "~ISCOLev"};

// Samples older than this are no flow history: the volume starts at 0.
LONG ISCOFlowTimeBound()
{
    return static_cast<LONG>(CTime(2001, 1, 2, 0, 0, 0).GetTime());
}

struct ISCOFlowFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using ISCOFlowFilePtr = std::unique_ptr<std::FILE, ISCOFlowFileCloser>;

void PackISCOFlowRecord(const CTimeStampData& sample, BYTE* pOut)
{
    const std::uint32_t status = sample.GetStatus();
    const auto time = static_cast<std::int32_t>(sample.GetTime().GetTime());
    const double value = sample.GetValue();
    std::memcpy(pOut, &status, 4);
    std::memcpy(pOut + 4, &time, 4);
    std::memcpy(pOut + 8, &value, 8);
}

enum class EISCOFlowRead { Sample, End, Short };

EISCOFlowRead ReadISCOFlowRecord(std::FILE* pFile, CTimeStampData& sample)
{
    BYTE record[kISCOFlowRecordBytes];
    const std::size_t nRead = std::fread(record, 1, sizeof record, pFile);
    if (nRead == 0 && std::feof(pFile))
        return EISCOFlowRead::End;
    if (nRead != sizeof record)
        return EISCOFlowRead::Short;
    std::uint32_t status = 0;
    std::int32_t time = 0;
    double value = 0.0;
    std::memcpy(&status, record, 4);
    std::memcpy(&time, record + 4, 4);
    std::memcpy(&value, record + 8, 8);
    sample = CTimeStampData(status, CTime(static_cast<__time64_t>(time)), value);
    return EISCOFlowRead::Sample;
}

enum class EISCOFlowSearch { Match, NotYet, ReadError, Exhausted };

// Looks in a level file for the sample within the tolerance of the time:
// older samples are passed over, a newer one is left for the next time.
EISCOFlowSearch SearchISCOFlowFile(std::FILE* pFile, LONG tReference, LONG nTolerance, CTimeStampData& found)
{
    for (;;) {
        switch (ReadISCOFlowRecord(pFile, found)) {
        case EISCOFlowRead::End:
            return EISCOFlowSearch::Exhausted;
        case EISCOFlowRead::Short:
            return EISCOFlowSearch::ReadError;
        case EISCOFlowRead::Sample:
            break;
        }
        const LONG tSample = static_cast<LONG>(found.GetTime().GetTime());
        if (std::llabs(static_cast<long long>(tSample) - tReference) < nTolerance)
            return EISCOFlowSearch::Match;
        if (tSample > tReference) {
            if (std::fseek(pFile, -kISCOFlowRecordBytes, SEEK_CUR) != 0)
                return EISCOFlowSearch::ReadError;
            return EISCOFlowSearch::NotYet;
        }
    }
}

bool IsISCOFlowNoData(const CTimeStampData& sample)
{
    return sample.IsNoData() != 0 || sample.GetValue() == kISCOFlowNoData;
}

int ISCOPartitionIntervalSec(const CISCOConfig& config, int nPartition)
{
    if (nPartition < 0 || nPartition >= config.m_Partitions.GetSize())
        return 0;
    const CISCOPartition* pPartition = config.m_Partitions.GetAt(nPartition);
    return pPartition != nullptr ? pPartition->GetLogIntervalSec() : 0;
}

double ISCOPipeDiameterMetres(const CISCOConfig& config)
{
    return config.m_Device.GetPipeDiameter();
}

CString ISCOFlowTimeText(const CTime& time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

void DeleteISCOFlowFile(const CString& path)
{
    std::error_code ec;
    std::filesystem::remove(path.GetString(), ec);
}

using ISCOFlowIndexes = std::array<int, CISCO6700ParmSrc::kFlowIndexes>;

BOOL IsISCOFlowDeviceSupported(const CISCOConfig& config)
{
    const CISCODevice& device = config.m_Device;
    const int nType = device.GetConversionType();
    const int nCategory = device.GetConversionCategory();
    const char* refusal = nullptr;
    if (nType != kISCOVelocityConversion)
        refusal = "This version of Quorix only recognizes 'velocity' conversion type.  Please contact Korvane for "
                  "update.";
    else if (nCategory != kISCORoundPipeCategory)
        refusal = "This version of Quorix only recognizes 'round pipe' conversion category.  Please contact Korvane "
                  "for update.";
    if (refusal == nullptr)
        return TRUE;
    GetDebugObj().DiagLine(refusal);
    GetDebugObj().DiagPrintf("Conv type=%d, Conv category=%d, diameter=%f\r\n", nType, nCategory,
                             ISCOPipeDiameterMetres(config));
    return FALSE;
}

BOOL AreISCOFlowIntervalsEqual(const CISCOConfig& config, const ISCOFlowIndexes& indexes)
{
    const int nVelocity = ISCOPartitionIntervalSec(config, indexes[CISCO6700ParmSrc::kFlowVelocity]);
    if (nVelocity == ISCOPartitionIntervalSec(config, indexes[CISCO6700ParmSrc::kFlowLevel]) &&
        nVelocity == ISCOPartitionIntervalSec(config, indexes[CISCO6700ParmSrc::kFlowLevel2]))
        return TRUE;
    GetDebugObj().DiagLine("Mismatched log intv.  Harvest data processing is disable.");
    return FALSE;
}

// The five flow indexes are device positions: distinct, and the flow and
// volume among the parameters the project chose (their caches and data
// files are those of the parameter index the position maps to).
BOOL AreISCOFlowIndexesUsable(CISCO6700ParmSrc& source, int& nFlowParm, int& nVolumeParm)
{
    const ISCOFlowIndexes& indexes = source.m_FlowIndexes;
    nFlowParm = source.GetParmMap().ParmIndexOf(indexes[CISCO6700ParmSrc::kFlowFlow]);
    nVolumeParm = source.GetParmMap().ParmIndexOf(indexes[CISCO6700ParmSrc::kFlowVolume]);
    const int nParmCount = source.GetParmDataCount();
    bool bUsable = nFlowParm >= 0 && nFlowParm < nParmCount && nVolumeParm >= 0 && nVolumeParm < nParmCount;
    for (int i = 0; bUsable && i < CISCO6700ParmSrc::kFlowIndexes; ++i) {
        bUsable = indexes[i] >= 0;
        for (int j = 0; bUsable && j < i; ++j)
            bUsable = indexes[i] != indexes[j];
    }
    if (!bUsable) {
        GetDebugObj().DiagPrintf("***Bad Harvest parm idx: vel=%d, lev=%d, lev2=%d, flow=%d, vol=%d\r\n", indexes[0],
                                 indexes[1], indexes[2], indexes[3], indexes[4]);
    }
    return bUsable ? TRUE : FALSE;
}

// One run of the computation over the three files.
struct ISCOFlowFileRun {
    CSampleLogStorage* pStorage = nullptr;
    LPCTSTR projectPath = nullptr;
    CBaseDataSrc* pDataSrc = nullptr;
    int nFlowParm = -1;
    int nVolumeParm = -1;
    ISCOFlowFilePtr files[CISCO6700ParmSrc::kFlowFileCount];
    CString paths[CISCO6700ParmSrc::kFlowFileCount];
    bool exhausted[CISCO6700ParmSrc::kFlowFileCount] = {};
    double dRadius = 0.0;
    LONG nTolerance = 0;
    LONG tBound = 0;
    bool bStorageOpen = false;
    LONG tLast = 0;
};

BOOL OpenISCOFlowFilesForRead(const CISCO6700ParmSrc& source, ISCOFlowFileRun& run)
{
    for (int nFile = 0; nFile < CISCO6700ParmSrc::kFlowFileCount; ++nFile) {
        run.paths[nFile] = source.GetFlowFilePath(nFile);
        if (!FileExists(run.paths[nFile])) {
            GetDebugObj().DiagPrintf("***File '%s' does not exist.  Wait for next interrogation cycle.\r\n",
                                     run.paths[nFile].GetString());
            return FALSE;
        }
    }
    std::uintmax_t sizes[CISCO6700ParmSrc::kFlowFileCount] = {};
    for (int nFile = 0; nFile < CISCO6700ParmSrc::kFlowFileCount; ++nFile) {
        run.files[nFile].reset(std::fopen(run.paths[nFile].GetString(), "rb"));
        if (!run.files[nFile]) {
            GetDebugObj().DiagPrintf("***Fail to open file '%s'\r\n", run.paths[nFile].GetString());
            return FALSE;
        }
        std::error_code ec;
        sizes[nFile] = std::filesystem::file_size(run.paths[nFile].GetString(), ec);
        if (ec)
            sizes[nFile] = 0;
    }
    if (sizes[0] == 0 || sizes[1] == 0 || sizes[2] == 0) {
        GetDebugObj().DiagLine("***One of the Harvest file is empty Wait for next interrogation cycle.");
        return FALSE;
    }
    if (sizes[0] != sizes[1] || sizes[0] != sizes[2])
        GetDebugObj().DiagLine("***Warning: Harvest filesize mismatch.  Attempt to synchronize...");
    return TRUE;
}

// The flow of one matched triple, at the time of the level that decided it.
CTimeStampData MakeISCOFlowSample(const CTimeStampData& velocity, const CTimeStampData& level,
                                  const CTimeStampData& level2, double dLevelOffset, double dRadius)
{
    ISCOFlowInputs in;
    in.dVelocity = velocity.GetValue();
    in.bVelocityNoData = IsISCOFlowNoData(velocity);
    in.dLevel = level.GetValue();
    in.bLevelNoData = IsISCOFlowNoData(level);
    in.dLevel2 = level2.GetValue();
    in.bLevel2NoData = IsISCOFlowNoData(level2);
    const EISCOFlowFormula formula = ISCOChooseFlowFormula(in, dLevelOffset);
    const double dFlow = ISCOFlowOf(formula, in, dRadius);
    CTimeStampData flow(0, formula == EISCOFlowFormula::RoundPipe ? level.GetTime() : level2.GetTime(), dFlow);
    if (dFlow == kISCOFlowNoData)
        flow.SetNoData();
    flow.SetNew();
    return flow;
}

// Stores the flow sample and the day's volume after it; a sample not newer
// than the stored flow is passed over. False when the storage failed
// (last error 16 or 17).
bool StoreISCOFlowSample(CISCO6700ParmSrc& source, ISCOFlowFileRun& run, CTimeStampData& flow)
{
    const int nFlow = run.nFlowParm;
    const int nVolume = run.nVolumeParm;
    if (!run.bStorageOpen) {
        if (!source.openStorage(run.pStorage, run.projectPath, run.pDataSrc, flow.GetTime()))
            return false;
        run.bStorageOpen = true;
        run.tLast = run.pStorage->GetLastTime(nFlow);
    }
    const LONG tFlow = static_cast<LONG>(flow.GetTime().GetTime());
    if (tFlow <= run.tLast) {
        GetDebugObj().DiagPrintf("Skip duplicate sample at %s\r\n", ISCOFlowTimeText(flow.GetTime()).GetString());
        return true;
    }
    if (!source.appendSample(run.pStorage, run.projectPath, run.pDataSrc, flow, nFlow))
        return false;
    CISCOConfig& config = source.GetConfig();
    if (!flow.IsNoData())
        config.m_dDailyVolume =
            ISCONextDailyVolume(config.m_dDailyVolume, flow.GetValue(), run.tLast, tFlow, run.tBound);
    CTimeStampData volume = flow;
    volume.SetValue(config.m_dDailyVolume);
    if (!source.appendSample(run.pStorage, run.projectPath, run.pDataSrc, volume, nVolume))
        return false;
    run.tLast = tFlow;
    if (CParmData* pFlow = source.GetParmData(nFlow))
        pFlow->AddSample(flow);
    if (CParmData* pVolume = source.GetParmData(nVolume))
        pVolume->AddSample(volume);
    return true;
}

// Walks the velocity file to its end (true), matching each velocity with
// the two levels; false when a file could not be read, a level file ran
// out or the storage failed.
bool RunISCOFlowFiles(CISCO6700ParmSrc& source, ISCOFlowFileRun& run)
{
    constexpr int kVel = CISCO6700ParmSrc::kFlowVelocity;
    constexpr int kLev = CISCO6700ParmSrc::kFlowLevel;
    constexpr int kLev2 = CISCO6700ParmSrc::kFlowLevel2;
    const CISCOConfig& config = source.GetConfig();
    run.dRadius = ISCOPipeDiameterMetres(config) * kISCOFeetPerMetre / 2.0;
    run.nTolerance = ISCOPartitionIntervalSec(config, source.m_FlowIndexes[kLev2]);
    run.tBound = ISCOFlowTimeBound();
    CTimeStampData velocity;
    CTimeStampData levels[CISCO6700ParmSrc::kFlowFileCount];
    bool matched[CISCO6700ParmSrc::kFlowFileCount] = {};
    for (int nRecord = 0;; ++nRecord) {
        const EISCOFlowRead read = ReadISCOFlowRecord(run.files[kVel].get(), velocity);
        if (read == EISCOFlowRead::End)
            return true;
        if (read == EISCOFlowRead::Short) {
            GetDebugObj().DiagPrintf("***Fail reading recno %d from file '%s'\r\n", nRecord,
                                     run.paths[kVel].GetString());
            return false;
        }
        const LONG tVelocity = static_cast<LONG>(velocity.GetTime().GetTime());
        for (int nFile = kLev; nFile <= kLev2 && (nFile == kLev || matched[kLev]); ++nFile) {
            if (matched[nFile])
                continue;
            switch (SearchISCOFlowFile(run.files[nFile].get(), tVelocity, run.nTolerance, levels[nFile])) {
            case EISCOFlowSearch::Match:
                matched[nFile] = true;
                break;
            case EISCOFlowSearch::NotYet:
                break;
            case EISCOFlowSearch::Exhausted:
                run.exhausted[nFile] = true;
                return false;
            case EISCOFlowSearch::ReadError:
                return false;
            }
        }
        if (!matched[kLev] || !matched[kLev2])
            continue;
        matched[kLev] = matched[kLev2] = false;
        CTimeStampData flow =
            MakeISCOFlowSample(velocity, levels[kLev], levels[kLev2], config.m_dLevelOffset, run.dRadius);
        if (!StoreISCOFlowSample(source, run, flow))
            return false;
    }
}

// The four queues walk in step: the three inputs share their positions,
// and all four their capacity.
BOOL AreISCOFlowQueuesInStep(CLogDataQ* const queues[4])
{
    const CLogDataQ& velocity = *queues[CISCO6700ParmSrc::kFlowVelocity];
    for (int i = CISCO6700ParmSrc::kFlowLevel; i <= CISCO6700ParmSrc::kFlowLevel2; ++i) {
        if (queues[i]->GetHead() != velocity.GetHead()) {
            GetDebugObj().DiagLine("***One of Harvest logQ HEADs are NOT SYNC***");
            return FALSE;
        }
    }
    for (int i = CISCO6700ParmSrc::kFlowLevel; i <= CISCO6700ParmSrc::kFlowLevel2; ++i) {
        if (queues[i]->GetTail() != velocity.GetTail()) {
            GetDebugObj().DiagLine("***One of Harvest logQ TAILs are NOT SYNC***");
            return FALSE;
        }
    }
    for (int i = CISCO6700ParmSrc::kFlowLevel; i <= CISCO6700ParmSrc::kFlowFlow; ++i) {
        if (queues[i]->GetCapacity() != velocity.GetCapacity()) {
            GetDebugObj().DiagLine("***One of Harvest logQ SIZEs are NOT SYNC***");
            return FALSE;
        }
    }
    return TRUE;
}

CTimeStampData MakeISCOQueueFlowSample(const CTimeStampData& velocity, const CTimeStampData& level,
                                       const CTimeStampData& level2, double dRadius)
{
    const bool bPipe = ISCOQueueUsesRoundPipe(level.GetValue(), level2.GetValue());
    const CTimeStampData& from = bPipe ? level : level2;
    const double dFlow = bPipe ? CISCO6700ParmSrc::RoundPipeFlow(level.GetValue(), velocity.GetValue(), dRadius)
                               : CISCO6700ParmSrc::PowerLawFlow(level2.GetValue());
    CTimeStampData flow(0, from.GetTime(), dFlow);
    if (from.IsNew())
        flow.SetNew();
    return flow;
}

} // namespace

// ---- Set-up

void CISCO6700ParmSrc::SetupFlowParms(CDWordArray& nids)
{
    m_FlowIndexes.fill(-1);
    CISCOConfig& config = GetConfig();
    config.m_bFlowComputation = 0;
    static const struct {
        DWORD nid;
        int index;
        const char* duplicateText;
    } inputs[] = {{kISCOFlowVelocityNID, kFlowVelocity, "Multiple velocity parameters."},
                  {kISCOFlowLevelNID, kFlowLevel, "Multiple level parameters."},
                  {kISCOFlowLevel2NID, kFlowLevel2, "Multiple level2 parameters."}};
    for (int i = 0; i < nids.GetSize(); ++i) {
        for (const auto& input : inputs) {
            if (nids.GetAt(i) != input.nid)
                continue;
            if (m_FlowIndexes[input.index] >= 0) {
                GetShellServices().MessageBox(input.duplicateText, MB_OK);
                m_FlowIndexes.fill(-1);
                return;
            }
            m_FlowIndexes[input.index] = i;
        }
    }
    if (m_FlowIndexes[kFlowVelocity] < 0 || m_FlowIndexes[kFlowLevel] < 0 || m_FlowIndexes[kFlowLevel2] < 0 ||
        !IsISCOFlowDeviceSupported(config) || !AreISCOFlowIntervalsEqual(config, m_FlowIndexes)) {
        m_FlowIndexes.fill(-1);
        return;
    }
    config.m_bFlowComputation = 1;
    m_FlowIndexes[kFlowFlow] = static_cast<int>(nids.Add(kISCOFlowNID));
    m_FlowIndexes[kFlowVolume] = static_cast<int>(nids.Add(kISCOVolumeNID));
}

// ---- Flow sample files

CString CISCO6700ParmSrc::GetFlowFilePath(int nFile, BOOL bMustExist) const
{
    if (nFile < 0 || nFile >= kFlowFileCount)
        return CString();
    CString name;
    if (GetDeviceID() == kISCOFlowUnnumberedDeviceID)
        name.Format("%s.raw", kISCOFlowFileStems[nFile]);
    else
        name.Format("%s%u.raw", kISCOFlowFileStems[nFile], static_cast<unsigned>(GetDeviceID()));
    CString path = MakeTempFilePath(name);
    if (bMustExist && !FileExists(path))
        return CString();
    return path;
}

void CISCO6700ParmSrc::DeleteFlowFiles()
{
    for (int nFile = 0; nFile < kFlowFileCount; ++nFile)
        DeleteISCOFlowFile(GetFlowFilePath(nFile));
}

BOOL CISCO6700ParmSrc::OpenFlowFilesForAppend()
{
    CloseFlowFiles();
    for (int nFile = 0; nFile < kFlowFileCount; ++nFile) {
        const CString path = GetFlowFilePath(nFile);
        m_FlowAppendFiles[nFile] = std::fopen(path.GetString(), "ab");
        if (m_FlowAppendFiles[nFile] == nullptr) {
            GetDebugObj().DiagPrintf("***Fail to open file '%s'.  Skip Harvest data processing.\r\n", path.GetString());
            CloseFlowFiles();
            return FALSE;
        }
    }
    return TRUE;
}

void CISCO6700ParmSrc::AppendFlowSample(int nParm, const CTimeStampData& sample)
{
    for (int nFile = 0; nFile < kFlowFileCount; ++nFile) {
        std::FILE* pFile = m_FlowAppendFiles[nFile];
        if (pFile == nullptr || m_FlowIndexes[nFile] != nParm)
            continue;
        BYTE record[kISCOFlowRecordBytes];
        PackISCOFlowRecord(sample, record);
        if (std::fwrite(record, 1, sizeof record, pFile) != sizeof record)
            GetDebugObj().DiagPrintf("***Fail writing file '%s'.\r\n", GetFlowFilePath(nFile).GetString());
        return;
    }
}

void CISCO6700ParmSrc::CloseFlowFiles()
{
    for (std::FILE*& pFile : m_FlowAppendFiles) {
        if (pFile != nullptr)
            std::fclose(pFile);
        pFile = nullptr;
    }
}

// ---- The computation

int CISCO6700ParmSrc::ProcessFlowFiles(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc)
{
    if (!GetConfig().m_bFlowComputation)
        return 1;
    ISCOFlowFileRun run;
    if (!AreISCOFlowIndexesUsable(*this, run.nFlowParm, run.nVolumeParm))
        return 0;
    // Whatever the parser appended must be on disk before it is read.
    CloseFlowFiles();
    run.pStorage = pStorage;
    run.projectPath = projectPath;
    run.pDataSrc = pDataSrc;
    if (!OpenISCOFlowFilesForRead(*this, run))
        return 0;
    m_nLastError = PARMSRC_OK;
    const bool bAtEnd = RunISCOFlowFiles(*this, run);
    for (ISCOFlowFilePtr& pFile : run.files)
        pFile.reset();
    if (bAtEnd)
        DeleteISCOFlowFile(run.paths[kFlowVelocity]);
    for (int nFile = kFlowLevel; nFile <= kFlowLevel2; ++nFile) {
        if (run.exhausted[nFile])
            DeleteISCOFlowFile(run.paths[nFile]);
    }
    if (run.bStorageOpen)
        pStorage->CloseAll();
    return bAtEnd ? 1 : 0;
}

int CISCO6700ParmSrc::ProcessFlowQueues()
{
    // The queues are the chosen parameters'.
    const int nQueues = GetLogDataQCount();
    int parms[4] = {};
    for (int i = kFlowVelocity; i <= kFlowFlow; ++i) {
        parms[i] = m_Map.ParmIndexOf(m_FlowIndexes[i]);
        if (parms[i] < 0 || parms[i] >= nQueues) {
            GetDebugObj().DiagLine("***Harvest parm idx out of bound***");
            return 0;
        }
    }
    CLogDataQ* queues[4] = {};
    for (int i = kFlowVelocity; i <= kFlowFlow; ++i) {
        queues[i] = GetLogDataQ(parms[i]);
        if (queues[i] == nullptr) {
            m_nLastError = PARMSRC_NO_QUEUE;
            GetDebugObj().DiagLine("***One of Harvest logQ is NULL***");
            return 0;
        }
    }
    for (int i = kFlowVelocity; i <= kFlowLevel2; ++i) {
        if (queues[i]->IsEmpty()) {
            GetDebugObj().DiagLine("***One of Harvest logQ is empty***");
            return 0;
        }
    }
    m_nLastError = PARMSRC_OK;
    if (!AreISCOFlowQueuesInStep(queues))
        return 0;
    // The queues hold the project's units, and the radius goes in as the
    // device record states it.
    const double dRadius = ISCOPipeDiameterMetres(GetConfig()) / 2.0;
    CLogDataQ& flowQueue = *queues[kFlowFlow];
    const int nHead = queues[kFlowVelocity]->GetHead();
    const int nTail = queues[kFlowVelocity]->GetTail();
    flowQueue.SetHead(nHead);
    flowQueue.SetTail(nTail);
    for (int nPos = nTail; nPos != nHead; nPos = flowQueue.NextPos(nPos)) {
        CTimeStampData velocity;
        CTimeStampData level;
        CTimeStampData level2;
        queues[kFlowVelocity]->Get(velocity, nPos);
        queues[kFlowLevel]->Get(level, nPos);
        queues[kFlowLevel2]->Get(level2, nPos);
        flowQueue.Set(MakeISCOQueueFlowSample(velocity, level, level2, dRadius), nPos);
    }
    return 1;
}

// ---- The formulas

double CISCO6700ParmSrc::RoundPipeFlow(double dLevel, double dVelocity, double dRadius)
{
    return ISCORoundPipeArea(dLevel, dRadius) * dVelocity;
}

double CISCO6700ParmSrc::PowerLawFlow(double dLevel)
{
    return ISCOPowerLawFlow(dLevel);
}
