#pragma once
// The ISCO 67xx sampler page of the device property sheet: the sampler's
// memory partitions with their creation, last interrogation and last
// reading times, a sample taken at once with the page's bottle and volume,
// and two resets that act at once on the configuration: the last
// interrogated block of every partition, and the accumulated total flow.

#include "setup/device/CDevSpecificBasePage.h"

#include "platform/ui/CComboBox.h"

class CISCOConfig;

class CDevISCO67xxPage : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevISCO67xxPage)
public:
    enum { IDD = 23081 };
    enum {
        IDC_PARTITIONS = 1728,
        IDC_BOTTLE = 1721,
        IDC_VOLUME = 1148,
        IDC_TIME_CREATED = 1735,
        IDC_LAST_INTERROGATION = 1732,
        IDC_LAST_READING = 1705,
        IDC_DESCRIPTION = 1749,
        IDC_SAMPLE = 1715,
        IDC_RESET_LAST_BLOCK = 1750,
        IDC_RESET_TOTAL_FLOW = 1953,
    };
    static constexpr const char* kNoPartitions = "Invalid device configuration.  Device info will NOT be available.";
    static constexpr const char* kInvalidConfig = "Invalid device configuration.";
    static constexpr const char* kBlocksReset =
        "Finished resetting last interrogated block.  Next interrogation will begin at block 0.";
    static constexpr const char* kFlowReset = "Done!";

    CDevISCO67xxPage() = default;
    explicit CDevISCO67xxPage(CBaseDataSrc* pDataSrc);

    BOOL FillPartitionList();

    CListBox m_Partitions;
    int m_nBottle = 1;
    int m_nVolume = 100;
    CString m_strTimeCreated;
    CString m_strLastInterrogation;
    CString m_strLastReading;
    CString m_strDescription;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    afx_msg void OnSelchangePartition();
    afx_msg void OnSample();
    afx_msg void OnResetLastBlock();
    afx_msg void OnResetTotalFlow();
    DECLARE_MESSAGE_MAP()

private:
    CISCOConfig* GetISCOConfig() const;
    BOOL HasValidConfig() const;
};
