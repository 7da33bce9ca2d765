#pragma once
// A CFile for saves: what is written replaces the file's content only when
// Close succeeds, so a save that fails, throws or is killed part way leaves
// the old file as it was (see CAtomicReplace for the rules).
//
// Open accepts modeCreate with modeWrite or modeReadWrite, without
// modeNoTruncate. shareExclusive and shareDenyWrite lock the existing file
// as CFile does until Close, so a save while another holder keeps the file
// locked is refused (sharingViolation) and changes nothing. Close makes the
// new content the file's and raises CFileException when that fails; Abort
// and the destructor of an unclosed file drop the new content.

#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CFile.h"

#include <memory>
#include <string_view>
#include <vector>

class CReplacingFile : public CFile
{
    DECLARE_DYNAMIC(CReplacingFile)
public:
    CReplacingFile() = default;
    ~CReplacingFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    // Writes the pieces one after another (CAtomicReplace::WritePieces);
    // raises CFileException when that fails.
    void WritePieces(const std::vector<std::string_view>& pieces);
    // Drops the cached pages of the file being replaced, before a large new
    // content is written (CAtomicReplace::ReleaseTargetCache).
    void ReleaseReplacedCache();

private:
    bool LockExisting(UINT nOpenFlags, CFileException* pError);
    // Gives the descriptor back to the replacement, which owns it.
    void Detach();
    void Unlock();

    std::unique_ptr<CAtomicReplace> m_pReplace;
    int m_hLockedTarget = hFileNull;
};
