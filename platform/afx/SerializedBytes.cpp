#include "platform/afx/SerializedBytes.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CObject.h"

#include <cstdlib>

std::vector<BYTE> StoreToBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    std::free(data);
    return bytes;
}

void LoadFromBytes(std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

std::vector<BYTE> SerializeToBytes(CObject& object)
{
    return StoreToBytes([&](CArchive& ar) { object.Serialize(ar); });
}

void SerializeFromBytes(std::vector<BYTE>& bytes, CObject& object)
{
    LoadFromBytes(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}
