#pragma once
// The device library registry: every device-library entry the program
// knows, keyed by maker id and device id, and the list of makers. Filled
// once at start-up from DEVLIB/_DEVLIB.XML and only read afterwards; users
// copy an entry (CKiv_DevLibNode::CopyFrom) before changing anything.

#include "model/CKiv_DevLibNode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CMapWordTo.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

// One maker of the library.
class CKiv_MfgNode : public CObject {
public:
    CKiv_MfgNode() = default;
    CKiv_MfgNode(WORD wMfgID, LPCTSTR name) : m_wMfgID(wMfgID), m_strName(name) {}

    // Set when the first device of the maker is loaded; makers without
    // devices are not offered.
    int m_bHasDevices = 0;
    WORD m_wMfgID = 0;
    CString m_strName;
};

// The devices of one maker by device id. Owns its entries.
class CKiv_MapWordToDevLibNode : public CMapWordToOb {
public:
    CKiv_MapWordToDevLibNode() : CMapWordToOb(10) {}
    ~CKiv_MapWordToDevLibNode() override;

    CKiv_DevLibNode* Find(WORD wDevID) const;
    // Device ids in ascending order: the fixed order in which every walk of
    // the library visits the entries.
    std::vector<WORD> GetSortedKeys() const;
};

// Maker id -> that maker's device map. Owns the device maps.
class CKiv_MapWordToDevLibMap : public CMapWordToOb {
public:
    CKiv_MapWordToDevLibMap() : CMapWordToOb(10) {}
    ~CKiv_MapWordToDevLibMap() override;

    CKiv_MapWordToDevLibNode* Find(WORD wMfgID) const;
    void DeleteAll();
};

// Maker id -> maker record. Owns the records.
class CKiv_MapWordToMfgNode : public CMapWordToOb {
public:
    CKiv_MapWordToMfgNode() : CMapWordToOb(10) {}
    ~CKiv_MapWordToMfgNode() override;

    CKiv_MfgNode* Find(WORD wMfgID) const;
    // Maker ids in ascending order.
    std::vector<WORD> GetSortedKeys() const;
    void DeleteAll();
};

class CKiv_DevLib {
public:
    // Where the library lives, relative to the program folder.
    static constexpr const char* FileName = "DEVLIB/_DEVLIB.XML";

    // The binary library for the logger holds fewer records than this.
    static constexpr int MaxBinRecords = 1000;
    static constexpr int BinRecordSize = 88;
    static constexpr int BinMfgNameSize = 32;
    static constexpr int BinModelSize = 48;

    CKiv_DevLib() = default;
    ~CKiv_DevLib();

    CKiv_DevLib(const CKiv_DevLib&) = delete;
    CKiv_DevLib& operator=(const CKiv_DevLib&) = delete;

    // Parses the shipped library file (MakeShippedFilePath) and reads it in. FALSE
    // when the file does not parse or the read fails (both have told the
    // user why).
    BOOL Load();
    // The same from a given path.
    BOOL LoadFile(LPCTSTR lpszPath);
    // Deletes every entry and maker.
    void Clear();

    CKiv_DevLibNode* FindDevLibNode(DWORD dwNID) const;
    // The entry's model text, else "Unknown DevID" (maker known, device not)
    // or "Unknown Mfg".
    CString GetDevName(DWORD dwNID) const;
    CKiv_MfgNode* FindMfgNode(DWORD dwNID) const;
    CString GetMfgName(DWORD dwNID) const;

    // Export files for other systems (device table for the web service,
    // device library for the logger). TRUE only when the whole file was
    // written; every failure has been shown to the user.
    BOOL WriteDevLibTabFile(LPCTSTR lpszPath) const;
    BOOL WriteDevLibBinFile(LPCTSTR lpszPath) const;

    // The visible entries in the order both export files walk them: makers
    // with devices in ascending maker id, each maker's devices in ascending
    // device id.
    std::vector<const CKiv_DevLibNode*> GetExportEntries() const;
    // Every entry, makers and devices in ascending id.
    std::vector<const CKiv_DevLibNode*> GetAllEntries() const;

    int m_nVersion = 0; // major * 100 + minor
    CTime m_Date;
    CKiv_MapWordToDevLibMap m_DevMap;
    CKiv_MapWordToMfgNode m_MfgMap;
};

// Sensor codes of the logger channel builders; 0 for a NID not listed.
int GetSDI12SensorCode(DWORD dwNID);
int GetModbusSensorCode(DWORD dwNID);
int GetGSISensorCode(DWORD dwNID);
