// The report document's members, its file and its setting groups.

#include "reports/document/CMirelReportDoc.h"

#include "core/ShellServices.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "project/CProjectServices.h"
#include "reports/document/CAutoCmd.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <new>

IMPLEMENT_DYNCREATE(CMirelReportDoc, CQuorixDoc)

namespace {

// The oldest report part this program reads.
constexpr int kOldestReportVersion = 1;
// The footer of a new report, first row.
constexpr const char* kFooterTexts[3] = {"$D", "Powered by Korvane Quorix Software", "Page $P of $N"};

} // namespace

CMirelReportDoc::CMirelReportDoc()
{
    m_bReportDoc = TRUE;
    for (int i = 0; i < 3; ++i)
        m_Footer.SetText(0, i, kFooterTexts[i]);
    m_ReportFont.SetPointSize(80);
    m_ReportFont.m_Colors.m_crText = 0;
    m_ReportFont.m_Colors.m_crBack = 0xFFFF;
    const CAppProfile& profile = ::GetAppProfile();
    m_strGraphDateFmt = profile.m_strHTMLGraphDateFmt;
    m_strGraphTimeFmt = profile.m_strHTMLGraphTimeFmt;
    m_strReportDateFmt = profile.m_strDateFmtLong;
    m_strReportTimeFmt = profile.m_strTimeFmtLong;
}

CMirelReportDoc::~CMirelReportDoc()
{
    DeleteReportData();
}

void CMirelReportDoc::DeleteItems()
{
    // Columns point into the items: they go first.
    m_Columns.DeleteAll();
    m_Items.DeleteAll();
}

void CMirelReportDoc::DeleteReportData()
{
    DeleteItems();
    FreeSettingGroups(m_SettingGroups);
    m_AutoCmds.clear();
}

void CMirelReportDoc::ReportMessage(LPCTSTR lpszText, UINT nType)
{
    if (m_bUnattended) {
        GetLogFile().Log(lpszText);
        return;
    }
    DocMessageBox(lpszText, nType);
}

CReptParm* CMirelReportDoc::GetItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_Items.GetSize())
        return nullptr;
    return m_Items.GetAt(nIndex);
}

void CMirelReportDoc::GetCreatedVersion(int& nMajor, int& nMinor, int& nBuild) const
{
    nMajor = m_nCreatedVersion[0];
    nMinor = m_nCreatedVersion[1];
    nBuild = m_nCreatedVersion[2];
}

void CMirelReportDoc::GetSavedVersion(int& nMajor, int& nMinor, int& nBuild) const
{
    nMajor = m_nSavedVersion[0];
    nMinor = m_nSavedVersion[1];
    nBuild = m_nSavedVersion[2];
}

const CString& CMirelReportDoc::GetCAPSource(int nSource) const
{
    switch (nSource) {
    case 1:
        return m_strCAPSource1;
    case 2:
        return m_strCAPSource2;
    case 3:
        return m_strCAPSource3;
    default:
        return m_strCAPSource4;
    }
}

void CMirelReportDoc::SetCAPSource(int nSource, const CString& text)
{
    switch (nSource) {
    case 1:
        m_strCAPSource1 = text;
        break;
    case 2:
        m_strCAPSource2 = text;
        break;
    case 3:
        m_strCAPSource3 = text;
        break;
    case 4:
        m_strCAPSource4 = text;
        break;
    default:
        break;
    }
}

CString CMirelReportDoc::GetCAPSourceText() const
{
    return m_strCAPSource1 + "," + m_strCAPSource2 + "," + m_strCAPSource3 + "," + m_strCAPSource4;
}

// ---------------------------------------------------------------------------
// The report file

void CMirelReportDoc::Serialize(CArchive& ar)
{
    CQuorixDoc::Serialize(ar);
    if (!m_bProjectPartOnly)
        SerializeReportPart(ar);
}

void CMirelReportDoc::SerializeReportPart(CArchive& ar)
{
    if (ar.IsStoring())
        StoreReport(ar);
    else
        LoadReport(ar);
}

