#pragma once
// Base of the pages of sensors on a COM port of this computer: the
// "Quorix Computer Connection" block over the port settings of the working
// copy's current connection, with its "..." button and port drop-down.

#include "setup/CKiv2_SetupBasePg.h"
#include "setup/CPCComPortBlock.h"

class CKiv_DevLibNode;

class CKiv2_SetupPCPortPg : public CKiv2_SetupBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupPCPortPg)
public:
    CKiv2_SetupPCPortPg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);

    // The working copy the page edits; the sheet gives it before the run.
    void SetWorkLibNode(CKiv_DevLibNode* pWork) { m_pWork = pWork; }
    // An existing sensor keeps its port settings.
    void SetExistingPort(BOOL bExisting) { m_bExistingPort = bExisting; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Fills the port list and gives the settings their starting values.
    void InitPortBlock(CPCComPortBlock::Defaults defaults);

    void OnPortSettings();
    void OnPortSelChange();
    DECLARE_MESSAGE_MAP()

    CKiv_DevLibNode* m_pWork = nullptr;
    CPCComPortBlock m_port;
    BOOL m_bExistingPort = FALSE;
};
