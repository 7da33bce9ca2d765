#pragma once
// The first-in first-out queue of one parameter's parsed samples between a
// driver's upload parser and the logging path. Never saved.
//
// The successor of an index is index + 1, or 0 when that reaches the
// capacity. The queue is empty when the write index equals the read index
// and full when the successor of the write index is the read index, so it
// holds at most capacity - 1 samples.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <memory>

class CLogDataQ : public CObject {
public:
    CLogDataQ() = default;
    ~CLogDataQ() override = default;

    // A capacity below 1 returns 0 and changes nothing. Otherwise a new
    // buffer of empty samples and both indices 0; returns 1, or 0 (and an
    // invalid queue) when the buffer cannot be allocated.
    int Init(int capacity);
    // 0 when the queue is invalid or full.
    int Push(const CTimeStampData& sample);
    // 0 when the queue is invalid or empty.
    int Pop(CTimeStampData& out);
    // Raw slot access; 0 when the queue is invalid or the slot lies outside
    // 0 to capacity - 1.
    int Get(CTimeStampData& out, int slot) const;
    int Set(const CTimeStampData& sample, int slot);

    BOOL IsFull() const { return Next(m_nWriteIdx) == m_nReadIdx; }
    BOOL IsEmpty() const { return m_nWriteIdx == m_nReadIdx; }
    BOOL IsValid() const { return m_bValid; }
    int GetCapacity() const { return m_nCapacity; }

private:
    int Next(int index) const { return index + 1 >= m_nCapacity ? 0 : index + 1; }
    BOOL IsSlot(int slot) const { return m_bValid && slot >= 0 && slot < m_nCapacity; }

    int m_nWriteIdx = 0;
    int m_nReadIdx = 0;
    int m_nCapacity = 0;
    BOOL m_bValid = FALSE;
    std::unique_ptr<CTimeStampData[]> m_pBuffer;
};
