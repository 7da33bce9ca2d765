#pragma once
// The sites of a project: named places (a lake, a station) holding the
// primary devices installed there, in display order, with the look-ups
// from a site-tree address to a device and its data source.
//
// Archive forms:
// - site, version 2: enabled, name, description, site id (version 2 on;
//   else -1), device nodes (array: version 1, count, nodes);
// - site array, version 2: count, the sites, the next site id (version 2
//   on). Sites without ids (an older file, or -1 stored) are numbered
//   1, 2, ... n in order, and the next id becomes n + 1.

#include "model/CKiv_DevNode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <functional>

class CProjTreeDoc;

// The address of one item of the site tree; -1 means none.
struct CKiv2_SiteTreeAddr {
    int m_nSiteIdx = -1;
    int m_nDevIdx = -1;
    int m_nSensorIdx = -1;
    int m_nParmIdx = -1;
    int m_bEnabled = 1;

    BOOL IsSiteItemAddr() const { return m_nSiteIdx >= 0 && m_nDevIdx < 0 && m_nSensorIdx < 0 && m_nParmIdx < 0; }
    BOOL IsDeviceItemAddr() const { return m_nSiteIdx >= 0 && m_nDevIdx >= 0 && m_nSensorIdx < 0 && m_nParmIdx < 0; }
    BOOL IsSensorItemAddr() const { return m_nSiteIdx >= 0 && m_nDevIdx >= 0 && m_nSensorIdx >= 0 && m_nParmIdx < 0; }
    // A parameter of a primary device (sensor index -1) or of a sensor.
    BOOL IsParmItemAddr() const { return m_nSiteIdx >= 0 && m_nDevIdx >= 0 && m_nParmIdx >= 0; }
    BOOL IsEnabled() const { return m_bEnabled; }

    // No item, enabled.
    CKiv2_SiteTreeAddr& Clear()
    {
        m_nSiteIdx = m_nDevIdx = m_nSensorIdx = m_nParmIdx = -1;
        m_bEnabled = 1;
        return *this;
    }
    // The four indexes of another address; the flag stays.
    void CopyIndexes(const CKiv2_SiteTreeAddr& other)
    {
        m_nSiteIdx = other.m_nSiteIdx;
        m_nDevIdx = other.m_nDevIdx;
        m_nSensorIdx = other.m_nSensorIdx;
        m_nParmIdx = other.m_nParmIdx;
    }
};

class CKiv2_SiteObj : public CObject {
    DECLARE_SERIAL(CKiv2_SiteObj)
public:
    static constexpr int RecordVersion = 2;

    CKiv2_SiteObj() = default;

    CKiv2_SiteObj(const CKiv2_SiteObj&) = delete;
    CKiv2_SiteObj& operator=(const CKiv2_SiteObj&) = delete;

    void Serialize(CArchive& ar) override;

    CString GetName() const { return m_strName; }
    void SetName(LPCTSTR name) { m_strName = name; }
    CString GetDesc() const { return m_strDesc; }
    void SetDesc(LPCTSTR desc) { m_strDesc = desc; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabledFlag(BOOL bEnabled) { m_bEnabled = bEnabled; }
    int GetSiteID() const { return m_nSiteID; }
    void SetSiteID(int nID) { m_nSiteID = nID; }
    int GetDevCount() const { return m_DevNodes.GetSize(); }
    CKiv_DevNode* GetDev(int nIndex) const;

    int AddDevNode(CKiv_DevNode* pNode);
    BOOL InsertDevNode(int nIndex, CKiv_DevNode* pNode);
    // Takes the node out of the site; the caller owns it.
    CKiv_DevNode* RemoveDevNode(int nIndex);
    BOOL MoveDevNode(int nFrom, int nTo);

    // Sets the site's flag and applies it to every device below the site.
    BOOL SetEnabled(BOOL bEnabled, CProjTreeDoc* pDoc);

    CKiv_DevNode* GetFirstDevNode() const;
    int GetFirstDataSrcIdx() const;
    CKiv_DevNode* GetDevNodeOfAddr(const CKiv2_SiteTreeAddr& addr) const;
    // The data-source index a tree address stands for, or -1.
    int GetDataSrcIdxOfAddr(const CKiv2_SiteTreeAddr& addr) const;

    int m_bEnabled = 1;
    CString m_strName;
    CString m_strDesc;
    int m_nSiteID = -1;
    CKiv_DevNodeArray m_DevNodes;
};

class CKiv2_SiteArray : public CPtrArray {
    DECLARE_SERIAL(CKiv2_SiteArray)
public:
    static constexpr int RecordVersion = 2;

    CKiv2_SiteArray() = default;
    ~CKiv2_SiteArray() override;

    CKiv2_SiteObj* GetSiteAt(int nIndex) const;
    int Add(CKiv2_SiteObj* pSite) { return CPtrArray::Add(pSite); }
    // A site's name equals the name without regard to case.
    BOOL HasSiteName(LPCTSTR name) const;
    // The first site whose name equals the name without regard to case.
    CKiv2_SiteObj* FindSite(LPCTSTR name) const;
    // Counts the next-site-id counter on and returns it: ids are never
    // handed out twice, even after their site was removed.
    int NextSiteID() { return ++m_nNextSiteID; }
    BOOL MoveSite(int nFrom, int nTo);
    void DeleteAll();

    // The document's data sources moved: every data-source index of the
    // nodes and parameter addresses becomes mapIndex(index). A node whose
    // own index maps to -1 has lost its data source and leaves the tree with
    // everything below it; a parameter address whose data source went names
    // none (-1). Indexes of -1 stay -1.
    void RemapDataSrcIndexes(const std::function<int(int)>& mapIndex);

    void Serialize(CArchive& ar) override;

    int m_nNextSiteID = -1;
};
