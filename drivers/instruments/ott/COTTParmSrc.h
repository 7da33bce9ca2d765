#pragma once
// The base of the OTT instruments' parameter sources: the Nimbus,
// Orphimedes, Pluvio, ASOS Pluvio, LogoSens and Thalimedes. It keeps the
// device's NIDs and their pairings (CDeviceParmMap), the device's OTT link
// and an in-memory log buffer, and supplies the steps every OTT device
// shares: detection with the station ID check, the dated log reads and the
// parser of the OTT log block stream.
//
// Project record: the parameter-source base's record, a version word (1),
// the NID list and the pairings. Each instrument's record adds its version
// word (1) and its configuration; on loading every parameter gets a sample
// queue.

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/korvane/base/CBaseParmSrc.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "protocols/CCommOTT.h"

#include <array>
#include <memory>
#include <vector>

class COTTParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(COTTParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // The in-memory log buffer: 4 bytes of count and capacity, then data.
    static constexpr int kLogBufferBytes = 32776;
    static constexpr int kPendingFlags = 65;

    COTTParmSrc();
    ~COTTParmSrc() override;

    void Serialize(CArchive& ar) override;
    virtual LPCTSTR GetDeviceKind() const { return "OTT instrument"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }
    CCommOTT* GetLink() const { return m_pLink; }

    // ---- the steps each instrument supplies; the base answers neutrally
    virtual BOOL rdDevConfig() { return FALSE; }
    virtual BOOL rdDevParmList(CDWordArray& /*nids*/) { return FALSE; }
    virtual BOOL rdDevStationID(CString& id);
    // The earliest time the device's logged memory holds; 0: no bound.
    virtual CTime getLastLogTime() { return CTime(); }
    virtual BOOL isStationIDCheckOn() { return TRUE; }
    virtual CString getCfgStationID() { return CString(); }
    virtual int getLogChannel() { return 0; }
    virtual BOOL wrDevStationID(const char* /*id*/) { return FALSE; }

    // Parses the K record of the number at the cursor into the device's
    // station configuration. TRUE for a number it knows, with the cursor
    // moved past the record and nRemain taken down, or the cursor null
    // when the record is malformed (or the device has no station
    // configuration); FALSE for any other number, leaving both alone.
    BOOL parseKRecord(int nRecord, const char*& p, int& nRemain);

protected:
    // The instrument's part after the base's: its version word and its
    // configuration, then the sample queues when loading.
    void SerializeInstrument(CArchive& ar, CBaseDevConfig& config);

    CDeviceParmMap m_Map;
    // The device's link, owned by the instrument class.
    CCommOTT* m_pLink = nullptr;
    std::vector<BYTE> m_LogBuffer;
    std::array<int, kPendingFlags> m_PendingFlags{};
};

// An OTT source owning a configuration and a link of the given classes.
template <class TConfig, class TLink = CCommOTT>
class COTTInstrumentParmSrc : public COTTParmSrc {
public:
    COTTInstrumentParmSrc() : m_pConfig(std::make_unique<TConfig>()), m_pOwnLink(std::make_unique<TLink>())
    {
        m_pDevConfig = m_pConfig.get();
        m_pLink = m_pOwnLink.get();
    }
    ~COTTInstrumentParmSrc() override
    {
        m_pDevConfig = nullptr;
        m_pLink = nullptr;
    }

    TConfig& GetConfig() const { return *m_pConfig; }
    TLink* GetOwnLink() const { return m_pOwnLink.get(); }
    void Serialize(CArchive& ar) override { SerializeInstrument(ar, *m_pConfig); }

private:
    std::unique_ptr<TConfig> m_pConfig;
    std::unique_ptr<TLink> m_pOwnLink;
};
