// The page order of the new-device wizard for each device type, read the
// way the pages read it: the neighbour of a page going forward or back.

#include "setup/newdev/CNewDevWizSheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSelDev = 23059;
constexpr int kDesc = 23060;
constexpr int kConn = 23061;
constexpr int kPort = 23062;
constexpr int kSumary = 150;
constexpr int kDetSumary = 181;
constexpr int kUnit = 23098;

// The pages visited going forward from the device selection page.
std::vector<int> Walk(DWORD dwType, BOOL bAdvanced)
{
    std::vector<int> pages;
    for (int id = kSelDev; id != -1 && pages.size() < 20; id = CNewDevWizSheet::GetNextPageID(dwType, bAdvanced, id, FALSE))
        pages.push_back(id);
    return pages;
}

struct SequenceCase {
    DWORD dwType;
    BOOL bAdvanced;
    std::vector<int> pages;
};

class NewDevWizSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(NewDevWizSequenceTest, ForwardWalkVisitsThePagesOfTheType)
{
    const SequenceCase& c = GetParam();
    EXPECT_EQ(Walk(c.dwType, c.bAdvanced), c.pages);
}

// Walking back from the last page meets every page in reverse and ends
// at the mark before the first.
TEST_P(NewDevWizSequenceTest, BackwardWalkRetracesTheForwardOne)
{
    const SequenceCase& c = GetParam();
    std::vector<int> back;
    for (int id = c.pages.back(); id != -1 && back.size() < 20;
         id = CNewDevWizSheet::GetNextPageID(c.dwType, c.bAdvanced, id, TRUE))
        back.insert(back.begin(), id);
    EXPECT_EQ(back, c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Types, NewDevWizSequenceTest,
    ::testing::Values(
        SequenceCase{0x10181, FALSE, {kSelDev, kDesc, kConn, kPort, kSumary, kDetSumary}},
        SequenceCase{0x10183, FALSE, {kSelDev, kDesc, kConn, kPort, 23106, kSumary, kUnit, kDetSumary}},
        SequenceCase{0x10280, FALSE, {kSelDev, kDesc, kConn, kPort, kSumary, kDetSumary}},
        SequenceCase{0x10280, TRUE, {kSelDev, kDesc, kConn, kPort, 23095, kSumary, kDetSumary}},
        SequenceCase{0x10084, FALSE, {kSelDev, kDesc, kConn, kPort, 23131, kSumary, kUnit, kDetSumary}},
        SequenceCase{0x10200, TRUE, {kSelDev, kDesc, kConn, kPort, kSumary, kUnit, kDetSumary}},
        SequenceCase{0x10703, FALSE, {kSelDev, kDesc, 23173, kSumary, kDetSumary}},
        SequenceCase{0x10880, TRUE, {kSelDev, kDesc, kConn, kPort, kSumary, kDetSumary}},
        // No sequence: the selection page itself has no neighbour.
        SequenceCase{0x10880, FALSE, {kSelDev}}, SequenceCase{0x10185, TRUE, {kSelDev}},
        SequenceCase{0x10501, FALSE, {kSelDev}}, SequenceCase{0, FALSE, {kSelDev}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) {
        char name[32];
        std::snprintf(name, sizeof name, "Type%lX%s", static_cast<unsigned long>(info.param.dwType),
                      info.param.bAdvanced ? "Advanced" : "");
        return std::string(name);
    });

struct NeighbourCase {
    const char* what;
    DWORD dwType;
    int nCurrent;
    BOOL bBack;
    int nExpected;
};

TEST(NewDevWizNeighbourTest, EdgesOfASequenceGiveNoPage)
{
    const NeighbourCase cases[] = {
        {"back from the first page", 0x10084, kSelDev, TRUE, -1},
        {"next from the last page", 0x10084, kDetSumary, FALSE, -1},
        {"a page outside the type's sequence", 0x10084, 23106, FALSE, -1},
        {"a page outside the type's sequence, back", 0x10181, kUnit, TRUE, -1},
        {"the mark itself is no page", 0x10084, -1, FALSE, -1},
        {"back from the COM port page", 0x10084, kPort, TRUE, kConn},
        {"back from the device page", 0x10183, 23106, TRUE, kPort},
        {"unit page sits after the summary", 0x10201, kSumary, FALSE, kUnit},
    };
    for (const NeighbourCase& c : cases)
        EXPECT_EQ(CNewDevWizSheet::GetNextPageID(c.dwType, FALSE, c.nCurrent, c.bBack), c.nExpected) << c.what;
}

TEST(NewDevWizNeighbourTest, EveryCatalogueTypeButTheUnsupportedHasASequence)
{
    for (const NewDevWizMfg& mfg : NewDevWizCatalog())
        for (const NewDevWizDevice& dev : mfg.devices) {
            const bool bUnsupported = dev.dwType == 0x10185 || dev.dwType == 0x10501 || dev.dwType == 0x10880;
            EXPECT_EQ(CNewDevWizSheet::HasPageSequence(dev.dwType, FALSE) != FALSE, !bUnsupported) << std::hex
                                                                                                    << dev.dwType;
        }
}

// The sheet keeps its 22 pages in the fixed order, each on its own
// template, and starts with no data source.
TEST(NewDevWizSheetTest, KeepsItsPagesInOrder)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    const UINT expected[] = {23059, 23060, 23061, 23062, 184,   23094, 23173, 23093, 23095, 23096, 23131,
                             23106, 23097, 150,   181,   23098, 23099, 23100, 23107, 23102, 23108, 23146};
    ASSERT_EQ(sheet.GetPageCount(), 22);
    for (int i = 0; i < 22; ++i) {
        auto* pPage = dynamic_cast<CNewDevWizBasePg*>(sheet.GetPage(i));
        ASSERT_NE(pPage, nullptr) << i;
        EXPECT_EQ(pPage->GetTemplateID(), expected[i]) << i;
    }
    EXPECT_TRUE(sheet.IsWizard());
    EXPECT_EQ(sheet.GetDataSrc(), nullptr);
    EXPECT_EQ(sheet.GetQuorixDoc(), nullptr);
}

} // namespace

namespace {

// Catalogue devices that the document makes under the device library's id
// of the model; every other type is made as itself.
TEST(NewDevWizCreationTypeTest, ModelsWithALibraryIdAreMadeUnderIt)
{
    const std::pair<DWORD, DWORD> cases[] = {
        {0x10084, 0x100001}, {0x10180, 0x120000}, {0x10181, 0x120001}, {0x10182, 0x120002},
        {0x10200, 0x130003}, {0x10280, 0x140000}, {0x10680, 0x1c0000}, {0x10081, 0x10081},
        {0x10183, 0x10183},  {0x10201, 0x10201},  {0x10703, 0x10703},
    };
    for (const auto& [dwType, dwCreated] : cases)
        EXPECT_EQ(CNewDevWizSheet::CreationTypeOf(dwType), dwCreated) << std::hex << dwType;
}

} // namespace
