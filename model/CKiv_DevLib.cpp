#include "model/CKiv_DevLib.h"

#include "core/ProgramPaths.h"
#include "model/CMyOXParser.h"

#include <algorithm>

namespace {

template <class Map>
std::vector<WORD> SortedKeysOf(const Map& map)
{
    std::vector<WORD> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD wKey = 0;
        CObject* pValue = nullptr;
        map.GetNextAssoc(pos, wKey, pValue);
        keys.push_back(wKey);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

template <class Value, class Map>
void DeleteValues(Map& map)
{
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD wKey = 0;
        CObject* pValue = nullptr;
        map.GetNextAssoc(pos, wKey, pValue);
        delete static_cast<Value*>(pValue);
    }
    map.RemoveAll();
}

template <class Value, class Map>
Value* FindValue(const Map& map, WORD wKey)
{
    CObject* pValue = nullptr;
    if (!map.Lookup(wKey, pValue))
        return nullptr;
    return static_cast<Value*>(pValue);
}

} // namespace

CKiv_MapWordToDevLibNode::~CKiv_MapWordToDevLibNode()
{
    DeleteValues<CKiv_DevLibNode>(*this);
}

CKiv_DevLibNode* CKiv_MapWordToDevLibNode::Find(WORD wDevID) const
{
    return FindValue<CKiv_DevLibNode>(*this, wDevID);
}

std::vector<WORD> CKiv_MapWordToDevLibNode::GetSortedKeys() const
{
    return SortedKeysOf(*this);
}

CKiv_MapWordToDevLibMap::~CKiv_MapWordToDevLibMap()
{
    DeleteAll();
}

CKiv_MapWordToDevLibNode* CKiv_MapWordToDevLibMap::Find(WORD wMfgID) const
{
    return FindValue<CKiv_MapWordToDevLibNode>(*this, wMfgID);
}

void CKiv_MapWordToDevLibMap::DeleteAll()
{
    DeleteValues<CKiv_MapWordToDevLibNode>(*this);
}

CKiv_MapWordToMfgNode::~CKiv_MapWordToMfgNode()
{
    DeleteAll();
}

CKiv_MfgNode* CKiv_MapWordToMfgNode::Find(WORD wMfgID) const
{
    return FindValue<CKiv_MfgNode>(*this, wMfgID);
}

std::vector<WORD> CKiv_MapWordToMfgNode::GetSortedKeys() const
{
    return SortedKeysOf(*this);
}

void CKiv_MapWordToMfgNode::DeleteAll()
{
    DeleteValues<CKiv_MfgNode>(*this);
}

CKiv_DevLib::~CKiv_DevLib()
{
    // The makers go first, then the devices.
    m_MfgMap.DeleteAll();
    m_DevMap.DeleteAll();
}

void CKiv_DevLib::Clear()
{
    m_MfgMap.DeleteAll();
    m_DevMap.DeleteAll();
    m_nVersion = 0;
    m_Date = CTime();
}

BOOL CKiv_DevLib::Load()
{
    return LoadFile(MakeShippedFilePath(FileName));
}

BOOL CKiv_DevLib::LoadFile(LPCTSTR lpszPath)
{
    CMyOXParser parser;
    if (!parser.ParseFile(lpszPath))
        return FALSE;
    return parser.ReadDevLib(*this);
}

CKiv_DevLibNode* CKiv_DevLib::FindDevLibNode(DWORD dwNID) const
{
    const CKiv_MapWordToDevLibNode* pDevices = m_DevMap.Find(static_cast<WORD>(GetMfgIDOfNID(dwNID)));
    if (pDevices == nullptr)
        return nullptr;
    return pDevices->Find(static_cast<WORD>(GetDevIDOfNID(dwNID)));
}

CString CKiv_DevLib::GetDevName(DWORD dwNID) const
{
    const CKiv_MapWordToDevLibNode* pDevices = m_DevMap.Find(static_cast<WORD>(GetMfgIDOfNID(dwNID)));
    if (pDevices == nullptr)
        return "Unknown Mfg";
    const CKiv_DevLibNode* pEntry = pDevices->Find(static_cast<WORD>(GetDevIDOfNID(dwNID)));
    if (pEntry == nullptr)
        return "Unknown DevID";
    return pEntry->m_strModel;
}

CKiv_MfgNode* CKiv_DevLib::FindMfgNode(DWORD dwNID) const
{
    return m_MfgMap.Find(static_cast<WORD>(GetMfgIDOfNID(dwNID)));
}

CString CKiv_DevLib::GetMfgName(DWORD dwNID) const
{
    const CKiv_MfgNode* pMfg = FindMfgNode(dwNID);
    return pMfg != nullptr ? pMfg->m_strName : CString("Unknown Mfg");
}

std::vector<const CKiv_DevLibNode*> CKiv_DevLib::GetExportEntries() const
{
    std::vector<const CKiv_DevLibNode*> entries;
    for (WORD wMfgID : m_MfgMap.GetSortedKeys()) {
        if (!m_MfgMap.Find(wMfgID)->m_bHasDevices)
            continue;
        const CKiv_MapWordToDevLibNode* pDevices = m_DevMap.Find(wMfgID);
        if (pDevices == nullptr)
            continue;
        for (WORD wDevID : pDevices->GetSortedKeys()) {
            const CKiv_DevLibNode* pEntry = pDevices->Find(wDevID);
            if (pEntry->m_bVisible)
                entries.push_back(pEntry);
        }
    }
    return entries;
}

