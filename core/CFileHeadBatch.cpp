#include "core/CFileHeadBatch.h"

#include "core/ExclusiveFileCreation.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <liburing.h>
#include <memory>
#include <pthread.h>
#include <unordered_map>
#include <unistd.h>

namespace {

// Operations in flight at once; a storage's month of files is a few tens.
constexpr unsigned kRingEntries = 64;

thread_local CFileHeadBatch* t_current = nullptr;
thread_local std::uint64_t t_lastSerial = 0;

// Counts the forks this process came through: a child of fork shares its
// parent's ring memory, and its ring work would mix with the parent's.
std::atomic<unsigned> g_forkGeneration{0};

void CountForkInChild()
{
    g_forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

// One submission ring per thread, made on first use and kept: setting one
// up costs more than a storage's whole batch saves.
class CRing {
public:
    // The ring of this thread, or nullptr when the kernel offers none. A
    // child of fork leaves the ring it inherited alone and makes its own.
    static CRing* OfThisThread()
    {
        static const bool counting = pthread_atfork(nullptr, nullptr, CountForkInChild) == 0;
        thread_local std::unique_ptr<CRing> ring;
        thread_local bool tried = false;
        thread_local unsigned generation = 0;
        const unsigned now = g_forkGeneration.load(std::memory_order_relaxed);
        if (!counting)
            return nullptr;
        if (generation != now) {
            if (ring)
                ring->Abandon();
            ring.reset();
            tried = false;
            generation = now;
        }
        if (!tried) {
            tried = true;
            auto made = std::make_unique<CRing>();
            if (made->m_ready)
                ring = std::move(made);
        }
        return ring && !ring->m_broken ? ring.get() : nullptr;
    }

    CRing() { m_ready = io_uring_queue_init(kRingEntries, &m_ring, 0) == 0; }
    ~CRing()
    {
        if (m_ready)
            io_uring_queue_exit(&m_ring);
    }
    CRing(const CRing&) = delete;
    CRing& operator=(const CRing&) = delete;

    // Lets go of an inherited ring without touching its memory, which the
    // parent still uses: only this process's descriptor of it is closed.
    void Abandon()
    {
        if (m_ready)
            ::close(m_ring.ring_fd);
        m_ready = false;
    }

    // Prepares count operations and hands each one's result (what the
    // system call would return, or -errno) to complete. false when the
    // ring failed; operations already completed were reported.
    bool Run(std::size_t count, const std::function<void(std::size_t, io_uring_sqe*)>& prepare,
             const std::function<void(std::size_t, int)>& complete)
    {
        // A ring that failed once may hold requests of that run: it is not
        // used again, and this thread's files open one by one from then on.
        if (m_broken)
            return false;
        m_broken = true;
        for (std::size_t first = 0; first < count; first += kRingEntries) {
            const std::size_t end = std::min(count, first + kRingEntries);
            for (std::size_t i = first; i < end; ++i) {
                io_uring_sqe* sqe = io_uring_get_sqe(&m_ring);
                if (sqe == nullptr)
                    return false; // a ring out of step with the kernel's
                prepare(i, sqe);
                io_uring_sqe_set_data64(sqe, i);
            }
            if (!SubmitAll(static_cast<unsigned>(end - first)) || !Reap(end - first, complete))
                return false;
        }
        m_broken = false;
        return true;
    }

private:
    bool SubmitAll(unsigned prepared)
    {
        unsigned submitted = 0;
        while (submitted < prepared) {
            const int sent = io_uring_submit(&m_ring);
            if (sent == -EINTR || sent == -EAGAIN)
                continue;
            if (sent <= 0)
                return false;
            submitted += static_cast<unsigned>(sent);
        }
        return true;
    }

    bool Reap(std::size_t expected, const std::function<void(std::size_t, int)>& complete)
    {
        for (std::size_t n = 0; n < expected; ++n) {
            io_uring_cqe* cqe = nullptr;
            int waited = io_uring_wait_cqe(&m_ring, &cqe);
            while (waited == -EINTR)
                waited = io_uring_wait_cqe(&m_ring, &cqe);
            if (waited < 0)
                return false;
            complete(static_cast<std::size_t>(io_uring_cqe_get_data64(cqe)), cqe->res);
            io_uring_cqe_seen(&m_ring, cqe);
        }
        return true;
    }

    io_uring m_ring{};
    bool m_ready = false;
    bool m_broken = false;
};

// The folders of a batch's files, each opened once as a starting point for
// the names within it. A path without a folder part, or whose folder cannot
// be opened, is opened as it stands.
class CFolderHandles {
public:
    struct Relative {
        int folder = AT_FDCWD;
        const char* name = nullptr; // points into the caller's path
    };

    CFolderHandles() = default;
    ~CFolderHandles()
    {
        for (const auto& [folder, fd] : m_folders) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    CFolderHandles(const CFolderHandles&) = delete;
    CFolderHandles& operator=(const CFolderHandles&) = delete;

    Relative Resolve(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 == path.size())
            return {AT_FDCWD, path.c_str()};
        const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        auto found = m_folders.find(folder);
        if (found == m_folders.end())
            found = m_folders.emplace(folder, ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)).first;
        if (found->second < 0)
            return {AT_FDCWD, path.c_str()};
        return {found->second, path.c_str() + slash + 1};
    }

private:
    std::unordered_map<std::string, int> m_folders;
};

} // namespace

