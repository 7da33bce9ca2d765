#pragma once
// Readers of the monthly data files for tests: they open a file with the
// enciphered-file layer's own pass phrases but parse the bytes here, so a
// mistake in the program's record layout is not read back the same way.

#include "core/CCryptoBaseFile.h"

#include <cstring>
#include <string>
#include <vector>

// The plain stream of an enciphered file, deciphered through the layer but
// with every byte after the magic words returned here; empty when no pass
// phrase opens it.
inline std::string ReadPlainStream(const std::string& path)
{
    CCryptoBaseFile file(path.c_str());
    if (!file.OpenFile(CCryptoBaseFile::OpenRead))
        return std::string();
    std::string bytes;
    char buffer[4096];
    for (UINT got; (got = file.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    file.Close();
    return bytes;
}

// The records of a data file, parsed here from the plain stream.
struct StoredRecord {
    DWORD status;
    LONG time;
    double value;
};

inline std::vector<StoredRecord> ReadStoredRecords(const std::string& path)
{
    const std::string stream = ReadPlainStream(path);
    std::vector<StoredRecord> records;
    constexpr std::size_t kHeaders = 256;
    for (std::size_t at = kHeaders; at + 16 <= stream.size(); at += 16) {
        StoredRecord rec{};
        std::memcpy(&rec.status, stream.data() + at, 4);
        std::memcpy(&rec.time, stream.data() + at + 4, 4);
        std::memcpy(&rec.value, stream.data() + at + 8, 8);
        records.push_back(rec);
    }
    return records;
}

inline std::vector<LONG> StoredTimes(const std::string& path)
{
    std::vector<LONG> times;
    for (const StoredRecord& rec : ReadStoredRecords(path))
        times.push_back(rec.time);
    return times;
}
