// The registry store "registry.ini": the input is the file. The recent-file
// list and the browser's margins are read as the program reads them, a
// value is written and read back, and a key deleted.

#include "FuzzSupport.h"

#include "platform/win/RegistryStore.h"

#include <cstdlib>
#include <string>

namespace {

const char* const kKeys[] = {
    "HKEY_CURRENT_USER\\Software\\Korvane\\Quorix\\Recent File List",
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\PageSetup",
    "HKEY_CURRENT_USER\\Software\\Korvane\\Quorix",
};

void ReadKey(const CRegistryStore& store, const std::string& key)
{
    store.KeyExists(key);
    for (const char* name : {"File1", "File2", "File9", "margin_top", "margin_left", "header", ""})
        store.QueryValue(key, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("registry.ini", data, size);
    fuzz::BackdateFile(path);
    CRegistryStore store(path);
    store.SetRegistryKey("Korvane", "Quorix");
    for (const char* key : kKeys)
        ReadKey(store, key);
    for (const char* entry : {"File1", "File2", "File4"}) {
        store.GetProfileString("Recent File List", entry, "");
        store.GetProfileInt("Recent File List", entry, -1);
    }

    // A value written is the value read, whatever the file held before.
    const CRegistryStore::Value written{CRegistryStore::ValueType::String, " quoted \"text\" ", 0};
    if (store.SetValue(kKeys[0], "File1", written)) {
        const auto read = store.QueryValue(kKeys[0], "File1");
        if (!read || read->type != written.type || read->text != written.text)
            std::abort();
    }
    if (store.WriteProfileInt("Settings", "PreviewPages", 2) && store.GetProfileInt("Settings", "PreviewPages", 0) != 2)
        std::abort();
    store.DeleteKey(kKeys[1]);
    store.DeleteValue(kKeys[2], "Missing");
    return 0;
}
