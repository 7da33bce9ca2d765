#pragma once
// The gauge objects: the drawing components of the live display kinds that
// show a parameter over a bitmap, each making its own kind of window:
// thermometer (12), LED bar (13), level indicator (14), 300-degree dial
// (15), half dial (16), wind dial (17) and digital read-out (18). The value
// lives in the window; the object keeps what the page archives and passes
// on the values the page delivers (the read-out's value operations).
//
// Records after the text component's: kinds 12 to 16 WORD version (3),
// parameter name, scale maximum and minimum as doubles (from version 2),
// device name (from version 3); the wind dial WORD version (4), parameter
// name, device name (from version 3), speed text (from version 4, else
// "-1.00"); the digital read-out WORD version (1), parameter name, device
// name.

#include "graphics/drawing/CBMDispGaugeObj.h"

class CBMDispCompObj : public CBMDispGaugeObj {
    DECLARE_SERIAL(CBMDispCompObj)
public:
    static constexpr WORD Version = 3;

    CBMDispCompObj() = default;
    CBMDispCompObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                   int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName, CWnd* pParent,
                   double dScaleMax, double dScaleMin, int nWndId, BOOL bEditMode);

    BOOL CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                       int nWndId) override;
    // The window with the range given instead of the object's, which stays
    // (and is what is archived).
    virtual BOOL CreateCompWndRange(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                                    double dScaleMax, double dScaleMin, int nWndId);
    double GetScaleMax() const { return m_dScaleMax; }
    double GetScaleMin() const { return m_dScaleMin; }

protected:
    void SerializeNames(CArchive& ar) override;
    // This kind's window, created over rect with the range; null when it
    // cannot be made.
    virtual std::unique_ptr<CBMDispGaugeWnd> MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                          CWnd* pParent, double dScaleMax, double dScaleMin,
                                                          int nWndId);

    // A page that is new and read back alike shows 0 to 100 until a range
    // is read (version 1 records hold none).
    double m_dScaleMax = 100.0;
    double m_dScaleMin = 0.0;
};

// The kinds that differ from the thermometer only in their window.
class CBMDispLedBarObj : public CBMDispCompObj {
    DECLARE_SERIAL(CBMDispLedBarObj)
public:
    CBMDispLedBarObj() = default;
    using CBMDispCompObj::CBMDispCompObj;

protected:
    std::unique_ptr<CBMDispGaugeWnd> MakeGaugeWnd(const CFontStruct& font, const CRect& rect, CWnd* pParent,
                                                  double dScaleMax, double dScaleMin, int nWndId) override;
};

class CBMDispLevelIndObj : public CBMDispCompObj {
    DECLARE_SERIAL(CBMDispLevelIndObj)
public:
    CBMDispLevelIndObj() = default;
    using CBMDispCompObj::CBMDispCompObj;

protected:
    std::unique_ptr<CBMDispGaugeWnd> MakeGaugeWnd(const CFontStruct& font, const CRect& rect, CWnd* pParent,
                                                  double dScaleMax, double dScaleMin, int nWndId) override;
};

class CBMDispFuelGagObj : public CBMDispCompObj {
    DECLARE_SERIAL(CBMDispFuelGagObj)
public:
    CBMDispFuelGagObj() = default;
    using CBMDispCompObj::CBMDispCompObj;

protected:
    std::unique_ptr<CBMDispGaugeWnd> MakeGaugeWnd(const CFontStruct& font, const CRect& rect, CWnd* pParent,
                                                  double dScaleMax, double dScaleMin, int nWndId) override;
};

class CBMDispHalfGagObj : public CBMDispCompObj {
    DECLARE_SERIAL(CBMDispHalfGagObj)
public:
    CBMDispHalfGagObj() = default;
    using CBMDispCompObj::CBMDispCompObj;

protected:
    std::unique_ptr<CBMDispGaugeWnd> MakeGaugeWnd(const CFontStruct& font, const CRect& rect, CWnd* pParent,
                                                  double dScaleMax, double dScaleMin, int nWndId) override;
};

// The wind dial: value 0 the speed, value 1 the direction, on the fixed
// range 0 to 360. The object's text is the direction's initial text, the
// speed text the speed's.
class CBMDispWindGagObj : public CBMDispCompObj {
    DECLARE_SERIAL(CBMDispWindGagObj)
public:
    static constexpr WORD Version = 4;

    CBMDispWindGagObj();
    // lpszDirectionName, the direction parameter's name, is not kept.
    CBMDispWindGagObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                      int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName,
                      CWnd* pParent, LPCTSTR lpszSpeedText, LPCTSTR lpszDirectionName, int nWndId, BOOL bEditMode);

    const CString& GetSpeedText() const { return m_strSpeedText; }

protected:
    void SerializeNames(CArchive& ar) override;
    // The range arguments have no effect: the dial is always 0 to 360.
    std::unique_ptr<CBMDispGaugeWnd> MakeGaugeWnd(const CFontStruct& font, const CRect& rect, CWnd* pParent,
                                                  double dScaleMax, double dScaleMin, int nWndId) override;

    CString m_strSpeedText;
};

// The digital read-out: the value text in a box coloured by the display
// state; no range.
class CBMDispReadOutObj : public CBMDispGaugeObj {
    DECLARE_SERIAL(CBMDispReadOutObj)
public:
    static constexpr WORD Version = 1;

    CBMDispReadOutObj() = default;
    using CBMDispGaugeObj::CBMDispGaugeObj;

    BOOL CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                       int nWndId) override;

protected:
    void SerializeNames(CArchive& ar) override;
};
