#include "programming/upload/CStagedTextFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

CStagedTextFile::~CStagedTextFile()
{
    Discard();
}

BOOL CStagedTextFile::Create(LPCTSTR path)
{
    Discard();
    m_strPath = path;
    // mkstemp in the same folder: the rename then stays on one file system.
    CString pattern = m_strPath + ".XXXXXX";
    std::string buffer(pattern.GetString());
    const int fd = mkstemp(buffer.data());
    if (fd < 0)
        return FALSE;
    m_pFile = fdopen(fd, "w");
    if (m_pFile == nullptr) {
        close(fd);
        unlink(buffer.c_str());
        return FALSE;
    }
    m_strWorkPath = buffer.c_str();
    m_bFailed = FALSE;
    return TRUE;
}

BOOL CStagedTextFile::WriteLine(const CString& text)
{
    if (m_pFile == nullptr || m_bFailed)
        return FALSE;
    if (std::fputs(text.GetString(), m_pFile) < 0 || std::fputc('\n', m_pFile) == EOF)
        m_bFailed = TRUE;
    return !m_bFailed;
}

BOOL CStagedTextFile::Flush()
{
    if (m_pFile == nullptr || std::fflush(m_pFile) != 0)
        m_bFailed = TRUE;
    return !m_bFailed;
}

BOOL CStagedTextFile::Commit()
{
    if (m_pFile == nullptr)
        return FALSE;
    BOOL bGood = !m_bFailed && std::fflush(m_pFile) == 0 && fsync(fileno(m_pFile)) == 0;
    bGood = std::fclose(m_pFile) == 0 && bGood;
    m_pFile = nullptr;
    // The working file takes the final file's permissions a newly created
    // file would get, not mkstemp's owner-only ones.
    const mode_t mask = umask(0);
    umask(mask);
    bGood = bGood && chmod(m_strWorkPath, 0666 & ~mask) == 0;
    bGood = bGood && std::rename(m_strWorkPath, m_strPath) == 0;
    if (!bGood)
        unlink(m_strWorkPath);
    m_strWorkPath.Empty();
    return bGood;
}

void CStagedTextFile::Discard()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_strWorkPath.IsEmpty()) {
        unlink(m_strWorkPath);
        m_strWorkPath.Empty();
    }
}
