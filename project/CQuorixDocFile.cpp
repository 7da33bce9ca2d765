// The project file: its first words, the schema gate and the rows of the
// document level, in file order. Records of other classes are written by
// their own Serialize without class tags; each begins with its own version.
// A reader of an older schema skips the rows that schema lacks and keeps
// the value a new project has.

#include "project/CQuorixDoc.h"

#include "project/AlarmSerialize.h"

#include "datasrc/CBaseDataSrc.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CProjNodeArchiveCtx.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/StateChangeCount.h"
#include "platform/afx/CException.h"
#include "platform/ui/AfxMessageBox.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

// Project files of older program generations carry one of these in place
// of the current second word; they are read with the same layout.
constexpr DWORD kOlderMagic2[] = {0x2D6E5131, 0x2D465857, 0x5A4E5431};

BOOL IsAcceptedMagic2(DWORD dwMagic)
{
    if (dwMagic == CQuorixDoc::kMagic2)
        return TRUE;
    for (DWORD dwOlder : kOlderMagic2) {
        if (dwMagic == dwOlder)
            return TRUE;
    }
    return FALSE;
}

[[noreturn]] void RefuseFile(LPCTSTR message, int nCause, LPCTSTR reason)
{
    GetShellServices().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    AfxThrowArchiveException(nCause, reason);
}

CString ReadString(CArchive& ar)
{
    CString text;
    ar >> text;
    return text;
}

int ReadInt(CArchive& ar)
{
    int n = 0;
    ar >> n;
    return n;
}

// A count read from the file; a negative one is damage, not an empty list.
int ReadCount(CArchive& ar)
{
    const int nCount = ReadInt(ar);
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return nCount;
}

} // namespace

BOOL CQuorixDoc::IsProjectFileMagic(DWORD dwMagic1, DWORD dwMagic2)
{
    return dwMagic1 == kMagic1 && IsAcceptedMagic2(dwMagic2);
}

void CQuorixDoc::SkipVersionRows(CArchive& ar, int nSchema)
{
    const int nVersionInts = (nSchema >= 32 ? 3 : 0) + (nSchema >= 33 ? 3 : 0);
    for (int i = 0; i < nVersionInts; ++i)
        ReadInt(ar);
    if (nSchema >= 34) {
        ReadString(ar);
        ReadString(ar);
    }
}

void CQuorixDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreProject(ar);
    else
        LoadProject(ar);
}

void CQuorixDoc::StoreProject(CArchive& ar)
{
    ar << kMagic1 << kMagic2 << kSchema;
    GetProjectServices().GetProgramVersion(m_nSavedVer[0], m_nSavedVer[1], m_nSavedVer[2]);
    if (m_nCreatedVer[0] == 0 && m_nCreatedVer[1] == 0 && m_nCreatedVer[2] == 0) {
        for (int i = 0; i < 3; ++i)
            m_nCreatedVer[i] = m_nSavedVer[i];
    }
    for (int n : m_nSavedVer)
        ar << n;
    for (int n : m_nCreatedVer)
        ar << n;
    ar << m_strProjectUUID << m_Carried.strA;
    ar << m_strProjectName << m_nDispDurationSec << m_nDefSampleIntervalSec << m_bLiveChart;
    SerializeDataSrcs(ar, kSchema);
    if (m_bKeepStorages)
        SerializeViewProps(ar, kSchema);
    StoreCustViews(ar);
    ar << m_Carried.nB << m_Carried.nC << m_Carried.strD << m_Carried.nE << m_Carried.strF;
    m_WebDBSch.Serialize(ar);
    m_GroupArray.Serialize(ar);
    ar << m_Carried.strG;
    m_DispProp.Serialize(ar);
    ar << m_Carried.nH;
    m_GroupIntrgArray.Serialize(ar);
    ar << m_Carried.nI;
    m_ODBC.Serialize(ar);
    ar << m_Carried.strJ << m_Carried.strK << m_Carried.strL << m_Carried.strM << m_Carried.nN;
    m_SiteWebInfoArray.Serialize(ar);
    SerializeCustViewProps(ar);
    ar << m_nNextCustViewNo << m_Carried.nO << m_nOperatingMode << m_strServerAddress;
    m_SysMonStatusSch.Serialize(ar);
    m_RTCSyncSch.Serialize(ar);
    m_SysMonAlertSch.Serialize(ar);
    ar << 1;
    m_SiteArray.Serialize(ar);
    ar << m_Carried.strP << m_dwFlags << m_Carried.nQ;
    m_QLVAlarmSch.Serialize(ar);
    SerializeAlarmObjs(ar, kSchema, m_AlarmModule);
    ar << m_strFloxwebLIVEUser << m_strFloxwebLIVEPassword << m_bFloxwebLIVEPosting;
    if (m_bKeepStorages)
        m_DataBackup.Serialize(ar);
}

