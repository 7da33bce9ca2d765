#pragma once
// Page 2 of the radio sheet: the radio's frequency key, hop table version
// and frequency zones in the 902-928 MHz band. Each setting has its own
// check; Apply sends the ticked ones in the order key, hop table, zones and
// stops at the first that fails. Nothing is read back from the radio.

#include "programming/radio/CRadioBasePg.h"
#include "widgets/CCheckComboBox.h"

class CCommOrra;
class CProgressDisplay;

class CRadioProgTransPg : public CRadioBasePg {
    DECLARE_DYNAMIC(CRadioProgTransPg)
public:
    static constexpr UINT IDD = 23250;
    static constexpr int IDC_ZONES_1_7 = 1555;
    static constexpr int IDC_ZONES_9_15 = 1556;
    static constexpr int IDC_SET_HOP_TABLE = 1780;
    static constexpr int IDC_SET_ZONES = 1781;
    static constexpr int IDC_HOP_TABLE = 2087;
    static constexpr int IDC_ZONES = 2733;
    static constexpr int IDC_ZONES_1_8 = 2734;
    static constexpr int IDC_ZONES_9_16 = 2735;
    static constexpr int IDC_SET_KEY = 2736;
    static constexpr int IDC_FREQ_KEY = 2737;
    static constexpr int IDC_ALL_ZONES = 2738;
    static constexpr int kZoneCount = 16;

    CRadioProgTransPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    // Bit i set when zone i+1 is checked; -1 when the combo does not hold
    // the 16 zones.
    long ZoneMask() const;

    int m_nFreqKey = -1;
    int m_nHopTable = -1;
    int m_bSetFreqKey = 0;
    int m_bSetHopTable = 0;
    int m_bSetFreqZone = 0;
    CCheckComboBox m_zoneCombo;
    int m_nFoundAddr = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSetCheck();
    afx_msg void OnAllZones();
    afx_msg void OnZones1To8();
    afx_msg void OnZones9To16();
    afx_msg void OnZones1To7();
    afx_msg void OnZones9To15();
    DECLARE_MESSAGE_MAP()

private:
    void FillZones();
    void FollowChecks();
    void UpdateModified();
    void ReadIdentity(CProgressDisplay* pBox);
    void QuickSelect(WORD setMask, WORD clearMask);
    BOOL RunSteps();
    BOOL SetFreqKey(CCommOrra& comm);
    BOOL SetHopTable(CCommOrra& comm);
    BOOL SetFreqZones(CCommOrra& comm);
};
