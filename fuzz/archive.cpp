// Archive loading: the first byte picks what is read, the rest is the
// archive. Serialisable classes are created by name and loaded with their
// own Serialize, as the documents load their members; the other entries
// are the generic object read (any registered class, by the name the
// stream gives), the sample, the project-tree node, the sensor profile and
// the saved connection-chain file, then the logger configuration records
// and the logger-family parameter source, then the schedule records, then a
// data source's queued device command and the queue of them, then the
// project's records of the data sources: groups, the web service's site
// records, the backup settings and the data storage, then the project's own
// records, then one data source of each device family, made with its
// parameter source as the project loader makes it, then the threshold
// alarm records (each group after the others, so that the seeds of the
// earlier entries keep their numbers), then the report part of a report
// file, read and stored by a report document.
// Whatever loads is stored again, so the store side meets every state a
// file can produce.
//
// With QUORIX_FUZZ_WRITE_SEEDS=<folder> in the environment the harness
// writes one seed per entry (a freshly made object, stored) and exits.

#include "FuzzRecordStandIns.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "drivers/base/CModbusOutputRecord.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "drivers/korvane/loggers/CLevel2FlowObj.h"
#include "drivers/korvane/loggers/CPelkAlarm.h"
#include "drivers/base/sampledb/CParmAlarm.h"
#include "drivers/base/sampledb/CParmAlarmFactory.h"
#include "drivers/base/sampledb/CParmAlarmList.h"
#include "drivers/base/sampledb/CParmData.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmActPtrArray.h"
#include "alarms/CAlarmCond.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CATIPartCounterDataSrc.h"
#include "datasrc/CCellSch.h"
#include "datasrc/CDailySch.h"
#include "datasrc/CDataBackup.h"
#include "datasrc/CDataSrcCmd.h"
#include "datasrc/CDataSrcCmdPtrArray.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CFloxwebInfo.h"
#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CGroupDataSrcObj.h"
#include "datasrc/CGroupFloxwebInfoArray.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CHandarDataSrc.h"
#include "datasrc/CHoistrelDataSrc.h"
#include "datasrc/CHydrolabDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CInsituDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CKalestoDataSrc.h"
#include "datasrc/CKorvaneCDOMDataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CModbusDataSrc.h"
#include "datasrc/CNTWCGaugeDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/CNextSch.h"
#include "datasrc/CParmObj.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPanaDF868DataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CQualSenseDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "datasrc/CScheduler.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CSontekDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "datasrc/CZAPSDataSrc.h"

#include "project/AlarmModule.h"
#include "project/AlarmSerialize.h"
#include "project/CCustViewInfo.h"
#include "project/CCustViewOwner.h"
#include "project/CSysMonSch.h"
#include "reports/document/CMirelReportDoc.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CMyArrays.h"
#include "core/CPolynomial.h"
#include "core/CProjNode.h"
#include "core/CStatisticObj.h"
#include "core/CTimeStampData.h"
#include "core/CUuid.h"
#include "core/CValFilter.h"
#include "settings/CAppProfile.h"
#include "settings/CBaseProfile.h"
#include "settings/CColorProp.h"
#include "settings/CCustViewProfile.h"
#include "settings/CDisplayProp.h"
#include "settings/CDrawProfile.h"
#include "settings/CFontProp.h"
#include "settings/CFontStruct.h"
#include "settings/CGraphProp.h"
#include "settings/CMyPalette.h"
#include "settings/CPersistProfile.h"
#include "settings/CProfile.h"
#include "model/CCalcParmLookupTable.h"
#include "model/CKS230Profile.h"
#include "model/CKVParm.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevConn.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CWXT510Config.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMapStringTo.h"
#include "platform/afx/CMapWordTo.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CPtrList.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

