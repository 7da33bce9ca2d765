#include "project/CSavedProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace {

// Once the file was known to hold the project this long ago, a save
// serialises and compares the whole project again: a change that was
// never noted stays unsaved no longer than this.
constexpr std::chrono::seconds kMarkLifetime{600};

long long SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Exactly count bytes at offset equal to expected.
bool ReadEquals(int fd, off_t offset, const std::vector<BYTE>& expected)
{
    std::vector<BYTE> bytes(expected.size());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return bytes == expected;
}

} // namespace

BOOL CSavedProjectFile::ReadIdentity(LPCTSTR path, CIdentity& identity)
{
    struct stat info {};
    if (path == nullptr || ::stat(path, &info) != 0)
        return FALSE;
    identity.nDevice = static_cast<unsigned long long>(info.st_dev);
    identity.nInode = static_cast<unsigned long long>(info.st_ino);
    identity.nSize = static_cast<long long>(info.st_size);
    identity.nModifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return TRUE;
}

void CSavedProjectFile::Remember(LPCTSTR path, unsigned long long nCount, int nDataSrcs, COutside outside)
{
    m_nDataSrcs = nDataSrcs;
    m_bValid = ReadIdentity(path, m_identity);
    m_strPath = path;
    m_nCount = nCount;
    m_nTakenNs = SteadyNs();
    m_outside = std::move(outside);
}

BOOL CSavedProjectFile::MayHoldDataSrcs(LPCTSTR path, unsigned long long nCount, int nDataSrcs) const
{
    if (!m_bValid || nCount != m_nCount || nDataSrcs != m_nDataSrcs || m_strPath != path)
        return FALSE;
    const long long age = SteadyNs() - m_nTakenNs;
    if (age < 0 || age >= std::chrono::duration_cast<std::chrono::nanoseconds>(kMarkLifetime).count())
        return FALSE;
    CIdentity now;
    return ReadIdentity(path, now) && now == m_identity;
}

BOOL CSavedProjectFile::FileHasOutside(LPCTSTR path, const COutside& outside)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat info {};
    const std::size_t outsideSize = outside.head.size() + outside.tail.size();
    bool bHas = ::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) >= outsideSize &&
                ReadEquals(fd, 0, outside.head) &&
                ReadEquals(fd, info.st_size - static_cast<off_t>(outside.tail.size()), outside.tail);
    ::close(fd);
    return bHas ? TRUE : FALSE;
}
