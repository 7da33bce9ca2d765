#include "platform/afx/SerializedBytes.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CObject.h"

#include <cstdlib>

std::vector<BYTE> SerializeToBytes(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    std::free(data);
    return bytes;
}

void SerializeFromBytes(std::vector<BYTE>& bytes, CObject& object)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}