CRuntimeClass* const kClasses[] = {
    // The class library's collections.
    RUNTIME_CLASS(CObArray), RUNTIME_CLASS(CStringArray), RUNTIME_CLASS(CDWordArray), RUNTIME_CLASS(CWordArray),
    RUNTIME_CLASS(CByteArray), RUNTIME_CLASS(CObList), RUNTIME_CLASS(CStringList), RUNTIME_CLASS(CMapStringToString),
    // Not CMapStringToOb and CMapWordToOb: a key the stream gives twice
    // drops the first object unowned, as the class library has always done;
    // no file of the program holds such maps.
    // Core values.
    RUNTIME_CLASS(CTimeStampDataArray), RUNTIME_CLASS(CMultiTimeStampDataArray), RUNTIME_CLASS(CStatisticObj),
    RUNTIME_CLASS(CUuid), RUNTIME_CLASS(CPolynomial), RUNTIME_CLASS(CMyDWordArray), RUNTIME_CLASS(CValFilter),
    // Ports, hops and chains.
    RUNTIME_CLASS(CCommPortInfo), RUNTIME_CLASS(CCommPortInfoPtrArray), RUNTIME_CLASS(CCommConnection),
    RUNTIME_CLASS(CCommOption),
    // Settings and display properties.
    RUNTIME_CLASS(CDisplayProp), RUNTIME_CLASS(CDrawProfile), RUNTIME_CLASS(CFontStruct), RUNTIME_CLASS(CAppProfile),
    RUNTIME_CLASS(CBaseProfile), RUNTIME_CLASS(CGraphAxisProp), RUNTIME_CLASS(CGraphProp), RUNTIME_CLASS(CColorProp),
    RUNTIME_CLASS(CFontProp), RUNTIME_CLASS(CGraphWndProp), RUNTIME_CLASS(CMyPalette), RUNTIME_CLASS(CCustViewProfile),
    RUNTIME_CLASS(CProfile), RUNTIME_CLASS(CPersistProfile),
    // Device library entries, project nodes and sites.
    RUNTIME_CLASS(CKS230SensorCfg), RUNTIME_CLASS(CKS230SensorCfgArray), RUNTIME_CLASS(CWXT510Config),
    RUNTIME_CLASS(CKiv_DevArg), RUNTIME_CLASS(CKiv_DevParm), RUNTIME_CLASS(CKVParm), RUNTIME_CLASS(CKiv_ParmAddr),
    RUNTIME_CLASS(CKiv_DevNode), RUNTIME_CLASS(CKiv_DevLibNode), RUNTIME_CLASS(CKiv2_SiteObj),
    RUNTIME_CLASS(CKiv2_SiteArray), RUNTIME_CLASS(CCalcParmLookupTableEntry),
    RUNTIME_CLASS(CCalcParmLookupTableArray), RUNTIME_CLASS(CKiv_DevConn),
};
constexpr int kClassCount = static_cast<int>(std::size(kClasses));

// Entries past the classes.
enum Special : int {
    kGenericObject = kClassCount,
    kSample,
    kProjNode,
    kSensorProfile,
    kCommOptFile,
    kFirstLoggerClass
};

// The logger configuration records, a class each, after the special
// entries.
CRuntimeClass* const kLoggerClasses[] = {
    RUNTIME_CLASS(CLevel2FlowObj),      RUNTIME_CLASS(C420maConfig),       RUNTIME_CLASS(C420maConfigPtrArray),
    RUNTIME_CLASS(CKorvaneConfig),      RUNTIME_CLASS(CPelkAlarmCond),     RUNTIME_CLASS(CPelkAlarmAct),
    RUNTIME_CLASS(CPelkAlarmObj),       RUNTIME_CLASS(CPelkAlarmCondArray), RUNTIME_CLASS(CPelkAlarmActArray),
    RUNTIME_CLASS(CPelkAlarmArray),     RUNTIME_CLASS(CKorvaneParmSrc),
};
constexpr int kFirstScheduleClass = kFirstLoggerClass + static_cast<int>(std::size(kLoggerClasses));

// The schedule records of the data sources and the project, after the
// logger records.
CRuntimeClass* const kScheduleClasses[] = {
    RUNTIME_CLASS(CScheduler), RUNTIME_CLASS(CDailySch),       RUNTIME_CLASS(CNextSch),
    RUNTIME_CLASS(CCellSch),   RUNTIME_CLASS(CInterrogateSch),
};
constexpr int kFirstDataSrcClass = kFirstScheduleClass + static_cast<int>(std::size(kScheduleClasses));

// The data source's records, after the schedule records, then the
// project's records of its data sources.
CRuntimeClass* const kDataSrcClasses[] = {
    RUNTIME_CLASS(CDataSrcCmd),        RUNTIME_CLASS(CDataSrcCmdPtrArray), RUNTIME_CLASS(CGroupDataSrcObj),
    RUNTIME_CLASS(CGroupDataSrcArray), RUNTIME_CLASS(CFloxwebInfo),        RUNTIME_CLASS(CGroupFloxwebInfoArray),
    RUNTIME_CLASS(CDataBackup),        RUNTIME_CLASS(CDataStorage),
};
constexpr int kFirstProjectClass = kFirstDataSrcClass + static_cast<int>(std::size(kDataSrcClasses));

// The project's records, after the data source's: the monitor setting by
// its class, then the two the project reads through calls of its own.
CRuntimeClass* const kProjectClasses[] = {RUNTIME_CLASS(CSysMonSch)};
enum ProjectEntry : int {
    kCustViewInfo = kFirstProjectClass + static_cast<int>(std::size(kProjectClasses)),
    kAlarmBlock,
    kFirstDeviceDataSrcClass
};

