// The device library's export files and the device operation contexts.

#include "DevLibTestSupport.h"

#include "model/CCreateDevContext.h"
#include "model/CKiv_DevLib.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace devlibtest;

namespace {

CKiv_DevLibNode* AddEntry(CKiv_DevLib& lib, DWORD dwNID, const char* model, const char* subModel = "",
                          int nType = DEVTYPE_SDI12, int nSubType = 0, int bVisible = 1)
{
    const WORD wMfg = static_cast<WORD>(GetMfgIDOfNID(dwNID));
    if (lib.m_MfgMap.Find(wMfg) == nullptr)
        lib.m_MfgMap.SetAt(wMfg, new CKiv_MfgNode(wMfg, "Maker"));
    lib.m_MfgMap.Find(wMfg)->m_bHasDevices = 1;
    CKiv_MapWordToDevLibNode* pDevices = lib.m_DevMap.Find(wMfg);
    if (pDevices == nullptr) {
        pDevices = new CKiv_MapWordToDevLibNode;
        lib.m_DevMap.SetAt(wMfg, pDevices);
    }
    auto* e = new CKiv_DevLibNode;
    e->m_dwNID = dwNID;
    e->m_strModel = model;
    e->m_strSubModel = subModel;
    e->m_nType = nType;
    e->m_nSubType = nSubType;
    e->m_bVisible = bVisible;
    pDevices->SetAt(static_cast<WORD>(GetDevIDOfNID(dwNID)), e);
    return e;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

const size_t kBinHeaderSize =
    std::strlen("Korvane LB700 DevLib\r\nVer\t00001\r\nCreated\t2000-01-01 00:00:00\r\n"
                "0:DevNID\t4:Mfg\t36:Model\t84:Type\t85:Subtype\t86:\r\n\r\n");

} // namespace

TEST(DevLibExport, TabFileListsVisibleEntriesInIdOrder)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    CKiv_DevLib lib;
    AddEntry(lib, 0x00130005, "PS1");
    AddEntry(lib, 0x00100002, "ABC", "D", DEVTYPE_MODBUS, 0);
    AddEntry(lib, 0x00100001, "Hidden", "", DEVTYPE_RAIN, 0, 0);
    AddEntry(lib, 0x00110001, "Quiet maker");
    lib.m_MfgMap.Find(0x11)->m_bHasDevices = 0;
    lib.m_MfgMap.Find(0x13)->m_strName = "OTT";

    const std::string path = folder.File("FloxwebLIVE_tbl_devdb.tsv");
    ASSERT_TRUE(lib.WriteDevLibTabFile(path.c_str()));
    const std::vector<std::string> lines = Lines(ReadTextFile(path));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "#DevLib Main File");
    EXPECT_EQ(lines[1], "#Ver\t00001");
    EXPECT_EQ(lines[2].rfind("#Created\t", 0), 0u);
    EXPECT_EQ(lines[2].size(), std::strlen("#Created\t2011-03-09 12:00:00"));
    EXPECT_EQ(lines[3], "#DevNID\tMfg\tModel\tDevType.DevSubtype\tLinkOffset");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "0x00100002\t" + std::string(27, ' ') + "Maker\t" + std::string(43, ' ') + "ABC-D\t 6.0\t0xffffffff");
    EXPECT_EQ(lines[6].substr(0, 11), "0x00130005\t");
    EXPECT_NE(lines[6].find(" 5.0\t0xffffffff"), std::string::npos);
}

