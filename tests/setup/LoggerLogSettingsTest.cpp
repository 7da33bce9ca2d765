// The interval rules of the wizard's Log page, and what writing the page's
// values back into a library entry changes.

#include "model/CKiv_DevLibNode.h"
#include "setup/LoggerLogSettings.h"
#include "setup/LoggerOutputSettings.h"

#include <gtest/gtest.h>

namespace {

using Log = CLoggerLogSettings;

TEST(LoggerLogSettingsTest, IntervalRulesInOrder)
{
    struct Case {
        int nSample, nLog, nValue;
        const char* message;
    };
    const Case cases[] = {
        {15, 60, Log::LOG_AVERAGE, nullptr},
        {15, 60, Log::LOG_INSTANTANEOUS,
         "With log type set to 'Instantaneous',the sample and log interval should be the same."},
        {0, 0, Log::LOG_MAXIMUM, nullptr},
        {0, 0, Log::LOG_INSTANTANEOUS, nullptr},
        {20, 50, Log::LOG_AVERAGE, "Log interval must be multiple of sample interval."},
        {60, 15, Log::LOG_AVERAGE, "Sample interval must be smaller or the same as log interval."},
        {0, 15, Log::LOG_AVERAGE, "Sample interval must be the same as log interval."},
        {30, 30, Log::LOG_MINIMUM,
         "With log and sample intervals the same, the log type should be set to 'Instantaneous'."},
        {30, 30, Log::LOG_INSTANTANEOUS, nullptr},
    };
    for (const Case& c : cases) {
        const char* message = Log::CheckIntervals(c.nSample, c.nLog, c.nValue);
        EXPECT_STREQ(message, c.message) << c.nSample << " / " << c.nLog << " / " << c.nValue;
    }
}

// Loading and writing back unchanged values leaves the entry as it was,
// 90 s intervals included (shown as 1 minute); a changed value is written.
TEST(LoggerLogSettingsTest, WritesOnlyTheValuesThatChanged)
{
    CKiv_DevLibNode entry;
    entry.SetSampleInterval(90);
    entry.SetLogInterval(90);
    entry.SetLogChoice(1);
    Log loaded;
    loaded.LoadFrom(entry);
    EXPECT_EQ(loaded.nLogMinutes, 1);
    EXPECT_FALSE(loaded.WriteChangesTo(entry, loaded));
    EXPECT_EQ(entry.GetSampleInterval(), 90);
    EXPECT_EQ(entry.GetLogInterval(), 90);

    Log edited = loaded;
    edited.nLogMinutes = 5;
    edited.bLogToPC = 1;
    EXPECT_TRUE(edited.WriteChangesTo(entry, loaded));
    EXPECT_EQ(entry.GetLogInterval(), 300);
    EXPECT_EQ(entry.GetSampleInterval(), 60) << "the pair is written as checked";
    EXPECT_TRUE(entry.IsLogToPC());
}

TEST(LoggerLogSettingsTest, MaintenanceSwitchNeedsAChannelOnlyWhenEnabled)
{
    CLoggerOutputSettings off;
    off.nMaintChannel = 1;
    EXPECT_EQ(off.CheckMaintSwitch(), nullptr);
    EXPECT_EQ(off.nMaintChannel, 0);

    CLoggerOutputSettings on;
    on.bMaintSwitch = 1;
    EXPECT_STREQ(on.CheckMaintSwitch(), "Please select an IO chanel that the maintenance switch is connected to.");
    on.nMaintChannel = 1;
    EXPECT_EQ(on.CheckMaintSwitch(), nullptr);
}

} // namespace
