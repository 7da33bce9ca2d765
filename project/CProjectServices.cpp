#include "project/CProjectServices.h"

#include "project/CQuorixDoc.h"

#include "core/ProgramVersion.h"

namespace {

CProjectServices* g_pRegistered = nullptr;

CProjectServices& DefaultServices()
{
    static CProjectServices services;
    return services;
}

} // namespace

void CProjectServices::GetProgramVersion(int& nMajor, int& nMinor, int& nBuild)
{
    const ProgramVersion version = GetBuildProgramVersion();
    nMajor = version.nMajor;
    nMinor = version.nMinor;
    nBuild = version.nBuild;
}

void CProjectServices::PostToWebDataService(CQuorixDoc& doc)
{
    // A failed post never fails the interrogation that came before it.
    doc.PostFloxwebLIVEData(CTime(0), CTime(0), nullptr, 0, -1);
}

BOOL CProjectServices::StartClient(CQuorixDoc& doc)
{
    return doc.StartClient(doc.m_strServerAddress);
}

BOOL CProjectServices::StartServer(CQuorixDoc& doc)
{
    return doc.StartServer();
}

void CProjectServices::PingServer(CQuorixDoc& doc)
{
    doc.SendPing();
}

void CProjectServices::RemoveEndedClients(CQuorixDoc& doc)
{
    doc.ReapClients();
}

void CProjectServices::SendQuit(CQuorixDoc& doc)
{
    doc.SendQuit();
}

void CProjectServices::CloseServerSocket(CQuorixDoc& doc)
{
    doc.CloseServerSocket();
}

BOOL CProjectServices::SaveAutoInterrogationPause(CQuorixDoc& doc)
{
    m_bSavedPause = doc.m_bPauseAutoInterrogation;
    return TRUE;
}

BOOL CProjectServices::PauseAutoInterrogation(CQuorixDoc& doc)
{
    doc.m_bPauseAutoInterrogation = TRUE;
    return TRUE;
}

BOOL CProjectServices::RestoreAutoInterrogationPause(CQuorixDoc& doc)
{
    doc.m_bPauseAutoInterrogation = m_bSavedPause;
    return TRUE;
}

CProjectServices& GetProjectServices()
{
    return g_pRegistered ? *g_pRegistered : DefaultServices();
}

void SetProjectServices(CProjectServices* pServices)
{
    g_pRegistered = pServices;
}

void CProjectServices::SyncLoggerClocks(CQuorixDoc& doc)
{
    doc.AutoSyncPelkClocks();
}
