// The serving document's published device data and the data answers.

#include "project/CServerDataBoard.h"

#include <cstdio>

CServerDataBoard& CServerDataBoard::Get()
{
    static CServerDataBoard board;
    return board;
}

void CServerDataBoard::Publish(const void* pOwner, std::vector<Entry> entries)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pOwner = pOwner;
    m_entries = std::move(entries);
}

void CServerDataBoard::Refresh(const void* pOwner, std::vector<Entry> entries)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pOwner == pOwner && pOwner != nullptr)
        m_entries = std::move(entries);
}

void CServerDataBoard::Withdraw(const void* pOwner)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pOwner != pOwner)
        return;
    m_pOwner = nullptr;
    m_entries.clear();
}

bool CServerDataBoard::IsServing(const void* pOwner) const
{
    return pOwner != nullptr && m_pOwner.load() == pOwner;
}

std::string CServerDataBoard::Answer(DWORD dwDevType, int nDeviceID) const
{
    char text[64];
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pOwner == nullptr)
        return "ERR:UNINIT SERVER";
    for (const Entry& entry : m_entries) {
        if (entry.nDeviceID != nDeviceID)
            continue;
        if (entry.dwDevType != dwDevType) {
            std::snprintf(text, sizeof(text), "ERR:BAD DEVTYPE:0x%08X", static_cast<unsigned>(dwDevType));
            return text;
        }
        return "OK:" + entry.strData;
    }
    std::snprintf(text, sizeof(text), "ERR:BAD DEVUNIQUEID:%d", nDeviceID);
    return text;
}
