#include "core/SigmaTheta.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/StatisticsConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kHeadingLines = 4;
constexpr int kSigmaThetaLineBufferSize = 200;   // lines are read 199 characters at a time
constexpr double kNotValid = -1.0;
constexpr std::int64_t kSecondsPerHour = 3600;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool SkipLines(std::FILE* file, int count)
{
    char line[kSigmaThetaLineBufferSize];
    for (int i = 0; i < count; ++i)
        if (!std::fgets(line, sizeof line, file))
            return false;
    return true;
}

std::optional<int> ToInt(const char* token)
{
    if (!token)
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(token, &end, 10);
    if (end == token)
        return std::nullopt;
    return static_cast<int>(std::clamp<long>(value, -100000, 100000));
}

struct Sample {
    std::int64_t time;
    double direction;
};

// One data line, split as the export writes it: day "/" month "/" year " "
// hour ":" minute " " AM|PM "," direction. A line whose date or time fields
// are missing or out of range gives nothing.
std::optional<Sample> ParseLine(char* line)
{
    char* save = nullptr;
    const auto day = ToInt(strtok_r(line, "/", &save));
    const auto month = ToInt(strtok_r(nullptr, "/", &save));
    auto year = ToInt(strtok_r(nullptr, " ", &save));
    auto hour = ToInt(strtok_r(nullptr, ": ", &save));
    const int minute = ToInt(strtok_r(nullptr, " ", &save)).value_or(0);
    const char* meridiem = strtok_r(nullptr, ",", &save);
    const char* direction = strtok_r(nullptr, " /:,", &save);
    if (!day || !month || !year || !hour)
        return std::nullopt;
    if (*year < 1900)
        *year += 2000;
    if (meridiem && std::strncmp(meridiem, "AM", 2) == 0 && *hour == 12)
        *hour = 0;
    else if (meridiem && std::strncmp(meridiem, "PM", 2) == 0 && *hour < 12)
        *hour += 12;
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12 || *hour < 0 || *hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;

    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1))
        return std::nullopt;

    double value = direction ? std::atof(direction) : kNotValid;
    if (!(value > 0.0 && value <= 359.0))
        value = kNotValid;
    return Sample{static_cast<std::int64_t>(time), value};
}

} // namespace

BOOL SigmaTheta::LoadFile(LPCTSTR path)
{
    m_times.clear();
    m_directions.clear();
    m_nHourCount = 0;
    m_nInvalidCount = 0;
    m_nSkippedLines = 0;

    FilePtr file(path ? std::fopen(path, "r") : nullptr);
    if (!file)
        return FALSE;
    if (!SkipLines(file.get(), kHeadingLines))
        return TRUE;

    char line[kSigmaThetaLineBufferSize];
    while (std::fgets(line, sizeof line, file.get())) {
        const auto sample = ParseLine(line);
        if (!sample) {
            ++m_nSkippedLines;
            continue;
        }
        m_times.push_back(sample->time);
        m_directions.push_back(sample->direction);
        if (sample->direction == kNotValid)
            ++m_nInvalidCount;
    }
    if (m_nSkippedLines > 0)
        GetLogFile().LogPrintf("Sigma theta: skipped %d line(s) of '%s' without a readable date and time.",
                               m_nSkippedLines, path);
    if (m_times.empty())
        return TRUE;

    const auto [earliest, latest] = std::minmax_element(m_times.begin(), m_times.end());
    m_firstHour = FloorDiv(*earliest, kSecondsPerHour);
    const std::int64_t hours = FloorDiv(*latest, kSecondsPerHour) - m_firstHour + 1;
    m_nHourCount = static_cast<int>(std::min<std::int64_t>(hours, std::numeric_limits<int>::max()));
    return TRUE;
}

bool SigmaTheta::ComputeHourly(double* out, int hours) const
{
    if (hours <= 0 || hours != m_nHourCount || !out)
        return false;
    if (hours > kMaxHours) {
        GetLogFile().LogPrintf("Sigma theta: the samples span %d hours, more than the %d of a plausible export; "
                               "check the years of the data.",
                               hours, kMaxHours);
        return false;
    }
    // quarters[j][q]: the valid directions of hour j, minutes 15q to 15q+14.
    std::vector<std::array<std::vector<double>, 4>> quarters(static_cast<std::size_t>(hours));
    for (std::size_t i = 0; i < m_times.size(); ++i) {
        if (m_directions[i] == kNotValid)
            continue;
        const std::int64_t hour = FloorDiv(m_times[i], kSecondsPerHour);
        const auto j = static_cast<std::size_t>(hour - m_firstHour);
        const auto minute = static_cast<std::size_t>((m_times[i] - hour * kSecondsPerHour) / 60);
        quarters[j][minute / 15].push_back(m_directions[i]);
    }
    for (std::size_t j = 0; j < quarters.size(); ++j)
        out[j] = ComputeHour(quarters[j]);
    return true;
}

double SigmaTheta::Yamartino(double eps)
{
    return std::asin(eps) * (1.0 + (2.0 / std::sqrt(3.0) - 1.0) * eps * eps * eps);
}

double SigmaTheta::ComputeHour(const std::array<std::vector<double>, 4>& quarters)
{
    double sumOfSquares = 0.0;
    int periods = 0;
    for (const auto& directions : quarters) {
        if (directions.empty())
            continue;
        double sinSum = 0.0;
        double cosSum = 0.0;
        for (double degrees : directions) {
            const double theta = degrees * kStatPi / 180.0;
            sinSum += std::sin(theta);
            cosSum += std::cos(theta);
        }
        const double sa = sinSum / static_cast<double>(directions.size());
        const double ca = cosSum / static_cast<double>(directions.size());
        const double rest = 1.0 - (sa * sa + ca * ca);
        const double eps = rest > 0.0 ? std::sqrt(rest) : 0.0;
        const double sigma = Yamartino(eps);
        sumOfSquares += sigma * sigma;
        ++periods;
    }
    if (periods == 0)
        return kNotValid;
    return std::sqrt(sumOfSquares / periods) * 180.0 / kStatPi;
}
