#include "drivers/korvane/CZNodeInfo.h"

CString CZNodeInfoObj::FormatId() const
{
    CString text;
    for (int i = IdLength - 1; i >= 0; --i)
        text.AppendFormat("%02X", static_cast<unsigned>(m_Id[static_cast<size_t>(i)]));
    return text;
}

CZNodeInfoObj* CZNodeInfoPtrArray::FindById(const std::array<BYTE, CZNodeInfoObj::IdLength>& id) const
{
    for (int i = 0; i < GetSize(); ++i) {
        CZNodeInfoObj* pNode = GetAt(i);
        if (pNode != nullptr && pNode->HasId(id))
            return pNode;
    }
    return nullptr;
}
