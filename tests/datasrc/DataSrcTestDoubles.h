#pragma once
// Stand-ins for what a data source drives and reads: its schedules, the
// application's acquisition services and a parameter source whose poll and
// interrogation answer as the test says.

#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcCmdQueue.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CFilterWindow.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "model/CBaseDevConfig.h"
#include "model/CCreateDevContext.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include "platform/afx/CArchive.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace datasrctest {

// A fixed-interval schedule: due from its next time on; the next time is
// the start plus one period plus the offset.
class CTestSchedule : public CDataSrcSchedule {
public:
    BOOL IsDue(CTime now) const override { return kind != kKindOff && now >= next; }
    CTime GetNextTime() const override { return next; }
    int GetKind() const override { return kind; }
    int GetPeriod() const override { return period; }
    void SetSchedule(int nKind, int nPeriod) override
    {
        kind = nPeriod == 0 ? kKindOff : nKind;
        period = nPeriod;
    }
    void SetStartTime(CTime t) override { start = t; }
    void CalcNextTime(int nOffset) override
    {
        next = CTime(start.GetTime() + period + nOffset);
        ++recalcs;
    }
    // Kind, period and start.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << kind << period << static_cast<int>(start.GetTime());
        } else {
            int nStart = 0;
            ar >> kind >> period >> nStart;
            start = CTime(nStart);
        }
    }

    int kind = kKindOff;
    int period = 0;
    CTime start;
    CTime next;
    int recalcs = 0;
};

class CTestInterrogateSchedule : public CInterrogateSchedule {
public:
    BOOL IsDue(CTime /*now*/) const override { return due; }
    CTime GetNextTime() const override { return next; }
    BOOL UpdateNextTime() override
    {
        ++updates;
        return TRUE;
    }
    BOOL IsEnabled() const override { return enabled; }
    void SetEnabled(BOOL bEnabled) override { enabled = bEnabled; }
    void SetInterrogateOffset(int nSeconds) override { offset = nSeconds; }
    int GetInterrogateOffset() const override { return offset; }
    // Whole days between the two times.
    int CountDueTimes(CTime from, CTime to) const override
    {
        countedFrom = from;
        countedTo = to;
        return static_cast<int>((to.GetTime() - from.GetTime()) / 86400);
    }
    // Enabled flag and offset.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << enabled << offset;
        else
            ar >> enabled >> offset;
    }

    BOOL due = FALSE;
    CTime next;
    int updates = 0;
    BOOL enabled = FALSE;
    int offset = 0;
    mutable CTime countedFrom;
    mutable CTime countedTo;
};

// A daily window of one stored number.
class CTestFilterWindow : public CFilterWindow {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << hours;
        else
            ar >> hours;
    }
    BOOL IsInWindow(const CTime& /*time*/) const override { return TRUE; }

    int hours = 0;
};

// A command queue whose record is a count and that many numbers: the kinds
// of the commands added. It holds no command objects and runs nothing.
class CTestCmdQueue : public CDataSrcCmdQueue {
public:
    BOOL AddCommand(int nKind, const CDWordArray& /*list*/) override
    {
        cmds.push_back(nKind);
        return TRUE;
    }
    void ClearCommands() override { cmds.clear(); }
    int GetCommandCount() const override { return static_cast<int>(cmds.size()); }
    CDataSrcCmd* GetCommand(int /*nIndex*/) const override { return nullptr; }
    BOOL HasActiveCommand(int /*nRunWhen*/) const override { return FALSE; }
    BOOL RunCommands(CBaseDataSrc& /*dataSrc*/, int /*nRunWhen*/) override { return TRUE; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<int>(cmds.size());
            for (int cmd : cmds)
                ar << cmd;
            return;
        }
        int nCount = 0;
        ar >> nCount;
        if (nCount < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        cmds.assign(static_cast<std::size_t>(nCount), 0);
        for (int& cmd : cmds)
            ar >> cmd;
    }

    std::vector<int> cmds;
};

class CTestCmdQueueFactory : public CDataSrcCmdQueueFactory {
public:
    CTestCmdQueueFactory() { SetDataSrcCmdQueueFactory(this); }
    ~CTestCmdQueueFactory() override { SetDataSrcCmdQueueFactory(nullptr); }

    std::unique_ptr<CDataSrcCmdQueue> CreateCmdQueue() override { return std::make_unique<CTestCmdQueue>(); }
};