void CMirelReportDoc::StoreReport(CArchive& ar)
{
    ar << kReportVersion;
    GetProjectServices().GetProgramVersion(m_nSavedVersion[0], m_nSavedVersion[1], m_nSavedVersion[2]);
    if (m_nCreatedVersion[0] == 0 && m_nCreatedVersion[1] == 0 && m_nCreatedVersion[2] == 0) {
        for (int i = 0; i < 3; ++i)
            m_nCreatedVersion[i] = m_nSavedVersion[i];
    }
    for (int n : m_nSavedVersion)
        ar << n;
    for (int n : m_nCreatedVersion)
        ar << n;
    ar << m_nStatMode << m_nResolution << m_nCustomInterval;
    ar << m_strProjectPath << m_strProjectName2 << m_strText1 << m_strText2 << m_strTitle;
    m_ReptProperty.Serialize(ar);
    m_Schedule.Serialize(ar);
    m_StatOpt.Serialize(ar);
    m_GraphProperty.Serialize(ar);
    ar << static_cast<int>(m_Items.GetSize());
    for (int i = 0; i < m_Items.GetSize(); ++i)
        m_Items.GetAt(i)->Serialize(ar);
    m_Header.Serialize(ar);
    m_Footer.Serialize(ar);
    ar << static_cast<int>(m_SettingGroups.size());
    for (const auto& pGroup : m_SettingGroups) {
        ar << static_cast<int>(pGroup->GetSize());
        for (int i = 0; i < pGroup->GetSize(); ++i)
            pGroup->GetAt(i)->Serialize(ar);
    }
    m_ReportFont.Serialize(ar);
    m_Summary.Serialize(ar);
    ar << m_nLastOptionItem << m_nLastOptionReserved << m_nLastTreeItem << m_nLastTreeReserved;
    ar << m_strNDBCStation;
    m_ItemOrder.Serialize(ar);
    m_NDBCTagNames.Serialize(ar);
    m_NDBCTagValues.Serialize(ar);
    ar << m_strGraphDateFmt << m_strGraphTimeFmt << m_strReportDateFmt << m_strReportTimeFmt;
    m_FlagOutput.Serialize(ar);
    ar << m_dCAPLatitude << m_dCAPLongitude;
    ar << m_strCAPSource3 << m_strCAPIdentifier << m_strCAPSource2 << m_strCAPSource1 << m_strCAPSender
       << m_strCAPSource4;
}

namespace {

int ReadReportCount(CArchive& ar)
{
    int nCount = 0;
    ar >> nCount;
    // A damaged count would otherwise make the loop below run on garbage.
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return nCount;
}

} // namespace

void CMirelReportDoc::LoadReport(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < kOldestReportVersion || nVersion > kReportVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (nVersion >= 9) {
        for (int& n : m_nSavedVersion)
            ar >> n;
        for (int& n : m_nCreatedVersion)
            ar >> n;
    } else {
        const int nAbsent[3] = {0, 0, 1};
        for (int i = 0; i < 3; ++i)
            m_nSavedVersion[i] = m_nCreatedVersion[i] = nAbsent[i];
    }
    ar >> m_nStatMode >> m_nResolution >> m_nCustomInterval;
    ar >> m_strProjectPath >> m_strProjectName2 >> m_strText1 >> m_strText2 >> m_strTitle;
    m_ReptProperty.Serialize(ar);
    m_Schedule.Serialize(ar);
    m_StatOpt.Serialize(ar);
    if (nVersion >= 2)
        m_GraphProperty.Serialize(ar);
    DeleteItems();
    const int nItems = ReadReportCount(ar);
    for (int i = 0; i < nItems; ++i) {
        auto* pItem = new CReptParm;
        m_Items.Add(pItem);
        pItem->Serialize(ar);
    }
    m_Header.Serialize(ar);
    m_Footer.Serialize(ar);
    FreeSettingGroups(m_SettingGroups);
    const int nGroups = ReadReportCount(ar);
    for (int g = 0; g < nGroups; ++g) {
        m_SettingGroups.push_back(std::make_unique<CReptParmSettingGroup>());
        CReptParmSettingGroup& group = *m_SettingGroups.back();
        const int nSettings = ReadReportCount(ar);
        for (int s = 0; s < nSettings; ++s) {
            auto* pSetting = new CReptParmSetting;
            group.Add(pSetting);
            pSetting->Serialize(ar);
        }
    }
    m_ReportFont.Serialize(ar);
    GetDebugObj().DiagPrintf("AutoReport:");
    if (nVersion >= 2)
        m_Summary.Serialize(ar);
    if (nVersion >= 4)
        ar >> m_nLastOptionItem >> m_nLastOptionReserved;
    if (nVersion >= 5)
        ar >> m_nLastTreeItem >> m_nLastTreeReserved;
    if (nVersion >= 6)
        ar >> m_strNDBCStation;
    if (nVersion >= 7)
        m_ItemOrder.Serialize(ar);
    if (nVersion >= 8) {
        m_NDBCTagNames.Serialize(ar);
        m_NDBCTagValues.Serialize(ar);
    }
    if (nVersion >= 10)
        ar >> m_strGraphDateFmt >> m_strGraphTimeFmt >> m_strReportDateFmt >> m_strReportTimeFmt;
    if (nVersion >= 11)
        m_FlagOutput.Serialize(ar);
    if (nVersion >= 12) {
        ar >> m_dCAPLatitude >> m_dCAPLongitude;
        ar >> m_strCAPSource3 >> m_strCAPIdentifier >> m_strCAPSource2 >> m_strCAPSource1 >> m_strCAPSender >>
            m_strCAPSource4;
    }
    CString line;
    line.Format("Report created with Quorix V%d.%02d.%03d; saved with Quorix V%d.%02d.%03d.", m_nCreatedVersion[0],
                m_nCreatedVersion[1], m_nCreatedVersion[2], m_nSavedVersion[0], m_nSavedVersion[1], m_nSavedVersion[2]);
    GetDebugObj().DiagLine(line);
}

