#pragma once
// The page of a sensor wired straight to a COM port of this computer: the
// PC COM port and its settings and, for the Thalimedes, whether the link
// is a plain RS-232 cable or an infrared link adapter. Finish sets the
// type of the sensor's one hop from the link kind.

#include "setup/CKiv2_SetupPCPortPg.h"

class CCommOption;

class CKiv2_SetupDirectPCSensorPg : public CKiv2_SetupPCPortPg {
    DECLARE_DYNAMIC(CKiv2_SetupDirectPCSensorPg)
public:
    enum { IDD = 23226 };
    static constexpr int IDC_LINK_GROUP = 2424;
    static constexpr int IDC_LINK_KIND = 1030;
    static constexpr int IDC_CONNECT_NOTE = 2612;
    // The connection types a link kind gives the hop.
    static constexpr int kDirectHop = 0;
    static constexpr int kInfraredHop = 5;

    CKiv2_SetupDirectPCSensorPg();

    // What the page edits; the sheet gives them before the run.
    void Attach(CKiv_DevLibNode* pWork, CCommOption* pChain)
    {
        SetWorkLibNode(pWork);
        m_pChain = pChain;
    }

    int GetLinkKind() const { return m_nLinkKind; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;

private:
    CString SensorName() const;
    void ShowLinkKind();
    void ShowConnectNote();
    int InitialLinkKind() const;

    CCommOption* m_pChain = nullptr;
    int m_nLinkKind = 0;
};
