#pragma once
// What the new-device wizard's device pages ask of their sheet: the chosen
// device type and the neighbours of a page in that type's page sequence.
// The wizard's sheet provides it; a page whose parent does not is inert.

#include "platform/afx/AfxTypes.h"

class CParmPropPtrArray;

class CNewDevWizPageHost {
public:
    virtual ~CNewDevWizPageHost() = default;

    // The device type id of the chosen catalogue entry; 0 while none is.
    virtual DWORD GetDevType() const = 0;
    // The dialog id after (before) the page's in the type's sequence; -1
    // keeps the page.
    virtual LRESULT GetNextPage(UINT nCurrentID) = 0;
    virtual LRESULT GetPrevPage(UINT nCurrentID) = 0;
};
