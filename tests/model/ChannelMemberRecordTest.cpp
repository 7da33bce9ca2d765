// The lookup table and the string sensor list that a logger channel and a
// device-library entry embed in their records: a damaged record is refused
// and leaves the table or list as it was.

#include "model/CCalcParmLookupTable.h"
#include "model/CKS230Profile.h"

#include "tests/core/ArchiveBytes.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using archivebytes::LoadFailure;
using archivebytes::PutInt;
using archivebytes::Stored;
using Bytes = std::vector<BYTE>;

void PutFloat(Bytes& out, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutInt(out, v);
}

Bytes Table(std::uint32_t version, std::uint32_t count, std::uint32_t rows, std::uint32_t rowVersion = 1)
{
    Bytes b;
    PutInt(b, version);
    PutInt(b, count);
    for (std::uint32_t i = 0; i < rows; ++i) {
        PutInt(b, rowVersion);
        PutFloat(b, static_cast<float>(i));
        PutFloat(b, 2.0f * static_cast<float>(i));
    }
    return b;
}

Bytes SensorList(std::uint32_t version, std::int32_t count, int sensors)
{
    Bytes b;
    PutInt(b, version);
    PutInt(b, static_cast<std::uint32_t>(count));
    for (int i = 0; i < sensors; ++i) {
        PutInt(b, 2);
        PutInt(b, static_cast<std::uint32_t>(i));
        PutInt(b, 8);
        for (BYTE by = 0; by < 8; ++by)
            b.push_back(by);
        archivebytes::PutDouble(b, 0.5);
        archivebytes::PutDouble(b, 1.5);
        archivebytes::PutDouble(b, 2.5);
        b.push_back(1);
        b.push_back(2);
    }
    if (version > 1) {
        b.push_back(4);
        b.insert(b.end(), {'s', 't', 'r', '1'});
    }
    return b;
}

TEST(LookupTableRecord, RefusedRecordsLeaveTheTableAsItWas)
{
    CCalcParmLookupTableArray table;
    ASSERT_EQ(-1, LoadFailure(table, Table(1, 3, 3)));
    const Bytes before = Stored(table);

    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } const cases[] = {
        {"more rows than a logger table holds", Table(1, 256, 256), CArchiveException::badIndex},
        {"a huge count", Table(1, 0xFFFFFFF0u, 0), CArchiveException::badIndex},
        {"unknown table version", Table(2, 1, 1), CArchiveException::badSchema},
        {"unknown row version", Table(1, 1, 1, 7), CArchiveException::badSchema},
        {"rows missing", Table(1, 4, 2), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cause, LoadFailure(table, c.bytes)) << c.what;
        EXPECT_EQ(before, Stored(table)) << c.what;
    }

    // A full logger table still loads.
    ASSERT_EQ(-1, LoadFailure(table, Table(1, 255, 255)));
    EXPECT_EQ(255, table.GetSize());
}

TEST(StringSensorListRecord, RefusedRecordsLeaveTheListAsItWas)
{
    CKS230SensorCfgArray list;
    ASSERT_EQ(-1, LoadFailure(list, SensorList(2, 2, 2)));
    ASSERT_EQ(2, list.GetSize());
    const Bytes before = Stored(list);

    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } const cases[] = {
        {"negative count", SensorList(2, -1, 0), CArchiveException::badIndex},
        {"unknown list version", SensorList(3, 1, 1), CArchiveException::badSchema},
        {"sensors missing", SensorList(1, 3, 2), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cause, LoadFailure(list, c.bytes)) << c.what;
        EXPECT_EQ(before, Stored(list)) << c.what;
    }

    // Version 1 has no name.
    ASSERT_EQ(-1, LoadFailure(list, SensorList(1, 1, 1)));
    EXPECT_EQ(1, list.GetSize());
    EXPECT_TRUE(list.m_strName.IsEmpty());
}

} // namespace
