#pragma once
// The device links of the stand-alone sensors (nano-Q logger, CDOM sensor,
// Hoistrel winch, QualSense sensor): what their sources ask of the link,
// declared here so that the sources build while the links' wire protocols
// live in the communication layer. Each link is a communication object, so
// the port settings, the timing and the connection chain reach it as they
// reach every other one.
//
// A source makes its link with the maker registered for its kind when it is
// constructed; without a maker it has no link and refuses to talk to the
// device ("NULL PORT."). The program registers the real links at start-up,
// tests register scripted ones.

#include "comm/CCommBase.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOrra.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>
#include <memory>
#include <vector>

class CKorvaneCDOMConfig;
class CNanoQConfig;

// The 1-Wire link of a nano-Q logger. A logger-protocol object, as every
// instrument link is, so that it takes its timing from the same table.
class CNanoQLink : public CCommKorvane {
public:
    explicit CNanoQLink(void* pOwner = nullptr) : CCommKorvane(pOwner) {}

    // The most samples a mission download gives, temperature and humidity
    // together.
    static constexpr int kMaxMissionSamples = 8192;
    using RomID = std::array<BYTE, 8>;

    // The logger's 1-Wire registration number.
    virtual BOOL RdDeviceID(RomID& romID) = 0;
    // The status page into the configuration's device-read members: log
    // interval, mission sample count, mission start time, device clock,
    // roll-over and rolled-over flags, mission-running flag, status value,
    // model, high resolution.
    virtual BOOL rdStatus(CNanoQConfig& config) = 0;
    // Stops the running mission and starts a new one as the configuration
    // says.
    virtual BOOL starttMission(CNanoQConfig& config) = 0;
    // Downloads the mission: the temperature samples, then the humidity
    // samples, at most kMaxMissionSamples in all, into the buffer; the
    // configuration's first sample times and mission facts (device clock
    // included) are refreshed.
    virtual BOOL PollLogData(float* pBuffer, int& nTempCount, int& nHumidityCount, CNanoQConfig& config) = 0;
};

// The direct link of a CDOM sensor, which streams text lines of readings.
// A logger-protocol object, so that the sensor can also be reached through
// a modem or a logger route.
class CKorvaneCDOMLink : public CCommKorvane {
public:
    explicit CKorvaneCDOMLink(void* pOwner = nullptr) : CCommKorvane(pOwner) {}

    // Waits the sensor's response delay and gives the line of readings to
    // parse, as received, its line end included (a line that never ended
    // is given as far as it came).
    virtual BOOL ReadValueLine(CString& line, const CKorvaneCDOMConfig& config) = 0;
};

// The link of a Hoistrel winch: a smart-sensor protocol object, since the
// winch is reached through the pass-through of the logger at its device
// address.
class CHoistrelLink : public CCommOrra {
public:
    explicit CHoistrelLink(void* pOwner = nullptr) : CCommOrra(pOwner) {}

    // Uploads the records logged from the from-time into the raw file: each
    // received block as its 4-byte head (record count, data size, 16-bit
    // little-endian each) and its records, duplicate and out-of-order
    // blocks skipped. dwDevAddr is the logger that carries the frames, nArg
    // the winch's Modbus address. TRUE when records were written, and when
    // the winch said at once that it had nothing newer (the raw file is
    // then empty and the application's acquisition status is 9). On failure
    // no raw file is left unless it holds records, and the application's
    // acquisition status code tells why where it is known (5, 6 or 8 when
    // there was nothing to upload).
    virtual BOOL UploadLogData(LPCTSTR rawPath, CTime from, DWORD dwDevAddr, int nArg, int nParmCount) = 0;
};

// What a QualSense sensor answers to the device-ID command.
struct CQualSenseDeviceID {
    WORD wModel = 0;
    WORD wFirmware = 0;
    WORD wDeviceID = 0;
    WORD wHardwareRev = 0;
    DWORD dwDevAddr = 0;
};

// The direct link of a QualSense sensor: its record reads, its ADC channels
// and its EE memory, 4 bytes a page. A logger-protocol object: the sensor
// speaks the logger's packets on its own port.
class CQualSenseLink : public CCommKorvane {
public:
    explicit CQualSenseLink(void* pOwner = nullptr) : CCommKorvane(pOwner) {}

    static constexpr int kEEPageSize = 4;
    // Sub-commands of the sensor-record read.
    enum : int { kReadIDRecord = 1, kReadConfigRecord = 2, kReadCalRecord = 3 };

    // The device-ID command; the address the sensor answers from goes
    // into the reply when dwDevAddr asks for address 0.
    virtual BOOL RdDeviceID(DWORD dwDevAddr, CQualSenseDeviceID& id) = 0;
    // One sensor record (sub-command, record number for calibration
    // records) into exactly nLength bytes; FALSE for a reply of any other
    // length.
    virtual BOOL ReadSensorRecord(int nSubCommand, int nRecord, BYTE* pRecord, int nLength) = 0;
    // One 32-bit count per listed ADC channel.
    virtual BOOL ReadMultiADCChanel(const std::vector<int>& channels, std::vector<DWORD>& counts) = 0;
    virtual BOOL ReadMultiEEPage(int nFirstPage, BYTE* pBytes, int nPages) = 0;
    virtual BOOL WriteMultiEEPage(int nFirstPage, const BYTE* pBytes, int nPages) = 0;

    // The bus address the record, ADC and EE requests go to: the one the
    // sensor answered the device-ID command from.
    void SetSensorAddr(DWORD dwAddr) { m_dwSensorAddr = dwAddr; }
    DWORD GetSensorAddr() const { return m_dwSensorAddr; }

private:
    DWORD m_dwSensorAddr = 0;
};

using NanoQLinkMaker = std::unique_ptr<CNanoQLink> (*)();
using KorvaneCDOMLinkMaker = std::unique_ptr<CKorvaneCDOMLink> (*)();
using HoistrelLinkMaker = std::unique_ptr<CHoistrelLink> (*)();
using QualSenseLinkMaker = std::unique_ptr<CQualSenseLink> (*)();

// Registers a maker (null unregisters).
void SetNanoQLinkMaker(NanoQLinkMaker maker);
void SetKorvaneCDOMLinkMaker(KorvaneCDOMLinkMaker maker);
void SetHoistrelLinkMaker(HoistrelLinkMaker maker);
void SetQualSenseLinkMaker(QualSenseLinkMaker maker);

// A new link from the registered maker; null without one.
std::unique_ptr<CNanoQLink> MakeNanoQLink();
std::unique_ptr<CKorvaneCDOMLink> MakeKorvaneCDOMLink();
std::unique_ptr<CHoistrelLink> MakeHoistrelLink();
std::unique_ptr<CQualSenseLink> MakeQualSenseLink();
