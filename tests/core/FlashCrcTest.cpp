#include "core/FlashCrc.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/CrcReference.h"
#include "tests/core/RandomBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A plain bitwise CRC-16/UMTS, the reference the image CRC is held against.
WORD ReferenceUmts(const std::vector<BYTE>& bytes)
{
    WORD crc = 0;
    for (BYTE b : bytes) {
        crc ^= static_cast<WORD>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<WORD>((crc << 1) ^ 0x8005) : static_cast<WORD>(crc << 1);
    }
    return crc;
}

// Feeds the image as the HEX reader does: records of up to 16 bytes (the last
// one shorter), the first-word flag set before the first.
WORD ImageCrc(const std::vector<BYTE>& image, DWORD processorId)
{
    HexRecord record;
    record.m_bFirstWord = 1;
    for (std::size_t at = 0; at < image.size(); at += 16) {
        const std::size_t count = std::min<std::size_t>(16, image.size() - at);
        std::copy_n(image.begin() + static_cast<long>(at), count, record.m_Data);
        record.m_nLength = static_cast<signed char>(count);
        UpdateFlashCrc(record);
    }
    FinishFlashCrc(record, static_cast<DWORD>(image.size()), processorId);
    return record.GetCrc();
}

TEST(FlashCrc, ReferenceIsCrc16Umts)
{
    const std::vector<BYTE> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(ReferenceUmts(digits), 0xFEE8);

    const auto python = crcref::FindPython();
    if (!python)
        GTEST_SKIP() << "python3 is not installed; the crcmod comparison cannot run";
    const std::vector<std::vector<unsigned char>> buffers = {RandomBytes(10, 1), RandomBytes(333, 2)};
    std::string error;
    const auto expected = crcref::Compute(*python, "crc-16-buypass", buffers, error);
    ASSERT_EQ(expected.size(), buffers.size()) << error;
    for (std::size_t i = 0; i < buffers.size(); ++i)
        EXPECT_EQ(ReferenceUmts(buffers[i]), expected[i]);
}

TEST(FlashCrc, ImageCrcCoversTheErasedFlashUpToTheCrcWord)
{
    CCoreTestShell shell;
    const struct {
        DWORD processorId;
        DWORD crcWordAddr;
        std::size_t imageSize; // even, as images are words
    } cases[] = {
        {169758, 0x1EFFE, 0x1EFFE - 64},      // whole erase blocks only
        {169758, 0x1EFFE, 0x1EFFE - 70},      // blocks and a leftover
        {170014, 0x3EFFE, 4000},
        {170014, 0x3EFFE, 0x3EFFE},           // image reaches the CRC word
    };
    for (const auto& c : cases) {
        ASSERT_EQ(GetCrcWordAddr(c.processorId), c.crcWordAddr);
        const auto image = RandomBytes(c.imageSize, static_cast<unsigned>(c.imageSize));
        auto flash = image;
        flash.resize(c.crcWordAddr, 0xFF);
        EXPECT_EQ(ImageCrc(image, c.processorId), ReferenceUmts(flash)) << "image of " << c.imageSize << " bytes";
    }

    shell.diag.clear();
    ImageCrc(RandomBytes(0x1EFFE - 70, 9), 169758);
    EXPECT_EQ(shell.diag, "CRCWordAddr = 0x1EFFE, FirstUnused = 0x1EFB8,NumJunk = 2, LeftOver=6.\r\n");
}

TEST(FlashCrc, UnknownProcessorHasNoCrcWordAndAddsNoFill)
{
    CCoreTestShell shell;
    EXPECT_EQ(GetCrcWordAddr(12345), 0u);
    const auto image = RandomBytes(100, 3);
    EXPECT_EQ(ImageCrc(image, 12345), ReferenceUmts(image)) << "a negative gap feeds no erased flash";
    EXPECT_NE(shell.diag.find("NumJunk = -3, LeftOver=-4."), std::string::npos) << shell.diag;
}

TEST(FlashCrc, OddByteCountLeavesTheLastByteOut)
{
    HexRecord odd;
    odd.m_bFirstWord = 1;
    const BYTE bytes[] = {0x12, 0x34, 0x56};
    std::copy(std::begin(bytes), std::end(bytes), odd.m_Data);
    odd.m_nLength = 3;
    UpdateFlashCrc(odd);

    HexRecord even;
    even.m_bFirstWord = 1;
    std::copy(std::begin(bytes), std::end(bytes), even.m_Data);
    even.m_nLength = 2;
    UpdateFlashCrc(even);
    EXPECT_EQ(odd.m_dwCrc, even.m_dwCrc);

    odd.m_nLineNum = 5;
    odd.m_wSegment = 0x1000;
    odd.Reset();
    EXPECT_EQ(odd.m_nLineNum, 0);
    EXPECT_EQ(odd.m_wSegment, 0);
    EXPECT_EQ(odd.m_dwCrc, even.m_dwCrc) << "Reset keeps the CRC register";
}

} // namespace
