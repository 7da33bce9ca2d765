// The device library and catalogues shipped in resources/DEVLIB: they load
// without a rejected entry, and every device kind the program refers to by
// NID is there with the type, connection and arguments its users need.

#include "DevLibTestSupport.h"
#include "ParmTestSupport.h"

#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv_DevLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace devlibtest;

namespace {

const std::string kShippedFolder = std::string(QUORIX_SOURCE_DIR) + "/resources/DEVLIB/";

// A program folder holding a copy of the shipped DEVLIB folder.
struct ShippedHome {
    CDevLibTestShell shell;
    CTempProgramFolder home;
    ShippedHome()
    {
        std::filesystem::copy(kShippedFolder, home.File("DEVLIB"), std::filesystem::copy_options::recursive);
    }
};

std::vector<DWORD> Range(DWORD dwFirst, DWORD dwLast)
{
    std::vector<DWORD> nids;
    for (DWORD nid = dwFirst; nid <= dwLast; ++nid)
        nids.push_back(nid);
    return nids;
}

// Device NIDs the program tests for, builds channels for, creates data
// sources for, or lists in its sensor-code tables.
std::vector<DWORD> ReferencedNIDs()
{
    std::vector<DWORD> nids = {
        // special kinds and the NID tests of the library entry
        0x0000001E, 0x00100104, 0x00100108, 0x0010010E, 0x0010010F, 0x00100111, 0x00100114, 0x00120003,
        0x00140000, 0x0014007F, 0x00140014, 0x00140015, 0x00140017, 0x001D0010, 0x001D0011, 0x001D001A,
        0x001D001B, 0x001D001E, 0x001D001D, 0x001F001B, 0x001F001C, 0x00270002, 0x00270006, 0x002C0000,
        0x002D0000, 0x003E0000, 0x00460000, 0x00480000, 0x00570000, 0x00580000, 0x005B0000, 0x005C0000,
        0x00240000, 0x00130001, 0x00130003, 0x0013000F, 0x00130010, 0x001C0000, 0x00120000, 0x00120001,
        0x00120002,
        // SDI-12 sensor codes
        0x001D0001, 0x00130002, 0x00130009, 0x00280000, 0x00430000, 0x001F0017, 0x00180006, 0x00180007,
        // Modbus sensor codes
        0x001D0099, 0x00260096, 0x00260097, 0x00250000, 0x00260098, 0x00100107, 0x0011000B, 0x004C0000,
        0x004C0001, 0x00100110,
        // GSI sensor codes
        0x00000001, 0x00380001, 0x00340001, 0x00340002, 0x003F0000, 0x006B0000, 0x00400000, 0x00270003,
        0x00270004, 0x00420000, 0x004D0000, 0x00270005, 0x00200035, 0x00520000, 0x00530000, 0x00540000,
        0x00530001, 0x00550000, 0x00560000, 0x00130017, 0x00610000, 0x00530002, 0x00610003,
        // device types of the data-source factories
        0x00010080, 0x00010081, 0x00010082, 0x00010083, 0x00010084, 0x00010085, 0x00010086, 0x00010100,
        0x00010101, 0x00010180, 0x00010181, 0x00010182, 0x00010183, 0x00010184, 0x00010185, 0x00010186,
        0x00010200, 0x00010201, 0x00010280, 0x00010281, 0x00010282, 0x00010380, 0x00010400, 0x00010401,
        0x00010480, 0x00010483, 0x00010484, 0x00010500, 0x00010501, 0x00010580, 0x00010600, 0x00010680,
        0x00010700, 0x00010701, 0x00010702, 0x00010703, 0x00010780, 0x00010800, 0x00010880,
    };
    for (const auto& range : {Range(0x00100001, 0x0010000E), Range(0x00270008, 0x0027000B),
                              Range(0x0021000C, 0x0021000F), Range(0x002F0000, 0x002F000A),
                              Range(0x002F0100, 0x002F0108), Range(0x004E0000, 0x004E0002),
                              Range(0x00430001, 0x0043000C)})
        nids.insert(nids.end(), range.begin(), range.end());
    return nids;
}

} // namespace

TEST(ShippedDevLib, TheLibraryIsWellFormedAndLoadsWithoutRejections)
{
    ASSERT_EQ(std::system(("xmllint --noout " + kShippedFolder + "_DEVLIB.XML").c_str()), 0);
    CDevLibTestShell shell;
    CKiv_DevLib lib;
    ASSERT_TRUE(lib.LoadFile((kShippedFolder + "_DEVLIB.XML").c_str()));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(shell.Log(), "") << "a rejected or ignored element";
    EXPECT_GE(lib.m_nVersion, 600);
}

