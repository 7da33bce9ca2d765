#pragma once
// The link to a nano-Q miniature logger, a 1-Wire device of family 0x21 or
// 0x41 on a serial or USB 1-Wire adapter. It talks through the 1-Wire kit,
// not through the byte I/O of its bases: it finds the logger, reads its
// memory pages with their CRCs, writes registers through the scratchpad,
// and runs small step scripts that read the status, stop and start
// missions and download the log. What the registers and samples mean is in
// CNanoQMission.

#include "drivers/korvane/smartsensors/StandaloneLinks.h"
#include "protocols/CNanoQMission.h"

#include "platform/afx/AfxTypes.h"

#include <array>
#include <memory>

class CCommNanoQ : public CNanoQLink {
public:
    // One step of a script: its code and what it does, for the reader.
    struct CThermoStep {
        int nCode;
        const char* label;
    };

    explicit CCommNanoQ(void* pOwner = nullptr);
    ~CCommNanoQ() override;

    // The base's timing raised to the record of the nano-Q's device index.
    void LoadCommTiming() override;

    // The adapter: a port index n of 1 to 254 (stored index + 1) is a
    // serial adapter on COMn, any other USB adapter n - 256.
    int Open() override;
    int Close() override;
    BOOL IsOpen() const override { return m_hPort >= 0; }
    int GetPortIndex() const override;

    BOOL RdDeviceID(RomID& romID) override;
    BOOL SearchUSBPortsForNanoQDev(RomID& romID, int& nPortIndex);
    BOOL SearchCOMPortsForNanoQDev(RomID& romID, int& nPortIndex);
    BOOL SearchPortsForNanoQDev(RomID& romID, int& nPortIndex);

    BOOL rdStatus(CNanoQConfig& config) override;
    BOOL rdCurrentDeviceTime(long& nTime);
    BOOL syncDevClockToPC();
    BOOL starttMission(CNanoQConfig& config) override;
    BOOL stopThermoMission();
    BOOL startMissionThermoNoClock(const RomID& romID);
    BOOL PollLogData(float* pBuffer, int& nTempCount, int& nHumidityCount, CNanoQConfig& config) override;

    BOOL readThermoStatus(const RomID& romID);
    virtual BOOL uploadDataFromDev(const RomID& romID);
    BOOL DownloadThemo(const RomID& romID);

    BOOL writeMemory(const BYTE* pBytes, int nCount, int nAddress);
    BOOL readThermoPages(int nFirstPage, int nPageCount, int& nPageCounter, BYTE* pBuffer);
    BOOL runThermoScript(const CThermoStep* pScript, int nSteps);

    const CNanoQStatus& GetStatus() const { return m_Status; }
    const CNanoQSamples& GetTempSamples() const { return m_TempSamples; }
    const CNanoQSamples& GetHumiditySamples() const { return m_HumiditySamples; }

    // How often one step may run again without getting on, and how often a
    // script may go back to redo a memory clear, before the logger is taken
    // for gone.
    static constexpr int kMaxStepRepeats = 10;
    static constexpr int kMaxScriptGoBacks = 5;

protected:
    CNanoQStatus m_Status;
    CNanoQSamples m_TempSamples;
    CNanoQSamples m_HumiditySamples;
    std::array<BYTE, kNanoQLogBytes> m_RawLog{};

private:
    // Results of one step.
    enum : int { kStepDone = 0, kStepFinished = 1, kStepAgain = 2, kStepAbort = 3, kStepCheckFailed = 4 };

    int thermoStep(int nCode);
    int StepReadPages();
    int StepWrite();
    int StepCheckCleared();
    int StepSetupRead(int nFirstPage, int nPages41, int nPages21, BYTE* pBuffer);
    int StepPrepMission(int nCode);
    void SetupWrite(int nOffset, int nCount, int nAddress);

    // Select, the command and its fill bytes, 3 ms, bus reset.
    BOOL DeviceCommand(BYTE command, int nFillBytes);
    BOOL SelectCurrent();
    BOOL ReadAndDecode(const RomID& romID);
    void copyMissionToConfig(CNanoQConfig& config) const;
    BOOL StopWithRetry();
    BOOL SyncClockWithRetry();

    // Opens, tries RdDeviceID and releases each port text of the type.
    BOOL SearchAdapters(int nType, int nFrom, int nTo, RomID& romID, int& nPortIndex);

    int m_hPort = -1;
    // The scripts' state: the pages to read, the write to make.
    int m_nReadFirstPage = 0;
    int m_nReadPageCount = 0;
    BYTE* m_pReadBuffer = nullptr;
    int m_nPageCounter = 0;
    std::array<BYTE, 32> m_WriteBytes{};
    int m_nWriteCount = 0;
    int m_nWriteAddress = 0;
};

// The maker registered at start-up for the nano-Q sources.
std::unique_ptr<CNanoQLink> MakeCommNanoQ();
