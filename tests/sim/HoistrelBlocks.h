#pragma once
// The block file of the libmodbus slave's winch (tests/sim/modbus_slave.c,
// --blocks): lines of "[*]COUNT LENGTH HEXDATA", the data as the winch
// sends it, each 32-bit word most significant byte first. The file lives in
// the system's temporary folder while the object does.

#include <cstdint>
#include <cstring>
#include <ctime>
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

// Records of two values, a minute apart from the stamp on, as the winch
// sends them: the stamp, then 1.5 + i and 20.25 - i as floats.
inline std::vector<uint32_t> HoistrelRecords(long nFirst, int nRecords)
{
    auto bits = [](float value) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    std::vector<uint32_t> words;
    for (int i = 0; i < nRecords; ++i) {
        words.push_back(static_cast<uint32_t>(nFirst + 60 * i));
        words.push_back(bits(1.5f + static_cast<float>(i)));
        words.push_back(bits(20.25f - static_cast<float>(i)));
    }
    return words;
}

// The winch keeps its wall clock: the local time whose calendar fields
// are those of the stamp read as UTC.
inline std::time_t HoistrelStampAsLocal(long nStamp)
{
    const std::time_t stamp = nStamp;
    std::tm fields{};
    gmtime_r(&stamp, &fields);
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}
