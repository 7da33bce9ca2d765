#include "drivers/korvane/derived/CDeriveParm.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CDeriveParm, CObject, 1)

namespace {

constexpr int kFirstVersionWithStringArgs = 2;
constexpr int kFirstVersionWithNumericArgs = 3;
constexpr int kFirstVersionWithBuildKind = 4;

void CopyFloats(CArray<float, float>& target, const CArray<float, float>& source)
{
    target.RemoveAll();
    for (int i = 0; i < source.GetSize(); ++i)
        target.Add(source.GetAt(i));
}

} // namespace

void CDeriveParm::Copy(const CDeriveParm& src)
{
    if (&src == this)
        return;
    m_dwNID = src.m_dwNID;
    m_InputIndexes.Copy(src.m_InputIndexes);
    m_InputNIDs.Copy(src.m_InputNIDs);
    m_Program.Copy(src.m_Program);
    m_StringArgs.Copy(src.m_StringArgs);
    CopyFloats(m_NumericArgs, src.m_NumericArgs);
    m_dwBuildKind = src.m_dwBuildKind;
}

void CDeriveParm::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CDeriveParm::Store(CArchive& ar)
{
    ar << kRecordVersion << m_dwNID;
    m_InputIndexes.Serialize(ar);
    m_InputNIDs.Serialize(ar);
    m_Program.Serialize(ar);
    m_StringArgs.Serialize(ar);
    ar << m_NumericArgs.GetSize();
    for (int i = 0; i < m_NumericArgs.GetSize(); ++i)
        ar << m_NumericArgs.GetAt(i);
    ar << m_dwBuildKind;
}

void CDeriveParm::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CDeriveParm: unknown version of the derived parameter");

    // Everything is read into a new record first, so a failure part-way
    // leaves this one untouched.
    CDeriveParm loaded;
    ar >> loaded.m_dwNID;
    loaded.m_InputIndexes.Serialize(ar);
    loaded.m_InputNIDs.Serialize(ar);
    loaded.m_Program.Serialize(ar);
    if (nVersion >= kFirstVersionWithStringArgs)
        loaded.m_StringArgs.Serialize(ar);
    if (nVersion >= kFirstVersionWithNumericArgs) {
        int nCount = 0;
        ar >> nCount;
        if (nCount < 0)
            AfxThrowArchiveException(CArchiveException::genericException,
                                     "CDeriveParm: negative count of numeric arguments");
        // One at a time: a damaged count ends at the end of the stream.
        for (int i = 0; i < nCount; ++i) {
            float f = 0.0F;
            ar >> f;
            loaded.m_NumericArgs.Add(f);
        }
    }
    if (nVersion >= kFirstVersionWithBuildKind)
        ar >> loaded.m_dwBuildKind;
    Copy(loaded);
}

void CDeriveParmPtrArray::Serialize(CArchive& ar)
{
    SerializeAllOrNothing(ar, kRecordVersion, "CDeriveParmPtrArray", "derived parameter");
}
