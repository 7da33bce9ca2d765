#pragma once
// The one-page sheet of a smart sensor on a logger, built from the caller's
// argument record; the record's page option marks an existing sensor. The
// caller keeps the nodes and the working and reference copies.

#include "setup/CKiv2_SetupParmSelSht.h"
#include "setup/CKiv2_SetupSmartSensorPg.h"

class CCommOption;
class CKiv_DevLibNode;

// Routes a sensor on a logger's RS-232 or RS-485 port through the logger:
// hop 1 of the sensor node's chain becomes the logger route to the port
// the entry's device address names, and hop 0 its via-relay type. 0 (and
// nothing changed) without an entry or a chain of one or two hops.
BOOL SetSensorRelayConnection(CCommOption* pChain, const CKiv_DevLibNode* pWork);

class CKiv2_SetupSmartSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupSmartSensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupSmartSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63022;
    static constexpr UINT IDS_TITLE = 63019;
    static constexpr UINT IDS_SUBTITLE = 63020;

    explicit CKiv2_SetupSmartSensorSht(const SetupShtArgs& args) : CKiv2_SetupParmSelShtOf(args)
    {
        GetSetupPage().SetExistingSensor(args.nPageOption != 0);
    }

    BOOL SetRelayConnection(CCommOption* pChain) const { return ::SetSensorRelayConnection(pChain, GetWorkLibNode()); }
};
