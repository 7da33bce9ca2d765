#include "programming/older/OlderParmPicker.h"

namespace {

OlderParmPicker& Picker()
{
    static OlderParmPicker picker;
    return picker;
}

} // namespace

void SetOlderParmPicker(OlderParmPicker picker)
{
    Picker() = std::move(picker);
}

const OlderParmPicker& GetOlderParmPicker()
{
    return Picker();
}
