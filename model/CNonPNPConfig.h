#pragma once
// The configuration of an instrument whose parameters cannot be detected:
// the parameters the user picked (parameter NIDs, in order) and the log
// interval. The new-device wizard fills one and the data source copies it.

#include "core/CMyArrays.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CNonPNPConfig : public CObject {
    DECLARE_DYNAMIC(CNonPNPConfig)
public:
    static constexpr int kDefaultLogInterval = 1800;

    CNonPNPConfig() = default;

    CMyDWordArray m_NIDs;
    int m_nLogInterval = kDefaultLogInterval; // seconds
};
