#pragma once
// A value of a long binary or long text column, however long: its bytes
// and their count.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <vector>

class CLongBinary : public CObject {
public:
    std::vector<BYTE> m_data;
    size_t m_dwDataLength = 0;
};
