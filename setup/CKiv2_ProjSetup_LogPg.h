#pragma once
// Step 5 of the project setup wizard: how each of the maker's loggers (or
// a sensor under the computer device) samples and logs. The fields hold
// the values of one node at a time, loaded when it becomes highlighted on
// the Project Map and written back when the highlight leaves it or the
// page is left, into that node only and only the values the user changed;
// a logger whose values changed is flagged for programming.

#include "setup/CKiv2_ProjSetup_NodeValuesPg.h"
#include "setup/LoggerLogSettings.h"

class CKiv_DevNode;
struct CKiv2_SiteTreeAddr;

class CKiv2_ProjSetup_LogPg : public CKiv2_ProjSetup_NodeValuesPg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_LogPg)
public:
    enum { IDD = 372 };
    static constexpr UINT IDS_TITLE = 63009;
    static constexpr UINT IDS_SUBTITLE = 63010;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_LOG_INTERVAL_LABEL = 1323;
    static constexpr int IDC_SAMPLE_INTERVAL = 1012;
    static constexpr int IDC_SAMPLE_INTERVAL_LABEL = 2545;
    static constexpr int IDC_LOG_TO_PC = 1887;
    static constexpr int IDC_INSTANTANEOUS = 2151;
    static constexpr int IDC_AVERAGE = 1103;
    static constexpr int IDC_MINIMUM = 1171;
    static constexpr int IDC_MAXIMUM = 1174;
    static constexpr int IDC_ROLL_OVER = 2152;
    static constexpr int IDC_STOP = 1172;
    static constexpr int IDC_LOG_MODE = 2653;
    static constexpr int IDC_TIME_GROUP = 2656;
    static constexpr int IDC_TRIGGER_LABEL = 2657;
    static constexpr int IDC_TRIGGER = 2658;

    static constexpr PageLook kLook{IDD, IDS_TITLE, IDS_SUBTITLE, 784, kKindAll, 1};

    CKiv2_ProjSetup_LogPg();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnLogModeSelChange();
    DECLARE_MESSAGE_MAP()

private:
    // The node the page edits for an address: one of the maker's loggers,
    // or a sensor under the computer device (bComputerSensor). Null when
    // the address names neither; FALSE after a lookup message.
    BOOL EligibleNode(const CKiv2_SiteTreeAddr& addr, CKiv_DevNode*& pNode, BOOL& bComputerSensor);
    // Checks the fields and writes what changed into the loaded node.
    // FALSE after a message: nothing was written and the node stays loaded.
    BOOL WriteLoadedNode() override;
    void LoadLogSettings(CKiv_DevNode& node, BOOL bComputerSensor);
    void ShowNodeOfAddr(const CKiv2_SiteTreeAddr& addr) override;
    void EnableLogControls(BOOL bEnable);
    void ShowLogModeControls();
    void SetToolTips();

    CLoggerLogSettings m_values;
    CLoggerLogSettings m_loaded;
};