CFileHeadBatch::CFileHeadBatch(const std::vector<std::string>& paths, std::size_t headBytes)
    : m_headBytes(headBytes), m_serial(++t_lastSerial), m_outer(t_current)
{
    t_current = this;
    OpenAndRead(paths);
}

CFileHeadBatch::~CFileHeadBatch()
{
    CloseAll();
    t_current = m_outer;
}

CFileHeadBatch* CFileHeadBatch::Current()
{
    return t_current;
}

void CFileHeadBatch::OpenAndRead(const std::vector<std::string>& paths)
{
    CRing* ring = CRing::OfThisThread();
    if (ring == nullptr || paths.empty() || m_headBytes == 0)
        return;
    m_entries.assign(paths.size(), Entry{});
    // Files are opened by name within their folder, which is looked up once
    // for all of its files rather than walked again for each.
    CFolderHandles folders;
    std::vector<CFolderHandles::Relative> relative;
    relative.reserve(paths.size());
    for (const std::string& path : paths)
        relative.push_back(folders.Resolve(path));
    const bool opened = ring->Run(
        paths.size(),
        [&](std::size_t i, io_uring_sqe* sqe) {
            io_uring_prep_openat(sqe, relative[i].folder, relative[i].name, O_RDONLY | O_CLOEXEC, 0);
        },
        [&](std::size_t i, int result) { m_entries[i].fd = result; });

    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].fd >= 0)
            open.push_back(i);
        else if (opened && m_entries[i].fd == -ENOENT)
            m_missing.insert(paths[i]);
    }
    // Left unset: each slot is read into before it is read from.
    m_bytes.reset(new BYTE[m_entries.size() * m_headBytes]);
    std::vector<int> reads(m_entries.size(), -EIO);
    const bool read = opened && ring->Run(
        open.size(),
        [&](std::size_t n, io_uring_sqe* sqe) {
            io_uring_prep_read(sqe, m_entries[open[n]].fd, Slot(open[n]), static_cast<unsigned>(m_headBytes), 0);
        },
        [&](std::size_t n, int result) { reads[open[n]] = result; });

    for (std::size_t i : open) {
        Entry& entry = m_entries[i];
        // A path named twice is read once; the second open is not needed.
        if (!read || reads[i] < 0 || !m_index.emplace(paths[i], i).second) {
            ::close(entry.fd);
            entry.fd = -1;
            continue;
        }
        entry.count = static_cast<std::size_t>(reads[i]);
        ++m_untaken;
    }
}

BYTE* CFileHeadBatch::Slot(std::size_t index)
{
    return m_bytes.get() + index * m_headBytes;
}

std::optional<CFileHeadBatch::Head> CFileHeadBatch::Take(const std::string& path)
{
    const auto found = m_index.find(path);
    if (found == m_index.end())
        return std::nullopt;
    Entry& entry = m_entries[found->second];
    Head head{entry.fd, Slot(found->second), entry.count, m_serial};
    entry.fd = -1;
    m_index.erase(found);
    --m_untaken;
    return head;
}

std::vector<int> CFileHeadBatch::CreateWhole(const std::vector<std::string>& paths,
                                             const std::vector<std::vector<BYTE>>& contents)
{
    std::vector<int> errors(paths.size(), EINVAL);
    if (contents.size() != paths.size())
        return errors;
    // One by one, by name within their folder (looked up once): the kernel's
    // batch hands every making of a file to its worker threads, which took
    // longer than the plain calls. A file made whole beside its name and
    // linked there took two calls on the folder where this takes one.
    CFolderHandles folders;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const CFolderHandles::Relative where = folders.Resolve(paths[i]);
        errors[i] = CreateFileExclusive(where.folder, where.name, contents[i].data(), contents[i].size());
    }
    return errors;
}

bool CFileHeadBatch::TakeMissing(const std::string& path)
{
    return m_missing.erase(path) != 0;
}

bool CFileHeadBatch::CloseLater(std::uint64_t batch, int fd)
{
    if (t_current == nullptr || batch == 0 || t_current->m_serial != batch || fd < 0)
        return false;
    t_current->m_handedBack.push_back(fd);
    return true;
}

void CFileHeadBatch::CloseAll()
{
    std::vector<int> fds = std::move(m_handedBack);
    for (Entry& entry : m_entries) {
        if (entry.fd >= 0)
            fds.push_back(entry.fd);
        entry.fd = -1;
    }
    m_index.clear();
    m_missing.clear();
    m_untaken = 0;
    if (fds.empty())
        return;
    CRing* ring = CRing::OfThisThread();
    if (ring == nullptr) {
        for (int fd : fds)
            ::close(fd);
        return;
    }
    // A ring that fails part way leaves the rest open rather than close them
    // one by one: a close it may still carry out would by then be closing a
    // number that names another file.
    ring->Run(
        fds.size(), [&](std::size_t i, io_uring_sqe* sqe) { io_uring_prep_close(sqe, fds[i]); },
        [](std::size_t, int) {});
}
