#pragma once
// Archive records written byte by byte, as a stored project holds them, and
// the archive plumbing to load an object from them or store one.

#include "tests/core/ArchiveBytes.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace alarmtest {

class RecordBytes {
public:
    RecordBytes& Int(int32_t n)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<BYTE>((static_cast<uint32_t>(n) >> (8 * i)) & 0xFF));
        return *this;
    }
    RecordBytes& Double(double d)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<BYTE>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    // Short strings only: a length byte, then the characters.
    RecordBytes& Str(const std::string& text)
    {
        m_bytes.push_back(static_cast<BYTE>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A string array: the 16-bit element count, then each string.
    RecordBytes& Strings(std::initializer_list<std::string> texts)
    {
        const auto count = static_cast<uint16_t>(texts.size());
        m_bytes.push_back(static_cast<BYTE>(count & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(count >> 8));
        for (const std::string& text : texts)
            Str(text);
        return *this;
    }
    // The sample record: version 1, status, time, value.
    RecordBytes& Sample(uint32_t status, int32_t time, double value)
    {
        return Int(1).Int(static_cast<int32_t>(status)).Int(time).Double(value);
    }
    // Bytes stored elsewhere, such as an embedded record's stored form.
    RecordBytes& Raw(const std::vector<BYTE>& raw)
    {
        m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    RecordBytes& Append(const RecordBytes& other)
    {
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        return *this;
    }
    RecordBytes Truncated(size_t size) const
    {
        RecordBytes copy;
        copy.m_bytes.assign(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(size));
        return copy;
    }
    const std::vector<BYTE>& Get() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<BYTE> m_bytes;
};

// Loads the object from the bytes; archive errors reach the caller.
template <class T>
void LoadRecord(T& object, const RecordBytes& record)
{
    std::vector<BYTE> bytes = record.Get();
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Close();
}

// The bytes the object's Serialize writes.
template <class T>
std::vector<BYTE> StoreRecord(T& object)
{
    return archivebytes::Stored(object);
}

} // namespace alarmtest
