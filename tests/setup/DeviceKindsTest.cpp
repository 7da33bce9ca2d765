// Every device kind against the tables the program is spread over: each
// kind's row says what it is (its type code, class, wizard type, creation
// type, library types, page sequences, device setup page, PC sensor page,
// simulator, fuzz harness) and each table must agree with it. A kind that
// misses a row in one of them fails here, with the kind's name.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/DataSrcTypeCodes.h"
#include "datasrc/DeviceKinds.h"
#include "datasrc/NewDevTypes.h"
#include "model/CKiv_DevLib.h"
#include "platform/afx/CException.h"
#include "platform/ui/ResourceStore.h"
#include "setup/CKiv2_SetupLogPCSensorSht.h"
#include "setup/device/CDev420maPage.h"
#include "setup/device/CDevISCO67xxPage.h"
#include "setup/device/CDevImportPage.h"
#include "setup/device/CDevInstrumentPages.h"
#include "setup/device/CDevOrraPages.h"
#include "setup/device/CDevPluvioPage.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevWXT510Page.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CKiv_DevSetup_NimbusPg.h"
#include "setup/device/CKiv_DevSetup_OrphiPg.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "setup/device/CKiv_DevSetup_SondePg.h"
#include "setup/device/CKiv_DevSetup_ThaliPg.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "setup/newdev/NewDevWizCatalog.h"
#include "tests/setup/SheetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

