#include "drivers/korvane/loggers/WaveRawData.h"

#include "drivers/korvane/loggers/CWaveAnalysis.h"

#include "core/CCfgFile.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Two-digit years above this are of the 1900s.
constexpr int kLastCenturyYear = 69;

CWaveBurstResult FailWith(int nCode, const char* format, LPCTSTR path)
{
    GetDebugObj().DiagPrintf(format, path);
    return CWaveBurstResult::Failed(nCode);
}

BOOL IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// The rest of a "name=" line as a real. A rate the analysis could not
// divide by (zero, negative, not finite) is refused like a missing one.
BOOL ReadSampleRate(CCfgFile& file, double& dRate)
{
    CString text;
    if (!file.ReadStringVar(text, "SampleRate", TRUE))
        return FALSE;
    const char* begin = text.GetString();
    char* end = nullptr;
    dRate = std::strtod(begin, &end);
    if (end == begin)
        return FALSE;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' && std::isfinite(dRate) && dRate > 0.0;
}

// "yymmdd_hhmmss" as local time. FALSE when six fields are not there or
// do not name a time of day on a calendar day.
BOOL ParseSampleTime(LPCTSTR text, CTime& time)
{
    int yy = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text, "%02d%02d%02d_%02d%02d%02d", &yy, &month, &day, &hour, &minute, &second) != 6)
        return FALSE;
    if (yy < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return FALSE;
    const int year = yy > kLastCenturyYear ? 1900 + yy : 2000 + yy;
    time = CTime(year, month, day, hour, minute, second);
    return time.GetDay() == day;
}

std::vector<double> ReadReadings(CCfgFile& file, const WaveReadingTranslation& translate)
{
    std::vector<double> readings;
    while (static_cast<int>(readings.size()) < kMaxWaveReadings) {
        const char* line = file.GetNextLine();
        if (line == nullptr)
            break;
        if (std::strchr(line, '#') != nullptr) {
            readings.push_back(kMissingWaveReading);
            continue;
        }
        const double value = std::atof(line);
        readings.push_back(translate ? translate(value) : value);
    }
    return readings;
}

CWaveBurstResult Analyse(const std::vector<double>& readings, double dSampleRate, CTime burstTime)
{
    const int nCount = static_cast<int>(readings.size());
    if (!IsPowerOfTwo(nCount))
        return CWaveBurstResult::Failed(WAVE_NOT_POWER_OF_TWO);
    std::unique_ptr<CWaveAnalysis> analysis = MakeWaveAnalysis(nCount);
    if (!analysis) {
        GetDebugObj().DiagText("No wave analysis is available: the wave results are not computed.\r\n");
        return CWaveBurstResult::Failed(WAVE_ANALYSIS_FAILED);
    }
    if (!analysis->LoadSamples(readings.data(), dSampleRate))
        return CWaveBurstResult::Failed(WAVE_ANALYSIS_FAILED);
    CWaveBurstResult result;
    result.burstTime = burstTime;
    if (!analysis->CalcSpectralStats(result.dFirst, result.dSecond))
        return CWaveBurstResult::Failed(WAVE_STATISTICS_FAILED);
    return result;
}

} // namespace

CWaveBurstResult CWaveBurstResult::Failed(int nCode)
{
    CWaveBurstResult result;
    result.nCode = nCode;
    result.dFirst = nCode;
    result.dSecond = nCode;
    return result;
}

CWaveBurstResult ReadWaveRawDataFile(LPCTSTR path, const WaveReadingTranslation& translate)
{
    CCfgFile file(path);
    if (!file.OpenFile(CBaseFile::OpenRead))
        return FailWith(WAVE_OPEN_FAILED, "Fail to open raw wave data file '%s'\r\n", path);

    LONG nFileVersion = 0;
    if (!file.ReadVar(nFileVersion, "FileVersion"))
        return FailWith(WAVE_NO_FILE_VERSION, "Fail to read file version from wave data file '%s' \r\n", path);
    double dSampleRate = 0.0;
    if (!ReadSampleRate(file, dSampleRate))
        return FailWith(WAVE_NO_SAMPLE_RATE, "Fail to read sample rate from wave data file '%s' \r\n", path);
    LONG nSampleSize = 0;
    if (!file.ReadVar(nSampleSize, "SampleSize"))
        return FailWith(WAVE_NO_SAMPLE_SIZE, "Fail to read sample size from wave data file '%s' \r\n", path);
    CString timeText;
    if (!file.ReadStringVar(timeText, "SampleTime", TRUE))
        return FailWith(WAVE_NO_SAMPLE_TIME, "Fail to read sample time from wave data file '%s' \r\n", path);
    CTime burstTime;
    if (!ParseSampleTime(timeText.GetString(), burstTime))
        return FailWith(WAVE_BAD_SAMPLE_TIME, "Fail to parse sample time from wave data file '%s' \r\n", path);

    const std::vector<double> readings = ReadReadings(file, translate);
    file.Close();
    CWaveBurstResult result = Analyse(readings, dSampleRate, burstTime);
    result.burstTime = burstTime;
    return result;
}
