#pragma once
// The one-page sheet of a Z-Node sensor string on a logger, built from the
// caller's argument record; the caller keeps the nodes and the copies.

#include "setup/CKiv2_SetupParmSelSht.h"
#include "setup/CKiv2_SetupSmartSensorSht.h"
#include "setup/CKiv2_SetupZNodeSensorPg.h"

class CKiv2_SetupZNodeSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupZNodeSensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupZNodeSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63061;
    static constexpr UINT IDS_TITLE = 63062;
    static constexpr UINT IDS_SUBTITLE = 63063;

    explicit CKiv2_SetupZNodeSensorSht(const SetupShtArgs& args) : CKiv2_SetupParmSelShtOf(args) {}

    BOOL SetRelayConnection(CCommOption* pChain) const { return ::SetSensorRelayConnection(pChain, GetWorkLibNode()); }
};