TEST(DevLibExport, BinFileHoldsSortedFixedRecordsWithCutNames)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    CKiv_DevLib lib;
    AddEntry(lib, 0x00130005, "PS1", "", DEVTYPE_SDI12, 1);
    AddEntry(lib, 0x00100002, "A model text that is much longer than its forty-seven byte field", "X",
             DEVTYPE_MODBUS, 0x102);
    lib.m_MfgMap.Find(0x10)->m_strName = "A maker name well beyond thirty-one bytes";

    const std::string path = folder.File("DevLib.bin");
    ASSERT_TRUE(lib.WriteDevLibBinFile(path.c_str()));
    const std::string bytes = ReadTextFile(path);
    ASSERT_EQ(bytes.size(), kBinHeaderSize + 2 * 88);
    EXPECT_EQ(bytes.substr(0, 22), "Korvane LB700 DevLib\r\n");
    const std::string first = bytes.substr(kBinHeaderSize, 88);
    EXPECT_EQ(first.substr(0, 4), std::string("\x02\x00\x10\x00", 4));
    EXPECT_EQ(std::string(first.c_str() + 4), "A maker name well beyond thirty");
    EXPECT_EQ(first[35], '\0');
    EXPECT_EQ(std::string(first.c_str() + 36), std::string("A model text that is much longer than its forty-seven").substr(0, 47));
    EXPECT_EQ(first[83], '\0');
    EXPECT_EQ(first[84], DEVTYPE_MODBUS);
    EXPECT_EQ(first[85], 0x02);
    EXPECT_EQ(first.substr(86, 2), std::string(2, '\0'));
    const std::string second = bytes.substr(kBinHeaderSize + 88, 88);
    EXPECT_EQ(second.substr(0, 4), std::string("\x05\x00\x13\x00", 4));
    EXPECT_EQ(std::string(second.c_str() + 36), "PS1");
    EXPECT_EQ(second.substr(40, 44), std::string(44, '\0'));
}

TEST(DevLibExport, RecordLimitAndWriteFailuresAreReportedAsFailures)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    CKiv_DevLib lib;
    for (DWORD i = 0; i < 999; ++i)
        AddEntry(lib, MakeDevNID(0x10 + i / 500, i % 500), "M");
    const std::string path = folder.File("DevLib.bin");
    ASSERT_TRUE(lib.WriteDevLibBinFile(path.c_str()));
    EXPECT_EQ(ReadTextFile(path).size(), kBinHeaderSize + 999 * 88);

    AddEntry(lib, MakeDevNID(0x30, 0), "M");
    EXPECT_FALSE(lib.WriteDevLibBinFile(path.c_str()));
    EXPECT_TRUE(shell.Showed("DevIdx > 1000.  ABORT!"));
    EXPECT_EQ(ReadTextFile(path).size(), kBinHeaderSize + 999 * 88) << "the old file is kept";

    shell.boxes.clear();
    const std::string tab = folder.File("DevLib.tsv");
    ASSERT_TRUE(lib.WriteDevLibTabFile(tab.c_str()));
    const std::string before = ReadTextFile(tab);
    {
        // The disk fills up within the header.
        CFileSizeLimit full(16);
        ASSERT_TRUE(full.IsSet());
        EXPECT_FALSE(lib.WriteDevLibTabFile(tab.c_str()));
    }
    EXPECT_TRUE(shell.Showed("Error writing header file " + tab + "."));
    EXPECT_EQ(ReadTextFile(tab), before);
    EXPECT_FALSE(lib.WriteDevLibTabFile(folder.File("no/such/folder/x.tsv").c_str()));
    EXPECT_TRUE(shell.Showed("Fail to open file '" + folder.File("no/such/folder/x.tsv") + "'."));
}

