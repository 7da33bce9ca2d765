#pragma once
// "  Digital I/O ": the template alone (channels, signal kinds and the
// parameter); the page exchanges and handles nothing.

#include "platform/ui/CPropertySheet.h"

class CPelkProgPage5 : public CPropertyPage {
    DECLARE_DYNCREATE(CPelkProgPage5)
public:
    static constexpr UINT IDD = 23089;

    CPelkProgPage5();
};
