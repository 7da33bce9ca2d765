#include "widgets/OrraSetupHooks.h"

namespace {

OrraSetupRunner& OrraSetupRunnerStore()
{
    static OrraSetupRunner runner = nullptr;
    return runner;
}

} // namespace

void SetOrraSetupRunner(OrraSetupRunner runner)
{
    OrraSetupRunnerStore() = runner;
}

OrraSetupRunner GetOrraSetupRunner()
{
    return OrraSetupRunnerStore();
}
