#include "setup/CKiv2_SetupGSISensorPg.h"

#include "model/DevLibCodes.h"
#include "setup/CKiv2_SetupGSISensorSht.h"

#include <iterator>

IMPLEMENT_DYNCREATE(CKiv2_SetupGSISensorPg, CKiv2_SetupSerialSensorPg)

namespace {

using Pg = CKiv2_SetupSerialSensorPg;

// Baud, frame, time-out (ms) and four sensor arguments.
const SetupArgSlot kGSISlots[] = {
    {2714, Pg::IDC_BAUD, true, false}, {2715, Pg::IDC_FRAME, true, false}, {2713, 2716, false, true},
    {2651, Pg::IDC_ARGUMENT, false, true}, {2653, 2654, false, true},    {2655, 2656, false, true},
    {2657, 2658, false, true},
};

const SerialSensorLayout kGSILayout = {
    CKiv2_SetupGSISensorPg::IDD,
    CKiv2_SetupGSISensorPg::IDS_TITLE,
    DEVTYPE_GSI,
    "This is not a GSI sensor.",
    "Fatal error: unrecognized GSI sensor interface.  Only RS-232 and RS-485 interface are supported.",
    CKiv2_SetupGSISensorPg::IDC_SETTINGS_HEADER,
    "GSI setting",
    "GSI argument",
    kGSISlots,
    false,
};

} // namespace

CKiv2_SetupGSISensorPg::CKiv2_SetupGSISensorPg()
    : CKiv2_SetupSerialSensorPg(kGSILayout, RUNTIME_CLASS(CKiv2_SetupGSISensorSht))
{
}
