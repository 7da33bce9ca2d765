#pragma once
// Base of the one-page sheets of the serial sensors on a logger port, built
// from the caller's argument record: it keeps the logger node and the
// working and reference copies, which stay the caller's. A concrete sheet
// adds its page.

#include "setup/CKiv2_SetupBaseSht.h"

struct SetupShtArgs;
class CKiv_DevLibNode;
class CKiv_DevNode;

class CKiv2_SetupSerialSensorSht : public CKiv2_SetupBaseSht {
    DECLARE_DYNAMIC(CKiv2_SetupSerialSensorSht)
public:
    CKiv_DevNode* GetLoggerNode() const { return m_pLoggerNode; }
    CKiv_DevLibNode* GetWorkLibNode() const { return m_pWorkLibNode; }
    const CKiv_DevLibNode* GetRefLibNode() const { return m_pRefLibNode; }

protected:
    explicit CKiv2_SetupSerialSensorSht(const SetupShtArgs& args);
    // Takes the record's header texts into the page and adds it.
    void AddSensorPage(CKiv2_SetupBasePg& page, const SetupShtArgs& args);

private:
    CKiv_DevNode* m_pLoggerNode;
    CKiv_DevLibNode* m_pWorkLibNode;
    const CKiv_DevLibNode* m_pRefLibNode;
};
