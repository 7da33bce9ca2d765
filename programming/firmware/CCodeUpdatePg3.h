#pragma once
// The code update wizard's finishing page: made with the sheet, never
// added to it.

#include "platform/ui/CPropertySheet.h"

class CCodeUpdatePg3 : public CPropertyPage {
    DECLARE_DYNAMIC(CCodeUpdatePg3)
public:
    static constexpr UINT IDD = 317;

    CCodeUpdatePg3();

protected:
    BOOL OnSetActive() override;
};
