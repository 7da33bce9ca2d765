#pragma once
// Page 0 of the radio programming sheet: the logger connection page with
// the radio's template and the four kinds of link a radio's logger is
// reached by. It shares the last port settings and chain with the logger
// sheet; a relay hop of a saved chain is used, though the template hides
// the relay controls.

#include "programming/logger/CPelkProgConnPg.h"

class CRadioProgConnPg : public CPelkProgConnPg {
    DECLARE_DYNAMIC(CRadioProgConnPg)
public:
    static constexpr UINT IDD = 23247;

    CRadioProgConnPg();

protected:
    void RefreshSiblings() override;
};
