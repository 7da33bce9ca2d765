#pragma once
// A fresh temporary folder for a benchmark's files, removed with the object.
// The prefix names the benchmark in the folder's name.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class CBenchScratch {
public:
    explicit CBenchScratch(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern + "/";
    }
    ~CBenchScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CBenchScratch(const CBenchScratch&) = delete;
    CBenchScratch& operator=(const CBenchScratch&) = delete;

    // The path of a file in the folder.
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};