// Every item must name a parameter of the project copy with the same
// sample unit; a valid item is bound to it.
BOOL CMirelReportDoc::ValidateItems()
{
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        CReptParm* pItem = m_Items.GetAt(i);
        CBaseDataSrc* pDataSrc = GetDataSrc(pItem->GetSourceIndex());
        if (pDataSrc == nullptr || pItem->GetParmIndex() >= pDataSrc->GetParmObjCount())
            return FALSE;
        CParmObj* pParm = pDataSrc->GetParmObj(pItem->GetParmIndex());
        if (pParm == nullptr || pParm->GetParmNID() != pItem->GetSampleUnitId())
            return FALSE;
        pItem->SetParm(pParm);
    }
    BuildColumns();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Setting groups

BOOL CMirelReportDoc::BuildSettingGroups(CReptSettingGroups& groups)
{
    FreeSettingGroups(groups);
    try {
        for (int d = 0; d < GetDataSrcCount(); ++d) {
            groups.push_back(std::make_unique<CReptParmSettingGroup>());
            const CBaseDataSrc* pDataSrc = GetDataSrc(d);
            for (int p = 0; pDataSrc != nullptr && p < pDataSrc->GetParmObjCount(); ++p) {
                auto* pSetting = new CReptParmSetting;
                groups.back()->Add(pSetting);
                const CParmObj* pParm = pDataSrc->GetParmObj(p);
                pSetting->SetSampleUnitId(pParm != nullptr ? pParm->GetParmNID() : 0);
                pSetting->SetParmAddr(static_cast<DWORD>(d) << 16 | static_cast<DWORD>(p));
            }
        }
    } catch (const std::bad_alloc&) {
        FreeSettingGroups(groups);
        return FALSE;
    }
    return TRUE;
}

BOOL CMirelReportDoc::CopySettingGroups(CReptSettingGroups& target, const CReptSettingGroups& source)
{
    BOOL bSameShape = target.size() == source.size();
    for (size_t g = 0; bSameShape && g < source.size(); ++g)
        bSameShape = target[g]->GetSize() == source[g]->GetSize();
    try {
        if (!bSameShape) {
            FreeSettingGroups(target);
            for (const auto& pGroup : source) {
                target.push_back(std::make_unique<CReptParmSettingGroup>());
                for (int s = 0; s < pGroup->GetSize(); ++s)
                    target.back()->Add(new CReptParmSetting);
            }
        }
    } catch (const std::bad_alloc&) {
        GetShellServices().MessageBox("Out of memory!", MB_OK | MB_ICONEXCLAMATION);
        FreeSettingGroups(target);
        return FALSE;
    }
    for (size_t g = 0; g < source.size(); ++g) {
        for (int s = 0; s < source[g]->GetSize(); ++s)
            *target[g]->GetAt(s) = *source[g]->GetAt(s);
    }
    return TRUE;
}

void CMirelReportDoc::FreeSettingGroups(CReptSettingGroups& groups)
{
    groups.clear();
}
