#pragma once
// Step 2 of the project setup wizard: the user highlights a site on the
// Project Map, picks a data logger, import source or the computer device
// from the library and presses Add; the device goes into the open project
// at once. A logger's communication is entered in the logger setup sheet,
// over the page's port settings and connection chain, which carry the
// remembered settings from one logger to the next.

#include "setup/CKiv2_ProjSetup_BasePg.h"

#include <memory>
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"

class CBaseDataSrc;
class CGenImportConfig;
class CKiv2_SiteObj;
class CKiv_DevLibNode;
class CKiv_DevNode;

class CKiv2_ProjSetup_LoggerPg : public CKiv2_ProjSetup_BasePg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_LoggerPg)
public:
    enum { IDD = 369 };
    static constexpr UINT IDS_TITLE = 63003;
    static constexpr UINT IDS_SUBTITLE = 63004;
    static constexpr UINT IDS_COMPUTER_QUESTION = 63045;

    static constexpr PageLook kLook{IDD, IDS_TITLE, IDS_SUBTITLE, 782, kKindLogger, 0};

    CKiv2_ProjSetup_LoggerPg();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    // What the next logger starts from.
    CCommPortInfo& GetPortInfo() { return m_PortInfo; }
    CCommOption& GetCommOption() { return m_CommOption; }

    // The connection type the logger setup sheet offers first for a logger
    // model, or -1 for a model this page does not support.
    static int DefaultConnType(DWORD dwNID);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()

private:
    BOOL AddLogger();
    // Stores the model's connection type as the last one; FALSE for a NID
    // outside the model table.
    BOOL SetDefaultConnType(DWORD dwNID);
    BOOL AddPelkLogger(CKiv2_SiteObj& site, const CKiv_DevLibNode& entry);
    BOOL AddImportSource(CKiv2_SiteObj& site, const CKiv_DevLibNode& entry, int nKind);
    BOOL AddImportDataSrc(CKiv2_SiteObj& site, std::unique_ptr<CKiv_DevNode> node, CGenImportConfig& config);
    static BOOL MatchImportParms(CKiv_DevNode& node, CBaseDataSrc& dataSrc, int nDataSrc);
    BOOL AddComputerDevice(CKiv2_SiteObj& site, const CKiv_DevLibNode& entry);
    // A level-1 node holding a copy of the entry, named from the fields.
    CKiv_DevNode* MakeNode(const CKiv_DevLibNode& entry) const;
    BOOL ProjectHasLogger();
    void SetToolTips();

    CCommPortInfo m_PortInfo;
    CCommOption m_CommOption;
};
