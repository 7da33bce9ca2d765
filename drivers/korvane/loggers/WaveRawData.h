#pragma once
// The raw wave data file of one wave burst, as the logger upload writes it
// (a key=value file, ";" comment lines skipped):
//   FileVersion=n    any value
//   SampleRate=x     Hz, a real
//   SampleSize=n     must be there; not used further
//   SampleTime=yymmdd_hhmmss  local time of the burst
//   then one reading per line; a line holding "#" is a missing reading.
// Reading it runs the wave analysis on the readings and gives the burst's
// two wave results. A failure gives both results a negative code instead
// (below), which the wave channel then stores as its values.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <functional>

// The values a wave channel stores when a burst could not be analysed.
enum EWaveResultCode : int {
    WAVE_OK = 0,
    WAVE_NO_FOLDER = -2,       // the raw wave data folder could not be made
    WAVE_NO_TEMP_FILE = -3,    // the upload left no file for the burst
    WAVE_COPY_FAILED = -4,     // the burst's file could not be copied to its folder
    WAVE_OPEN_FAILED = -5,
    WAVE_NO_FILE_VERSION = -6,
    WAVE_NO_SAMPLE_RATE = -7,
    WAVE_NO_SAMPLE_SIZE = -8,
    WAVE_NOT_POWER_OF_TWO = -9, // the analysis needs a power-of-two count
    WAVE_NO_SAMPLE_TIME = -10,
    WAVE_BAD_SAMPLE_TIME = -11,
    WAVE_ANALYSIS_FAILED = -12,
    WAVE_STATISTICS_FAILED = -13,
};

// A reading the file marks missing.
constexpr double kMissingWaveReading = -9999999.0;
// Readings past this many lines are not read.
constexpr int kMaxWaveReadings = 4096;

struct CWaveBurstResult {
    // WAVE_OK, or the code both results hold.
    int nCode = WAVE_OK;
    // Local time of the burst; 0 until the file's SampleTime was read.
    CTime burstTime;
    double dFirst = 0.0;
    double dSecond = 0.0;

    // Both results become the code.
    static CWaveBurstResult Failed(int nCode);
};

// The data translation of the wave channel's parameter, applied to each
// reading; empty for none.
using WaveReadingTranslation = std::function<double(double)>;

// Reads the file and analyses its readings. Each failure with a message
// writes it, naming the path, to the diagnostic output.
CWaveBurstResult ReadWaveRawDataFile(LPCTSTR path, const WaveReadingTranslation& translate);