// One data source of each device family, after the data source's records:
// each parameter-source record and configuration is met through it.
CRuntimeClass* const kDeviceDataSrcClasses[] = {
    RUNTIME_CLASS(CPelkDataSrc),         RUNTIME_CLASS(COrra630DataSrc),     RUNTIME_CLASS(COrra830DataSrc),
    RUNTIME_CLASS(CGen420maDataSrc),     RUNTIME_CLASS(CKS230DataSrc),       RUNTIME_CLASS(CKalestoDataSrc),
    RUNTIME_CLASS(CNanoQDataSrc),        RUNTIME_CLASS(CKorvaneCDOMDataSrc), RUNTIME_CLASS(CHoistrelDataSrc),
    RUNTIME_CLASS(CQualSenseDataSrc),    RUNTIME_CLASS(COTTNimbusDataSrc),   RUNTIME_CLASS(COTTOrphiDataSrc),
    RUNTIME_CLASS(CPluvioDataSrc),       RUNTIME_CLASS(CASOSPluvioDataSrc),  RUNTIME_CLASS(CLogoSensDataSrc),
    RUNTIME_CLASS(COTTThaliDataSrc),     RUNTIME_CLASS(CSimSondeDataSrc),    RUNTIME_CLASS(C6000DataSrc),
    RUNTIME_CLASS(CSimISCO6700DataSrc),  RUNTIME_CLASS(CGenImportDataSrc),   RUNTIME_CLASS(CInficonDataSrc),
    RUNTIME_CLASS(CSimATIPartCounterDataSrc), RUNTIME_CLASS(CSimMAWSDataSrc), RUNTIME_CLASS(CHandar3PDataSrc),
    RUNTIME_CLASS(CHandar555DataSrc),    RUNTIME_CLASS(CRayL760DataSrc),     RUNTIME_CLASS(CSimModbusDataSrc),
    RUNTIME_CLASS(CDataSondeDataSrc),    RUNTIME_CLASS(CTroll9000DataSrc),   RUNTIME_CLASS(CPanaDF868DataSrc),
    RUNTIME_CLASS(CNTWCGaugeDataSrc),    RUNTIME_CLASS(CWXT510DataSrc),      RUNTIME_CLASS(CSontekSWDataSrc),
    RUNTIME_CLASS(CZAPSDataSrc),
};
constexpr int kFirstAlarmClass = kFirstDeviceDataSrcClass + static_cast<int>(std::size(kDeviceDataSrcClasses));

// The threshold alarms of the parameters, after the device families.
CRuntimeClass* const kAlarmClasses[] = {
    RUNTIME_CLASS(CAlarmCond),        RUNTIME_CLASS(CAlarmAct),      RUNTIME_CLASS(CAlarmObj),
    RUNTIME_CLASS(CAlarmActPtrArray), RUNTIME_CLASS(CAlarmObjArray),
};
// The report part of a report file, after the alarms.
constexpr int kReportPart = kFirstAlarmClass + static_cast<int>(std::size(kAlarmClasses));
constexpr int kEntryCount = kReportPart + 1;

// The time the loaded schedules compute from: 2024-03-31 00:30 in Berlin,
// 90 minutes before its clocks go forward.
constexpr __time64_t kScheduleFrom = 1711841400;
constexpr const char* kScheduleZone = "Europe/Berlin";

// The class an entry loads by its own Serialize; null for the special
// entries.
CRuntimeClass* ClassOfEntry(int entry)
{
    if (entry < kClassCount)
        return kClasses[entry];
    if (entry >= kFirstLoggerClass && entry < kFirstScheduleClass)
        return kLoggerClasses[entry - kFirstLoggerClass];
    if (entry >= kFirstScheduleClass && entry < kFirstDataSrcClass)
        return kScheduleClasses[entry - kFirstScheduleClass];
    if (entry >= kFirstDataSrcClass && entry < kFirstProjectClass)
        return kDataSrcClasses[entry - kFirstDataSrcClass];
    if (entry >= kFirstProjectClass && entry < kCustViewInfo)
        return kProjectClasses[entry - kFirstProjectClass];
    if (entry >= kFirstDeviceDataSrcClass && entry < kFirstAlarmClass)
        return kDeviceDataSrcClasses[entry - kFirstDeviceDataSrcClass];
    if (entry >= kFirstAlarmClass && entry < kReportPart)
        return kAlarmClasses[entry - kFirstAlarmClass];
    return nullptr;
}

// A logger-family source with parameter caches, for its seed: the program
// builds the caches from its parameter library, which the harness has not.
class CSeedParmSrc : public CKorvaneParmSrc {
public:
    void AddCache(DWORD dwNID)
    {
        auto pData = std::make_unique<CParmData>(4);
        pData->SetNID(dwNID);
        m_ParmData.Add(pData.release());
    }
};

// The project a custom-view record is read within: two data sources of two
// parameters each, so that references meet parameters that exist and ones
// that do not.
class CFuzzProject : public CCustViewOwner {
public:
    static constexpr int kDataSrcs = 2;
    static constexpr int kParms = 2;

