// The wave decoder of an uploaded Pelk record: a wave or tide gauge logs
// its values like a direct channel, and its first two parameters can take
// the wave results of the record's raw burst instead. The upload leaves
// each burst in a temporary file; here it is copied into the parameter's
// raw wave data folder and analysed there (WaveRawData.h).

#include "drivers/korvane/loggers/CPelkDecoders.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"
#include "drivers/korvane/loggers/PelkDecoderSteps.h"
#include "drivers/korvane/loggers/WaveRawData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinFiles.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

using namespace pelkdecode;

namespace {

// A tide gauge's results are always computed here; a wave gauge's only
// when the logger does not compute them itself.
constexpr int kTideGaugeType = 24;

constexpr const char* kBurstTimeFormat = "%y%m%d_%H%M%S";

BOOL ComputesWaveResults(const C420maConfig& channel)
{
    return channel.m_nType == kTideGaugeType || !GetAppProfile().m_bCalculateWaveInPelk;
}

void SetBoth(double& dResult1, double& dResult2, int nCode)
{
    dResult1 = nCode;
    dResult2 = nCode;
}

} // namespace

void processWaveBurst(CPelkParmSrc& source, CPelkUploadState& state, CTime recordTime, double& dResult1,
                      double& dResult2)
{
    CInterogateDevContext& context = state.context;
    const int nParm = state.nParmIndex;
    CString folder;
    CSampleLogStorage* pStorage = context.m_pDataStorage;
    if (pStorage == nullptr ||
        !pStorage->MakeParmRawWaveFolder(context.m_pszProject, context.m_pDataSrc, recordTime, nParm, folder)) {
        GetDebugObj().DiagPrintf("Fail to create wave raw data folder '%s'.\r\n", folder.GetString());
        SetBoth(dResult1, dResult2, WAVE_NO_FOLDER);
        return;
    }
    const CString stamp = recordTime.Format(kBurstTimeFormat);
    const CString target = folder + "/waverawdata_" + stamp + ".csv";
    const CString burstFile = state.waveBasePath + "_" + stamp + ".csv";
    if (!FileExists(burstFile)) {
        GetDebugObj().DiagPrintf("Tmp raw wave data file '%s' does not exist.\r\n", burstFile.GetString());
        SetBoth(dResult1, dResult2, WAVE_NO_TEMP_FILE);
        return;
    }
    if (!CopyFile(burstFile, target, FALSE)) {
        GetDebugObj().DiagPrintf("Fail to copy wave file from '%s' to '%s'.\r\n", burstFile.GetString(),
                                 target.GetString());
        SetBoth(dResult1, dResult2, WAVE_COPY_FAILED);
        return;
    }
    const auto translate = [&source, &state, nParm](double dValue) {
        return source.TranslateValue(state, nParm, dValue);
    };
    CTime burstTime;
    readWaveRawData(target, translate, burstTime, dResult1, dResult2);
}

void readWaveRawData(LPCTSTR path, const std::function<double(double)>& translate, CTime& burstTime,
                     double& dResult1, double& dResult2)
{
    const CWaveBurstResult result = ReadWaveRawDataFile(path, translate);
    burstTime = result.burstTime;
    dResult1 = result.dFirst;
    dResult2 = result.dSecond;
}

BOOL decodeWaveChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    const int nFirst = state.nParmIndex;
    const BOOL bComputed = ComputesWaveResults(channel);
    double results[2] = {0.0, 0.0};
    if (bComputed)
        processWaveBurst(source, state, state.recordTime, results[0], results[1]);

    return ForEachLoggedParm(source, state, channel, [&](int j, DWORD raw) {
        const DWORD dwNID = ChannelNIDOf(channel, nFirst, state.nParmIndex);
        // The results are stored as they are, without conversion.
        const double* pResult = bComputed && j < 2 ? &results[j] : nullptr;
        return StoreDirectValue(source, state, DecodeDirectValue(dwNID, raw, state.wFirmware), pResult);
    });
}
