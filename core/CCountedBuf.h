#pragma once
// A heap byte buffer with a capacity and a count of the bytes in use: the
// packet buffer of the flow-meter protocol and the argument of the
// hexadecimal diagnostic dump.

#include "platform/afx/AfxTypes.h"

class CCountedBuf {
public:
    CCountedBuf() = default;
    // Allocates size bytes as Allocate does.
    explicit CCountedBuf(int size);
    virtual ~CCountedBuf();

    CCountedBuf(const CCountedBuf&) = delete;
    CCountedBuf& operator=(const CCountedBuf&) = delete;

    // Frees the old buffer and allocates size bytes. The capacity becomes
    // size when the allocation succeeded, else 0 (and the result is none);
    // the used count becomes 0.
    BYTE* Allocate(int size);

    BYTE* GetBuffer() const { return m_pBuf; }
    int GetCapacity() const { return m_nCapacity; }
    int GetCount() const { return m_nCount; }
    // Clamped to the capacity, so a dump never reads past the buffer.
    void SetCount(int count);

private:
    void Free();

    int m_nCount = 0;
    int m_nCapacity = 0;
    BYTE* m_pBuf = nullptr;
};
