#pragma once
// Second opinion on CRCs from python3-crcmod, run through popen.

#include "tests/support/SystemPython.h"
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace crcref {

using testpython::FindPython;

inline std::string ToHex(const std::vector<unsigned char>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// The CRC of each buffer by crcmod's predefined algorithm `name` (for example
// "modbus", "crc-16-buypass", "crc-32"); empty with an error text on failure.
inline std::vector<unsigned long> Compute(const std::string& python, const std::string& name,
                                          const std::vector<std::vector<unsigned char>>& buffers,
                                          std::string& error)
{
    std::string command = python + " -c 'import sys, crcmod.predefined as p\n"
                                   "f = p.mkCrcFun(sys.argv[1])\n"
                                   "for h in sys.argv[2:]: print(f(bytes.fromhex(h[1:])))' "
        + name;
    for (const auto& buffer : buffers)
        command += " x" + ToHex(buffer); // prefix keeps an empty buffer an argument
    command += " 2>&1";
    std::vector<unsigned long> results;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "popen failed";
        return results;
    }
    char line[512];
    std::string output;
    while (std::fgets(line, sizeof line, pipe)) {
        output += line;
        char* end = nullptr;
        const unsigned long value = std::strtoul(line, &end, 10);
        if (end != line)
            results.push_back(value);
    }
    const int status = pclose(pipe);
    if (status != 0 || results.size() != buffers.size()) {
        error = "python3 crcmod failed (is python3-crcmod installed? scripts/install-deps): " + output;
        results.clear();
    }
    return results;
}

} // namespace crcref