void CQuorixDoc::LoadProject(CArchive& ar)
{
    DWORD dwMagic1 = 0;
    DWORD dwMagic2 = 0;
    int nSchema = 0;
    ar >> dwMagic1 >> dwMagic2 >> nSchema;
    if (!IsProjectFileMagic(dwMagic1, dwMagic2))
        RefuseFile("Unknown file format.", kCauseBadMagic, "Unknown file format: Bad magic number.");
    if (nSchema < 0 || nSchema > kSchema)
        RefuseFile("File was created with a newer version of Quorix.", kCauseBadVersion,
            "Unknown file format: Bad version number.");

    m_nLoadedSchema = nSchema;
    LoadVersionRows(ar, nSchema);
    m_strProjectName = ReadString(ar);
    ar >> m_nDispDurationSec >> m_nDefSampleIntervalSec >> m_bLiveChart;
    SerializeDataSrcs(ar, nSchema);
    if (m_bKeepStorages)
        SerializeViewProps(ar, nSchema);
    if (nSchema >= 4)
        LoadCustViews(ar);
    if (nSchema >= 5)
        ar >> m_Carried.nB >> m_Carried.nC >> m_Carried.strD >> m_Carried.nE >> m_Carried.strF;
    if (nSchema >= 6) {
        GetDebugObj().DiagLine("WebDB:");
        m_WebDBSch.Serialize(ar);
        m_WebDBSch.UpdateNextTime();
    }
    SerializeGroupArray(ar, nSchema >= 7, m_GroupArray, TRUE, "sites");
    if (nSchema >= 8)
        ar >> m_Carried.strG;
    if (nSchema >= 9)
        m_DispProp.Serialize(ar);
    if (nSchema >= 10)
        ar >> m_Carried.nH;
    SerializeGroupArray(ar, nSchema >= 11, m_GroupIntrgArray, FALSE, "interrogation groups");
    if (nSchema >= 12)
        ar >> m_Carried.nI;
    if (nSchema >= 21)
        m_ODBC.Serialize(ar);
    else if (nSchema >= 13)
        m_ODBC.GetConfig().SetDSN(ReadString(ar));
    if (nSchema >= 14)
        ar >> m_Carried.strJ >> m_Carried.strK >> m_Carried.strL;
    if (nSchema >= 15)
        ar >> m_Carried.strM >> m_Carried.nN;
    if (nSchema >= 16 && nSchema <= 27)
        SerializeProjNodeTree(ar);
    LoadSiteWebInfo(ar, nSchema);
    if (nSchema >= 17)
        SerializeCustViewProps(ar);
    m_nNextCustViewNo = nSchema >= 18 ? ReadInt(ar) : static_cast<int>(m_CustViewArray.GetSize()) + 10;
    m_Carried.nO = nSchema >= 19 ? ReadInt(ar) : 0;
    if (nSchema >= 20)
        ar >> m_nOperatingMode >> m_strServerAddress;
    if (nSchema >= 22)
        m_SysMonStatusSch.Serialize(ar);
    if (nSchema >= 23) {
        m_RTCSyncSch.Serialize(ar);
        m_RTCSyncSch.UpdateNextTime();
    }
    if (nSchema >= 24) {
        m_SysMonAlertSch.Serialize(ar);
        m_SysMonAlertSch.UpdateNextTime();
    }
    LoadSiteTree(ar, nSchema);
    if (nSchema >= 26)
        ar >> m_Carried.strP;
    if (nSchema >= 29)
        ar >> m_dwFlags;
    if (nSchema >= 30)
        ar >> m_Carried.nQ;
    if (m_SiteArray.GetSize() == 0)
        OfferOldProjectConversion();
    UpdateLoggerSyncSchedules();
    if (nSchema >= 31) {
        m_QLVAlarmSch.Serialize(ar);
        m_QLVAlarmSch.UpdateNextTime();
        SerializeAlarmObjs(ar, nSchema, m_AlarmModule);
    }
    GetDebugObj().DiagPrintf("Project created with Quorix V%d.%02d.%03d; saved with Quorix V%d.%02d.%03d.\r\n",
        m_nCreatedVer[0], m_nCreatedVer[1], m_nCreatedVer[2], m_nSavedVer[0], m_nSavedVer[1], m_nSavedVer[2]);
    if (nSchema >= 36) {
        ar >> m_strFloxwebLIVEUser >> m_strFloxwebLIVEPassword;
        if (nSchema == 36)
            ReadString(ar);
    }
    if (nSchema >= 37)
        ar >> m_bFloxwebLIVEPosting;
    if (m_bKeepStorages)
        m_DataBackup.Serialize(ar);
}

