// The wizard is reached as the program reaches it: registered with the
// shell, after the other setup sheets, before anything runs.

#include "setup/SetupSheets.h"
#include "setup/newdev/NewDevWizardRun.h"

#include <gtest/gtest.h>

namespace {

class CNewDevWizEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        RegisterSetupSheets();
        RegisterNewDevWizard();
    }
};

[[maybe_unused]] const ::testing::Environment* const kNewDevWiz =
    ::testing::AddGlobalTestEnvironment(new CNewDevWizEnvironment);

} // namespace
