#pragma once
// The wizard pages whose fields hold the values of one node at a time (the
// Output and Log pages): the values are loaded when a node becomes
// highlighted on the Project Map and go back, into that node only, when
// the highlight moves on or the page is left. A refused value keeps the
// node loaded and writes nothing.

#include "setup/CKiv2_ProjSetup_BasePg.h"

class CKiv_DevNode;
struct CKiv2_SiteTreeAddr;

class CKiv2_ProjSetup_NodeValuesPg : public CKiv2_ProjSetup_BasePg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_NodeValuesPg)
public:
    using CKiv2_ProjSetup_BasePg::CKiv2_ProjSetup_BasePg;

    BOOL OnKillActive() override;

    // The node whose values the fields hold, or null.
    CKiv_DevNode* GetLoadedNode() const { return m_pLoadedNode; }

protected:
    // Checks the fields and writes them into the loaded node; FALSE after
    // a message, with nothing written.
    virtual BOOL WriteLoadedNode() = 0;
    // Loads the node the address names, when the page edits it.
    virtual void ShowNodeOfAddr(const CKiv2_SiteTreeAddr& addr) = 0;

    afx_msg LRESULT OnSiteTreeSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CKiv_DevNode* m_pLoadedNode = nullptr;
    // Set once activation has loaded the first node.
    int m_bReady = 0;
};
