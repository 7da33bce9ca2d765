#pragma once
// Small helpers that several of the project document's source files use.

#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevLibNode.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <vector>

namespace quorixdoc {

// Bit 1 of the document's persistent flags: cleared by a parameter edit and
// when a logger's sensors change.
constexpr DWORD kFlagParmsUnedited = 0x2;

// The client-server port when no settings are loaded.
constexpr int kDefaultServerPort = 22703;

inline BOOL IsDeviceAddr(const CKiv2_SiteTreeAddr& a)
{
    return a.m_nSiteIdx >= 0 && a.m_nDevIdx >= 0 && a.m_nSensorIdx < 0 && a.m_nParmIdx < 0;
}

inline BOOL IsSensorAddr(const CKiv2_SiteTreeAddr& a)
{
    return a.m_nSiteIdx >= 0 && a.m_nDevIdx >= 0 && a.m_nSensorIdx >= 0 && a.m_nParmIdx < 0;
}

inline BOOL IsParmAddr(const CKiv2_SiteTreeAddr& a)
{
    return a.m_nSiteIdx >= 0 && a.m_nDevIdx >= 0 && a.m_nSensorIdx >= 0 && a.m_nParmIdx >= 0;
}

inline BOOL IsRunQPROffline()
{
    return HasSettingsServices() && GetAppProfile().m_bRunQPROffline;
}

inline int ServerPort()
{
    return HasSettingsServices() ? GetAppProfile().m_nPORTNUM : kDefaultServerPort;
}

// The local address server mode listens on; empty for every interface.
inline CString ServerListenAddress()
{
    return HasSettingsServices() ? GetAppProfile().m_strListenAddress : CString();
}

// The parameter NIDs a device-library entry lists, in its order.
inline std::vector<DWORD> ParmNIDs(const CKiv_DevLibNode& entry)
{
    CDWordArray nids;
    entry.GetParmNIDList(nids);
    return std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize());
}

} // namespace quorixdoc
