#include "settings/PelkUnlockCode.h"

#include "core/SecretCompare.h"

namespace {

constexpr const char* kBuiltInPelkUnlockCode = "Plimsaw";

CString& UnlockCode()
{
    static CString code = kBuiltInPelkUnlockCode;
    return code;
}

} // namespace

const CString& GetPelkUnlockCode()
{
    return UnlockCode();
}

void SetPelkUnlockCode(LPCTSTR code)
{
    UnlockCode() = code;
}

LPCTSTR GetBuiltInPelkUnlockCode()
{
    return kBuiltInPelkUnlockCode;
}

BOOL IsPelkUnlockCode(const CString& typed)
{
    return SecretsEqual(typed, UnlockCode());
}
