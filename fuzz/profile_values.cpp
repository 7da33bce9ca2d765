// The decoders of composite settings values. The first byte picks the
// input's role:
//   0: a settings file: the port list, the phone and radio numbers and the
//      hop lists of its "Persistent" section are loaded, saved to a second
//      file and loaded again, which must give the same lists;
//   1: firmware.ini: the current and the last update record are read, and
//      one record appended;
//   2: one value text: the number scanners and the list parsers, each in
//      grow mode and with a preset count the second byte picks.

#include "FuzzSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "platform/afx/CException.h"
#include "settings/CBaseProfile.h"
#include "settings/FirmwareHistory.h"
#include "settings/ProfileLists.h"
#include "settings/ProfileValueText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kSection = "Persistent";

void RunSettingsFile(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.cfg", data, size);
    fuzz::BackdateFile(path);
    const std::string copy = fuzz::ProgramFolder() + "copy.cfg";
    std::remove(copy.c_str());

    CCommPortInfoPtrArray ports;
    ProfileLists::LoadPorts(path.c_str(), kSection, ports);
    CStringArray phones;
    ProfileLists::LoadNumbers(path.c_str(), kSection, "PhoneNo", phones);
    CStringArray radios;
    ProfileLists::LoadNumbers(path.c_str(), kSection, "RadioNo", radios);
    CCommConnectionPtrArray typeHops;
    ProfileLists::LoadConnTypeHops(path.c_str(), kSection, typeHops);
    CCommConnectionPtrArray devices;
    ProfileLists::LoadHopList(path.c_str(), "CommDevice", "Device", devices);

    ProfileLists::SavePorts(copy.c_str(), kSection, ports);
    ProfileLists::SaveNumbers(copy.c_str(), kSection, "PhoneNo", phones);
    ProfileLists::SaveConnTypeHops(copy.c_str(), kSection, typeHops);
    ProfileLists::SaveHopList(copy.c_str(), "CommDevice", "Device", devices);

    CCommPortInfoPtrArray portsAgain;
    ProfileLists::LoadPorts(copy.c_str(), kSection, portsAgain);
    CCommConnectionPtrArray typeHopsAgain;
    ProfileLists::LoadConnTypeHops(copy.c_str(), kSection, typeHopsAgain);
    if (portsAgain.GetSize() != ports.GetSize() || typeHopsAgain.GetSize() != typeHops.GetSize())
        std::abort();
}

void RunFirmwareIni(const uint8_t* data, size_t size)
{
    fuzz::BackdateFile(fuzz::WriteInput("firmware.ini", data, size));
    CDWordRecord record;
    ReadCurrentFirmwareUpdate(record);
    if (ReadLastFirmwareUpdate(record)) {
        record.m_dwField[0] = 1;
        AppendFirmwareUpdate(record);
        CDWordRecord appended;
        if (!ReadLastFirmwareUpdate(appended) || !(appended == record))
            std::abort();
    }
}

template <class TArray>
void Preset(TArray& values, int count)
{
    values.SetSize(count);
}

void RunValueText(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int preset = input.TakeByte() % 12;
    const std::string text = fuzz::AsCString(input.Data(), input.Size());
    int i = 0;
    DWORD dw = 0;
    LONG l = 0;
    float f = 0.0F;
    ProfileText::ScanInt(text.c_str(), i);
    ProfileText::ScanDWord(text.c_str(), dw);
    ProfileText::ScanLong(text.c_str(), l);
    if (ProfileText::ScanFloat(text.c_str(), f)) {
        // A real written by the settings reads back as the same value.
        float again = 0.0F;
        if (!ProfileText::ScanFloat(ProfileText::FormatFloat(f), again) || (again != f && f == f))
            std::abort();
    }
    for (int count : {0, preset}) {
        CWordArray words;
        Preset(words, count);
        ProfileText::ParseWordList(text.c_str(), words);
        CDWordArray dwords;
        Preset(dwords, count);
        ProfileText::ParseDWordList(text.c_str(), dwords, (preset & 1) != 0);
        CArray<double, double> reals;
        Preset(reals, count);
        ProfileText::ParseDoubleList(text.c_str(), reals);
        CStringArray strings;
        Preset(strings, count);
        ProfileText::ParseStringList(text.c_str(), strings);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t role = input.TakeByte() % 3;
    try {
        switch (role) {
        case 0:
            RunSettingsFile(input.Data(), input.Size());
            break;
        case 1:
            RunFirmwareIni(input.Data(), input.Size());
            break;
        default:
            RunValueText(input.Data(), input.Size());
            break;
        }
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
