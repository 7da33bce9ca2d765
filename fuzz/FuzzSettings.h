#pragma once
// The program's settings for the harnesses whose code reads them (time-outs,
// units, the project and report defaults). A header of its own: only those
// harnesses link the settings library.

#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

namespace fuzz {

// Installs a set of the program's default settings for the whole run. Call
// once, from LLVMFuzzerInitialize.
inline void UseProgramSettings()
{
    static CSettingsSet settings;
    SetSettingsServices(&settings);
}

} // namespace fuzz
