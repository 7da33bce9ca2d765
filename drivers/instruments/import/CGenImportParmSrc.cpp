#include "drivers/instruments/import/CGenImportParmSrc.h"

#include <memory>

IMPLEMENT_SERIAL(CGenImportParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithLists = 2;

} // namespace

void CGenImportParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    GetConfig().Serialize(ar);
    if (ar.IsStoring() || nVersion >= kFirstWithLists)
        m_Map.Serialize(ar);
    if (ar.IsStoring())
        return;
    if (GetConfig().m_Columns.GetSize() == 0)
        MapColumnsByPosition();
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CGenImportParmSrc::MapColumnsByPosition()
{
    CImportParmArray& columns = GetConfig().m_Columns;
    for (int i = 0; i < m_Map.m_DevNIDs.GetSize(); ++i) {
        auto pColumn = std::make_unique<CImportParm>();
        pColumn->m_dwNID = m_Map.m_DevNIDs.GetAt(i);
        pColumn->m_nValueIndex = i;
        columns.Add(pColumn.release());
    }
}
