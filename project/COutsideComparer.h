#pragma once
// A file that a store writes a project into, outside its data sources, to
// learn whether the bytes are the ones remembered for the project's file:
// each block written is compared as it comes with the remembered head and
// tail, one after the other, and nothing written is kept. A large
// project's outside is a megabyte or more, and a close that checks its
// file would otherwise hold it twice over.

#include "project/CSavedProjectFile.h"

#include "platform/afx/CFile.h"

class COutsideComparer : public CFile {
public:
    explicit COutsideComparer(const CSavedProjectFile::COutside& outside) : m_outside(outside) { }

    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG GetPosition() const override { return m_nWritten; }
    ULONGLONG GetLength() const override { return m_nWritten; }

    // Every byte written was the remembered one, all of them were written,
    // and the data sources' place (nDataSrcsAt, where the store reached
    // them) is where the head ends.
    BOOL Matches(ULONGLONG nDataSrcsAt) const;

private:
    const CSavedProjectFile::COutside& m_outside;
    ULONGLONG m_nWritten = 0;
    bool m_bSame = true;
};
