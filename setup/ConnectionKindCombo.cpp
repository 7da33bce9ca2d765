#include "setup/ConnectionKindCombo.h"

#include "comm/CCommConnection.h"
#include "platform/ui/CComboBox.h"

#include <span>

namespace {

constexpr int kAllKinds[] = {0, 8, 34, 38, -1};
constexpr int kLoggerKinds[] = {0, 12, 20, 26, 16, 24, 28, 30, 34, 36, 38, -1};
constexpr int kDirectOnly[] = {0, -1};
constexpr int kOttKindsAdvanced[] = {5, 6, 0, 9, 12, 13, 20, 21, 26, 27, 16, 17, 24, 25, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, -1};
constexpr int kOttKinds[] = {5, 6, 0, 9, 13, 21, 27, 17, 25, 29, 31, 35, 37, 39, -1};
constexpr int kOtherKindsAdvanced[] = {0, 9, 12, 13, 20, 21, 26, 27, 16, 17, 24, 25, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, -1};
constexpr int kOtherKinds[] = {0, 9, 13, 21, 27, 17, 25, 29, 31, 35, 37, 39, -1};

// Handar 3P: reached the one way its list gives, so the box is locked.
constexpr DWORD kLockedType = 0x10401;

struct TypeRange {
    DWORD dwFirst;
    DWORD dwLast;
};

// The maker's loggers and smart sensors, the Kalesto and the generic
// 4-20 mA devices: only the kinds of a logger's own link.
constexpr TypeRange kLoggerTypes[] = {{0x10080, 0x10084}, {0x10183, 0x10183}, {0x10700, 0x10702}};
constexpr TypeRange kDirectOnlyTypes[] = {{0x10085, 0x10086}, {0x10281, 0x10281}, {0x10001E, 0x10001E}};
// OTT's serial instruments, which also take the infrared adapters.
constexpr TypeRange kOttTypes[] = {{0x10180, 0x10182}, {0x10184, 0x10185}};

bool InRanges(DWORD dwType, std::span<const TypeRange> ranges)
{
    for (const TypeRange& range : ranges) {
        if (dwType >= range.dwFirst && dwType <= range.dwLast)
            return true;
    }
    return false;
}

} // namespace

const int* GetConnectionKinds(DWORD dwDevType, BOOL bAllKinds, BOOL bAdvanced)
{
    if (bAllKinds)
        return kAllKinds;
    if (InRanges(dwDevType, kLoggerTypes))
        return kLoggerKinds;
    if (InRanges(dwDevType, kDirectOnlyTypes))
        return kDirectOnly;
    if (InRanges(dwDevType, kOttTypes))
        return bAdvanced ? kOttKindsAdvanced : kOttKinds;
    return bAdvanced ? kOtherKindsAdvanced : kOtherKinds;
}

BOOL FillConnectionKindCombo(CComboBox* pCombo, DWORD dwDevType, BOOL bAllKinds)
{
    if (pCombo == nullptr)
        return FALSE;
    const BOOL bFilled =
        FillConnTypeCombo(pCombo, GetConnectionKinds(dwDevType, bAllKinds, IsAdvanceInterfaceOn()), CONN_NAME_LONG);
    pCombo->EnableWindow(dwDevType == kLockedType ? FALSE : TRUE);
    return bFilled;
}

BOOL SelectComboItemByData(CComboBox* pCombo, DWORD_PTR dwData)
{
    for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i) {
        if (pCombo->GetItemData(i) == dwData) {
            pCombo->SetCurSel(i);
            return TRUE;
        }
    }
    return FALSE;
}
