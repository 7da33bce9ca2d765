#pragma once
// The page of a Z-Node sensor string on a logger port: the smart sensor
// page with the nodes' serial numbers in place of a parameter list. The
// user adds them one by one or lets the logger read them from the string
// (Detect); Finish stores them in the entry with one parameter per node.
// No Available list, no slave logger, no continuous power supply.
//
// The base's NID array holds the serial numbers, in list order.

#include "setup/CKiv2_SetupSmartSensorPg.h"

class CKiv2_SetupZNodeSensorPg : public CKiv2_SetupSmartSensorPg {
    DECLARE_DYNAMIC(CKiv2_SetupZNodeSensorPg)
public:
    enum { IDD = 23239 };
    static constexpr UINT IDS_TITLE = 63062;
    static constexpr UINT IDS_SUBTITLE = 63063;
    static constexpr DWORD MinSerial = 100;
    static constexpr DWORD MaxSerial = 999999;

    CKiv2_SetupZNodeSensorPg();

    const CDWordArray& GetSerials() const { return m_selectedNIDs; }

protected:
    BOOL OnInitDialog() override;
    void UpdateListButtons() override;
    bool ShowsAddress(int nType) const override;
    BOOL CheckTextArgument(const CString& text, std::shared_ptr<CKS230Profile>& profile) override;
    void ApplySensorCount(int nCount) override;
    BOOL FinishList() override;
    void OnPortChange() override;
    void OnDetect() override;

    afx_msg void OnAddSerial();
    afx_msg void OnRemoveSerial();
    DECLARE_MESSAGE_MAP()

private:
    void RebuildSerialList();
    // The serials the logger reads from the string, sorted; FALSE after
    // the message of what failed (nothing changed then).
    BOOL ReadNodeSerials(CCommOption& option, CCommPortInfo& portInfo, CDWordArray& serials);
};
