#pragma once
// What a click on a data component does: the device, report and custom
// view it links to, the default left-click action, the picture index and,
// for a web data service hotspot, the area or site it links to.
// CComponentProp is the picture window's property record, which embeds one.
//
// Archive of CCompObjProp (version 6), 32-bit integers: version; linked
// device; report link (string); then, present from the version named:
// custom view link (2), left-click action (3), picture index (4), web link
// marker (5), web link site (6). Fields an older version lacks keep their
// defaults.
//
// Archive of CComponentProp (version 2): version; value; the property
// object (in version 1 a single 32-bit linked device); name (string).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CCompObjProp : public CObject {
    DECLARE_SERIAL(CCompObjProp)
public:
    static constexpr LONG kVersion = 6;
    enum ELeftAction : LONG { kActionEdit = 0, kActionInterrogate = 1, kActionReport = 2, kActionView = 3 };

    CCompObjProp() = default;
    CCompObjProp(const CCompObjProp& other) : CObject() { CopyFrom(other); }
    CCompObjProp& operator=(const CCompObjProp& other)
    {
        CopyFrom(other);
        return *this;
    }

    void CopyFrom(const CCompObjProp& other);
    void Serialize(CArchive& ar) override;
    // Reads the single value that version 1 containers stored in place of
    // the property object.
    void ReadVersion1(CArchive& ar);

    LONG m_lLinkedDevice = 0;
    CString m_strReportLink;
    LONG m_lCustViewLink = 0;
    LONG m_lLeftAction = kActionReport;
    LONG m_lPictureIndex = 0;
    LONG m_lWebLinkMarker = 0;
    LONG m_lWebLinkSite = -1;
};

class CComponentProp : public CObject {
    DECLARE_SERIAL(CComponentProp)
public:
    static constexpr LONG kVersion = 2;

    CComponentProp() = default;

    // Copies the value and the property object; the name stays.
    void CopyFrom(const CComponentProp& other);
    void Serialize(CArchive& ar) override;

    LONG m_lValue = 0;
    CString m_strName;
    CCompObjProp m_prop;
};
