#pragma once
// A most-recently-used file list: the newest first, at most nSize paths, a
// path added again moves to the front. It is kept in the registry store
// under the application's key: section lpszSection, one entry per path
// named by lpszEntryFormat with the 1-based position ("File%d").

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 0);

    int GetSize() const { return m_nSize; }
    // The number of paths held now.
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    // The path at nIndex (0 is the newest); empty past the end.
    CString operator[](int nIndex) const;
    UINT GetStartID() const { return m_nStart; }

    void Add(LPCTSTR lpszPathName);
    void Remove(int nIndex);

    void ReadList();
    void WriteList() const;

private:
    CString EntryName(int nIndex) const;

    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDispLen;
    std::vector<CString> m_paths;
};
