#pragma once
// Firmware images for the update tests, made the way a firmware build makes
// them: random bytes turned into Intel HEX by objcopy (16-byte records,
// segment records above 64 KiB) or srec_cat (32-byte records), optionally
// wrapped in a firmware container; and the second opinions the tests hold
// the logger's flash against: objcopy's way back to binary and
// python3-crcmod's CRC-16/UMTS ("crc-16-buypass").

#include "tests/support/SystemPython.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fwimage {

enum class HexTool { Objcopy, SrecCat };

inline std::vector<unsigned char> RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(count);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Run(const std::string& command, std::string& error)
{
    const int status = std::system((command + " 2>&1").c_str());
    if (status != 0)
        error = "failed: " + command;
    return status == 0;
}

// The bytes as an Intel HEX file loaded at the offset.
inline bool MakeHex(const std::string& binPath, const std::string& hexPath, HexTool tool, unsigned offset,
                    std::string& error)
{
    char off[16];
    std::snprintf(off, sizeof off, "0x%X", offset);
    if (tool == HexTool::Objcopy)
        return Run("objcopy -I binary -O ihex --change-addresses " + std::string(off) + " '" + binPath + "' '" +
                       hexPath + "'",
                   error);
    return Run("srec_cat '" + binPath + "' -binary -offset " + off + " -o '" + hexPath + "' -intel -obs=32", error);
}

// The HEX file's bytes from its lowest address, as objcopy reads it back
// (a gap between records erased, 0xFF).
inline bool HexToBinary(const std::string& hexPath, const std::string& binPath, std::string& error)
{
    return Run("objcopy -I ihex -O binary --gap-fill 0xFF '" + hexPath + "' '" + binPath + "'", error);
}

// A container with one image per HEX text; versions[i] is image i's
// "new lowest highest [signature]" line.
inline std::string Container(const std::vector<std::string>& versions, const std::vector<std::string>& hexTexts,
                             int fileVersion = 2)
{
    std::string text = "[CRC]\nCRC=0x1234\n[General]\nFileVersion=" + std::to_string(fileVersion) +
        "\nProgVersion=100\n[CodeDesc]\nNumImage=" + std::to_string(versions.size()) + "\n";
    for (std::size_t i = 0; i < versions.size(); ++i)
        text += "Version" + std::to_string(i) + "=" + versions[i] + "\n";
    for (std::size_t i = 0; i < hexTexts.size(); ++i)
        text += "[CodeImage" + std::to_string(i) + "]\n" + hexTexts[i];
    return text;
}

// crcmod's CRC-16/UMTS of the file's bytes from first up to (without)
// count; -1 on failure.
inline long CrcmodUmts(const std::string& path, std::size_t count, std::size_t first = 0)
{
    const auto python = testpython::FindPython();
    if (!python)
        return -1;
    const std::string command = *python + " -c 'import sys, crcmod.predefined as p\n"
                                "d = open(sys.argv[1], \"rb\").read()[int(sys.argv[3]):int(sys.argv[2])]\n"
                                "print(p.mkCrcFun(\"crc-16-buypass\")(d))' '"
        + path + "' " + std::to_string(count) + " " + std::to_string(first) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char line[64] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    char* end = nullptr;
    const long value = got ? std::strtol(line, &end, 10) : -1;
    return (got && end != line) ? value : -1;
}

} // namespace fwimage
