// Which device types the project-wide logger commands treat as Pelk
// loggers: the two Pelk devices of maker 1, and maker 16's devices 1 to 255.

#include "project/CQuorixDoc.h"

#include <gtest/gtest.h>

namespace {

TEST(PelkLoggerType, MakerOneDevicesAndMakerSixteenIdsOneTo255)
{
    struct Case {
        DWORD type;
        BOOL pelk;
    } const cases[] = {
        {0x00010084, TRUE},  {0x00010701, TRUE},  {0x00010085, FALSE}, {0x00010700, FALSE},
        {0x00100001, TRUE},  {0x001000FF, TRUE},  {0x00100000, FALSE}, {0x00100100, FALSE},
        {0x00020084, FALSE}, {0x00000084, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.type);
        EXPECT_EQ(CQuorixDoc::IsPelkLoggerType(c.type), c.pelk);
    }
}

} // namespace
