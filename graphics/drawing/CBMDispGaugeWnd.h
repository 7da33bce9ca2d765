#pragma once
// The machinery shared by the gauge windows: a window of fixed size that
// holds the values of its gauge object and draws them over a bitmap, with
// the value text, the scale labels, the parameter name and the device name.
// The gauge object (the owner) lends its pen to the indicator's outline.

#include "graphics/drawing/CCompBaseWnd.h"

#include <vector>

class CDrawingComp;

class CBMDispGaugeWnd : public CCompBaseWnd {
public:
    // The kind's bitmap file (in the program's System folder), its fixed
    // window size and the number of values it shows.
    CBMDispGaugeWnd(LPCTSTR lpszBitmapFile, int cxFixed, int cyFixed, int nValues);
    ~CBMDispGaugeWnd() override;

    // Stores the text and its number as value nIndex (other indexes are
    // ignored), repaints and tells the parent; nothing without a parent.
    void SetValueText(int nIndex, LPCTSTR lpszText) override;

    void SetParmName(LPCTSTR lpszName) { m_strParmName = lpszName != nullptr ? lpszName : ""; }
    const CString& GetParmName() const { return m_strParmName; }
    // Value nIndex, 0 outside the values.
    double GetValue(int nIndex) const;
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    CDrawingComp* GetOwner() const { return m_pOwner; }
    const std::vector<CString>& GetScaleLabels() const { return m_labels; }

protected:
    // Creates the window for the owner with the range [dMin, dMax]; FALSE
    // without an owner or when the window cannot be made.
    BOOL CreateGaugeWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                        CDrawingComp* pOwner, double dMax, double dMin, UINT nID);

    CDrawingComp* m_pOwner = nullptr;
    CString m_strParmName;
    CString m_strBitmapFile;
    int m_cxFixed = 0;
    int m_cyFixed = 0;
    std::vector<CString> m_labels;
    std::vector<double> m_values;
};
