#pragma once
// "  Power Control ": the four start times of the communication device's
// power windows, each in a time picker whose check box stands for "no
// window". The channel, durations and continuous power are shown only.

#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CPropertySheet.h"

#include <memory>

class CPelkProgPage6 : public CPropertyPage {
    DECLARE_DYNCREATE(CPelkProgPage6)
public:
    static constexpr UINT IDD = 23090;
    // The placeholders the pickers take the place of, in window order.
    static constexpr int kPickerIds[CCellSch::kWindowCount] = {1371, 1373, 1379, 1382};

    CPelkProgPage6();
    ~CPelkProgPage6() override;

    CDateTimeCtrl* GetPicker(int i) { return m_pickers[i].get(); }

    CInterrogateSch m_schedule;

protected:
    BOOL OnInitDialog() override;

private:
    std::unique_ptr<CDateTimeCtrl> m_pickers[CCellSch::kWindowCount];
};
