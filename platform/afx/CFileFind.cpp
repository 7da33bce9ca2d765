#include "platform/afx/CFileFind.h"

#include "platform/afx/PathNames.h"

#include "platform/afx/CFile.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

char FoldCase(char ch)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

// Iterative wildcard match with one backtracking point per '*'.
bool WildcardMatch(const char* name, const char* pattern)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern != '\0' && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool IsDotsName(const CString& name)
{
    return name == "." || name == "..";
}

bool ListedBefore(const CString& a, const CString& b)
{
    if (IsDotsName(a) != IsDotsName(b))
        return IsDotsName(a);
    const int folded = ::strcasecmp(a, b);
    if (folded != 0)
        return folded < 0;
    return a.Compare(b) < 0;
}

} // namespace

bool CFileFind::MatchesPattern(const CString& name, const CString& pattern)
{
    if (pattern == "*.*")
        return true;
    return WildcardMatch(name, pattern);
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    Close();
    const CString searchPath =
        (pstrName == nullptr || *pstrName == '\0') ? CString("*.*") : CString(AfxNormalizePath(pstrName));
    const int slash = searchPath.ReverseFind('/');
    const CString folder = slash < 0 ? CString(".") : (slash == 0 ? CString("/") : searchPath.Left(slash));
    const CString pattern = searchPath.Mid(slash + 1);
    if (pattern.IsEmpty())
        return FALSE;

    m_strRoot = AfxFullPath(folder);
    DIR* dir = ::opendir(m_strRoot);
    if (dir == nullptr)
        return FALSE;
    while (const dirent* item = ::readdir(dir)) {
        const CString name(item->d_name);
        if (!MatchesPattern(name, pattern))
            continue;
        const CString path = (m_strRoot == "/" ? m_strRoot : m_strRoot + "/") + name;
        struct stat st {};
        if (::stat(path, &st) != 0 && ::lstat(path, &st) != 0)
            continue;
        Entry entry;
        entry.name = name;
        entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
        entry.mtime = st.st_mtime;
        entry.atime = st.st_atime;
        entry.ctime = st.st_ctime;
        if (S_ISDIR(st.st_mode))
            entry.attribute |= CFile::directory;
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            entry.attribute |= CFile::readOnly;
        if (name.GetLength() > 1 && name[0] == '.' && !IsDotsName(name))
            entry.attribute |= CFile::hidden;
        m_entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return ListedBefore(a.name, b.name); });
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_entries.empty())
        return FALSE;
    if (!m_bStarted) {
        m_bStarted = true;
        m_nNext = 0;
    } else if (m_nNext + 1 < m_entries.size()) {
        ++m_nNext;
    }
    return m_nNext + 1 < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_strRoot.Empty();
    m_entries.clear();
    m_nNext = 0;
    m_bStarted = false;
}

const CFileFind::Entry* CFileFind::Current() const
{
    if (!m_bStarted || m_nNext >= m_entries.size())
        return nullptr;
    return &m_entries[m_nNext];
}

CString CFileFind::GetFileName() const
{
    const Entry* entry = Current();
    return entry != nullptr ? entry->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* entry = Current();
    if (entry == nullptr)
        return CString();
    return (m_strRoot == "/" ? m_strRoot : m_strRoot + "/") + entry->name;
}

CString CFileFind::GetFileTitle() const
{
    return AfxFileTitleOf(GetFileName());
}

CString CFileFind::GetRoot() const
{
    return m_strRoot;
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry* entry = Current();
    return entry != nullptr ? entry->size : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    const Entry* entry = Current();
    if (entry == nullptr)
        return FALSE;
    refTime = CTime(entry->mtime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    const Entry* entry = Current();
    if (entry == nullptr)
        return FALSE;
    refTime = CTime(entry->atime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    const Entry* entry = Current();
    if (entry == nullptr)
        return FALSE;
    refTime = CTime(entry->ctime);
    return TRUE;
}

BOOL CFileFind::IsDots() const
{
    const Entry* entry = Current();
    return entry != nullptr && IsDotsName(entry->name) ? TRUE : FALSE;
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* entry = Current();
    return entry != nullptr && (entry->attribute & CFile::directory) != 0 ? TRUE : FALSE;
}

BOOL CFileFind::IsReadOnly() const
{
    const Entry* entry = Current();
    return entry != nullptr && (entry->attribute & CFile::readOnly) != 0 ? TRUE : FALSE;
}

BOOL CFileFind::IsHidden() const
{
    const Entry* entry = Current();
    return entry != nullptr && (entry->attribute & CFile::hidden) != 0 ? TRUE : FALSE;
}

BOOL CFileFind::IsNormal() const
{
    const Entry* entry = Current();
    return entry != nullptr && entry->attribute == CFile::normal ? TRUE : FALSE;
}
