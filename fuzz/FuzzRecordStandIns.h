#pragma once
// The stand-ins of the harnesses that load data-source records, and their
// registration.

#include "drivers/base/CModbusOutputRecord.h"
#include "drivers/base/sampledb/CParmAlarm.h"
#include "drivers/base/sampledb/CParmAlarmFactory.h"
#include "drivers/base/sampledb/CParmAlarmList.h"

#include "platform/afx/CArchive.h"

#include <memory>
#include <vector>

namespace fuzz {

// The parameter caches hold alarm records and a parameter source holds the
// Modbus output settings; the classes that write them belong to subsystems
// above the drivers. These stand-ins have records of their own (a version
// word and a flag or two) so that a source's record is read through them.
class CFuzzAlarm : public CParmAlarm {
public:
    BOOL IsEnabled() const override { return m_bEnabled; }
    std::unique_ptr<CParmAlarm> Clone() const override { return std::make_unique<CFuzzAlarm>(*this); }
    void Serialize(CArchive& ar) override
    {
        int nVersion = 1;
        if (ar.IsStoring())
            ar << nVersion << m_bEnabled;
        else
            ar >> nVersion >> m_bEnabled;
    }

private:
    int m_bEnabled = 0;
};

class CFuzzAlarmList : public CParmAlarmList {
public:
    int GetSize() const override { return static_cast<int>(m_alarms.size()); }
    void Add(std::unique_ptr<CParmAlarm> alarm) override { m_alarms.push_back(std::move(alarm)); }
    BOOL CheckAll(const CTimeStampData&) override { return FALSE; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << GetSize();
            for (auto& alarm : m_alarms)
                alarm->Serialize(ar);
            return;
        }
        int nCount = 0;
        ar >> nCount;
        m_alarms.clear();
        // One at a time: a damaged count ends at the end of the stream.
        for (int i = 0; i < nCount; ++i) {
            auto alarm = std::make_unique<CFuzzAlarm>();
            alarm->Serialize(ar);
            m_alarms.push_back(std::move(alarm));
        }
    }

private:
    std::vector<std::unique_ptr<CParmAlarm>> m_alarms;
};

class CFuzzAlarmFactory : public CParmAlarmFactory {
public:
    std::unique_ptr<CParmAlarm> CreateAlarm() override { return std::make_unique<CFuzzAlarm>(); }
    std::unique_ptr<CParmAlarmList> CreateAlarmList() override { return std::make_unique<CFuzzAlarmList>(); }
};

class CFuzzModbusOutput : public CModbusOutputRecord {
public:
    void Serialize(CArchive& ar) override
    {
        int nVersion = 1;
        if (ar.IsStoring())
            ar << nVersion << m_bEnabled << m_nSlave;
        else
            ar >> nVersion >> m_bEnabled >> m_nSlave;
    }
    BOOL IsEnabled() const override { return m_bEnabled; }
    BYTE GetSlaveAddress() const override { return static_cast<BYTE>(m_nSlave); }
    DWORD GetBeginRegister() const override { return 0; }
    int GetWordOrder() const override { return 0; }
    int GetTimeStampMode() const override { return 0; }
    int WritePacket(BYTE*) override { return 0; }

private:
    int m_bEnabled = 0;
    int m_nSlave = 1;
};

inline std::unique_ptr<CModbusOutputRecord> MakeFuzzModbusOutput()
{
    return std::make_unique<CFuzzModbusOutput>();
}

// Registers the alarm and Modbus output stand-ins for the whole run.
inline void RegisterRecordStandIns()
{
    static CFuzzAlarmFactory alarms;
    SetParmAlarmFactory(&alarms);
    SetModbusOutputMaker(&MakeFuzzModbusOutput);
}

} // namespace fuzz
