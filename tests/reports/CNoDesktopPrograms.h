#pragma once
// A desktop that has no program for any file, for a scope: the system's
// own opener (xdg-open) finds nothing to start and says so afterwards.

#include "tests/support/ProgramRunner.h"

#include <QTemporaryDir>

namespace reporttest {

class CNoDesktopPrograms {
public:
    CNoDesktopPrograms() = default;
    CNoDesktopPrograms(const CNoDesktopPrograms&) = delete;
    CNoDesktopPrograms& operator=(const CNoDesktopPrograms&) = delete;

private:
    const QTemporaryDir m_empty;
    CScopedEnv m_data{"XDG_DATA_HOME", m_empty.path().toStdString()};
    CScopedEnv m_dataDirs{"XDG_DATA_DIRS", m_empty.path().toStdString()};
    CScopedEnv m_config{"XDG_CONFIG_HOME", m_empty.path().toStdString()};
    CScopedEnv m_desktop{"XDG_CURRENT_DESKTOP", ""};
    CScopedEnv m_display{"DISPLAY", ""};
    CScopedEnv m_browser{"BROWSER", "false"};
};

} // namespace reporttest