// Named: the test program is built in unity chunks.
namespace devicekinds_test {

const std::string kSourceDir = QUORIX_SOURCE_DIR;

std::string Hex(DWORD dwValue)
{
    std::ostringstream text;
    text << "0x" << std::hex << dwValue;
    return text.str();
}

std::string ReadSource(const std::string& relativePath)
{
    std::ifstream file(kSourceDir + "/" + relativePath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The types a kind is known by in the wizard and its tables.
std::vector<DWORD> WizardTypesOf(const DeviceKind& kind)
{
    std::vector<DWORD> types{kind.dwWizardType};
    if (kind.dwOtherWizardType != 0)
        types.push_back(kind.dwOtherWizardType);
    return types;
}

// A data source of the code, or null when the code makes none in the mode
// (a refusal of the mode included).
std::unique_ptr<CBaseDataSrc> MakeOfTypeCode(int nCode, BOOL bSimulation, DWORD* pDefaultType = nullptr)
{
    try {
        return std::unique_ptr<CBaseDataSrc>(NewDataSrcOfTypeCode(nCode, pDefaultType, bSimulation));
    } catch (CArchiveException* e) {
        e->Delete();
        return nullptr;
    }
}

bool IsCatalogued(DWORD dwType)
{
    for (const NewDevWizMfg& maker : NewDevWizCatalog())
        for (const NewDevWizDevice& device : maker.devices)
            if (device.dwType == dwType)
                return true;
    return false;
}

// ---- The project file's type codes

TEST(DeviceKinds, EachKindsTypeCodesMakeItsClassesWithItsWizardTypeAndStoreThemUnderTheirCodes)
{
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        DWORD dwDefaultType = 0;
        const auto real = MakeOfTypeCode(kind.nTypeCode, FALSE, &dwDefaultType);
        if (real == nullptr) {
            ADD_FAILURE() << "type code " << kind.nTypeCode << " makes nothing";
            continue;
        }
        EXPECT_EQ(real->GetRuntimeClass(), kind.pClass) << real->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(dwDefaultType, kind.dwWizardType) << Hex(dwDefaultType);
        EXPECT_EQ(GetDataSrcTypeCode(*real), kind.nTypeCode) << "the test order misses the class";
        ASSERT_EQ(kind.nSimTypeCode != 0, kind.pSimClass != nullptr);
        if (kind.pSimClass == nullptr)
            continue;
        const auto sim = MakeOfTypeCode(kind.nSimTypeCode, TRUE);
        if (sim == nullptr) {
            ADD_FAILURE() << "simulator code " << kind.nSimTypeCode << " makes nothing";
            continue;
        }
        EXPECT_EQ(sim->GetRuntimeClass(), kind.pSimClass) << sim->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(GetDataSrcTypeCode(*sim), kind.nSimTypeCode);
    }
}

TEST(DeviceKinds, EveryClassAProjectFileCanNameHasAKind)
{
    // Beyond the last code in use, so a code added without a kind shows.
    constexpr int kPastLastCode = 80;
    for (int nCode = 1; nCode < kPastLastCode; ++nCode) {
        // A code of a real class is refused in simulation mode and the
        // other way round: the mode that makes something tells which.
        auto made = MakeOfTypeCode(nCode, FALSE);
        if (made == nullptr)
            made = MakeOfTypeCode(nCode, TRUE);
        if (made == nullptr)
            continue;
        const CRuntimeClass* pClass = made->GetRuntimeClass();
        bool bFound = false;
        for (const DeviceKind& kind : DeviceKinds()) {
            bFound = bFound || (kind.nTypeCode == nCode && kind.pClass == pClass)
                     || (kind.nSimTypeCode == nCode && kind.pSimClass == pClass);
        }
        EXPECT_TRUE(bFound) << "code " << nCode << " (" << pClass->m_lpszClassName << ") has no kind";
    }
}

// ---- New devices and the wizard

TEST(DeviceKinds, EachKindIsMadeAsANewDeviceUnderItsCreationType)
{
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(NewDevCreationType(kind.dwWizardType),
                  kind.dwCreationType != 0 ? kind.dwCreationType : kind.dwWizardType);
        if (kind.dwCreationType == 0) {
            EXPECT_EQ(FindNewDevType(GetNewDevFactoryType(kind.dwWizardType)), nullptr);
            continue;
        }
        // The texts of a device made under its library type speak for the
        // catalogue entry it was chosen by.
        EXPECT_EQ(NewDevTextType(kind.dwCreationType), kind.dwWizardType) << Hex(kind.dwCreationType);
        std::vector<DWORD> types{kind.dwCreationType};
        if (kind.dwOtherWizardType != 0)
            types.push_back(kind.dwOtherWizardType);
        for (DWORD dwType : types) {
            const NewDevType* pEntry = FindNewDevType(GetNewDevFactoryType(dwType));
            if (pEntry == nullptr) {
                ADD_FAILURE() << "no new-device row for " << Hex(dwType);
                continue;
            }
            EXPECT_EQ(pEntry->pClass, kind.pClass) << Hex(dwType);
            EXPECT_EQ(pEntry->pSimClass, kind.bNewInSimulation ? kind.pSimClass : nullptr) << Hex(dwType);
            // Simulation mode either makes the simulator or says why not.
            EXPECT_EQ(pEntry->simRefusal == nullptr, pEntry->pSimClass != nullptr) << Hex(dwType);
        }
    }
}

TEST(DeviceKinds, TheWizardListsAndLeadsThroughEveryKindItOffers)
{
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        for (DWORD dwType : WizardTypesOf(kind)) {
            EXPECT_EQ(IsCatalogued(dwType), kind.bCatalogued) << "catalogue entry of " << Hex(dwType);
            EXPECT_EQ(CNewDevWizSheet::HasPageSequence(dwType, FALSE) == TRUE,
                      kind.wizardPages == WizardPages::Both)
                << "page sequence of " << Hex(dwType);
            EXPECT_EQ(CNewDevWizSheet::HasPageSequence(dwType, TRUE) == TRUE,
                      kind.wizardPages != WizardPages::None)
                << "advanced page sequence of " << Hex(dwType);
        }
    }
}

TEST(DeviceKinds, NoTwoKindsShareAClassOrAType)
{
    std::set<const CRuntimeClass*> classes;
    std::set<DWORD> types;
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(classes.insert(kind.pClass).second);
        const std::vector<DWORD> wizardTypes = WizardTypesOf(kind);
        std::set<DWORD> own(wizardTypes.begin(), wizardTypes.end());
        if (kind.dwCreationType != 0)
            own.insert(kind.dwCreationType);
        for (DWORD dwType : own) {
            EXPECT_TRUE(types.insert(dwType).second) << Hex(dwType);
            EXPECT_EQ(FindDeviceKindOfDevType(dwType), &kind) << Hex(dwType);
        }
        EXPECT_EQ(FindDeviceKindOfClass(kind.pClass), &kind);
    }
}

// ---- The device setup sheet and the PC sensor sheet

using DeviceKindsOffscreenTest = sheet_test::OffscreenSheetFixture<sheet_test::NoTestShell>;

