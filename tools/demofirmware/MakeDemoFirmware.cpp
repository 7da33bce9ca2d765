// Writes a firmware container for trying Advanced > Pelk > Code Update
// against the simulated logger that `make run` starts: random bytes, not a
// real logger's firmware, made as the update tests make theirs, with
// version 8.01.01 where the simulated logger reads its version (offset
// 0x40) and the image's limits matching the simulated logger (8.00.05,
// signature 0x0002971E).
//
//   make_demo_firmware OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/MPU_PELK_080101.HEX.

#include "tests/comm/FirmwareImageMaker.h"

#include <filesystem>
#include <iostream>

namespace {

constexpr std::size_t kImageBytes = 2600;
constexpr unsigned kSeed = 11;
constexpr std::size_t kVersionAt = 0x40;
constexpr int kVersion = 801;   // 8.01 ...
constexpr int kRevision = 1;    // ... .01
constexpr const char* kFileName = "MPU_PELK_080101.HEX";
// new version, lowest and highest version it replaces, boot signature.
constexpr const char* kVersionLine = "80101 0 80100 169758";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_demo_firmware OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "make_demo_firmware: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }
    auto bytes = fwimage::RandomBytes(kImageBytes, kSeed);
    bytes[kVersionAt] = kVersion & 0xFF;
    bytes[kVersionAt + 1] = kVersion >> 8;
    bytes[kVersionAt + 2] = kRevision;
    const std::string bin = (folder / "image.bin").string();
    const std::string hex = (folder / "image.hex").string();
    fwimage::WriteBytes(bin, bytes);
    std::string failure;
    if (!fwimage::MakeHex(bin, hex, fwimage::HexTool::Objcopy, 0, failure)) {
        std::cerr << "make_demo_firmware: " << failure << "\n";
        return 1;
    }
    const std::filesystem::path out = folder / kFileName;
    const std::filesystem::path part = folder / (std::string(kFileName) + ".part");
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << fwimage::Container({kVersionLine}, {fwimage::ReadText(hex)});
        if (!file.flush()) {
            std::cerr << "make_demo_firmware: cannot write " << part << "\n";
            return 1;
        }
    }
    std::filesystem::rename(part, out, error);
    std::filesystem::remove(bin);
    std::filesystem::remove(hex);
    if (error) {
        std::cerr << "make_demo_firmware: cannot write " << out << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
