#pragma once
// Step 4 of the project setup wizard: the outputs of each of the maker's
// loggers (control outputs, the GOES satellite output, the maintenance
// switch). The fields hold one logger's values at a time, loaded when it
// becomes highlighted on the Project Map and written back, into that
// logger only, when the highlight leaves it or the page is left; a change
// flags the logger for programming. Control outputs change in the
// logger's configuration at once.

#include "setup/CKiv2_ProjSetup_NodeValuesPg.h"
#include "platform/ui/CComboBox.h"
#include "setup/LoggerOutputSettings.h"

class CKiv_DevNode;
class CKorvaneConfig;
class CKorvaneDataSrc;
class CPelkAlarmObj;
struct CKiv2_SiteTreeAddr;

class CKiv2_ProjSetup_OutputPg : public CKiv2_ProjSetup_NodeValuesPg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_OutputPg)
public:
    enum { IDD = 371 };
    static constexpr UINT IDS_TITLE = 63007;
    static constexpr UINT IDS_SUBTITLE = 63008;
    static constexpr int IDC_MAINT_SWITCH = 1779;
    static constexpr int IDC_MAINT_CHANNEL = 2086;
    static constexpr int IDC_OUTPUT_LIST = 2595;
    static constexpr int IDC_OUTPUT_ADD = 1557;
    static constexpr int IDC_OUTPUT_EDIT = 1558;
    static constexpr int IDC_OUTPUT_DELETE = 1559;
    static constexpr int IDC_GOES = 2902;
    static constexpr int IDC_GOES_NO_FORMAT_ID = 2903;
    static constexpr int IDC_GOES_PORT = 2904;
    static constexpr int IDC_GOES_FORMAT = 2905;
    static constexpr int IDC_GOES_DECIMALS = 2906;
    static constexpr int IDC_GOES_INTERVAL = 2925;
    static constexpr int IDC_GOES_OFFSET = 2926;

    // The control-output wording of the logger's alarm dialogs.
    static constexpr int kControlOutputKind = 1;

    static constexpr PageLook kLook{IDD, IDS_TITLE, IDS_SUBTITLE, 785, kKindAll, 1};

    CKiv2_ProjSetup_OutputPg();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnMaintSwitch();
    afx_msg void OnAddOutput();
    afx_msg void OnEditOutput();
    afx_msg void OnDeleteOutput();
    afx_msg void OnOutputSelChange();
    DECLARE_MESSAGE_MAP()

private:
    // The maker's logger an address names, or null; FALSE after a lookup
    // message.
    BOOL LoggerOfAddr(const CKiv2_SiteTreeAddr& addr, CKiv_DevNode*& pLogger);
    void ShowNodeOfAddr(const CKiv2_SiteTreeAddr& addr) override;
    void LoadFromNode(CKiv_DevNode& node);
    // Checks the switch and writes the fields into the loaded logger.
    // FALSE after a message: nothing was written.
    BOOL WriteLoadedNode() override;
    CKorvaneDataSrc* HighlightedDataSrc() const;
    CKorvaneConfig* HighlightedConfig() const;
    // The control output at a position of the highlighted logger's list,
    // or null; the position of the list's selected one, or -1.
    CPelkAlarmObj* OutputAt(int nOutput) const;
    int SelectedOutputIndex() const;
    // After an Add, Edit or Delete: the list shown again and the logger
    // flagged for programming.
    void OutputsChanged();
    void FillOutputList();
    void UpdateOutputButtons();
    void EnableSwitchControls(BOOL bEnable);
    void SetToolTips();

    CListBox m_OutputList;
    CLoggerOutputSettings m_values;
    CLoggerOutputSettings m_loaded;
    // The logger highlighted on the map (null for any other item).
    CKiv_DevNode* m_pHighlighted = nullptr;
};