void CQuorixDoc::LoadVersionRows(CArchive& ar, int nSchema)
{
    const int nAbsent[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i)
        m_nSavedVer[i] = nSchema >= 32 ? ReadInt(ar) : nAbsent[i];
    for (int i = 0; i < 3; ++i)
        m_nCreatedVer[i] = nSchema >= 33 ? ReadInt(ar) : nAbsent[i];
    if (nSchema >= 34)
        ar >> m_strProjectUUID >> m_Carried.strA;
}

// The data-source block: a count, then per data source its type code, its
// record and, with the storages kept, its storage's record.
void CQuorixDoc::SerializeDataSrcs(CArchive& ar, int nSchema)
{
    if (ar.IsStoring() && m_bStoringOutsideDataSrcs) {
        ar.Flush();
        m_nDataSrcsAt = ar.GetFile()->GetPosition();
        return;
    }
    if (ar.IsStoring()) {
        const BOOL bSaving = ar.GetFile() == GetLastSaveContent();
        if (bSaving) {
            ar.Flush();
            m_nSaveDataSrcsBegin = ar.GetFile()->GetPosition();
        }
        ar << static_cast<int>(m_DataSrcArray.GetSize());
        for (int i = 0; i < m_DataSrcArray.GetSize(); ++i)
            StoreDataSrcBlock(ar, i);
        if (bSaving) {
            ar.Flush();
            m_nSaveDataSrcsEnd = ar.GetFile()->GetPosition();
            m_bSaveDataSrcsMarked = TRUE;
        }
        return;
    }
    const int nCount = ReadCount(ar);
    for (int i = 0; i < nCount; ++i)
        LoadDataSrc(ar, nSchema);
}

void CQuorixDoc::StoreDataSrc(CArchive& ar, int nIndex)
{
    CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(nIndex);
    ar << GetDataSrcTypeCode(*pDataSrc);
    pDataSrc->Serialize(ar);
    if (!m_bKeepStorages)
        return;
    CDataStorage* pStorage = StorageToStore(nIndex);
    if (pStorage == nullptr)
        AfxThrowArchiveException(kCauseDataSource, "NULL data storage");
    pStorage->Serialize(ar);
}

CDataStorage* CQuorixDoc::StorageToStore(int nIndex)
{
    while (m_StorageArray.GetSize() <= nIndex)
        m_StorageArray.Add(nullptr);
    if (m_StorageArray.GetAt(nIndex) == nullptr)
        m_StorageArray.SetAt(nIndex, CreateDataStorage(m_DataSrcArray.GetAt(nIndex)));
    return m_StorageArray.GetAt(nIndex);
}