template <class TPage>
bool IsExactly(const CPropertyPage* pPage)
{
    return pPage != nullptr && typeid(*pPage) == typeid(TPage);
}

bool IsPageOf(DeviceSetupPage page, const CPropertyPage* pPage)
{
    switch (page) {
    case DeviceSetupPage::None:
        return pPage == nullptr;
    case DeviceSetupPage::Logger:
        return IsExactly<CKiv_DevSetup_PelkPg>(pPage);
    case DeviceSetupPage::Orphi:
        return IsExactly<CKiv_DevSetup_OrphiPg>(pPage);
    case DeviceSetupPage::Thali:
        return IsExactly<CKiv_DevSetup_ThaliPg>(pPage);
    case DeviceSetupPage::Nimbus:
        return IsExactly<CKiv_DevSetup_NimbusPg>(pPage);
    case DeviceSetupPage::MAWS:
        return IsExactly<CKiv_DevSetup_MAWSPg>(pPage);
    case DeviceSetupPage::Sonde:
        return IsExactly<CKiv_DevSetup_SondePg>(pPage);
    }
    return false;
}

bool IsPageOf(PropSheetDevPage page, const CPropertyPage* pPage)
{
    switch (page) {
    case PropSheetDevPage::None:
        return pPage == nullptr;
    case PropSheetDevPage::Orra830:
        return IsExactly<CDevOrra830Page>(pPage);
    case PropSheetDevPage::Orra630:
        return IsExactly<CDevOrra630Page>(pPage);
    case PropSheetDevPage::Orra230:
        return IsExactly<CDevOrra230Page>(pPage);
    case PropSheetDevPage::Logger:
        return IsExactly<CDev420maPage>(pPage);
    case PropSheetDevPage::ISCO67xx:
        return IsExactly<CDevISCO67xxPage>(pPage);
    case PropSheetDevPage::WXT510:
        return IsExactly<CDevWXT510Page>(pPage);
    case PropSheetDevPage::Handar3P:
        return IsExactly<CDevHandar3PPage>(pPage);
    case PropSheetDevPage::RayL760:
        return IsExactly<CDevRayL760Page>(pPage);
    case PropSheetDevPage::Sentex:
        return IsExactly<CDevSentexPage>(pPage);
    case PropSheetDevPage::Import:
        return IsExactly<CDevImportPage>(pPage);
    case PropSheetDevPage::Orphi:
        return IsExactly<CDevOrphiPage>(pPage);
    case PropSheetDevPage::Thali:
        return IsExactly<CDevThaliPage>(pPage);
    case PropSheetDevPage::Pluvio:
        return IsExactly<CDevPluvioPage>(pPage);
    case PropSheetDevPage::Nimbus:
        return IsExactly<CDevNimbusPage>(pPage);
    case PropSheetDevPage::MAWS:
        return IsExactly<CDevMAWSPage>(pPage);
    case PropSheetDevPage::Sonde:
        return IsExactly<CDevSondePage>(pPage);
    }
    return false;
}

// A page's dialog is in the shipped resources (a missing one shows an
// empty page).
void ExpectDialogOf(const CPropertyPage* pPage)
{
    if (pPage != nullptr) {
        EXPECT_NE(AfxFindDialogTemplate(pPage->GetTemplateID()), nullptr) << "dialog " << pPage->GetTemplateID();
    }
}

// A data source of the kind's class under the device type.
std::unique_ptr<CBaseDataSrc> MakeOfKind(const DeviceKind& kind, DWORD dwType)
{
    std::unique_ptr<CObject> object(kind.pClass->CreateObject());
    auto* pDataSrc = dynamic_cast<CBaseDataSrc*>(object.get());
    if (pDataSrc == nullptr)
        return nullptr;
    object.release();
    pDataSrc->SetDevType(dwType);
    return std::unique_ptr<CBaseDataSrc>(pDataSrc);
}

