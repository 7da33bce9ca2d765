#pragma once
// The sample project shipped with the program ("Sample1.qpr" in the Users
// folder): one lake site with a Pelk logger on a serial port and a second
// logger reached through the first one's switched port, both interrogated
// every two minutes, their readings stored in the project's data files and
// posted to the project's own SQLite database.
//
// What the sample holds is shared with `make run` (scripts/run-with-logger
// starts a simulated logger pair that matches it) and with the tests.

#include "platform/afx/AfxTypes.h"

#include <string>

class CQuorixDoc;

namespace sampleproject {

inline constexpr const char* kFileName = "Sample1.qpr";
inline constexpr const char* kProjectName = "Sample1";
inline constexpr const char* kSiteName = "Clearwater Lake";

// The serial port the sample's loggers are reached over. scripts/run-with-
// logger maps this COM number to its simulator's pseudo-terminal.
inline constexpr int kComNumber = 1;
inline constexpr int kBaudRate = 9600;

// The Pelk logger's data source type in the project file.
inline constexpr int kPelkTypeCode = 42;

// Both loggers are interrogated every two minutes, on the minute.
inline constexpr int kInterrogateSeconds = 120;
inline constexpr int kInterrogateOffset = 0;
// The loggers log a record every 15 minutes and sample every minute, as
// scripts/run-with-logger's simulator does: the intervals an identification
// reads from the logger.
inline constexpr int kLogSeconds = 900;
inline constexpr int kSampleSeconds = 60;
// Seconds a logger has to answer on this link.
inline constexpr int kReplyTimeout = 2;
// Samples each parameter keeps in memory for the views.
inline constexpr int kRingSize = 8;

// The relaying logger's port that the second logger hangs on.
inline constexpr int kRelayPort = 3;

// One logger of the sample: its data source's name, its address and device
// id on the bus, and the relaying logger's address (0: wired straight to
// the computer).
struct SampleLogger {
    const char* name;
    DWORD address;
    WORD deviceID;
    DWORD relayAddress;
};

inline constexpr SampleLogger kLoggers[] = {
    {"Inlet logger", 5, 4660, 0},
    {"Outfall logger", 7, 4661, 5},
};
inline constexpr int kLoggerCount = static_cast<int>(sizeof(kLoggers) / sizeof(kLoggers[0]));

// Every logger logs the same parameters, in this order: water temperature
// (degrees C) and specific conductance (mS/cm) of a Modbus probe (channel
// type 12), then its battery (V, channel type 7). Each parameter by its
// group and unit in the shipped parameter library.
struct SampleParm {
    int channelType;
    int group;
    int unit;
};

inline constexpr int kProbeChannelType = 12;
inline constexpr int kBatteryChannelType = 7;
inline constexpr SampleParm kParms[] = {
    {kProbeChannelType, 3, 0},   // Water Temperature, degrees C
    {kProbeChannelType, 4, 0},   // Specific Conductance, mS/cm
    {kBatteryChannelType, 35, 0}, // Battery Voltage, V
};
inline constexpr int kParmCount = static_cast<int>(sizeof(kParms) / sizeof(kParms[0]));

// The sensors of every logger, one channel each, in the order of the
// parameters they log, as the setup wizard's Sensor page adds them: the
// device library's entry and the run of parameters it logs.
struct SampleSensor {
    const char* name;
    DWORD dwDevNID;
    int nFirstParm;
    int nParmCount;
};

inline constexpr SampleSensor kSensors[] = {
    {"Water quality probe", 0x00100110, 0, 2}, // QualSense-M on the logger's RS-485 port
    {"Battery", 0x00270019, 2, 1},             // the logger's own supply
};
inline constexpr int kSensorCount = static_cast<int>(sizeof(kSensors) / sizeof(kSensors[0]));

// The loggers average the minute's samples into each logged value.
inline constexpr int kLogValueAverage = 1;

// The copy of the program the sample is made for. A server copy reads the
// loggers and answers other copies' requests for their latest samples; a
// client copy reads no logger: its loggers' log schedule takes their latest
// samples from the server at serverAddress.
// A client copy logs what the server hands it on the loggers' log schedule;
// an interrogating client is the server's own project in client mode: its
// loggers keep their interrogation schedule and it logs nothing itself.
struct SampleMode {
    enum Kind { Standalone, Server, Client, InterrogatingClient };
    Kind kind = Standalone;
    std::string serverAddress;
};

// Builds the sample project in doc and saves it at path (the document's
// own start of a new project). The parameter and device libraries must be
// loaded and the services a project needs registered. Returns FALSE, with
// the reason in error, when any step fails. A test may ask for a shorter
// interrogation interval than the shipped one, so that it need not wait two
// minutes.
BOOL BuildSampleProject(CQuorixDoc& doc, const std::string& path, std::string& error,
                        int interrogateSeconds = kInterrogateSeconds, const SampleMode& mode = SampleMode());

} // namespace sampleproject
