#pragma once
// The source of a YSI 6500 reached over Modbus ASCII, and the simulated
// Modbus device built on it.
//
// The 6500 keeps a list of up to 15 parameter codes; the source programs it
// with the project's parameters when the device is created, checks on every
// read that the list is still in place (a 6500 that was reset has lost it
// and is programmed again), and reads the current values of all parameters
// in one request. Nothing is uploaded: every reading is a real-time read,
// handed to the shared logging path.
//
// Project record: the base's record, a version word (2), then (from 2) the
// configuration, the NIDs last programmed and the parameter records
// (CDeviceParmMap, kept empty by the detection). On loading every parameter
// gets a sample queue. The simulated device adds its own version word (1).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/CSimpleInstrumentConfig.h"
#include "drivers/base/CBaseParmSrc.h"

#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"

#include <memory>

class CModbusParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CModbusParmSrc)
public:
    static constexpr int kRecordVersion = 2;
    // The value the 6500 reports for a parameter without a reading.
    static constexpr double kNoDataValue = -9999999.0;

    CModbusParmSrc();
    ~CModbusParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    // Takes the NIDs and log interval the user chose (the CNonPNPConfig of
    // the creation context), programs them into the 6500 and verifies them.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Programs the current parameter list into the 6500.
    BOOL wrDeviceParmList() override;
    // Reads all current values and appends each to its parameter's cache
    // with the time *pFrom.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    // Reads all current values as the parameters' current samples at the
    // context's sample time and logs the set when the context asks.
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    // The slave address from the device address, the port settings into
    // the link.
    BOOL initializeIODevice() override;
    // Good replies in percent of all replies the link received; 100 before
    // the first.
    int getCommSuccessRate() override;
    CCommBase* getComm() override;

    // 1 when the 6500 accepted every parameter of the list (its status
    // words), else 0.
    virtual BOOL verifyDeviceParmList(CDWordArray& nids);
    // Writes the list (with its terminating code 0) and verifies it; the
    // caller's array is left as it was.
    virtual BOOL SetDeviceParmList(CDWordArray& nids);

    CModbusConfig& GetConfig() const { return *m_pConfig; }
    CDeviceParmMap& GetParmMap() { return m_Map; }
    CCommModbus& GetModbusLink() { return *m_pComm; }
    C6500Modbus& GetRegisterObject() { return *m_pDevice; }

private:
    // Verifies the list (reprogramming a 6500 that lost it) and reads the
    // values of all parameters, in the order of the parameter list. 0 on
    // any failure, with its message given.
    BOOL ReadCurrentValues(CDWordArray& values);
    // The NIDs of the parameter caches, in order.
    void CollectParmNIDs(CDWordArray& nids) const;

    std::unique_ptr<CModbusConfig> m_pConfig;
    std::unique_ptr<CCommModbus> m_pComm;
    std::unique_ptr<C6500Modbus> m_pDevice;
    CDeviceParmMap m_Map;
};

// The simulated Modbus device (CSimModbusParmSrc.cpp): the 6500's
// parameter list taken as programmed, readings drawn from the program's
// random-number generator; the link is never opened.
class CSimModbusParmSrc : public CModbusParmSrc {
    DECLARE_SERIAL(CSimModbusParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    BOOL verifyDeviceParmList(CDWordArray& /*nids*/) override { return TRUE; }
    BOOL SetDeviceParmList(CDWordArray& /*nids*/) override { return TRUE; }
    // No link, no rate.
    int getCommSuccessRate() override { return -1; }
    // One value of 0.0 to 100.0 appended to every parameter at *pFrom.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    // The document polls and interrogates through these: one read at the
    // context's time, logged as a set (the poll only when the context asks
    // for logging).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
};
