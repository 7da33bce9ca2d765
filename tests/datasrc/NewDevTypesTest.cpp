// The data source a new device of each type id is made as, in standard and
// in simulation mode.

#include "datasrc/NewDevTypes.h"

#include "platform/afx/CObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TypeRow {
    DWORD dwType;
    const char* className;
    // The simulator's class, or null when simulation mode refuses.
    const char* simClassName;
    const char* simRefusal;
};

std::string ClassName(const CRuntimeClass* pClass)
{
    return pClass != nullptr ? pClass->m_lpszClassName : "(none)";
}

TEST(NewDevTypes, EachTypeIsMadeAsItsDataSourceOrItsSimulator)
{
    const TypeRow rows[] = {
        {0x120001, "COTTThaliDataSrc", nullptr, "OTT Thalimedes simulation is not available."},
        {0x120000, "COTTOrphiDataSrc", nullptr, "OTT Orphimedes simulation is not available."},
        {0x120002, "COTTNimbusDataSrc", nullptr, "OTT Nimbus simulation is not available."},
        {0x10183, "CKalestoDataSrc", nullptr, "OTT Kalesto simulation is not available."},
        {0x10184, "CPluvioDataSrc", nullptr, "OTT Pluvio simulation is not available."},
        {0x10185, "CLogoSensDataSrc", nullptr, "OTT LogoSens simulation is not available."},
        {0x130003, "CMAWSDataSrc", "CSimMAWSDataSrc", nullptr},
        {0x10201, "CWXT510DataSrc", nullptr, "Vaisala WXT510 simulation is not available."},
        {0x140000, "CSondeDataSrc", "CSimSondeDataSrc", nullptr},
        {0x10281, "CModbusDataSrc", "CSimModbusDataSrc", nullptr},
        {0x10101, "CISCO6700DataSrc", nullptr, "ISCO simulation is not available."},
        {0x10100, "CISCO6700DataSrc", nullptr, "ISCO simulation is not available."},
        {0x10082, "COrra230DataSrc", nullptr, "Korvane Orra230 simulation is not available."},
        {0x10083, "CKS230DataSrc", nullptr, "Korvane KS230 simulation is not available."},
        {0x10081, "COrra630DataSrc", nullptr, "Korvane Orra630 simulation is not available."},
        {0x10080, "COrra830DataSrc", nullptr, "Korvane Orra830 simulation is not available."},
        {0x1c0000, "CPanaDF868DataSrc", nullptr, "Panametrics DF868 simulation is not available."},
        {0x10700, "CGen420maDataSrc", nullptr, "Generic 4-20ma sensor simulation is not available."},
        {0x10500, "CDataSondeDataSrc", nullptr, "Hydrolab Datasonde simulation is not available."},
        {0x10600, "CSentexDataSrc", nullptr, "Sentex simulation is not available."},
        {0x10780, "CZAPSDataSrc", nullptr, "ZAPS simulation is not available."},
        {0x10580, "CRayL760DataSrc", nullptr, "Raymarine L760 simulation is not available."},
        {0x10701, "CMulti420maDataSrc", nullptr, "Generic 4-20ma sensor simulation is not available."},
        {0x10702, "CGenmVDataSrc", nullptr, "Generic mV sensor simulation is not available."},
        {0x100001, "CPelkDataSrc", nullptr, "Device simulation is not available."},
        {0x10480, "CSontekDataSrc", nullptr, "SonTek Argonaut simulation is not available."},
        {0x10484, "CSontekSWDataSrc", nullptr, "SonTek Argonaut simulation is not available."},
        {0x10483, "CSontekADVDataSrc", nullptr, "SonTek Argonaut ADV simulation is not available."},
        {0x10800, "CTroll9000DataSrc", nullptr, "In-Situ Troll 9000 simulation is not available."},
        {0x10703, "CGenImportDataSrc", nullptr, "Generic import simulation is not available."},
        {0x10085, "CNanoQDataSrc", nullptr, "Korvane nano-Q simulation is not available."},
        {0x10086, "CQualSenseDataSrc", nullptr, "Korvane QualSense simulation is not available."},
        {0x10880, "CInficonDataSrc", nullptr, "Inficon simulation is not available."},
        {0x10010e, "CKorvaneCDOMDataSrc", nullptr, "Korvane CDOM simulation is not available."},
        {0x1d001d, "CNTWCGaugeDataSrc", nullptr, "NTWC Gauge simulation is not available."},
        {0x10400, "CHandar555DataSrc", nullptr, "Handar 555 simulation is not available."},
        {0x10401, "CHandar3PDataSrc", nullptr, "Handar 3P simulation is not available."},
        {0x10501, "CH2ODataSrc", nullptr, "Hydrolab H2O simulation is not available."},
        {0x10186, "CASOSPluvioDataSrc", nullptr, "OTT ASOS Pluvio simulation is not available."},
        {0x10282, "C6000DataSrc", nullptr, "YSI 6000 simulation is not available."},
        {0x10380, "CATIPartCounterDataSrc", nullptr, "ATI A10/77 simulation is not available."},
    };
    for (const TypeRow& row : rows) {
        SCOPED_TRACE(row.dwType);
        const NewDevType* pType = FindNewDevType(GetNewDevFactoryType(row.dwType));
        ASSERT_NE(pType, nullptr);
        EXPECT_EQ(ClassName(pType->pClass), row.className);
        EXPECT_EQ(ClassName(pType->pSimClass), row.simClassName != nullptr ? row.simClassName : "(none)");
        EXPECT_EQ(std::string(pType->simRefusal != nullptr ? pType->simRefusal : ""),
                  row.simRefusal != nullptr ? row.simRefusal : "");
        EXPECT_EQ(pType->bSelectsParms, row.dwType == 0x10185);
    }
    // The Pelk logger's refusal is a string of the table.
    EXPECT_EQ(FindNewDevType(0x100001)->nSimRefusalID, 62995U);
}

TEST(NewDevTypes, EverySondeVariantIsMadeAsTheSondeAndUnknownTypesAsNothing)
{
    for (DWORD dwType : {0x140000UL, 0x140001UL, 0x140042UL, 0x14007FUL}) {
        SCOPED_TRACE(dwType);
        EXPECT_EQ(GetNewDevFactoryType(dwType), 0x140000UL);
        EXPECT_EQ(ClassName(FindNewDevType(GetNewDevFactoryType(dwType))->pClass), "CSondeDataSrc");
    }
    // Just outside the sonde range, and types no new device is made as.
    for (DWORD dwType : {0x13FFFFUL, 0x140080UL, 0x10084UL, 0x10280UL, 0UL, 0x99999UL}) {
        SCOPED_TRACE(dwType);
        EXPECT_EQ(GetNewDevFactoryType(dwType), dwType);
        EXPECT_EQ(FindNewDevType(dwType), nullptr);
    }
}

} // namespace