TEST(ShippedDevLib, EveryReferencedDeviceKindIsThere)
{
    CDevLibTestShell shell;
    CKiv_DevLib lib;
    ASSERT_TRUE(lib.LoadFile((kShippedFolder + "_DEVLIB.XML").c_str()));
    for (DWORD nid : ReferencedNIDs()) {
        const CKiv_DevLibNode* pEntry = lib.FindDevLibNode(nid);
        ASSERT_NE(pEntry, nullptr) << std::hex << "0x" << nid;
        EXPECT_NE(lib.GetMfgName(nid), "Unknown Mfg");
        EXPECT_TRUE(pEntry->m_bVisible);
    }
}

TEST(ShippedDevLib, EntriesCarryWhatTheirChannelBuildersNeed)
{
    CDevLibTestShell shell;
    CKiv_DevLib lib;
    ASSERT_TRUE(lib.LoadFile((kShippedFolder + "_DEVLIB.XML").c_str()));

    for (const CKiv_DevLibNode* e : lib.GetAllEntries()) {
        SCOPED_TRACE(e->m_strModel.GetStdString());
        const DWORD nid = e->m_dwNID;
        if (IsMfg10Device(nid)) {
            EXPECT_EQ(e->m_nType, DEVTYPE_DATALOGGER);
            EXPECT_EQ(e->m_nCategory, CAT_PRIMARY);
        }
        switch (e->m_nType) {
        case DEVTYPE_MODBUS:
            EXPECT_GE(e->m_ArgList.GetSize(), 7);
            break;
        case DEVTYPE_MODBUSASCII:
        case DEVTYPE_MODBUSWAVE:
            EXPECT_EQ(e->m_ArgList.GetSize(), 7);
            break;
        case DEVTYPE_SDI12:
            EXPECT_EQ(e->m_Conn[1].m_nConnType, DEVCONN_SDI12);
            break;
        case DEVTYPE_GSI: {
            const int nConn = e->m_Conn[1].m_nConnType;
            EXPECT_TRUE(nConn == DEVCONN_RS232 || nConn == DEVCONN_RS485);
            if (nid == 0x00460000) {
                EXPECT_GE(e->m_ArgList.GetSize(), 4);
            }
            break;
        }
        case DEVTYPE_RAIN:
        case DEVTYPE_PULSECOUNT:
            ASSERT_GE(e->m_DefParmList.GetSize(), 1);
            EXPECT_EQ(e->m_DefParmList.GetAt(0)->m_nConnType, DEVCONN_RAINCOUNTER);
            EXPECT_GE(e->m_DefParmList.GetAt(0)->m_ArgList.GetSize(), 1);
            break;
        case DEVTYPE_CALCPARAMETER:
            ASSERT_GE(e->m_DefParmList.GetSize(), 1);
            EXPECT_EQ(e->m_Conn[1].m_nConnType,
                      IsQuorixCalcParm(nid) ? DEVCONN_CALCQUORIXPARAMETER : DEVCONN_CALCPARAMETER);
            break;
        default:
            break;
        }
        if (e->m_nType != DEVTYPE_DATALOGGER && !IsGroup14Device(nid) && e->m_nCategory != CAT_PRIMARY) {
            EXPECT_GE(e->m_DefParmList.GetSize(), 1);
        }
    }

    // Argument counts and kinds the calculated parameters check.
    struct CalcArgs {
        DWORD nid;
        int nMinArgs;
        int nFileArg; // -1 for none
    };
    for (const CalcArgs& c : {CalcArgs{0x002F0001, 1, -1}, CalcArgs{0x002F0002, 1, -1}, CalcArgs{0x002F0003, 1, -1},
                              CalcArgs{0x002F0007, 2, -1}, CalcArgs{0x002F0008, 2, -1}, CalcArgs{0x002F0009, 3, -1},
                              CalcArgs{0x002F000A, 4, -1}, CalcArgs{0x002F0100, 3, 2}, CalcArgs{0x002F0101, 2, -1},
                              CalcArgs{0x002F0102, 3, -1}, CalcArgs{0x002F0103, 7, -1}, CalcArgs{0x002F0104, 2, -1},
                              CalcArgs{0x002F0105, 1, -1}, CalcArgs{0x002F0106, 5, 4}, CalcArgs{0x002F0107, 2, 1},
                              CalcArgs{0x002F0108, 2, 1}}) {
        const CKiv_DevLibNode* e = lib.FindDevLibNode(c.nid);
        ASSERT_NE(e, nullptr);
        ASSERT_GE(e->m_ArgList.GetSize(), c.nMinArgs) << std::hex << c.nid;
        for (int i = 0; i < e->m_ArgList.GetSize(); ++i)
            EXPECT_EQ(e->m_ArgList.GetAt(i)->m_nType, i == c.nFileArg ? ARG_FILE : ARG_NUMERIC) << std::hex << c.nid;
    }
    const CKiv_DevLibNode* ks230 = lib.FindDevLibNode(0x00100104);
    ASSERT_GE(ks230->m_ArgList.GetSize(), 2);
    EXPECT_EQ(ks230->m_ArgList.GetAt(1)->m_nType, ARG_FILE);
    EXPECT_GT(lib.FindDevLibNode(0x001F001C)->m_ArgList.GetSize(), 2);
    EXPECT_EQ(lib.FindDevLibNode(0x005C0000)->m_ArgList.GetSize(), 2);
}