TEST(DevLibExport, AKilledExportLeavesTheOldOrTheNewFileWhole)
{
    using namespace save_interruption;
    CDevLibTestShell shell;
    CTempFolder folder;
    CKiv_DevLib few;
    CKiv_DevLib many;
    for (DWORD i = 0; i < 900; ++i) {
        AddEntry(many, MakeDevNID(0x10 + i / 300, i % 300), "A model");
        if (i < 3)
            AddEntry(few, MakeDevNID(0x10, i), "A model");
    }
    struct Writer {
        const char* name;
        BOOL (CKiv_DevLib::*write)(LPCTSTR) const;
    };
    for (const Writer& writer : {Writer{"DevLib.bin", &CKiv_DevLib::WriteDevLibBinFile},
                                 Writer{"DevLib.tsv", &CKiv_DevLib::WriteDevLibTabFile}}) {
        SCOPED_TRACE(writer.name);
        const std::string path = folder.File(writer.name);
        ASSERT_TRUE((many.*writer.write)(path.c_str()));
        const std::string manyTail = ReadTextFile(path).substr(ReadTextFile(path).size() - 200);
        const size_t manySize = ReadTextFile(path).size();
        ASSERT_TRUE((few.*writer.write)(path.c_str()));
        const size_t fewSize = ReadTextFile(path).size();
        const bool ran = KillDuringSaves(
            40, [&](unsigned round) { ((round % 2 == 0 ? many : few).*writer.write)(path.c_str()); },
            [&](int kill) {
                // The creation time in the header is of fixed width.
                const std::string bytes = ReadTextFile(path);
                EXPECT_TRUE(bytes.size() == fewSize || (bytes.size() == manySize && bytes.ends_with(manyTail)))
                    << "kill " << kill << ": " << bytes.size() << " bytes";
            });
        ASSERT_TRUE(ran);
        ASSERT_TRUE((few.*writer.write)(path.c_str()));
        EXPECT_TRUE(StrayTemporaries(folder.File(""), writer.name).empty());
    }
}

TEST(DeviceContexts, ResetKeepsTheNIDListAndDropsTheRest)
{
    CCreateDevContext ctx;
    EXPECT_EQ(ctx.m_nAux7, 1);
    EXPECT_EQ(ctx.m_nAux8, -1);
    ctx.m_ParmNIDs.Add(0x10000);
    ctx.m_ParmProps.Add(new CParmProp{0x10000, 1, 1});
    ctx.m_strName = "wizard";
    ctx.m_nAux8 = 4;
    ctx.m_bCtxParmList = 1;
    ctx.m_pLibNode = reinterpret_cast<CKiv_DevLibNode*>(&ctx);
    ctx.Reset();
    EXPECT_EQ(ctx.m_ParmProps.GetSize(), 0);
    EXPECT_TRUE(ctx.m_strName.IsEmpty());
    EXPECT_EQ(ctx.m_ParmNIDs.GetSize(), 1);
    EXPECT_EQ(ctx.m_nAux8, -1);
    EXPECT_EQ(ctx.m_bCtxParmList, 0);
    EXPECT_EQ(ctx.m_pLibNode, nullptr);

    CInterogateDevContext interrogate;
    EXPECT_EQ(interrogate.m_pDataSrc, nullptr);
    EXPECT_EQ(interrogate.m_From, CTime(0));
}

TEST(DeviceContexts, ParameterPropertyLists)
{
    CParmPropPtrArray props;
    props.Add(new CParmProp{0x10000, 0, 1});
    props.Add(new CParmProp{0x20000, 1, 0});
    props.Add(new CParmProp{0x30000, 0, 1});

    CDWordArray selected;
    selected.Add(0xFFFF);
    EXPECT_EQ(props.GetSelectedNIDs(selected), 3);
    ASSERT_EQ(selected.GetSize(), 2);
    EXPECT_EQ(selected.GetAt(1), 0x30000u);

    CDWordArray all;
    EXPECT_EQ(props.GetNIDs(all), 3);
    EXPECT_EQ(all.GetAt(1), 0x20000u);

    CParmPropPtrArray copy;
    copy.Add(new CParmProp);
    copy.CopyFrom(props);
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_NE(copy.GetAt(1), props.GetAt(1));
    EXPECT_EQ(copy.GetAt(1)->m_nFlag, 1);
    EXPECT_EQ(copy.GetAt(1)->m_bSelected, 0);
}
