#pragma once
// The block file of the libmodbus slave's winch (tests/sim/modbus_slave.c,
// --blocks): lines of "[*]COUNT LENGTH HEXDATA", the data as the winch
// sends it, each 32-bit word most significant byte first. The file lives in
// the system's temporary folder while the object does.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

class CHoistrelBlockFile {
public:
    CHoistrelBlockFile()
    {
        static int s_nFile = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  ("hoistrel-blocks-" + std::to_string(getpid()) + "-" + std::to_string(++s_nFile) + ".txt"))
                     .string();
        std::ofstream(m_path, std::ios::trunc);
    }
    ~CHoistrelBlockFile()
    {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    CHoistrelBlockFile(const CHoistrelBlockFile&) = delete;
    CHoistrelBlockFile& operator=(const CHoistrelBlockFile&) = delete;

    const std::string& Path() const { return m_path; }

    // Appends a block of the words; bAnyTime marks it as served once,
    // whatever the upload time.
    void Add(int nCount, int nLength, const std::vector<uint32_t>& words, bool bAnyTime = false)
    {
        std::string line = bAnyTime ? "*" : "";
        line += std::to_string(nCount) + " " + std::to_string(nLength) + " ";
        for (uint32_t word : words) {
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(word));
            line += hex;
        }
        std::ofstream(m_path, std::ios::app) << line << "\n";
    }

private:
    std::string m_path;
};