    CString GetCustViewFolder() const override { return "/fuzz/project.View"; }
    LONG GetParmRef(const CParmObj* pParm) const override
    {
        for (int i = 0; i < kDataSrcs * kParms; ++i) {
            if (&m_parms[i] == pParm)
                return MakeParmRef(i / kParms, i % kParms);
        }
        return kNoParmRef;
    }
    CParmObj* GetParmAt(int nDataSrc, int nParm) const override
    {
        if (nDataSrc < 0 || nDataSrc >= kDataSrcs || nParm < 0 || nParm >= kParms)
            return nullptr;
        return &m_parms[nDataSrc * kParms + nParm];
    }

private:
    mutable CParmObj m_parms[kDataSrcs * kParms];
};

// The alarm block's schema: one of those that hold the block, 31 to 37.
int AlarmSchemaOf(uint8_t byte)
{
    constexpr int kSchemasWithAlarms = 37 - kFirstSchemaWithAlarms + 1;
    return kFirstSchemaWithAlarms + byte % kSchemasWithAlarms;
}

// Runs the step on an archive over the bytes; archive and file errors are
// the expected answer to a bad file and end the step.
bool LoadFrom(const uint8_t* data, size_t size, const std::function<void(CArchive&)>& read)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return fuzz::RunCatchingErrors([&] {
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Close();
    });
}

std::vector<BYTE> StoreWith(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* stored = file.Detach();
    std::vector<BYTE> bytes(stored, stored + length);
    std::free(stored);
    return bytes;
}

void StoreAgain(const std::function<void(CArchive&)>& write)
{
    try {
        StoreWith(write);
    } catch (CException* e) {
        e->Delete();
    }
}

// The object lists and arrays do not own what they hold: their owner
// deletes the objects, each once however often the stream named it, and
// those of lists held in the list.
void DeleteHeldObjects(CObject& object, std::set<CObject*>& seen)
{
    std::vector<CObject*> held;
    if (auto* list = DYNAMIC_DOWNCAST(CObList, &object)) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            held.push_back(list->GetNext(pos));
    } else if (auto* array = DYNAMIC_DOWNCAST(CObArray, &object)) {
        for (int i = 0; i < array->GetSize(); ++i)
            held.push_back(array->GetAt(i));
    } else if (auto* byName = DYNAMIC_DOWNCAST(CMapStringToOb, &object)) {
        CString key;
        CObject* value = nullptr;
        for (POSITION pos = byName->GetStartPosition(); pos != nullptr;) {
            byName->GetNextAssoc(pos, key, value);
            held.push_back(value);
        }
    } else if (auto* byWord = DYNAMIC_DOWNCAST(CMapWordToOb, &object)) {
        WORD key = 0;
        CObject* value = nullptr;
        for (POSITION pos = byWord->GetStartPosition(); pos != nullptr;) {
            byWord->GetNextAssoc(pos, key, value);
            held.push_back(value);
        }
    }
    for (CObject* p : held) {
        if (p != nullptr && seen.insert(p).second)
            DeleteHeldObjects(*p, seen);
    }
}

void DeleteHeldObjects(CObject& root)
{
    std::set<CObject*> seen{&root};
    DeleteHeldObjects(root, seen);
    seen.erase(&root);
    for (CObject* p : seen)
        delete p;
}

// The class name a stream's first object starts with, if it starts with a
// new class.
std::string FirstClassName(const uint8_t* data, size_t size)
{
    if (size < 6 || data[0] != 0xFF || data[1] != 0xFF)
        return {};
    const size_t length = data[4] | (data[5] << 8);
    return std::string(reinterpret_cast<const char*>(data) + 6, std::min(length, size - 6));
}

// Loaded groups are checked against and linked to a project of two data
// sources, which then loses its first one.
void LinkGroups(CObject& object)
{
    const std::vector<CBaseDataSrc*> dataSrcs(2, nullptr);
    if (auto* pGroup = DYNAMIC_DOWNCAST(CGroupDataSrcObj, &object)) {
        pGroup->ResolvePointers(dataSrcs);
        pGroup->RemoveDataSrc(0, nullptr);
        pGroup->ShiftIndicesAbove(0);
    } else if (auto* pGroups = DYNAMIC_DOWNCAST(CGroupDataSrcArray, &object)) {
        pGroups->RemoveInvalidMembers(static_cast<int>(dataSrcs.size()));
        pGroups->ResolvePointers(dataSrcs);
        pGroups->RemoveDevice(0, nullptr);
    }
}

// The general schedule an object is or holds, or null.
CScheduler* SchedulerOf(CObject& object)
{
    if (auto* pBackup = DYNAMIC_DOWNCAST(CDataBackup, &object))
        return &pBackup->GetSchedule();
    if (auto* pStorage = DYNAMIC_DOWNCAST(CDataStorage, &object))
        return &pStorage->GetLogSchedule();
    return DYNAMIC_DOWNCAST(CScheduler, &object);
}

