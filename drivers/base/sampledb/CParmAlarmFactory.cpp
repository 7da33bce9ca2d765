#include "drivers/base/sampledb/CParmAlarmFactory.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <cstdlib>

namespace {
CParmAlarmFactory* g_pFactory = nullptr;
}

CParmAlarmFactory* GetParmAlarmFactory()
{
    return g_pFactory;
}

void SetParmAlarmFactory(CParmAlarmFactory* factory)
{
    g_pFactory = factory;
}

const std::vector<BYTE>& CParmAlarmFactory::FreshAlarmRecord()
{
    std::call_once(m_freshRecordMade, [this] {
        CMemFile file;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        CreateAlarm()->Serialize(ar);
        ar.Close();
        const auto size = static_cast<std::size_t>(file.GetLength());
        const std::unique_ptr<BYTE, void (*)(void*)> bytes(file.Detach(), &std::free);
        m_freshRecord.assign(bytes.get(), bytes.get() + size);
    });
    return m_freshRecord;
}

std::unique_ptr<CParmAlarm> CParmAlarmFactory::LoadAlarm(CArchive& ar)
{
    const std::vector<BYTE>& fresh = FreshAlarmRecord();
    if (ar.SkipIfNext(fresh.data(), static_cast<UINT>(fresh.size())))
        return nullptr;
    std::unique_ptr<CParmAlarm> pAlarm = CreateAlarm();
    pAlarm->Serialize(ar);
    return pAlarm;
}

void CParmAlarmFactory::StoreAlarm(CArchive& ar, CParmAlarm* pAlarm)
{
    if (pAlarm != nullptr) {
        pAlarm->Serialize(ar);
        return;
    }
    const std::vector<BYTE>& fresh = FreshAlarmRecord();
    ar.Write(fresh.data(), static_cast<UINT>(fresh.size()));
}
