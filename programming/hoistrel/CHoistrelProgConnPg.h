#pragma once
// Page 0 of the Hoistrel sheet: the logger connection page, unchanged, as
// a class of its own so that the winch pages find it through their sheet.

#include "programming/logger/CPelkProgConnPg.h"

class CHoistrelProgConnPg : public CPelkProgConnPg {
    DECLARE_DYNAMIC(CHoistrelProgConnPg)
public:
    CHoistrelProgConnPg();

protected:
    void RefreshSiblings() override;
};