void CQuorixDoc::StoreDataSrcBlock(CArchive& ar, int nIndex)
{
    CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(nIndex);
    if (!m_recordCache.IsSaving() || pDataSrc == nullptr || ar.HasMappedObjects()) {
        StoreDataSrc(ar, nIndex);
        return;
    }
    // The stamp is read before the record: a change made while it is
    // serialised moves the stamp, and the next save serialises it again.
    const CDataSrcRecordCache::CSource source{
        pDataSrc, m_bKeepStorages ? StorageToStore(nIndex) : nullptr, pDataSrc->GetStateChangeStamp()};
    if (const std::vector<BYTE>* pKept = m_recordCache.Find(source)) {
        // Written to the file from the cache, not copied into the save's
        // buffer first.
        if (!SpliceIntoSave(ar, pKept->data(), pKept->size()))
            ar.Write(pKept->data(), static_cast<UINT>(pKept->size()));
        return;
    }
    std::vector<BYTE> bytes;
    if (!StoreDataSrcApart(nIndex, bytes)) {
        StoreDataSrc(ar, nIndex);
        return;
    }
    // Kept, and written from where it is kept: a save after a round that
    // read every logger serialises each once and copies none into the
    // save's buffer. Compared with the file first, as bytes made afresh.
    const std::vector<BYTE>* pKept = m_recordCache.Keep(source, bytes);
    const std::vector<BYTE>& block = pKept != nullptr ? *pKept : bytes;
    if (pKept == nullptr || !SpliceIntoSave(ar, block.data(), block.size(), TRUE))
        ar.Write(block.data(), static_cast<UINT>(block.size()));
}

BOOL CQuorixDoc::StoreDataSrcApart(int nIndex, std::vector<BYTE>& bytes)
{
    CMemFile block;
    CArchive ar(&block, CArchive::store | CArchive::bNoFlushOnDelete);
    StoreDataSrc(ar, nIndex);
    ar.Close();
    if (ar.HasMappedObjects())
        return FALSE;
    const auto size = static_cast<std::size_t>(block.GetLength());
    const std::unique_ptr<BYTE, void (*)(void*)> data(block.Detach(), &std::free);
    bytes.assign(data.get(), data.get() + size);
    return TRUE;
}

void CQuorixDoc::LoadDataSrc(CArchive& ar, int nSchema)
{
    const int nCode = ReadInt(ar);
    DWORD dwDefaultType = 0;
    std::unique_ptr<CBaseDataSrc> pDataSrc;
    {
        // The data source as its record holds it; what the load then
        // recomputes (its next due time) is noted as a change.
        const CQuietStateChanges reading;
        pDataSrc.reset(NewDataSrcOfTypeCode(nCode, &dwDefaultType));
        if (!pDataSrc)
            RefuseFile("Unknown data source.", kCauseDataSource, "Unknown data source");
        pDataSrc->createParmSrc();
        pDataSrc->Serialize(ar);
    }
    if (nSchema < 3)
        pDataSrc->SetDevType(dwDefaultType);
    else if (pDataSrc->GetDevType() == 0)
        DocMessageBox("Invalid device ID.", MB_OK | MB_ICONEXCLAMATION);
    GetDebugObj().DiagPrintf("Dev: '%s'\r\n", static_cast<LPCTSTR>(pDataSrc->GetName()));
    if (CInterrogateSchedule* pSchedule = pDataSrc->GetInterrogateSch())
        pSchedule->UpdateNextTime();
    CBaseDataSrc* pAdded = pDataSrc.release();
    m_DataSrcArray.Add(pAdded);
    if (!m_bKeepStorages)
        return;
    // Only the storage's record is read here: its files are made once the
    // whole project has loaded (OpenLoadedStorages), so a file refused
    // part way leaves no data files beside it.
    auto pStorage = std::make_unique<CDataStorage>();
    pStorage->Serialize(ar);
    if (m_bDiscardOnLoad)
        return;
    m_StorageArray.Add(pStorage.release());
}

LONG CQuorixDoc::GetParmRef(const CParmObj* pParm) const
{
    if (pParm == nullptr)
        return kNoParmRef;
    for (int i = 0; i < m_DataSrcArray.GetSize(); ++i) {
        CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(i);
        for (int j = 0; pDataSrc != nullptr && j < pDataSrc->GetParmObjCount(); ++j) {
            if (pDataSrc->GetParmObj(j) == pParm)
                return MakeParmRef(i, j);
        }
    }
    return kNoParmRef;
}