// A loaded schedule computes its due times from a fixed time just before
// the clocks change, over a day, so that whatever values a file holds meet
// its computations too.
void ComputeSchedule(CObject& object)
{
    const CTime from(kScheduleFrom);
    const CTime to(kScheduleFrom + 86400);
    if (CScheduler* pScheduler = SchedulerOf(object)) {
        pScheduler->CalcNextTimeAt(from, 60);
        pScheduler->CountDueTimes(from, to);
        CScheduler::CalcFirstLogTimeAt(from, pScheduler->GetPeriod());
        return;
    }
    CDailySch* pDaily = DYNAMIC_DOWNCAST(CDailySch, &object);
    if (auto* pSchedule = DYNAMIC_DOWNCAST(CInterrogateSch, &object)) {
        pDaily = &pSchedule->GetDailySch();
        pSchedule->GetCellSch().IsPowerOnAt(from);
    }
    if (pDaily != nullptr) {
        CNextSch next;
        pDaily->CalcNextTimeAt(next, from);
        pDaily->CalcNextTimeFrom(next, from, TRUE);
        pDaily->CountScheduledTimes(from, to);
        pDaily->IsInWindow(to);
    } else if (auto* pCell = DYNAMIC_DOWNCAST(CCellSch, &object)) {
        pCell->IsPowerOnAt(from);
    }
}

// A new object of the class; a data source with its parameter source, which
// the project loader makes before the record is read.
CObject* CreateEntryObject(CRuntimeClass* pClass)
{
    CObject* pObject = pClass->CreateObject();
    if (auto* pDataSrc = DYNAMIC_DOWNCAST(CBaseDataSrc, pObject))
        pDataSrc->createParmSrc();
    return pObject;
}

void LoadEntry(int entry, const uint8_t* data, size_t size)
{
    if (CRuntimeClass* pClass = ClassOfEntry(entry)) {
        std::unique_ptr<CObject> object(CreateEntryObject(pClass));
        if (LoadFrom(data, size, [&](CArchive& ar) { object->Serialize(ar); })) {
            StoreAgain([&](CArchive& ar) { object->Serialize(ar); });
            ComputeSchedule(*object);
            LinkGroups(*object);
        }
        DeleteHeldObjects(*object);
        return;
    }
    switch (entry) {
    case kGenericObject: {
        // A list read on its own is deleted by the read when it fails, and
        // the objects it held are nobody's; its own entry above reads it.
        const std::string name = FirstClassName(data, size);
        if (name == "CObList" || name == "CObArray")
            return;
        CObject* object = nullptr;
        if (LoadFrom(data, size, [&](CArchive& ar) { object = ar.ReadObject(nullptr); }) && object != nullptr) {
            StoreAgain([&](CArchive& ar) { ar.WriteObject(object); });
            DeleteHeldObjects(*object);
        }
        delete object;
        return;
    }
    case kSample: {
        CTimeStampData sample;
        if (LoadFrom(data, size, [&](CArchive& ar) { sample.Serialize(ar); }))
            StoreAgain([&](CArchive& ar) { sample.Serialize(ar); });
        return;
    }
    case kProjNode: {
        int first = 1;
        int second = 2;
        CPtrArray firstRefs;
        CPtrArray secondRefs;
        firstRefs.Add(&first);
        secondRefs.Add(&second);
        secondRefs.Add(&second);
        CProjNode node;
        if (LoadFrom(data, size, [&](CArchive& ar) { node.Serialize(ar, &firstRefs, &secondRefs); }))
            StoreAgain([&](CArchive& ar) { node.Serialize(ar, &firstRefs, &secondRefs); });
        return;
    }
    case kSensorProfile: {
        CKS230Profile profile;
        if (LoadFrom(data, size, [&](CArchive& ar) { profile.Serialize(ar); }))
            StoreAgain([&](CArchive& ar) { profile.Serialize(ar); });
        return;
    }
    case kCommOptFile: {
        const std::string path = fuzz::WriteInput("Users/DefCommOpt.tmp", data, size);
        CCommPortInfo portInfo;
        CCommOption option;
        LoadCommOptFile(path.c_str(), portInfo, option);
        return;
    }
    case kCustViewInfo: {
        CFuzzProject project;
        CCustViewInfo info;
        info.SetProjectDoc(&project);
        if (LoadFrom(data, size, [&](CArchive& ar) { info.Serialize(ar); }))
            StoreAgain([&](CArchive& ar) { info.Serialize(ar); });
        return;
    }
    case kAlarmBlock: {
        fuzz::CInput input(data, size);
        const int nSchema = AlarmSchemaOf(input.TakeByte());
        AlarmModule module;
        if (LoadFrom(input.Data(), input.Size(), [&](CArchive& ar) { SerializeAlarmObjs(ar, nSchema, module); }))
            StoreAgain([&](CArchive& ar) { SerializeAlarmObjs(ar, nSchema, module); });
        return;
    }
    case kReportPart: {
        CMirelReportDoc report;
        if (LoadFrom(data, size, [&](CArchive& ar) { report.SerializeReportPart(ar); }))
            StoreAgain([&](CArchive& ar) { report.SerializeReportPart(ar); });
        return;
    }
    default:
        return;
    }
}

