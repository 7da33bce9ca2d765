#include "protocols/CDownloadProgress.h"

#include <utility>

namespace {

DownloadProgressFactory& Factory()
{
    static DownloadProgressFactory factory;
    return factory;
}

} // namespace

void SetDownloadProgressFactory(DownloadProgressFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<CDownloadProgress> CreateDownloadProgress(LPCTSTR caption)
{
    if (!Factory())
        return nullptr;
    return Factory()(caption);
}
