#include "setup/LoggerLogSettings.h"

#include "model/CKiv_DevLibNode.h"

namespace {

constexpr int kLogSettingsSecPerMin = 60;
constexpr int kLogSettingsChoiceLogger = 1;
constexpr int kLogSettingsChoicePC = 2;

} // namespace

void CLoggerLogSettings::LoadFrom(const CKiv_DevLibNode& entry)
{
    nLogValue = entry.GetLogValueType();
    nSampleMinutes = entry.GetSampleInterval() / kLogSettingsSecPerMin;
    nLogMinutes = entry.GetLogInterval() / kLogSettingsSecPerMin;
    bLogToPC = entry.IsLogToPC() ? 1 : 0;
    nMemoryMode = entry.GetLogMemoryMode();
    nLogMode = entry.GetLogMode();
    trigger = entry.GetTriggerText();
}

BOOL CLoggerLogSettings::WriteChangesTo(CKiv_DevLibNode& entry, const CLoggerLogSettings& loaded) const
{
    BOOL bChanged = FALSE;
    auto write = [&bChanged](bool bDiffers, auto&& set) {
        if (bDiffers) {
            set();
            bChanged = TRUE;
        }
    };
    write(nLogValue != loaded.nLogValue, [&] { entry.SetLogValueType(nLogValue); });
    // The two intervals were checked as a pair in minutes: a change to
    // either writes both, so the entry never pairs a new minute value with
    // an old odd number of seconds.
    write(nSampleMinutes != loaded.nSampleMinutes || nLogMinutes != loaded.nLogMinutes, [&] {
        entry.SetSampleInterval(nSampleMinutes * kLogSettingsSecPerMin);
        entry.SetLogInterval(nLogMinutes * kLogSettingsSecPerMin);
    });
    write(bLogToPC != loaded.bLogToPC,
          [&] { entry.SetLogChoice(bLogToPC ? kLogSettingsChoicePC : kLogSettingsChoiceLogger); });
    write(nMemoryMode != loaded.nMemoryMode, [&] { entry.SetLogMemoryMode(nMemoryMode); });
    write(nLogMode != loaded.nLogMode, [&] { entry.SetLogMode(nLogMode); });
    write(trigger != loaded.trigger, [&] { entry.SetTriggerText(trigger); });
    return bChanged;
}

const char* CLoggerLogSettings::CheckIntervals(int nSample, int nLog, int nLogValue)
{
    if (nLog < nSample)
        return "Sample interval must be smaller or the same as log interval.";
    if ((nSample == 0) != (nLog == 0))
        return "Sample interval must be the same as log interval.";
    if (nSample == 0)
        return nullptr;
    if (nLog % nSample != 0)
        return "Log interval must be multiple of sample interval.";
    if (nSample != nLog && nLogValue == LOG_INSTANTANEOUS)
        return "With log type set to 'Instantaneous',the sample and log interval should be the same.";
    if (nSample == nLog && nLogValue != LOG_INSTANTANEOUS)
        return "With log and sample intervals the same, the log type should be set to 'Instantaneous'.";
    return nullptr;
}
