#include "core/CBaseFileReplace.h"

#include "core/CBaseFile.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CException.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

CBaseFileReplace::CBaseFileReplace(CBaseFile& file, Access access)
    : m_file(file), m_access(access), m_strTarget(file.GetPathName())
{
}

CBaseFileReplace::~CBaseFileReplace()
{
    Discard();
}

BOOL CBaseFileReplace::Open()
{
    Discard();
    m_strError.Empty();
    struct stat existing {};
    const bool bNew = ::stat(m_strTarget.GetString(), &existing) != 0;
    m_pReplace = std::make_unique<CAtomicReplace>(m_strTarget.GetStdString());
    if (!m_pReplace->Begin()) {
        Fail(CString("no new file can be made beside it (") + std::strerror(m_pReplace->GetError()) + ")");
        m_pReplace.reset();
        return FALSE;
    }
    // The replacement gives an existing file's mode to the new content; a
    // first save decides it here, before a byte is written.
    if (bNew && m_access == Access::OwnerOnly && ::fchmod(m_pReplace->Descriptor(), S_IRUSR | S_IWUSR) != 0) {
        Fail(CString("its mode cannot be set (") + std::strerror(errno) + ")");
        Discard();
        return FALSE;
    }
    m_file.SetFileName(m_pReplace->TemporaryPath().c_str());
    if (!m_file.OpenFile(CBaseFile::OpenWrite, FALSE)) {
        Fail("its new content cannot be opened");
        Discard();
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseFileReplace::Commit()
{
    if (!m_pReplace) {
        if (m_strError.IsEmpty())
            Fail("it was not opened for saving");
        return FALSE;
    }
    BOOL bFlushed = TRUE;
    try {
        m_file.Flush();
    } catch (CFileException* e) {
        e->Delete();
        bFlushed = FALSE;
    }
    CloseOnTarget();
    if (!bFlushed) {
        Fail("writing its new content failed");
        m_pReplace.reset();
        return FALSE;
    }
    const bool bCommitted = m_pReplace->Commit();
    if (!bCommitted)
        Fail(std::strerror(m_pReplace->GetError()));
    m_pReplace.reset();
    return bCommitted ? TRUE : FALSE;
}

void CBaseFileReplace::Discard()
{
    if (!m_pReplace)
        return;
    CloseOnTarget();
    m_pReplace->Discard();
    m_pReplace.reset();
}

void CBaseFileReplace::CloseOnTarget()
{
    // Close is virtual: an enciphered file closes its own stream.
    m_file.Close();
    m_file.SetFileName(m_strTarget);
}

void CBaseFileReplace::Fail(const CString& reason)
{
    m_strError.Format("Cannot save '%s': %s; the old file is kept", m_strTarget.GetString(), reason.GetString());
}
