#pragma once
// The "Instrument Tool" bar of the main frame: the run views' page of
// readouts per column and readout colours (CZentroGenDlgBar) for the
// active project. The frame shows it on View > Instrument Tools and the
// run views' Edit button, and switches it to page 0 when a run view
// becomes active; the project follows the active project.

#include "platform/ui/COXSizeControlBar.h"
#include "shell/CZentroGenDlgBar.h"

class CQuorixDoc;

class CZentroBar : public COXSizeControlBar {
    DECLARE_DYNAMIC(CZentroBar)
public:
    static constexpr int kPageGeneral = 0;

    CZentroBar();

    // Shows page nPage; only page 0 exists, any other leaves the bar empty.
    void ShowPage(int nPage);
    int GetCurrentPage() const { return m_nCurrentPage; }
    // The project whose colours the page edits (not owned; null for none).
    void SetDocument(CQuorixDoc* pDoc);
    CQuorixDoc* GetDocument() const { return m_pDoc; }
    CZentroGenDlgBar& GetGeneralPage() { return m_genPage; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    DECLARE_MESSAGE_MAP()

private:
    void LayoutPage();

    CZentroGenDlgBar m_genPage;
    int m_nCurrentPage = kPageGeneral;
    CQuorixDoc* m_pDoc = nullptr;
};