std::vector<const CKiv_DevLibNode*> CKiv_DevLib::GetAllEntries() const
{
    std::vector<const CKiv_DevLibNode*> entries;
    for (WORD wMfgID : SortedKeysOf(m_DevMap)) {
        const CKiv_MapWordToDevLibNode* pDevices = m_DevMap.Find(wMfgID);
        for (WORD wDevID : pDevices->GetSortedKeys())
            entries.push_back(pDevices->Find(wDevID));
    }
    return entries;
}

namespace {

struct SensorCodeRow {
    DWORD dwNID;
    int nCode;
};

// The first row with the NID gives the code; the end row (NID 0) gives 0.
template <std::size_t N>
int LookupSensorCode(const SensorCodeRow (&table)[N], DWORD dwNID)
{
    for (const SensorCodeRow& row : table) {
        if (row.dwNID == dwNID || row.dwNID == 0)
            return row.nCode;
    }
    return 0;
}

constexpr SensorCodeRow kSDI12Codes[] = {
    {MakeDevNID(0x1D, 0x0001), 0},  {MakeDevNID(0x13, 0x0002), 1},  {MakeDevNID(0x13, 0x0009), 2},
    {MakeDevNID(0x13, 0x0001), 9},  {MakeDevNID(0x13, 0x0010), 10}, {MakeDevNID(0x28, 0x0000), 11},
    {MakeDevNID(0x13, 0x000F), 12}, {MakeDevNID(0x43, 0x0000), 17}, {MakeDevNID(0x1F, 0x0017), 19},
    {MakeDevNID(0x18, 0x0006), 24}, {MakeDevNID(0x18, 0x0007), 24}, {MakeDevNID(0x5C, 0x0000), 28},
    {MakeDevNID(0x43, 0x0008), 22}, {MakeDevNID(0x43, 0x0001), 16}, {MakeDevNID(0x43, 0x0007), 20},
    {MakeDevNID(0x43, 0x0002), 15}, {MakeDevNID(0x43, 0x0003), 14}, {MakeDevNID(0x43, 0x0006), 18},
    {MakeDevNID(0x43, 0x0004), 13}, {MakeDevNID(0x43, 0x0005), 23}, {MakeDevNID(0x43, 0x000A), 25},
    {MakeDevNID(0x43, 0x000B), 26}, {MakeDevNID(0x43, 0x000C), 27}, {0, 0},
};

constexpr SensorCodeRow kModbusCodes[] = {
    {MakeDevNID(0x1D, 0x0099), 0}, {MakeDevNID(0x26, 0x0096), 1}, {MakeDevNID(0x26, 0x0097), 2},
    {MakeDevNID(0x25, 0x0000), 3}, {MakeDevNID(0x26, 0x0098), 4}, {MakeDevNID(0x10, 0x0107), 5},
    {MakeDevNID(0x11, 0x000B), 6}, {MakeDevNID(0x4C, 0x0000), 7}, {MakeDevNID(0x4C, 0x0001), 8},
    {MakeDevNID(0x10, 0x0110), 9}, {MakeDevNID(0x57, 0x0000), 10}, {MakeDevNID(0x10, 0x0114), 11},
    {0, 0},
};

constexpr SensorCodeRow kGSICodes[] = {
    {MakeDevNID(0x00, 0x0001), 0},  {MakeDevNID(0x2C, 0x0000), 2},  {MakeDevNID(0x38, 0x0001), 3},
    {MakeDevNID(0x34, 0x0001), 4},  {MakeDevNID(0x34, 0x0002), 4},  {MakeDevNID(0x27, 0x0002), 5},
    {MakeDevNID(0x3E, 0x0000), 6},  {MakeDevNID(0x3F, 0x0000), 7},  {MakeDevNID(0x6B, 0x0000), 7},
    {MakeDevNID(0x40, 0x0000), 8},  {MakeDevNID(0x27, 0x0003), 9},  {MakeDevNID(0x27, 0x0004), 10},
    {MakeDevNID(0x42, 0x0000), 11}, {MakeDevNID(0x46, 0x0000), 12}, {MakeDevNID(0x48, 0x0000), 13},
    {MakeDevNID(0x4D, 0x0000), 14}, {MakeDevNID(0x4E, 0x0000), 15}, {MakeDevNID(0x4E, 0x0001), 16},
    {MakeDevNID(0x4E, 0x0002), 17}, {MakeDevNID(0x27, 0x0005), 18}, {MakeDevNID(0x20, 0x0035), 19},
    {MakeDevNID(0x52, 0x0000), 20}, {MakeDevNID(0x10, 0x0111), 21}, {MakeDevNID(0x53, 0x0000), 22},
    {MakeDevNID(0x54, 0x0000), 23}, {MakeDevNID(0x53, 0x0001), 24}, {MakeDevNID(0x55, 0x0000), 25},
    {MakeDevNID(0x56, 0x0000), 26}, {MakeDevNID(0x13, 0x0017), 27}, {MakeDevNID(0x58, 0x0000), 28},
    {MakeDevNID(0x5B, 0x0000), 29}, {MakeDevNID(0x61, 0x0000), 30}, {MakeDevNID(0x53, 0x0002), 31},
    {MakeDevNID(0x61, 0x0003), 32}, {0, 0},
};

} // namespace

int GetSDI12SensorCode(DWORD dwNID)
{
    return LookupSensorCode(kSDI12Codes, dwNID);
}

int GetModbusSensorCode(DWORD dwNID)
{
    return LookupSensorCode(kModbusCodes, dwNID);
}

int GetGSISensorCode(DWORD dwNID)
{
    return LookupSensorCode(kGSICodes, dwNID);
}
