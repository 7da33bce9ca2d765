#include "settings/CodeUpdateOverrideCodes.h"

#include "core/SecretCompare.h"

namespace {

struct OverrideCode {
    const char* builtIn;
    DWORD version;
};

constexpr OverrideCode kOverrideCodes[kCodeUpdateOverrideCount] = {
    {"VKT5093", 40000},
    {"VKT60418", 50000},
    {"VKT718263", 60000},
    {"VKT8301957", 60000},
};

CString& Code(int nSlot)
{
    static CString codes[kCodeUpdateOverrideCount] = {
        kOverrideCodes[0].builtIn, kOverrideCodes[1].builtIn, kOverrideCodes[2].builtIn, kOverrideCodes[3].builtIn};
    return codes[nSlot];
}

bool ValidSlot(int nSlot)
{
    return nSlot >= 0 && nSlot < kCodeUpdateOverrideCount;
}

} // namespace

const CString& GetCodeUpdateOverrideCode(int nSlot)
{
    static const CString none;
    return ValidSlot(nSlot) ? Code(nSlot) : none;
}

LPCTSTR GetBuiltInCodeUpdateOverrideCode(int nSlot)
{
    return ValidSlot(nSlot) ? kOverrideCodes[nSlot].builtIn : "";
}

void SetCodeUpdateOverrideCode(int nSlot, LPCTSTR code)
{
    if (ValidSlot(nSlot))
        Code(nSlot) = code;
}

BOOL FindCodeUpdateOverrideVersion(const CString& typed, DWORD& version)
{
    // Every code is compared, so the time taken does not tell which matched.
    BOOL bFound = FALSE;
    for (int i = 0; i < kCodeUpdateOverrideCount; ++i) {
        if (SecretsEqual(typed, Code(i)) && !bFound) {
            version = kOverrideCodes[i].version;
            bFound = TRUE;
        }
    }
    return bFound;
}