class CTestScheduleFactory : public CDataSrcScheduleFactory {
public:
    CTestScheduleFactory() { SetDataSrcScheduleFactory(this); }
    ~CTestScheduleFactory() override { SetDataSrcScheduleFactory(nullptr); }

    std::unique_ptr<CDataSrcSchedule> CreateSchedule() override { return std::make_unique<CTestSchedule>(); }
    std::unique_ptr<CInterrogateSchedule> CreateInterrogateSchedule() override
    {
        return std::make_unique<CTestInterrogateSchedule>();
    }
    std::unique_ptr<CFilterWindow> CreateFilterWindow() override { return std::make_unique<CTestFilterWindow>(); }
};

// A maker that makes no schedules and no window, registered for its lifetime.
class CNoScheduleFactory : public CDataSrcScheduleFactory {
public:
    CNoScheduleFactory() { SetDataSrcScheduleFactory(this); }
    ~CNoScheduleFactory() override { SetDataSrcScheduleFactory(nullptr); }

    std::unique_ptr<CDataSrcSchedule> CreateSchedule() override { return nullptr; }
    std::unique_ptr<CInterrogateSchedule> CreateInterrogateSchedule() override { return nullptr; }
    std::unique_ptr<CFilterWindow> CreateFilterWindow() override { return nullptr; }
};

class CTestAcquisitionServices : public CAcquisitionServices {
public:
    CTestAcquisitionServices() { SetAcquisitionServices(this); }
    ~CTestAcquisitionServices() override { SetAcquisitionServices(nullptr); }

    int GetAcqStatusCode() const override { return code; }
    void SetAcqStatusCode(int nCode) override { code = nCode; }
    void SetAcquirePriority() override { priority += "acquire;"; }
    void SetIdlePriority() override { priority += "idle;"; }
    CTime GetCurrentTime() const override { return now; }
    // Records the pause and answers pauseAnswer (0: a quit is pending).
    int PauseBetweenAttempts(DWORD nMs) override
    {
        pauses.push_back(nMs);
        return pauseAnswer;
    }

    std::vector<DWORD> pauses;
    int pauseAnswer = 1;
    int code = 0;
    std::string priority;
    CTime now;
};

// Answers polls and interrogations with a given result and application
// code, and records the calls in order.
class CTestParmSrc : public CBaseParmSrc {
public:
    explicit CTestParmSrc(CTestAcquisitionServices& services) : m_services(services)
    {
        m_pDevConfig = &m_config;
    }
    ~CTestParmSrc() override { m_pDevConfig = nullptr; }

    BOOL PollNLogDevData(CInterogateDevContext* pContext) override
    {
        calls += "poll;";
        sampleTime = pContext->m_SampleTime;
        return Answer();
    }
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override
    {
        calls += "interrogate;";
        return Answer();
    }
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override
    {
        calls += "read;";
        readArgs = {pFrom != nullptr ? static_cast<long>(pFrom->GetTime()) : -1L, static_cast<long>(nLogInterval),
                    static_cast<long>(nArg3)};
        readStorage = pArg != nullptr ? pArg->pStorage : nullptr;
        readTimeStamp.reset();
        if (pArg != nullptr && pArg->pLastTimeStamp != nullptr)
            readTimeStamp = *pArg->pLastTimeStamp;
        return Answer();
    }
    BOOL ImportDeviceParmLogData(void* p1, void* /*p2*/, void* /*p3*/, void* p4) override
    {
        calls += "import;";
        importEnds = {p1, p4};
        return Answer();
    }
    // Answers with the queued results in turn, then with result.
    BOOL AcquireRTData(CTime time, int nArg) override
    {
        calls += "rt;";
        rtTimes.push_back(time);
        rtArg = nArg;
        if (rtResults.empty())
            return Answer();
        const BOOL bResult = rtResults.front();
        rtResults.erase(rtResults.begin());
        return bResult;
    }
    // A new cache of the NID at the position, or last when the position is
    // outside the list; refused when acceptAdd is off.
    BOOL addParmToExistingDataSrc(DWORD dwNID, int nPosition) override
    {
        calls += "add;";
        if (!acceptAdd)
            return FALSE;
        auto* pData = new CParmData(4);
        pData->SetNID(dwNID);
        if (nPosition < 0 || nPosition >= m_ParmData.GetSize())
            m_ParmData.Add(pData);
        else
            m_ParmData.InsertAt(nPosition, pData);
        return TRUE;
    }
    BOOL setParmNID(int nIndex, DWORD dwNID) override
    {
        calls += "setnid;";
        if (CParmData* pData = GetParmData(nIndex))
            pData->SetNID(dwNID);
        return setNIDResult;
    }
    BOOL insertSensorConfig(C420maConfig* pEntry, int nPosition) override
    {
        calls += "sensorconfig;";
        sensorEntry = pEntry;
        sensorPosition = nPosition;
        return acceptSensor;
    }
    BOOL insertSensorParmNID(C420maConfig* pEntry, int nPosition, DWORD dwNID) override
    {
        calls += "sensorparm;";
        sensorEntry = pEntry;
        sensorPosition = nPosition;
        sensorNID = dwNID;
        return acceptSensor;
    }
    BOOL programAttachedSensors(CWrDevConfigContext* pContext) override
    {
        calls += "program;";
        programContext = pContext;
        return result;
    }
    // A device in LOG mode runs without a logger attached.
    void SetLogMode(BOOL bLog) { m_config.SetLoggerAttached(!bLog); }
    void DropConfig() { m_pDevConfig = nullptr; }

