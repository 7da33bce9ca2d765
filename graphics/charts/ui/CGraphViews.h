#pragma once
// The graph views over the chart views: a static graph that hands clicks to
// its parent (CStaticGraphView), the one-parameter graph that the project's
// chart view stacks, one a parameter, with a composed and fitted title
// (CBaseEmbedGraphView), and a plain graph with its fonts (CBaseGraphView).
// The last two swallow left clicks and mouse moves.

#include "graphics/charts/ui/SRGraphView.h"
#include "platform/afx/CString.h"
#include "platform/win/WinGdi.h"

#include <QFont>

class CParmObj;

// A click of the left or right button reaches the parent as the same
// message with both parameters 0; mouse moves are swallowed.
class CStaticGraphView : public SREGraphView {
    DECLARE_DYNCREATE(CStaticGraphView)
public:
    CStaticGraphView() = default;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    void PostToParent(UINT message);
};

// The normal (8 point) and bold (16 point) Arial of the graph views.
struct CGraphViewFonts {
    QFont normal;
    QFont bold;
    int created = 0;
    void Create();
};

class CBaseEmbedGraphView : public SREGraphView {
    DECLARE_DYNCREATE(CBaseEmbedGraphView)
public:
    CBaseEmbedGraphView() = default;

    void OnInitialUpdate() override;
    void CreateFonts();
    BOOL AreFontsCreated() const { return m_fonts.created; }
    const QFont& GetNormalFont() const { return m_fonts.normal; }
    const QFont& GetBoldFont() const { return m_fonts.bold; }

    void SetParm(CParmObj* pParm) { m_pParm = pParm; }
    CParmObj* GetParm() const { return m_pParm; }

    // Series title "%s [%d]" (the data source and its device id), parameter
    // title (name and unit) and the chart title "%s - %s" from them.
    void UpdateTitle();
    // The chart title in the given font, scaled down when the title is wider
    // than 60 % of the view.
    void FitTitleFont(const LOGFONT* pLogFont);

    const CString& GetSeriesTitle() const { return m_strSeriesTitle; }
    const CString& GetParmTitle() const { return m_strParmTitle; }
    const LOGFONT& GetScaledTitleFont() const { return m_scaledTitleFont; }

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) {}
    afx_msg void OnLButtonUp(UINT, CPoint) {}
    afx_msg void OnMouseMove(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    void ComposeTitles();
    CString ChartTitle() const;

    CGraphViewFonts m_fonts;
    CString m_strSeriesTitle;
    CString m_strParmTitle;
    CParmObj* m_pParm = nullptr;
    LOGFONT m_scaledTitleFont;
};

class CBaseGraphView : public SRGraphView {
    DECLARE_DYNCREATE(CBaseGraphView)
public:
    CBaseGraphView() = default;

    void OnInitialUpdate() override;
    void CreateFonts();
    BOOL AreFontsCreated() const { return m_fonts.created; }

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) {}
    afx_msg void OnLButtonUp(UINT, CPoint) {}
    afx_msg void OnMouseMove(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    CGraphViewFonts m_fonts;
};
