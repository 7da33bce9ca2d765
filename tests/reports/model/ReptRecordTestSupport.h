#pragma once
// What the report settings record tests share: registered settings, a clock
// pinned where the test wants "now", a fixed time zone, and the plumbing to
// load a record from bytes written after the record layouts.

#include "tests/alarms/AlarmRecordBytes.h"
#include "tests/core/ScopedTimeZone.h"

#include "datasrc/CAcquisitionServices.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace repttest {

// A record as a file holds it, written field by field (ints, DWORDs and
// times as 32-bit little-endian, doubles as 8 bytes, short strings as a
// length byte and the characters, embedded records as stored), and the
// bytes a record's Serialize writes: the alarm record tests' writer.
using Bytes = alarmtest::RecordBytes;
using alarmtest::StoreRecord;

// Written after each record in a fixture: a load that reads one byte too
// few or too many does not find it.
constexpr int32_t kSentinel = 0x5A17C0DE;

inline std::string Text(const CString& text) { return std::string(static_cast<const char*>(text)); }

// The schedule clock, pinned.
class CPinnedClock : public CAcquisitionServices {
public:
    CPinnedClock() { SetAcquisitionServices(this); }
    ~CPinnedClock() override { SetAcquisitionServices(nullptr); }
    CPinnedClock(const CPinnedClock&) = delete;
    CPinnedClock& operator=(const CPinnedClock&) = delete;

    int GetAcqStatusCode() const override { return 0; }
    void SetAcqStatusCode(int) override {}
    void SetAcquirePriority() override {}
    void SetIdlePriority() override {}
    CTime GetCurrentTime() const override { return now; }

    CTime now{1700000000};
};

// Loads the record from the bytes and returns the int that follows it.
template <class T>
int32_t LoadAndReadNext(T& record, const Bytes& bytes)
{
    std::vector<BYTE> buffer = bytes.Get();
    CMemFile file(buffer.data(), static_cast<UINT>(buffer.size()));
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
    int next = 0;
    ar >> next;
    ar.Close();
    return next;
}

// Loads the record from exactly these bytes, in a heap block of their size
// (so that the sanitizer build sees any read past them); archive errors
// reach the caller.
template <class T>
void Load(T& record, const std::vector<BYTE>& bytes)
{
    const auto block = std::make_unique<BYTE[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    CMemFile file(block.get(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
    ar.Close();
}

template <class T>
void Load(T& record, const Bytes& bytes)
{
    Load(record, bytes.Get());
}

// The load raised the archive's exception (which the platform throws as a
// pointer the catcher deletes).
template <class T>
bool LoadRaisesArchiveException(T& record, const std::vector<BYTE>& bytes)
{
    try {
        Load(record, bytes);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// Settings registered for the test, the clock pinned, the zone UTC unless a
// test says otherwise.
class ReptRecordTest : public ::testing::Test {
protected:
    ReptRecordTest() { SetSettingsServices(&settings); }
    ~ReptRecordTest() override { SetSettingsServices(nullptr); }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    CScopedTimeZone zone{"UTC"};
    CSettingsSet settings;
    CPinnedClock clock;
};

} // namespace repttest
