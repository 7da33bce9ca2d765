#pragma once
// What a project's file was last known to hold, so that a save with nothing
// changed need not serialise the whole project to find that out.
//
// The file held the data sources as they were at one count of noted changes
// (StateChangeCount.h), and outside them the bytes remembered here: its
// first bytes up to the data sources and its bytes after them. A save may
// skip the data sources only while no change was noted, the file is the
// same one on disk, untouched, and the mark is young; the small rest is
// serialised and compared every time. Any doubt saves as before.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CSavedProjectFile {
public:
    // The bytes of a project outside its data sources.
    struct COutside {
        std::vector<BYTE> head;
        std::vector<BYTE> tail;
        bool operator==(const COutside& other) const = default;
    };

    // The file at path holds the nDataSrcs data sources as of nCount and
    // outside them the bytes given; forgotten when the file cannot be
    // examined.
    void Remember(LPCTSTR path, unsigned long long nCount, int nDataSrcs, COutside outside);
    void Forget() { m_bValid = FALSE; }
    // Whether the data sources may be taken as the file holds them: the
    // count, the number of data sources and the file as remembered, the
    // mark young enough.
    BOOL MayHoldDataSrcs(LPCTSTR path, unsigned long long nCount, int nDataSrcs) const;
    BOOL HoldsOutside(const COutside& outside) const { return m_bValid && outside == m_outside; }
    // The outside bytes remembered; null while nothing is.
    const COutside* GetRememberedOutside() const { return m_bValid ? &m_outside : nullptr; }
    // The file at path begins with head and ends with tail, as a file just
    // read is checked before its state is remembered.
    static BOOL FileHasOutside(LPCTSTR path, const COutside& outside);

private:
    // The file on disk: replaced, written or touched, it is another.
    struct CIdentity {
        unsigned long long nDevice = 0;
        unsigned long long nInode = 0;
        long long nSize = -1;
        long long nModifiedNs = 0;
        bool operator==(const CIdentity& other) const = default;
    };
    static BOOL ReadIdentity(LPCTSTR path, CIdentity& identity);

    BOOL m_bValid = FALSE;
    CString m_strPath;
    unsigned long long m_nCount = 0;
    int m_nDataSrcs = 0;
    CIdentity m_identity;
    long long m_nTakenNs = 0;
    COutside m_outside;
};