// An interval command's list: after the interrogation, three retries, the
// interval in seconds.
void FillIntervalList(CDWordArray& list, DWORD dwSeconds)
{
    list.RemoveAll();
    list.Add(CDataSrcCmd::kRunAfter);
    list.Add(3);
    list.Add(dwSeconds);
}

// The project's records of the data sources are seeded with members, texts
// and a null slot, so that every part of their records is in the seeds.
void FillGroup(CGroupDataSrcObj& group, const char* pszName, std::initializer_list<int> members)
{
    group.SetName(pszName);
    for (int nIndex : members)
        group.AddDataSrc(nIndex, nullptr);
    group.SetCommonComm(members.size() > 1);
}

void FillSiteInfo(CFloxwebInfo& info)
{
    info.SetTitle("North pier");
    info.SetPicture("pier.jpg");
    info.SetInfoText("Two sondes.\r\nOne logger.");
}

void FillProjectRecord(CObject& object)
{
    if (auto* pGroup = DYNAMIC_DOWNCAST(CGroupDataSrcObj, &object)) {
        FillGroup(*pGroup, "Lake North", {0, 2});
    } else if (auto* pGroups = DYNAMIC_DOWNCAST(CGroupDataSrcArray, &object)) {
        for (const char* pszName : {"Lake North", "Harbour"}) {
            auto* pNew = new CGroupDataSrcObj;
            FillGroup(*pNew, pszName, {pGroups->GetSize(), 3});
            pGroups->Add(pNew);
        }
    } else if (auto* pInfo = DYNAMIC_DOWNCAST(CFloxwebInfo, &object)) {
        FillSiteInfo(*pInfo);
    } else if (auto* pSites = DYNAMIC_DOWNCAST(CGroupFloxwebInfoArray, &object)) {
        auto* pFirst = new CFloxwebInfo;
        FillSiteInfo(*pFirst);
        pSites->Add(pFirst);
        pSites->Add(nullptr);
        pSites->Add(new CFloxwebInfo);
    } else if (auto* pBackup = DYNAMIC_DOWNCAST(CDataBackup, &object)) {
        pBackup->SetDataScope(CDataBackup::kScopeCurrentYear);
        pBackup->SetBackupFolder("/srv/backup/lake");
    }
}

// The logger records are seeded with a few channels and an alarm, and the
// command queue with two commands, rather than empty, so that their
// members' records are in the seeds too.
void FillSeedRecord(CObject& object)
{
    auto fillChannel = [](C420maConfig& channel, int type, int input) {
        channel.m_nType = type;
        channel.m_nChannel = input;
        channel.m_ParmNIDs.Add(0x100001);
        channel.m_LookupTable.Add(new CCalcParmLookupTableEntry(1.0f, 2.0f));
        channel.m_NodeList.Add(0xA1);
        channel.m_Level2Flow.m_nKind = CLevel2FlowObj::KindContractedWeir;
    };
    auto fillChannels = [&](C420maConfigPtrArray& channels) {
        for (int type : {0, 8, 26}) {
            auto* pChannel = new C420maConfig;
            fillChannel(*pChannel, type, 17);
            channels.Add(pChannel);
        }
        channels.m_strText = "seed";
    };
    auto fillAlarms = [](CPelkAlarmArray& alarms) {
        auto* pAlarm = new CPelkAlarmObj;
        pAlarm->m_strName = "High";
        pAlarm->m_Conds.Add(new CPelkAlarmCond);
        pAlarm->m_Acts.Add(new CPelkAlarmAct);
        alarms.Add(pAlarm);
    };
    if (auto* pConfig = DYNAMIC_DOWNCAST(CKorvaneConfig, &object)) {
        fillChannels(pConfig->m_Channels);
        pConfig->m_KS230Sensors.Add(new CKS230SensorCfg);
        fillAlarms(pConfig->m_Alarms1);
        fillAlarms(pConfig->m_Alarms3);
        pConfig->m_DWordList.Add(7);
    } else if (auto* pChannels = DYNAMIC_DOWNCAST(C420maConfigPtrArray, &object)) {
        fillChannels(*pChannels);
    } else if (auto* pChannel = DYNAMIC_DOWNCAST(C420maConfig, &object)) {
        fillChannel(*pChannel, 0, 5);
    } else if (auto* pAlarms = DYNAMIC_DOWNCAST(CPelkAlarmArray, &object)) {
        fillAlarms(*pAlarms);
    } else if (auto* pThresholds = DYNAMIC_DOWNCAST(CAlarmObjArray, &object)) {
        // One alarm with an e-mail action, so that every part of the record
        // is in the seed.
        auto* pAlarm = new CAlarmObj;
        pAlarm->SetEnabled(TRUE);
        pAlarm->GetAction(0)->SetType(CAlarmAct::kSendEmail);
        pAlarm->GetAction(0)->GetAddresses().Add("ops@example.org");
        pThresholds->Add(pAlarm);
    } else if (auto* pSource = dynamic_cast<CSeedParmSrc*>(&object)) {
        // Three parameters and a derived one computed from the first two.
        for (DWORD dwNID : {0x10000u, 0x250001u, 0x1E00000u}) {
            pSource->AddCache(dwNID);
            pSource->GetDevNIDList().Add(dwNID);
            pSource->GetParmRefs().Add(new CKVParm(static_cast<int>(dwNID), static_cast<int>(dwNID), 1));
        }
        auto* pDerived = new CDeriveParm;
        pDerived->SetNID(0x1E00000);
        pDerived->GetInputIndexes().Add(0);
        pDerived->GetInputIndexes().Add(1);
        pSource->addDerivedParm(pDerived);
        pSource->GetCommOption().AddConnection(new CCommConnection(CONN_PELK_ROUTE));
    } else if (auto* pCmd = DYNAMIC_DOWNCAST(CDataSrcCmd, &object)) {
        CDWordArray list;
        FillIntervalList(list, 900);
        pCmd->SetCommand(CDataSrcCmd::kKindSetLogInterval, list);
    } else if (auto* pQueue = DYNAMIC_DOWNCAST(CDataSrcCmdPtrArray, &object)) {
        CDWordArray list;
        for (DWORD dwSeconds : {900u, 3600u}) {
            FillIntervalList(list, dwSeconds);
            pQueue->AddCommand(CDataSrcCmd::kKindSetLogInterval, list);
        }
    } else if (auto* pMonitor = DYNAMIC_DOWNCAST(CSysMonSch, &object)) {
        pMonitor->SetAddress("ops@lake.org;duty@lake.org");
        pMonitor->SetDataAgeSec(7200);
    } else {
        FillProjectRecord(object);
    }
}

