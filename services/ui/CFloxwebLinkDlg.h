#pragma once
// "Floxweb Area Link" / "Floxweb Site Link": links a hotspot of a display
// page to the project's area (kind 1) or to one of its sites (kind 2) at
// the web data service. Targets the page already links to are not offered;
// OK without a choice keeps the dialog open.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CQuorixDoc;

// One service link of a hotspot: its kind (0 none, 1 area, 2 site) and
// its target (area id or site index).
struct CFloxwebLink {
    int nKind = 0;
    int nTarget = 0;
};

// What the caller passes: the hotspot's link, which receives the choice,
// the project and the links of the hotspots already on the page.
struct CFloxwebLinkInfo {
    CFloxwebLink link;
    CQuorixDoc* pDoc = nullptr;
    const std::vector<CFloxwebLink>* pPageLinks = nullptr;
};

class CFloxwebLinkDlg : public CDialog {
public:
    enum { IDD = 690 };
    static constexpr int kAreaLink = 1;
    static constexpr int kSiteLink = 2;

    CFloxwebLinkDlg(CFloxwebLinkInfo* pInfo, CWnd* pParentWnd = nullptr);

    // The current choice: the record's target to begin with.
    int m_nTarget = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void FillAreaList();
    void FillSiteList();
    // FALSE, with the line written, when the record has no project or page.
    BOOL HasProjectAndPage() const;
    BOOL IsLinked(int nKind, int nTarget) const;
    // FALSE when the entry could not be added.
    BOOL AddTarget(const CString& name, int nTarget);

    CFloxwebLinkInfo* m_pInfo;
    CComboBox m_List;
};
