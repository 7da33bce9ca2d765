#include "drivers/korvane/loggers/CZNodeInfo.h"

#include "core/ByteOrder.h"

#include <cstring>

namespace {

// Offsets inside a node record.
constexpr int kStatusAt = 0;
constexpr int kSerialAt = 4;
constexpr int kIdAt = 8;
constexpr int kCoefAt = 16;
constexpr int kParamAt = 28;

} // namespace

void CZNodeInfoObj::SetFromRecord(const BYTE* pRecord)
{
    std::memcpy(m_byStatus, pRecord + kStatusAt, sizeof m_byStatus);
    m_dwSerial = GetLE32(pRecord + kSerialAt);
    std::memcpy(m_Id.data(), pRecord + kIdAt, IdLength);
    for (int i = 0; i < 3; ++i)
        m_fCoef[i] = GetFloatLE(pRecord + kCoefAt + 4 * i);
    std::memcpy(m_byParam, pRecord + kParamAt, sizeof m_byParam);
}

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

CZNodeInfoObj* CZNodeInfoPtrArray::FindBySerial(const BYTE* pSerial) const
{
    std::array<BYTE, CZNodeInfoObj::IdLength> serial{};
    std::memcpy(serial.data(), pSerial, serial.size());
    return FindById(serial);
}
