#pragma once
// One quantity of the parameter and unit library (a group) and its units.
//
// A parameter NID names a group and one of its units at once: the group
// index in the high 16 bits, the unit index in the low 16 bits. Unit 0 is
// the group's base unit; every other unit converts to and from it through
// its two polynomials.

#include "core/COwnedPtrArray.h"
#include "core/CPolynomial.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

inline int GetNIDGroupIndex(DWORD dwNID)
{
    return static_cast<int>(dwNID >> 16);
}

inline int GetNIDItemIndex(DWORD dwNID)
{
    return static_cast<int>(dwNID & 0xFFFF);
}

inline DWORD MakeParmNID(int nGroup, int nItem)
{
    return (static_cast<DWORD>(nGroup) << 16) | (static_cast<DWORD>(nItem) & 0xFFFF);
}

// One unit of a group.
class CUnitNID {
public:
    int m_nPrecision = 0;  // decimals shown for values in this unit
    WORD m_wParmID = 0;    // the 16-bit id of this parameter-unit pair
    CString m_strName;
    CString m_strShortName;
    CPolynomial m_ToBase;   // value in this unit -> base unit
    CPolynomial m_FromBase; // base unit -> value in this unit
    WORD m_wGUID = 0;       // stored, never interpreted
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
};

class CUnitNIDPtrArray : public COwnedPtrArray<CUnitNID> {
};

// One group: a quantity with its names, attributes and units.
class CParmNID {
public:
    // Attribute bits the program acts on; the others are stored and exported.
    static constexpr DWORD AttribHasCoefficients = 0x1;
    static constexpr DWORD AttribCalibratable = 0x2;

    CParmNID() = default;
    CParmNID(const CParmNID&) = delete;
    CParmNID& operator=(const CParmNID&) = delete;

    // The unit count, under the name the two-level id lookup asks for.
    int GetItemCount() const { return m_Units.GetSize(); }

    const CString& GetGroupRecName() const { return m_strName; }
    const CString& GetGroupRecShortName() const { return m_strShortName; }
    int GetGroupRecItemCount() const { return m_Units.GetSize(); }
    // Unit record i, or nullptr when the group has no such unit.
    CUnitNID* GetGroupRecItem(int i) const;

    // Names and decimals of the unit that the NID's unit index names inside
    // this group; empty or 0 when the group has no such unit.
    CString GetGroupRecItemName(DWORD dwNID) const;
    CString GetGroupRecItemShortName(DWORD dwNID) const;
    int GetGroupRecItemPrecision(DWORD dwNID) const;

    // The group name, and " (" unit name ")" when the unit has a name.
    CString GetLabel(DWORD dwNID) const;

    // Converts x from the unit of the source NID into the unit of the target
    // NID; only the unit indexes count, both taken inside this group. A unit
    // index the group does not have gives 0.0.
    double Convert(DWORD dwTargetNID, DWORD dwSourceNID, double x) const;

    // "offset;scale" of the linear conversion from unit j into unit k, from
    // the first two coefficients of the polynomials; empty when j equals k
    // or either lies outside the group.
    CString GetConvText(int j, int k) const;

    int m_nIndex = 0;
    int m_nParmType = 0;
    DWORD m_dwAttrib = 0;
    CString m_strName;
    CString m_strShortName;
    CUnitNIDPtrArray m_Units;
};

class CParmNIDPtrArray : public COwnedPtrArray<CParmNID> {
};
