#pragma once
// Stand-ins for the gauge components until the display components are
// built: thermometer (12), percent bar (13), tank (14), full gauge (15),
// half gauge (16) and wind gauge (17). They read and write their records
// and show their text in a plain child window.
//
// Records after the text component's: kinds 12 to 16 WORD version (3),
// parameter name, scale maximum and minimum as doubles (from version 2),
// device name (from version 3); the wind gauge WORD version (4), parameter
// name, device name (from version 3), speed text (from version 4, else
// "-1.00").
//
// Here the gauges derive from the read-out, whose value operations the page
// calls on them alike.

#include "graphics/drawing/CReadoutComp.h"

class CBMDispCompObj : public CReadoutComp {
    DECLARE_SERIAL(CBMDispCompObj)
public:
    static constexpr WORD Version = 3;

    CBMDispCompObj() = default;
    CBMDispCompObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                   int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName, CWnd* pParent,
                   double dScaleMax, double dScaleMin, int nWndId, BOOL bEditMode);

    double GetScaleMax() const { return m_dScaleMax; }
    double GetScaleMin() const { return m_dScaleMin; }

protected:
    void SerializeNames(CArchive& ar) override;

    double m_dScaleMax = 0.0;
    double m_dScaleMin = 0.0;
};

// The gauge kinds that differ from the thermometer only in their window.
#define QUORIX_GAUGE_KIND(class_name) \
    class class_name : public CBMDispCompObj { \
        DECLARE_SERIAL(class_name) \
    public: \
        class_name() = default; \
        using CBMDispCompObj::CBMDispCompObj; \
    };
QUORIX_GAUGE_KIND(CBMDispLedBarObj)
QUORIX_GAUGE_KIND(CBMDispLevelIndObj)
QUORIX_GAUGE_KIND(CBMDispFuelGagObj)
QUORIX_GAUGE_KIND(CBMDispHalfGagObj)
#undef QUORIX_GAUGE_KIND

class CBMDispWindGagObj : public CReadoutComp {
    DECLARE_SERIAL(CBMDispWindGagObj)
public:
    static constexpr WORD Version = 4;

    CBMDispWindGagObj() = default;
    // lpszDirectionName, the direction parameter's name, is not kept.
    CBMDispWindGagObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                      int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName,
                      CWnd* pParent, LPCTSTR lpszSpeedText, LPCTSTR lpszDirectionName, int nWndId, BOOL bEditMode);

    const CString& GetSpeedText() const { return m_strSpeedText; }

protected:
    void SerializeNames(CArchive& ar) override;

    CString m_strSpeedText;
};