// A new object of the entry's class; the parameter source's with caches.
CObject* CreateSeedObject(CRuntimeClass* pClass)
{
    if (pClass == RUNTIME_CLASS(CKorvaneParmSrc))
        return new CSeedParmSrc;
    return CreateEntryObject(pClass);
}

// The schedule records are seeded armed and with every part filled, and
// with a fixed next time rather than the clock's.
void FillScheduleRecord(CObject& object)
{
    auto fillDaily = [](CDailySch& daily) {
        daily.SetMode(CDailySch::kModeFixedTimes);
        daily.SetTime(0, 6 * 3600);
        daily.SetTime(1, 18 * 3600);
        daily.SetDayMark(0, 0);
        daily.SetOffset(300);
    };
    auto fillCell = [](CCellSch& cell) {
        cell.SetMode(CCellSch::kModeWindows);
        cell.SetWindow(0, 8 * 3600, 1800);
    };
    if (auto* pBackup = DYNAMIC_DOWNCAST(CDataBackup, &object)) {
        // The weekly reminder, from a midnight.
        CScheduler& schedule = pBackup->GetSchedule();
        schedule.SetSchedule(CScheduler::kKindIntervalFromStart, CDataBackup::kDefaultReminderSeconds);
        schedule.SetStartTime(CTime(1263513600));
        schedule.CalcNextTimeAt(CTime(1263565800), 0);
    } else if (CScheduler* pScheduler = SchedulerOf(object)) {
        pScheduler->SetSchedule(CScheduler::kKindFromMidnight, 900);
        pScheduler->SetStartTime(CTime(1263565800));
        pScheduler->CalcNextTimeAt(CTime(1263565800), 0);
    } else if (auto* pDaily = DYNAMIC_DOWNCAST(CDailySch, &object)) {
        fillDaily(*pDaily);
    } else if (auto* pNext = DYNAMIC_DOWNCAST(CNextSch, &object)) {
        pNext->Set(TRUE, CTime(1263565800));
    } else if (auto* pCell = DYNAMIC_DOWNCAST(CCellSch, &object)) {
        fillCell(*pCell);
    } else if (auto* pSchedule = DYNAMIC_DOWNCAST(CInterrogateSch, &object)) {
        fillDaily(pSchedule->GetDailySch());
        pSchedule->GetNextSch().Set(TRUE, CTime(1263565800));
        fillCell(pSchedule->GetCellSch());
    }
}

// A custom-view record showing a parameter of each data source.
std::vector<BYTE> CustViewInfoSeed()
{
    CFuzzProject project;
    CCustViewInfo info;
    info.SetProjectDoc(&project);
    info.SetFilePath("/fuzz/project.View/project_0.cvw");
    info.SetName("Basemap 0");
    info.SetAutoOpen(1);
    info.SetKind(CCustViewInfo::kFloxwebAreaMap);
    info.m_ViewProp.SetName("Levels");
    info.m_ViewProp.AddParm(project.GetParmAt(0, 1));
    info.m_ViewProp.AddParm(project.GetParmAt(1, 0));
    return StoreWith([&](CArchive& ar) { info.Serialize(ar); });
}

