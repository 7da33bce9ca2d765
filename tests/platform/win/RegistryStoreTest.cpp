#include "platform/win/RegistryStore.h"
#include "platform/win/WinError.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { AfxSetRegistryStore(&m_store); }
    void TearDown() override { AfxSetRegistryStore(nullptr); }

    ScratchFolder m_folder;
    std::string m_file = m_folder / "registry.ini";
    CRegistryStore m_store{m_file};
};

TEST_F(RegistryStoreTest, ProfileValuesLiveUnderTheApplicationKey)
{
    m_store.SetRegistryKey("Korvane", "Quorix");
    EXPECT_EQ(m_store.GetApplicationKey(), "HKEY_CURRENT_USER\\Software\\Korvane\\Quorix");
    ASSERT_TRUE(m_store.WriteProfileString("Recent File List", "File1", " /p/a \"b\".qpr "));
    ASSERT_TRUE(m_store.WriteProfileString("Recent File List", "File2", ""));
    ASSERT_TRUE(m_store.WriteProfileInt("Settings", "Pages", -2));
    EXPECT_EQ(ScratchFolder::ReadFile(m_file), "[HKEY_CURRENT_USER\\Software\\Korvane\\Quorix\\Recent File List]\r\n"
                                               "File1=\" /p/a \"b\".qpr \"\r\n"
                                               "File2=\"\"\r\n"
                                               "[HKEY_CURRENT_USER\\Software\\Korvane\\Quorix\\Settings]\r\n"
                                               "Pages=dword:fffffffe\r\n");

    // Another store on the same file, as after a restart.
    CRegistryStore reopened(m_file);
    reopened.SetRegistryKey("Korvane", "Quorix");
    struct Case {
        const char* section;
        const char* entry;
        const char* expected;
    };
    const Case strings[] = {
        {"recent file list", "FILE1", " /p/a \"b\".qpr "}, // exact text, names ignore case
        {"Recent File List", "File2", ""},                 // empty is not missing
        {"Recent File List", "File3", "dflt"},             // missing
        {"Settings", "Pages", "dflt"},                     // a number is no string
    };
    for (const Case& c : strings) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(reopened.GetProfileString(c.section, c.entry, "dflt"), c.expected);
    }
    EXPECT_EQ(static_cast<int>(reopened.GetProfileInt("settings", "pages", 7)), -2);
    EXPECT_EQ(reopened.GetProfileInt("Recent File List", "File1", 7), 7u) << "a string is no number";
    EXPECT_EQ(reopened.GetProfileInt("Settings", "Missing", 7), 7u);

    EXPECT_TRUE(m_store.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_TRUE(m_store.WriteProfileString("Recent File List", "Never there", nullptr));
    EXPECT_EQ(reopened.GetProfileString("Recent File List", "File1", "gone"), "gone");
    EXPECT_TRUE(m_store.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(ScratchFolder::ReadFile(m_file), "[HKEY_CURRENT_USER\\Software\\Korvane\\Quorix\\Recent File List]\r\n"
                                               "File2=\"\"\r\n");
}

TEST_F(RegistryStoreTest, RegistryCallsCreateOpenSetQueryAndDelete)
{
    const char* pageSetup = "Software\\Microsoft\\Internet Explorer\\PageSetup";
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, pageSetup, 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, pageSetup, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    const char margin[] = "0.750000";
    EXPECT_EQ(RegSetValueEx(key, "margin_top", 0, REG_SZ, reinterpret_cast<const BYTE*>(margin), sizeof margin),
              ERROR_SUCCESS);
    DWORD pages = 3;
    EXPECT_EQ(RegSetValueEx(key, "pages", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&pages), sizeof pages),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, "blob", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&pages), sizeof pages),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, pageSetup, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, pageSetup, 0, KEY_READ, nullptr), ERROR_INVALID_HANDLE);
    HKEY other = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, pageSetup, 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft", 0, KEY_READ, &parent), ERROR_SUCCESS)
        << "a key above a created one exists";
    RegCloseKey(parent);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "MARGIN_TOP", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof margin);
    char small[4];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, "margin_top", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof margin);
    char text[32];
    size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(key, "margin_top", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, margin);
    DWORD number = 0;
    size = sizeof number;
    EXPECT_EQ(RegQueryValueEx(key, "pages", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 3u);

    EXPECT_EQ(RegDeleteValue(key, "margin_top"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "margin_top"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueEx(key, "margin_top", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryStoreTest, RefusesWhatTheFileCouldNotHoldBack)
{
    m_store.SetRegistryKey("Korvane", "Quorix");
    ASSERT_TRUE(m_store.WriteProfileString("S", "kept", "1"));
    std::string before = ScratchFolder::ReadFile(m_file);
    struct Case {
        const char* section;
        const char* entry;
        const char* value;
    };
    const Case cases[] = {
        {"S", "k", "line\r\n[Other]\r\nx=\"y"},
        {"S", "a=b", "v"},
        {"S", ";comment", "v"},
        {"S", "[section", "v"},
        {"S]x", "k", "v"},
        {"S\nT", "k", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_FALSE(m_store.WriteProfileString(c.section, c.entry, c.value));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(ScratchFolder::ReadFile(m_file), before);
}

} // namespace
