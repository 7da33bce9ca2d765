#include "programming/hoistrel/HoistrelProfilerRecord.h"

#include <cmath>
#include <iterator>

int HoistrelProfilerRecord::Word(int offset) const
{
    return Byte(offset) | (Byte(offset + 1) << 8);
}

void HoistrelProfilerRecord::SetWord(int offset, int value)
{
    SetByte(offset, value & 0xFF);
    SetByte(offset + 1, (value >> 8) & 0xFF);
}

namespace hoistrel {

namespace {

const char* const kStateNames[] = {"Idle",
                                   "Begin",
                                   "Wait Bluetooth pairing",
                                   "Start profiling",
                                   "Dwell",
                                   "Next position",
                                   "Finish",
                                   "End",
                                   "Error",
                                   "Wait before retry",
                                   "Wait home start",
                                   "Wait return home error",
                                   "Wait return home",
                                   "Wait dwell start"};

const char* const kStepFailureNames[] = {"None",
                                         "Fail check home at begin",
                                         "Go home fail at begin",
                                         "Chk stop fail at wait home start",
                                         "Start profiling fail",
                                         "Next position fail",
                                         "Chk stop fail at dwell start",
                                         "Return home fail",
                                         "Chk stop fail at wait ret home",
                                         "Chk stop fail at wait ret home on error"};

template <size_t N>
CString NameOf(const char* const (&names)[N], int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(N))
        return "Unknown";
    return names[nIndex];
}

FieldValue Checked(double stored, int nMax, LPCTSTR label, LPCTSTR shown)
{
    FieldValue result;
    if (!std::isfinite(stored) || stored < 0 || stored > nMax) {
        result.error.Format("%s: %s does not fit the logger's field.", label, shown);
        return result;
    }
    result.value = static_cast<int>(stored);
    return result;
}

} // namespace

FieldValue TenthsOfMetre(float fMetres, int nMax, LPCTSTR label)
{
    CString shown;
    shown.Format("%g m", static_cast<double>(fMetres));
    return Checked(std::round(static_cast<double>(fMetres) * 10.0), nMax, label, shown);
}

FieldValue TensOfSeconds(int nSeconds, int nMax, LPCTSTR label)
{
    CString shown;
    shown.Format("%d s", nSeconds);
    // Negative seconds are refused before the division could round them
    // to zero.
    return Checked(nSeconds < 0 ? -1.0 : nSeconds / 10, nMax, label, shown);
}

FieldValue Plain(int nValue, int nMax, LPCTSTR label)
{
    CString shown;
    shown.Format("%d", nValue);
    return Checked(nValue, nMax, label, shown);
}

CString StateName(int nIndex)
{
    return NameOf(kStateNames, nIndex);
}

CString StepFailureName(int nIndex)
{
    return NameOf(kStepFailureNames, nIndex);
}

CString TimerText(int nSeconds)
{
    CString text;
    if (nSeconds < 60)
        text.Format("%d", nSeconds);
    else
        text.Format("%02d:%02d:%02d", nSeconds / 3600, (nSeconds % 3600) / 60, nSeconds % 60);
    return text;
}

} // namespace hoistrel