    BOOL result = TRUE;
    int failCode = 0;
    std::string calls;
    CTime sampleTime;
    // The read-from time (-1 without one), the log interval and the third
    // value; the storage and the time-stamp sample handed with the fourth.
    std::vector<long> readArgs;
    CSampleLogStorage* readStorage = nullptr;
    std::optional<CTimeStampData> readTimeStamp;
    std::vector<void*> importEnds;
    std::vector<BOOL> rtResults;
    std::vector<CTime> rtTimes;
    int rtArg = 0;
    BOOL acceptAdd = TRUE;
    BOOL setNIDResult = TRUE;
    BOOL acceptSensor = TRUE;
    C420maConfig* sensorEntry = nullptr;
    int sensorPosition = -2;
    DWORD sensorNID = 0;
    CWrDevConfigContext* programContext = nullptr;

private:
    BOOL Answer()
    {
        if (!result)
            m_services.SetAcqStatusCode(failCode);
        return result;
    }

    CTestAcquisitionServices& m_services;
    CBaseDevConfig m_config;
};

// A device kind whose parameter source is the stand-in, with its queued
// commands recorded into the same call log.
class CTestDataSrc : public CBaseDataSrc {
public:
    explicit CTestDataSrc(CTestParmSrc* pParmSrc)
    {
        m_pParmSrc = pParmSrc;
        m_bInitialized = 1;
        SetName("Lake");
    }
    ~CTestDataSrc() override { m_pParmSrc = nullptr; }

    void SetInitialized(BOOL b) { m_bInitialized = b; }
    void DropParmSrc() { m_pParmSrc = nullptr; }
    void SetFailCount(int nCount) { m_nFailCount = nCount; }
    CTestSchedule& Sample() { return static_cast<CTestSchedule&>(*GetSampleSchedule()); }
    CTestSchedule& Log() { return static_cast<CTestSchedule&>(*GetLogSchedule()); }
    CTestInterrogateSchedule& Interrogate() { return static_cast<CTestInterrogateSchedule&>(*GetInterrogateSch()); }

    std::string* callLog = nullptr;

protected:
    BOOL RunCmdsBefore(CInterogateDevContext& /*context*/) override
    {
        if (callLog != nullptr)
            *callLog += "before;";
        return TRUE;
    }
    BOOL RunCmdsAfter(CInterogateDevContext& /*context*/) override
    {
        if (callLog != nullptr)
            *callLog += "after;";
        return TRUE;
    }
};

// A DWORD list written in place, as the command queue's settings lists.
class CDWordList : public CDWordArray {
public:
    CDWordList(std::initializer_list<DWORD> values)
    {
        for (DWORD value : values)
            Add(value);
    }
};

// Application settings registered for the test's lifetime, with the long
// date-time format of the acquisition texts.
class CTestAppSettings {
public:
    CTestAppSettings()
    {
        SetSettingsServices(&m_settings);
        m_settings.GetAppProfile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
    }
    ~CTestAppSettings() { SetSettingsServices(nullptr); }
    CTestAppSettings(const CTestAppSettings&) = delete;
    CTestAppSettings& operator=(const CTestAppSettings&) = delete;

    CSettingsSet& Settings() { return m_settings; }

private:
    CSettingsSet m_settings;
};

} // namespace datasrctest
