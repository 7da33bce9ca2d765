#include "platform/afx/StringTable.h"

#include "platform/afx/CString.h"

#include <memory>
#include <mutex>

namespace {

std::mutex& ResolverMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const AfxStringResolver>& CurrentResolver()
{
    static std::shared_ptr<const AfxStringResolver> resolver;
    return resolver;
}

} // namespace

void AfxSetStringResolver(AfxStringResolver resolver)
{
    std::shared_ptr<const AfxStringResolver> next;
    if (resolver)
        next = std::make_shared<const AfxStringResolver>(std::move(resolver));
    std::lock_guard lock(ResolverMutex());
    CurrentResolver() = std::move(next);
}

std::optional<std::string> AfxResolveString(UINT nID)
{
    std::shared_ptr<const AfxStringResolver> resolver;
    {
        std::lock_guard lock(ResolverMutex());
        resolver = CurrentResolver();
    }
    // Called outside the lock so a resolver may itself load strings.
    if (!resolver)
        return std::nullopt;
    return (*resolver)(nID);
}

void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, const LPCTSTR* rglpsz, int nString)
{
    CString result;
    const char* p = lpszFormat == nullptr ? "" : lpszFormat;
    while (*p != '\0') {
        const bool placeholder = p[0] == '%' && p[1] >= '1' && p[1] <= '9';
        const int index = placeholder ? p[1] - '1' : -1;
        if (!placeholder || index >= nString || rglpsz == nullptr) {
            result += *p++;
            continue;
        }
        result += rglpsz[index];
        p += 2;
    }
    rString = result;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    CString format;
    if (!format.LoadString(nIDS)) {
        rString.Empty();
        return;
    }
    const LPCTSTR strings[] = {lpsz1};
    AfxFormatStrings(rString, format, strings, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    CString format;
    if (!format.LoadString(nIDS)) {
        rString.Empty();
        return;
    }
    const LPCTSTR strings[] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, strings, 2);
}
