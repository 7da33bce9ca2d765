#pragma once
// The first-in first-out queue of one parameter's parsed samples between a
// driver's upload parser and the logging path. Never saved.
//
// The successor of an index is index + 1, or 0 when that reaches the
// capacity. The queue is empty when the write index equals the read index
// and full when the successor of the write index is the read index, so it
// holds at most capacity - 1 samples.
//
// The ring's slots are backed by memory only as samples arrive: a project
// opens thousands of queues that stay empty between uploads, so a slot
// never written holds no memory and reads as an empty sample. Once the
// queue drains, its memory is given back and the ring starts again at
// slot 0, which no sequence of Push and Pop can tell apart.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <vector>

class CLogDataQ : public CObject {
public:
    CLogDataQ() = default;
    ~CLogDataQ() override = default;

    // A capacity below 1 returns 0 and changes nothing. Otherwise an empty
    // queue of that capacity, both indices 0; returns 1.
    int Init(int capacity);
    // 0 when the queue is invalid or full, or its memory cannot grow.
    int Push(const CTimeStampData& sample);
    // 0 when the queue is invalid or empty.
    int Pop(CTimeStampData& out);
    // Raw slot access; 0 when the queue is invalid or the slot lies outside
    // 0 to capacity - 1 (or, for Set, its memory cannot grow).
    int Get(CTimeStampData& out, int slot) const;
    int Set(const CTimeStampData& sample, int slot);

    // The write (head) and read (tail) indexes, for a reader that walks the
    // ring itself; a setter refuses (0) an index outside the ring.
    int GetHead() const { return m_nWriteIdx; }
    int GetTail() const { return m_nReadIdx; }
    int SetHead(int index) { return IsSlot(index) ? (m_nWriteIdx = index, 1) : 0; }
    int SetTail(int index) { return IsSlot(index) ? (m_nReadIdx = index, 1) : 0; }
    int NextPos(int index) const { return Next(index); }

    BOOL IsFull() const { return Next(m_nWriteIdx) == m_nReadIdx; }
    BOOL IsEmpty() const { return m_nWriteIdx == m_nReadIdx; }
    BOOL IsValid() const { return m_bValid; }
    int GetCapacity() const { return m_nCapacity; }
    // Slots backed by memory now: 0 for a queue that holds nothing.
    int GetBackedSlots() const { return static_cast<int>(m_slots.size()); }

private:
    int Next(int index) const { return index + 1 >= m_nCapacity ? 0 : index + 1; }
    BOOL IsSlot(int slot) const { return m_bValid && slot >= 0 && slot < m_nCapacity; }
    // Backs the slots up to and including slot; false when out of memory.
    bool Back(int slot);
    void Release();

    int m_nWriteIdx = 0;
    int m_nReadIdx = 0;
    int m_nCapacity = 0;
    BOOL m_bValid = FALSE;
    std::vector<CTimeStampData> m_slots;
};