CParmObj* CQuorixDoc::GetParmAt(int nDataSrc, int nParm) const
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nDataSrc);
    if (pDataSrc == nullptr || nParm < 0 || nParm >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(nParm);
}

// The custom views' page files lie beside the project, in the folder named
// after it with the extension ".View".
CString CQuorixDoc::GetCustViewFolder() const
{
    return ReplaceFileExt(GetPathName(), ".View");
}

// The view-property block: per chart tab its name and the references of the
// parameters it shows. A reference that names no parameter of the project
// is skipped when read.
void CQuorixDoc::SerializeViewProps(CArchive& ar, int nSchema)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_ViewPropArray.GetSize());
        for (int i = 0; i < m_ViewPropArray.GetSize(); ++i) {
            CQPRViewProp* pProp = m_ViewPropArray.GetAt(i);
            ar << pProp->GetName() << static_cast<int>(pProp->GetParmCount());
            for (int j = 0; j < pProp->GetParmCount(); ++j)
                ar << static_cast<int>(GetParmRef(pProp->GetParm(j)));
        }
        return;
    }
    const int nCount = ReadCount(ar);
    for (int i = 0; i < nCount; ++i) {
        auto pProp = std::make_unique<CQPRViewProp>();
        pProp->SetName(nSchema >= 2 ? ReadString(ar) : m_strProjectName);
        const int nParms = ReadCount(ar);
        for (int j = 0; j < nParms; ++j) {
            const LONG lRef = ReadInt(ar);
            if (!m_bDiscardOnLoad)
                AddViewParm(*pProp, lRef);
        }
        if (!m_bDiscardOnLoad)
            m_ViewPropArray.Add(pProp.release());
    }
}

void CQuorixDoc::AddViewParm(CQPRViewProp& prop, LONG lRef) const
{
    if (lRef < 0)
        return;
    if (CParmObj* pParm = GetParmAt(ParmRefDataSrc(lRef), ParmRefParm(lRef)))
        prop.AddParm(pParm);
}

void CQuorixDoc::StoreCustViews(CArchive& ar)
{
    ar << static_cast<int>(m_CustViewArray.GetSize());
    for (int i = 0; i < m_CustViewArray.GetSize(); ++i) {
        CCustViewInfo* pInfo = m_CustViewArray.GetAt(i);
        pInfo->SetProjectDoc(this);
        pInfo->Serialize(ar);
    }
}

void CQuorixDoc::LoadCustViews(CArchive& ar)
{
    m_CustViewArray.DeleteAll();
    const int nCount = ReadCount(ar);
    for (int i = 0; i < nCount; ++i) {
        // A record finds its parameters in the project as it is read.
        auto pInfo = std::make_unique<CCustViewInfo>();
        pInfo->SetProjectDoc(this);
        pInfo->Serialize(ar);
        m_CustViewArray.Add(pInfo.release());
    }
}

// The two map views of the web data service, area map first: an absent
// flag, then the view's record when there is one.
void CQuorixDoc::SerializeCustViewProps(CArchive& ar)
{
    for (std::unique_ptr<CCustViewInfo>* ppView : {&m_pAreaMapView, &m_pSiteMapView}) {
        if (ar.IsStoring()) {
            ar << ((*ppView) ? 0 : 1);
            if (*ppView) {
                (*ppView)->SetProjectDoc(this);
                (*ppView)->Serialize(ar);
            }
            continue;
        }
        if (ReadInt(ar) != 0)
            continue;
        auto pInfo = std::make_unique<CCustViewInfo>();
        pInfo->SetProjectDoc(this);
        pInfo->Serialize(ar);
        *ppView = std::move(pInfo);
    }
}