// The newest schema's alarm block, its selector byte first: one alarm with
// an action of each type, and a second alarm with empty slots.
std::vector<BYTE> AlarmBlockSeed()
{
    constexpr uint8_t kNewestSchemaByte = 6;
    AlarmModule module;
    auto pAlarm = std::make_unique<Alarm>();
    pAlarm->SetName("High level");
    pAlarm->SetAlarmExpression("Level[m]_0_1>=2.5");
    pAlarm->SetAlarmSeconds(600);
    auto pEmail = std::make_unique<AlarmActionEmail>();
    pEmail->SetAddress("ops@lake.org");
    pEmail->SetMessage("Level high");
    pAlarm->SetAlarmAction1(std::move(pEmail));
    pAlarm->SetResetActionEnabled(true);
    pAlarm->SetResetExpression("Level[m]_0_1<2");
    pAlarm->SetResetSeconds(1200);
    for (int nType : {AlarmAction::kSetPelkDIO, AlarmAction::kClearPelkDIO}) {
        auto pDIO = std::make_unique<CAlarmActionPelkDIO>(nType);
        pDIO->SetDeviceID(17);
        pDIO->SetChannel(0);
        pDIO->SetState(nType == AlarmAction::kSetPelkDIO ? 1 : 0);
        if (nType == AlarmAction::kSetPelkDIO)
            pAlarm->SetAlarmAction2(std::move(pDIO));
        else
            pAlarm->SetResetAction1(std::move(pDIO));
    }
    module.AddAlarm(std::move(pAlarm));
    module.AddAlarm(std::make_unique<Alarm>());
    std::vector<BYTE> bytes{kNewestSchemaByte};
    const std::vector<BYTE> block = StoreWith([&](CArchive& ar) {
        SerializeAlarmObjs(ar, AlarmSchemaOf(kNewestSchemaByte), module);
    });
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

// A report of one item and one setting group, with its tag lists and item
// order filled.
std::vector<BYTE> ReportPartSeed()
{
    CMirelReportDoc report;
    auto* pItem = new CReptParm;
    pItem->SetParmAddr(0x00010002);
    report.GetItems().Add(pItem);
    report.GetItemOrder().Add(0x00010002);
    report.GetSettingGroups().push_back(std::make_unique<CReptParmSettingGroup>());
    report.GetSettingGroups().back()->Add(new CReptParmSetting);
    report.GetNDBCTagNames().Add("depth");
    report.GetNDBCTagValues().Add("2.5");
    return StoreWith([&](CArchive& ar) { report.SerializeReportPart(ar); });
}

// One seed per entry: a new object as it stores.
void WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    for (int entry = 0; entry < kEntryCount; ++entry) {
        std::vector<BYTE> bytes;
        if (CRuntimeClass* pClass = ClassOfEntry(entry)) {
            std::unique_ptr<CObject> object(CreateSeedObject(pClass));
            FillSeedRecord(*object);
            FillScheduleRecord(*object);
            bytes = StoreWith([&](CArchive& ar) { object->Serialize(ar); });
        } else if (entry == kGenericObject) {
            CCommOption option;
            option.AddConnection(new CCommConnection(CONN_LANDLINE));
            bytes = StoreWith([&](CArchive& ar) { ar.WriteObject(&option); });
        } else if (entry == kSample) {
            CTimeStampData sample(0, CTime(1263565800), 12.5);
            bytes = StoreWith([&](CArchive& ar) { sample.Serialize(ar); });
        } else if (entry == kProjNode) {
            CProjNode node;
            node.m_strName = "Site";
            bytes = StoreWith([&](CArchive& ar) { node.Serialize(ar, nullptr, nullptr); });
        } else if (entry == kSensorProfile) {
            CKS230Profile profile;
            profile.m_Sensors.Add(new CKS230SensorCfg);
            bytes = StoreWith([&](CArchive& ar) { profile.Serialize(ar); });
        } else if (entry == kCustViewInfo) {
            bytes = CustViewInfoSeed();
        } else if (entry == kAlarmBlock) {
            bytes = AlarmBlockSeed();
        } else if (entry == kReportPart) {
            bytes = ReportPartSeed();
        } else {
            CCommPortInfo portInfo;
            CCommOption option;
            option.AddConnection(new CCommConnection(CONN_ETHERNET));
            const std::string path = fuzz::ProgramFolder() + "seed.tmp";
            SaveCommOptFile(path.c_str(), portInfo, &option);
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        bytes.insert(bytes.begin(), static_cast<BYTE>(entry));
        std::ofstream out(folder + "/seed-" + std::to_string(entry), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    ::setenv("TZ", kScheduleZone, 1);
    ::tzset();
    // A logger configuration takes its string port from the settings.
    fuzz::UseProgramSettings();
    fuzz::RegisterRecordStandIns();
    if (const char* folder = std::getenv("QUORIX_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int entry = input.TakeByte() % kEntryCount;
    LoadEntry(entry, input.Data(), input.Size());
    return 0;
}
