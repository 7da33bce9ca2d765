#pragma once
// Synthetic pressure records and linear wave theory worked out apart from
// the code under test: the wave number here solves the dispersion relation
// omega^2 = g k tanh(k h) by Newton's method, not by Hunt's approximation.

#include "services/CWaveStats.h"
#include "settings/CAppProfile.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace wavetest {

constexpr double kGravity = 9.81;

// One sinusoid of a record: the bin it falls on exactly, its amplitude in
// the pressure record (water depth units) and its phase.
struct Component {
    int nBin;
    double dAmplitude;
    double dPhase = 0.0;
};

inline double BinFrequency(int nBin, int n, double dSampleRate)
{
    return nBin * dSampleRate / n;
}

// The depth readings of a record: the mean depth plus the components.
inline std::vector<double> PressureRecord(int n, double dSampleRate, double dDepth,
                                          const std::vector<Component>& components)
{
    std::vector<double> readings(static_cast<size_t>(n), dDepth);
    for (const Component& c : components) {
        const double omega = 2.0 * std::numbers::pi * BinFrequency(c.nBin, n, dSampleRate);
        for (int j = 0; j < n; ++j)
            readings[static_cast<size_t>(j)] += c.dAmplitude * std::sin(omega * j / dSampleRate + c.dPhase);
    }
    return readings;
}

inline double ExactWaveNumber(double dFrequency, double dDepth)
{
    const double omega = 2.0 * std::numbers::pi * dFrequency;
    double k = omega * omega / kGravity; // deep water: a start above the root
    if (k * dDepth < 0.5)
        k = omega / std::sqrt(kGravity * dDepth); // shallow water
    for (int i = 0; i < 50; ++i) {
        const double tanhKh = std::tanh(k * dDepth);
        const double f = kGravity * k * tanhKh - omega * omega;
        const double df = kGravity * tanhKh + kGravity * k * dDepth * (1.0 - tanhKh * tanhKh);
        k -= f / df;
    }
    return k;
}

// How much of the surface's motion a sensor at dHeight above the bottom sees.
inline double PressureResponse(double dFrequency, double dDepth, double dHeight)
{
    const double k = ExactWaveNumber(dFrequency, dDepth);
    return std::cosh(k * dHeight) / std::cosh(k * dDepth);
}

// The tuning of a program with default settings.
inline CWaveTuning DefaultTuning()
{
    return CWaveTuning::FromProfile(CAppProfile());
}

// A raw wave data file as the logger upload leaves it, in a folder of its
// own that goes with the object.
class CBurstFile {
public:
    CBurstFile(double dSampleRate, const std::vector<double>& readings)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-wave-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
        std::ostringstream text;
        text.precision(17);
        text << "; Korvane Technology, Inc.\r\nFileVersion=1\r\nSampleRate=" << dSampleRate
             << "\r\nSampleSize=" << readings.size() << "\r\nSampleTime=240607_120000\r\n";
        for (double reading : readings)
            text << reading << "\r\n";
        std::ofstream(Path(), std::ios::binary) << text.str();
    }
    ~CBurstFile()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    CBurstFile(const CBurstFile&) = delete;
    CBurstFile& operator=(const CBurstFile&) = delete;

    std::string Path() const { return m_folder + "/waverawdata_240607_120000.csv"; }

private:
    std::string m_folder;
};

} // namespace wavetest
