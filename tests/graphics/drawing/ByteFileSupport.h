#pragma once
// Whole files as bytes, for the drawing tests that write and read pictures.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace drawingtest {

using Bytes = std::vector<unsigned char>;

inline Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace drawingtest
