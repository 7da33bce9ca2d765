#pragma once
// What the user chose last, kept from one run to the next in persist.ini in
// the program folder: the new-device wizard's last choices with its port
// settings and the last hop of each connection type, the communication
// timing dialog's last device and option, the reference values of the last
// calibrations, the last range of up to 16 parameters on basemaps, and lists
// of ports, phone numbers and radio numbers.
//
// Loaded once at start-up, changed in memory by its users, saved once at
// exit. A missing or damaged file gives the defaults key by key.

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "core/COwnedPtrArray.h"
#include "settings/CBaseProfile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CPersistProfile : public CBaseProfile {
    DECLARE_SERIAL(CPersistProfile)
public:
    static constexpr int NumParmRanges = 16;

    CPersistProfile() = default;
    ~CPersistProfile() override = default;

    CPersistProfile(const CPersistProfile&) = delete;
    CPersistProfile& operator=(const CPersistProfile&) = delete;

    void Serialize(CArchive& ar) override;

    // Sets the path and loads "Persistent", "DeviceWiz", "Cal", "Dev" and
    // "Basemap".
    void Load();
    // Writes the same sections. FALSE when a write failed; GetLastSaveError
    // says which.
    BOOL Save();
    const CString& GetLastSaveError() const { return m_strLastSaveError; }
    const CString& GetPath() const { return m_strIniPath; }

    // The remembered range of a parameter, or 0 and 100 with FALSE.
    BOOL GetParmRange(DWORD dwParmNID, double& dMin, double& dMax) const;
    // Remembers a range: a known parameter is updated in place, a new one
    // takes the slot at the cursor; the cursor then moves to the slot after.
    void SetParmRange(DWORD dwParmNID, double dMin, double dMax);

    // Index of the text in the list (exact comparison), -1 when absent.
    int FindPhoneNo(LPCTSTR number) const;
    int FindRadioNo(LPCTSTR number) const;
    // Index of the first port entry with the same settings, -1 when absent.
    int FindPort(const CCommPortInfo& port) const;

    // Persistent
    int m_nLastPort = -1;
    CCommPortInfoPtrArray m_PortList;
    int m_nLastPhoneNo = -1;
    CStringArray m_PhoneNoList;
    int m_nLastRadioNo = -1;
    CStringArray m_RadioNoList;
    CCommConnectionPtrArray m_CommConnections;
    // DeviceWiz
    int m_nMfg = 0;
    int m_nDev = 0;
    int m_nConnType = 0;
    CString m_strConnArg;
    CString m_strModemName;
    int m_nDialMode = 0;
    int m_nTimeoutSec = 60;
    CCommPortInfo m_PortInfo;
    // Cal
    float m_fBarommHg = 760.0f;
    float m_fDOmgpL = 8.5f;
    float m_fLevelft = 0.0f;
    // Dev
    int m_nLastModTimingDev = -1;
    int m_nLastModTimingCommOpt = -1;
    // Basemap
    int m_nCurParmIdx = 0;
    CDWordArray m_ParmNID;
    CArray<float, float> m_MinParmVal;
    CArray<float, float> m_MaxParmVal;

private:
    void LoadPersistent();
    void LoadDeviceWiz();
    void LoadBasemap();
    void SetDefaultPortInfo();
    void SetDefaultRanges();
    BOOL Note(BOOL bWritten);

    CString m_strIniPath;
    CString m_strLastSaveError;
};
