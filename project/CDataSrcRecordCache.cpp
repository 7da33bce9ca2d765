#include "project/CDataSrcRecordCache.h"

#include "platform/afx/StateChangeCount.h"

#include <chrono>
#include <utility>

namespace {

// A kept block is taken again for no longer than this: a change that was
// laid at the wrong data source's door (or never noted) stays out of the
// file no longer, as with the unchanged-save skip.
constexpr std::chrono::seconds kRecordBlockLifetime{600};

long long RecordCacheNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void CDataSrcRecordCache::BeginSave()
{
    m_nUnattributedAtBegin = AfxGetUnattributedStateChangeCount();
    if (!m_bKnown || m_nUnattributedAtBegin != m_nUnattributed)
        m_blocks.clear();
    for (auto& entry : m_blocks)
        entry.second.bWritten = false;
    m_bSaving = TRUE;
}

void CDataSrcRecordCache::EndSave(BOOL bWritten)
{
    m_bSaving = FALSE;
    if (!bWritten) {
        Forget();
        return;
    }
    std::erase_if(m_blocks, [](const auto& entry) { return !entry.second.bWritten; });
    m_nUnattributed = m_nUnattributedAtBegin;
    m_bKnown = TRUE;
}

void CDataSrcRecordCache::Forget()
{
    m_blocks.clear();
    m_bKnown = FALSE;
}

const std::vector<BYTE>* CDataSrcRecordCache::Find(const CSource& source)
{
    if (!m_bSaving)
        return nullptr;
    const auto found = m_blocks.find(source.pDataSrc);
    if (found == m_blocks.end())
        return nullptr;
    CBlock& block = found->second;
    // Taken once a save, and left as it is: the save may write it straight
    // from here.
    if (block.bWritten)
        return nullptr;
    const long long age = RecordCacheNowNs() - block.nTakenNs;
    const long long lifetime = std::chrono::duration_cast<std::chrono::nanoseconds>(kRecordBlockLifetime).count();
    if (!(block.source == source) || age < 0 || age >= lifetime) {
        m_blocks.erase(found);
        return nullptr;
    }
    block.bWritten = true;
    return &block.bytes;
}

const std::vector<BYTE>* CDataSrcRecordCache::Keep(const CSource& source, std::vector<BYTE>& bytes)
{
    if (!m_bSaving)
        return nullptr;
    CBlock& block = m_blocks[source.pDataSrc];
    // A block the running save took stays whole until the save ends.
    if (block.bWritten)
        return nullptr;
    block.source = source;
    block.bytes = std::move(bytes);
    block.nTakenNs = RecordCacheNowNs();
    block.bWritten = true;
    return &block.bytes;
}
