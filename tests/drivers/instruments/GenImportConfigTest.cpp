// The generic import settings as the property edit uses them: a copy equal
// field by field to its source and independent of it, and the numbering of
// the columns that tells the date and time parts from the data.

#include "drivers/instruments/import/CGenImportConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void AddColumn(CGenImportConfig& config, DWORD dwNID)
{
    auto* pColumn = new CImportParm;
    pColumn->m_dwNID = dwNID;
    pColumn->m_strColumn = "c";
    config.m_Columns.Add(pColumn);
}

TEST(GenImportConfig, NumberingGivesDateAndTimePartsTheirCodesAndDataColumnsTheirOrder)
{
    struct Case {
        DWORD dwNID;
        int nIndex;
    };
    const Case cases[] = {
        {0x00000000, -1}, {0x00050000, 0},  {0x00010000, -4}, {0x00020000, -3}, {0x00020004, -6},
        {0x00060001, 1},  {0x00240000, -2}, {0x00240001, -2}, {0x00240002, -2}, {0x00240003, -5},
        {0x00240004, 2},  {0x02B40000, -8}, {0x02B50000, -7}, {0x00020001, 3},
    };
    CGenImportConfig config;
    for (const Case& c : cases)
        AddColumn(config, c.dwNID);
    EXPECT_EQ(config.NumberColumns(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < config.m_Columns.GetSize(); ++i)
        EXPECT_EQ(config.m_Columns.GetAt(i)->m_nValueIndex, cases[i].nIndex) << std::hex << cases[i].dwNID;
}

TEST(GenImportConfig, ACopyIsEqualAndOwnsItsColumns)
{
    CGenImportConfig source;
    source.m_nTimeLayout = 3;
    source.m_strAutoImportFile = "lake.csv";
    source.m_bODBCImport = 1;
    source.m_strODBCConnection = "DSN=lake";
    source.m_nCells = 4;
    source.SetLoggerAttached(TRUE);
    AddColumn(source, 0x00010000);
    AddColumn(source, 0x00050000);

    CGenImportConfig copy;
    AddColumn(copy, 0x00070000);
    copy.Copy(source);
    EXPECT_TRUE(copy.IsEqual(source));
    ASSERT_EQ(copy.m_Columns.GetSize(), 2);
    EXPECT_NE(copy.m_Columns.GetAt(0), source.m_Columns.GetAt(0));

    // Each field and each column counts.
    const std::vector<void (*)(CGenImportConfig&)> edits = {
        [](CGenImportConfig& c) { c.m_nTimeLayout = 1; },
        [](CGenImportConfig& c) { c.m_strAutoImportFile = "other.csv"; },
        [](CGenImportConfig& c) { c.m_strODBCConnection = "DSN=dam"; },
        [](CGenImportConfig& c) { c.SetLoggerAttached(FALSE); },
        [](CGenImportConfig& c) { c.m_Columns.GetAt(1)->m_dwNID = 0x00060000; },
        [](CGenImportConfig& c) { c.m_Columns.GetAt(0)->m_strColumn = "date"; },
        [](CGenImportConfig& c) { AddColumn(c, 0x00060000); },
    };
    for (auto edit : edits) {
        CGenImportConfig edited;
        edited.Copy(source);
        edit(edited);
        EXPECT_FALSE(edited.IsEqual(source));
    }
    copy.Copy(copy);
    EXPECT_TRUE(copy.IsEqual(source));
}

} // namespace