TEST_F(DeviceKindsOffscreenTest, TheSetupSheetBuildsTheDevicePageEachKindNames)
{
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        std::vector<DWORD> types = WizardTypesOf(kind);
        if (kind.dwCreationType != 0)
            types.push_back(kind.dwCreationType);
        if (kind.libTypes.dwFirst != 0)
            types.insert(types.end(), {kind.libTypes.dwFirst, kind.libTypes.dwLast});
        for (DWORD dwType : types) {
            const auto dataSrc = MakeOfKind(kind, dwType);
            ASSERT_NE(dataSrc, nullptr);
            CKiv2_DevSetupSht sheet(dataSrc.get(), nullptr);
            EXPECT_TRUE(IsPageOf(kind.setupPage, sheet.GetDevicePage())) << "device page of " << Hex(dwType);
            ExpectDialogOf(sheet.GetDevicePage());
        }
    }
}

TEST_F(DeviceKindsOffscreenTest, ThePropertySheetBuildsTheScheduleAndDevicePagesEachKindNames)
{
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        const auto dataSrc = MakeOfKind(kind, kind.dwWizardType);
        ASSERT_NE(dataSrc, nullptr);
        CDevPropSheet sheet(dataSrc.get(), nullptr);
        EXPECT_TRUE(IsPageOf(kind.propSheet.page, sheet.GetDevicePage())) << "device page";
        ExpectDialogOf(sheet.GetDevicePage());
        // A type without a row gets the general and alarm pages alone.
        const PropSheetSchedule schedule = kind.propSheet.bListed ? kind.propSheet.schedule : PropSheetSchedule::None;
        if (schedule != PropSheetSchedule::StandAlone) {
            EXPECT_EQ(sheet.GetSchedulePage() != nullptr, schedule == PropSheetSchedule::Always) << "schedule page";
        }
        if (!kind.propSheet.bListed) {
            EXPECT_EQ(sheet.GetPageCount(), 2);
        }
    }
}

TEST(DeviceKinds, ThePCSensorSheetHasAPageForExactlyThePCSensorKinds)
{
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        if (kind.dwPCSensorNID != 0) {
            EXPECT_TRUE(CKiv2_SetupLogPCSensorSht::HasPageFor(kind.dwPCSensorNID)) << Hex(kind.dwPCSensorNID);
            EXPECT_TRUE(kind.libTypes.Holds(kind.dwPCSensorNID));
        } else if (kind.libTypes.dwFirst != 0) {
            EXPECT_FALSE(CKiv2_SetupLogPCSensorSht::HasPageFor(kind.libTypes.dwFirst));
        }
    }
}

// ---- The shipped device library, the simulators and the fuzz harnesses

TEST(DeviceKinds, TheShippedDeviceLibraryHoldsEveryKindsTypes)
{
    CKiv_DevLib lib;
    ASSERT_TRUE(lib.LoadFile((kSourceDir + "/resources/DEVLIB/_DEVLIB.XML").c_str()));
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        // A kind never made as a new device (the winch) has no entry.
        std::vector<DWORD> types;
        if (kind.dwCreationType != 0)
            types = WizardTypesOf(kind);
        if (kind.libTypes.dwFirst != 0)
            types.insert(types.end(), {kind.libTypes.dwFirst, kind.libTypes.dwLast});
        for (DWORD dwType : types)
            EXPECT_NE(lib.FindDevLibNode(dwType), nullptr) << Hex(dwType);
    }
}

TEST(DeviceKinds, EveryKindHasItsSimulatorAndAFuzzHarnessOfItsReplies)
{
    const std::string harnesses = ReadSource("fuzz/Harnesses.cmake");
    ASSERT_FALSE(harnesses.empty());
    for (const DeviceKind& kind : DeviceKinds()) {
        SCOPED_TRACE(kind.name);
        ASSERT_NE(kind.fuzzHarness, nullptr);
        const std::string harness = kind.fuzzHarness;
        EXPECT_TRUE(std::filesystem::exists(kSourceDir + "/fuzz/" + harness + ".cpp")) << harness;
        EXPECT_NE(harnesses.find("CALL ${fn} " + harness + " "), std::string::npos)
            << harness << " is not in fuzz/Harnesses.cmake";
        // Only a kind that reads files instead of a line has no simulator.
        if (kind.simulator == nullptr) {
            EXPECT_TRUE(kind.buttons.interrogateCaption != nullptr
                        && std::string(kind.buttons.interrogateCaption) == "&Import");
            continue;
        }
        EXPECT_TRUE(std::filesystem::exists(kSourceDir + "/tests/sim/" + kind.simulator)) << kind.simulator;
    }
}

} // namespace devicekinds_test
