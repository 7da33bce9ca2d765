#pragma once
// The level-to-flow conversion of a level channel: a measuring weir and its
// constants turn the head over the crest into a flow. K carries the units
// (3.33 for a Francis weir in feet and cubic feet per second), L is the
// crest length. The third constant is stored for the set-up dialog and not
// used by the conversion.
//
// Archive form, version 1: version, kind (int), K, L, third value (doubles).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CLevel2FlowObj : public CObject {
    DECLARE_SERIAL(CLevel2FlowObj)
public:
    static constexpr int RecordVersion = 1;

    // The measuring devices, in the order of the set-up dialog's list.
    enum Kind : int {
        KindNone = 0,
        KindContractedWeir = 1,  // rectangular, with end contractions (Francis)
        KindSuppressedWeir = 2,  // rectangular, full channel width
        KindTriangularWeir = 3,  // V-notch
        KindTrapezoidalWeir = 4, // Cipolletti
    };

    CLevel2FlowObj() = default;

    void CopyFrom(const CLevel2FlowObj& other);
    BOOL IsEqual(const CLevel2FlowObj& other) const;

    // The flow over the weir for head dHead; the head itself for no device
    // or an unknown one. A head at or below the crest passes no water: the
    // weirs give 0 there rather than the power of a negative number. The
    // no-reading value (-9999999) and NaN come back unchanged.
    double ComputeFlow(double dHead) const;

    // A record of an unknown version raises CArchiveException::badSchema;
    // a record cut short leaves the object as it was.
    void Serialize(CArchive& ar) override;

    int m_nKind = KindNone;
    double m_dK = 0.0;
    double m_dL = 0.0;
    double m_dThird = 0.0;
};