// Groups of files that hold them are read; a project without groups gets
// the one default group of every data source when asked for. Members that
// name no data source of the project, or one that another member holds
// already, are removed and the user is told; the data sources stay.
void CQuorixDoc::SerializeGroupArray(CArchive& ar, BOOL bPresent, CGroupDataSrcArray& groups, BOOL bMakeDefault,
                                     LPCTSTR what)
{
    if (bPresent)
        groups.Serialize(ar);
    const std::vector<CString> removed = groups.RemoveInvalidMembers(GetDataSrcCount());
    if (!removed.empty()) {
        const CString text = DescribeRemovedMembers(what, removed);
        GetLogFile().Log(text);
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    if (groups.GetSize() > 0)
        groups.ResolvePointers(m_DataSrcArray);
    else if (bMakeDefault)
        groups.ResetToDefault(m_DataSrcArray);
}

void CQuorixDoc::LoadSiteWebInfo(CArchive& ar, int nSchema)
{
    if (nSchema >= 16)
        m_SiteWebInfoArray.Serialize(ar);
    const BOOL bOnlyDefault = m_GroupArray.GetSize() == 1 && m_GroupArray.GetAt(0)->IsDefaultSite();
    const int nWanted = bOnlyDefault ? GetDataSrcCount() : static_cast<int>(m_GroupArray.GetSize());
    if (nSchema < 16 || m_SiteWebInfoArray.GetSize() != nWanted)
        m_SiteWebInfoArray.SetSizeEmpty(nWanted);
}

// The legacy project tree of schemas 16 to 27: read, kept, never written.
// Each entry is a kind, an id and a new flag; a new node's record and its
// children follow, an old id refers back and carries nothing more.
void CQuorixDoc::SerializeProjNodeTree(CArchive& ar)
{
    m_ProjNodeTree.Clear();
    CProjNodeArchiveCtx context(&m_ProjNodeTree, &ar);
    context.m_pFirstRefArray = &m_DataSrcArray;
    context.m_pSecondRefArray = &m_CustViewArray;
    std::map<int, CProjNode*> nodesById;
    const int nRoots = ReadCount(ar);
    for (int i = 0; i < nRoots; ++i)
        ReadProjNode(context, nullptr, nodesById, 0);
}

void CQuorixDoc::ReadProjNode(CProjNodeArchiveCtx& context, CProjNode* pParent, std::map<int, CProjNode*>& nodesById, int nDepth)
{
    // The tree of a damaged file could nest without end.
    constexpr int kMaxDepth = 64;
    if (nDepth > kMaxDepth)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CArchive& ar = *context.m_pArchive;
    const int nKind = ReadInt(ar);
    const int nId = ReadInt(ar);
    const int bNew = ReadInt(ar);
    if (bNew != 1) {
        auto found = nodesById.find(nId);
        if (found != nodesById.end())
            context.OnNodeSeenAgain(pParent, found->second, nKind);
        return;
    }
    CProjNode* pNode = context.ReadNode(pParent, nKind);
    if (pNode != nullptr)
        nodesById[nId] = pNode;
    const int nChildren = ReadCount(ar);
    for (int i = 0; i < nChildren; ++i)
        ReadProjNode(context, pNode, nodesById, nDepth + 1);
}

// Rows 38 and 39: schemas 27 and 28 hold the tree without a flag (skipped
// when the program runs on projects of the older generation), later ones
// after a present flag.
void CQuorixDoc::LoadSiteTree(CArchive& ar, int nSchema)
{
    BOOL bPresent = FALSE;
    if (nSchema >= 29)
        bPresent = ReadInt(ar) != 0;
    else if (nSchema >= 27)
        bPresent = !GetProjectServices().IsQuorix5ProjectMode();
    if (!bPresent)
        return;
    m_SiteArray.Serialize(ar);
    if (nSchema >= 29)
        AssignMissingSensorIDs();
}

void CQuorixDoc::OfferOldProjectConversion()
{
    const int nAnswer = DocMessageBox(
        "This project was created with an old version of Quorix.  Do you want to convert it to Quorix6 format.",
        MB_YESNO | MB_ICONQUESTION);
    if (nAnswer != IDYES || ConvertOldProject() == 0)
        m_bReadOnly = TRUE;
    m_bNewFormat = FALSE;
}

void CQuorixDoc::UpdateLoggerSyncSchedules()
{
    for (int i = 0; i < m_DataSrcArray.GetSize(); ++i) {
        CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(i);
        if (pDataSrc == nullptr || !IsPelkDataSrc(*pDataSrc) || !pDataSrc->IsEnabled() || pDataSrc->IsDeleted())
            continue;
        if (CInterrogateSchedule* pSync = pDataSrc->GetSyncRTCSch())
            pSync->UpdateNextTime();
    }
}
