// Whole project files: the input's first byte picks how the program runs
// (simulation mode, projects of the older generation, a report's project
// part without storages), the rest is read as a project file. A project
// that loads is written again, so the writer meets whatever the reader let
// through. The project has no path, so its storages open nothing on disk.
//
// With QUORIX_FUZZ_WRITE_SEEDS set to a folder, the harness writes its seeds
// there: projects of every kind of row, saved by the program itself.

#include "FuzzRecordStandIns.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "project/AlarmAction.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/DataSrcTypeCodes.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bits of the selector byte.
constexpr uint8_t kSimulationMode = 1;
constexpr uint8_t kQuorix5Mode = 2;
constexpr uint8_t kReportPart = 4;

class CFuzzProjectServices : public CProjectServices {
public:
    BOOL IsSimulationMode() override { return (m_selector & kSimulationMode) != 0; }
    BOOL IsQuorix5ProjectMode() override { return (m_selector & kQuorix5Mode) != 0; }
    uint8_t m_selector = 0;
};

CFuzzProjectServices& Services()
{
    static CFuzzProjectServices services;
    return services;
}

void LoadProject(uint8_t selector, const uint8_t* data, size_t size)
{
    Services().m_selector = selector;
    CQuorixDoc doc;
    doc.m_bKeepStorages = (selector & kReportPart) == 0;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return;
    }
    try {
        fuzz::StoreDocumentBytes(doc);
    } catch (CException* e) {
        e->Delete();
    }
}

// Seeds: a small project of each kind of data source family the program has
// a driver or a record for, with sites, groups, a chart tab, an alarm and
// the monitor settings.
CBaseDataSrc* NewDataSrc(int nCode)
{
    DWORD dwType = 0;
    CBaseDataSrc* pDataSrc = NewDataSrcOfTypeCode(nCode, &dwType, nCode == 3 || nCode == 4);
    pDataSrc->createParmSrc();
    pDataSrc->SetDevType(dwType);
    return pDataSrc;
}

void FillSeedProject(CQuorixDoc& doc, std::initializer_list<int> codes)
{
    auto* pSite = new CKiv2_SiteObj;
    pSite->SetName("North shore");
    doc.m_SiteArray.Add(pSite);
    int nIndex = 0;
    for (int nCode : codes) {
        CBaseDataSrc* pDataSrc = NewDataSrc(nCode);
        pDataSrc->SetName("Device");
        doc.m_DataSrcArray.Add(pDataSrc);
        auto* pNode = new CKiv_DevNode(0x100000 + nCode, 0);
        pNode->SetDataSrcIdx(nIndex++);
        pSite->AddDevNode(pNode);
    }
    doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
    auto* pTab = new CQPRViewProp;
    pTab->SetName("Levels");
    doc.m_ViewPropArray.Add(pTab);
    auto pAlarm = std::make_unique<Alarm>();
    pAlarm->SetName("High");
    pAlarm->SetAlarmExpression("[0:0] > 1");
    auto pAction = std::make_unique<AlarmActionEmail>();
    pAction->SetAddress("duty@lake.org");
    pAlarm->SetAlarmAction1(std::move(pAction));
    doc.m_AlarmModule.AddAlarm(std::move(pAlarm));
    doc.m_SysMonAlertSch.SetAddress("ops@lake.org");
    doc.m_strServerAddress = "lakehost";
    doc.m_strFloxwebLIVEUser = "user";
}

void WriteSeed(const std::string& folder, const std::string& name, uint8_t selector,
               const std::function<void(CQuorixDoc&)>& fill)
{
    Services().m_selector = selector;
    CQuorixDoc doc;
    doc.m_bKeepStorages = (selector & kReportPart) == 0;
    fill(doc);
    std::vector<BYTE> bytes = fuzz::StoreDocumentBytes(doc);
    bytes.insert(bytes.begin(), selector);
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    WriteSeed(folder, "seed-empty", 0, [](CQuorixDoc& doc) { FillSeedProject(doc, {}); });
    WriteSeed(folder, "seed-pelk", 0, [](CQuorixDoc& doc) { FillSeedProject(doc, {42}); });
    WriteSeed(folder, "seed-loggers", 0, [](CQuorixDoc& doc) { FillSeedProject(doc, {42, 31, 17, 39, 43}); });
    WriteSeed(folder, "seed-instruments", 0, [](CQuorixDoc& doc) { FillSeedProject(doc, {2, 5, 20, 23, 36, 49}); });
    WriteSeed(folder, "seed-simulated", kSimulationMode, [](CQuorixDoc& doc) { FillSeedProject(doc, {3, 4}); });
    WriteSeed(folder, "seed-report-part", kReportPart, [](CQuorixDoc& doc) { FillSeedProject(doc, {42}); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseProgramSettings();
    fuzz::RegisterRecordStandIns();
    SetProjectServices(&Services());
    if (const char* folder = std::getenv("QUORIX_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    LoadProject(selector, input.Data(), input.Size());
    return 0;
}
