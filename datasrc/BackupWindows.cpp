#include "datasrc/BackupWindows.h"

namespace {

CRestoreProgressFactory* g_pRestoreProgressFactory = nullptr;

} // namespace

void SetRestoreProgressFactory(CRestoreProgressFactory* pFactory)
{
    g_pRestoreProgressFactory = pFactory;
}

std::unique_ptr<CRestoreProgress> CreateRestoreProgress()
{
    if (g_pRestoreProgressFactory == nullptr)
        return nullptr;
    return g_pRestoreProgressFactory->CreateRestoreProgress();
}
