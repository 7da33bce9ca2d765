// Project archives (.qdb) restored into the Users folder: the input is the
// archive's uncompressed content, compressed here as the packer does, so
// the fuzzer works on the entries and not on the deflate stream. Whatever
// the entries name, nothing may be written outside the Users folder.

#include "FuzzSupport.h"

#include "datasrc/ProjectRestore.h"

#include "core/ProgramPaths.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Gzip(const uint8_t* data, size_t size)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::string out(deflateBound(&stream, size) + 32, '\0');
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Every file of the program folder outside "Users/", "~tmp/" and the input.
std::vector<std::string> FilesOutsideUsers()
{
    std::vector<std::string> files;
    const fs::path root = fuzz::ProgramFolder();
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = it->path().lexically_relative(root).string();
        if (relative.rfind("Users", 0) == 0 || relative.rfind("~tmp", 0) == 0 || relative == "input.qdb")
            continue;
        if (!it->is_directory())
            files.push_back(relative);
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::string path = fuzz::WriteInput("input.qdb", Gzip(data, size));
    std::error_code error;
    fs::remove_all(GetUsersFolder().GetString(), error);
    RestoreBackupArchive(path.c_str(), FALSE);
    if (!FilesOutsideUsers().empty())
        std::abort();
    return 0;
}