TEST(ShippedDevLib, StartUpLoadsAllThreeFiles)
{
    ShippedHome shipped;
    CKiv_DevLib lib;
    CDevLibDB db;
    C420maDevLibDB db420;
    ASSERT_TRUE(db.Load());
    ASSERT_TRUE(lib.Load());
    ASSERT_TRUE(db420.Load());

    EXPECT_TRUE(db.IsEndOfLib());
    std::set<DWORD> pictured;
    for (int g = 0; g < db.GetGroupCount(); ++g) {
        const CDevLibGroup* group = db.GetGroup(g);
        for (int i = 0; i < group->m_Devices.GetSize(); ++i)
            pictured.insert(group->m_Devices.GetAt(i)->m_dwNID);
    }
    for (const CKiv_DevLibNode* e : lib.GetAllEntries())
        EXPECT_EQ(pictured.count(e->m_dwNID), 1u) << std::hex << e->m_dwNID;

    EXPECT_TRUE(db420.IsEndOfLib());
    ASSERT_GE(db420.Get420maGroupCount(), 1);
    const C420maDevLibGroup* group = db420.Get420maGroup(0);
    ASSERT_GE(group->m_Devices.GetSize(), 1);
    for (int i = 0; i < group->m_Devices.GetSize(); ++i)
        EXPECT_GE(group->m_Devices.GetAt(i)->m_Channels.GetSize(), 1);
    EXPECT_TRUE(shipped.shell.boxes.empty());
}

TEST(ShippedDevLib, EveryParameterIsInTheShippedParameterLibrary)
{
    CParmTestShell shell;
    CParmTempHome home;
    home.UseAsProgramFolder(std::string(QUORIX_SOURCE_DIR) + "/resources/");
    CParmDB parmDB;
    ASSERT_TRUE(parmDB.Load());
    CKiv_DevLib lib;
    ASSERT_TRUE(lib.LoadFile((kShippedFolder + "_DEVLIB.XML").c_str()));
    for (const CKiv_DevLibNode* e : lib.GetAllEntries()) {
        for (const CKiv_DevParmArray* list : {&e->m_DefParmList, &e->m_AltParmList}) {
            for (int i = 0; i < list->GetSize(); ++i)
                EXPECT_TRUE(parmDB.IsValidNID(list->GetAt(i)->m_dwNID))
                    << e->m_strModel.GetStdString() << ": 0x" << std::hex << list->GetAt(i)->m_dwNID;
        }
    }
    C420maDevLibDB db420;
    ASSERT_TRUE(db420.Load());
    for (int g = 0; g < db420.Get420maGroupCount(); ++g) {
        const C420maDevLibGroup* group = db420.Get420maGroup(g);
        for (int d = 0; d < group->m_Devices.GetSize(); ++d) {
            const C420maDevInfo* device = group->m_Devices.GetAt(d);
            for (int c = 0; c < device->m_Channels.GetSize(); ++c)
                EXPECT_TRUE(parmDB.IsValidNID(device->m_Channels.GetAt(c)->m_dwParmNID))
                    << device->m_strName.GetStdString() << ": 0x" << std::hex << device->m_Channels.GetAt(c)->m_dwParmNID;
        }
    }
}

// The catalogue offers only devices with a name of their own: an id that
// the device-type tables list without any text (and that no driver
// creates) is kept in the library for old projects but not offered.
TEST(ShippedDevLib, OfferedDevicesCarryNamesNotTheirIds)
{
    CKiv_DevLib lib;
    ASSERT_TRUE(lib.LoadFile((kShippedFolder + "_DEVLIB.XML").c_str()));
    const CKiv_DevLibNode* pUnnamed = lib.FindDevLibNode(0x00010300);
    ASSERT_NE(pUnnamed, nullptr);
    EXPECT_FALSE(pUnnamed->m_bVisible);
    for (const CKiv_DevLibNode* e : lib.GetAllEntries()) {
        if (!e->m_bVisible)
            continue;
        const std::string model = e->m_strModel.GetStdString();
        EXPECT_NE(model.rfind("Type 0x", 0), 0u) << model;
    }
}
