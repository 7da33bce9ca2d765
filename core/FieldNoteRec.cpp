#include "core/FieldNoteRec.h"

namespace {

constexpr const char* kTypeNames[FieldNoteRec::kNumTypes] = {
    "Custom",           "Begin test",     "End test",                   "Calibrate",
    "Maintenace",       "Out of range",   "Sensor failure",             "QC failure (unusable data)",
    "QC failure (usable data)", "Information only", "Offline",          "Out of service",
};

bool IsType(int nType)
{
    return nType >= 0 && nType < FieldNoteRec::kNumTypes;
}

} // namespace

FieldNoteRec::FieldNoteRec() : m_time(CTime::GetCurrentTime()) {}

CString FieldNoteRec::GetTypeName(int nType)
{
    return IsType(nType) ? CString(kTypeNames[nType]) : CString();
}

void FieldNoteRec::SetType(int nType, BOOL bReplaceText)
{
    if (!IsType(nType))
        return;
    m_nType = nType;
    if (bReplaceText)
        m_strNote = kTypeNames[nType];
}
