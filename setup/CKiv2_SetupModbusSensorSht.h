#pragma once
// The Modbus sensor sheets (RTU, ASCII, wave gauge): one page each over a
// working copy of a sensor's library entry, the entry as it was (read
// only) and the logger the sensor hangs on; the caller owns all three and
// takes the working copy over only after ID_WIZFINISH.

#include "setup/CKiv2_SetupBaseSht.h"
#include "setup/CKiv2_SetupModbusSensorPg.h"
#include "setup/SetupShtArgs.h"

class CCommOption;
class CCommPortInfo;
class CKiv_DevLibNode;
class CKiv_DevNode;

class CKiv2_SetupModbusBaseSht : public CKiv2_SetupBaseSht {
    DECLARE_DYNAMIC(CKiv2_SetupModbusBaseSht)
public:
    CKiv_DevNode* GetLoggerNode() const { return m_pLoggerNode; }
    CKiv_DevLibNode* GetWorkLibNode() const { return m_pWorkLibNode; }
    const CKiv_DevLibNode* GetRefLibNode() const { return m_pRefLibNode; }
    // The logger's connection chain and the port settings of its own
    // entry's current connection; null without a logger node.
    CCommOption* GetLoggerCommOption() const;
    CCommPortInfo* GetLoggerPortInfo() const;

protected:
    explicit CKiv2_SetupModbusBaseSht(const SetupShtArgs& args);
    // The record with the caption given, when it names none.
    static SetupShtArgs WithDefaultCaption(const SetupShtArgs& args, UINT nIDCaption);
    // Loads the page's header texts from the record and adds it.
    void AddSetupPage(CKiv2_SetupModbusBasePg& page, const SetupShtArgs& args);

private:
    CKiv_DevNode* m_pLoggerNode;
    CKiv_DevLibNode* m_pWorkLibNode;
    const CKiv_DevLibNode* m_pRefLibNode;
};

// One sheet per page: the page and the captions its callers show.
template <class TPage, UINT nIDDefCaption>
class CKiv2_SetupModbusSheetOf : public CKiv2_SetupModbusBaseSht {
public:
    static constexpr UINT IDS_CAPTION = nIDDefCaption;
    explicit CKiv2_SetupModbusSheetOf(const SetupShtArgs& args)
        : CKiv2_SetupModbusBaseSht(WithDefaultCaption(args, nIDDefCaption))
    {
        AddSetupPage(m_page, args);
    }
    TPage& GetPage() { return m_page; }

private:
    TPage m_page;
};

class CKiv2_SetupModbusSensorSht : public CKiv2_SetupModbusSheetOf<CKiv2_SetupModbusSensorPg, 63032> {
    DECLARE_DYNAMIC(CKiv2_SetupModbusSensorSht)
public:
    using CKiv2_SetupModbusSheetOf::CKiv2_SetupModbusSheetOf;
};

class CKiv2_SetupModbusASCIISensorSht : public CKiv2_SetupModbusSheetOf<CKiv2_SetupModbusASCIISensorPg, 63072> {
    DECLARE_DYNAMIC(CKiv2_SetupModbusASCIISensorSht)
public:
    using CKiv2_SetupModbusSheetOf::CKiv2_SetupModbusSheetOf;
};

class CKiv2_SetupModbusWaveSensorSht : public CKiv2_SetupModbusSheetOf<CKiv2_SetupModbusWaveSensorPg, 63075> {
    DECLARE_DYNAMIC(CKiv2_SetupModbusWaveSensorSht)
public:
    using CKiv2_SetupModbusSheetOf::CKiv2_SetupModbusSheetOf;
};
