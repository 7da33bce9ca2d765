#include "settings/SecretsFile.h"

#include "core/CPassword.h"
#include "core/ProgramPaths.h"
#include "core/TextHelpers.h"
#include "settings/CAppCfg.h"
#include "settings/CIridiumCfg.h"
#include "settings/CWebDB.h"
#include "settings/CodeUpdateOverrideCodes.h"
#include "settings/OwnerOnlyFile.h"
#include "settings/PelkUnlockCode.h"

#include <cctype>
#include <map>
#include <string>

namespace {

constexpr const char* kSecretsFileKind = "secrets file";

bool AnyValue(const std::string&)
{
    return true;
}

bool ParseScrambleKey(const std::string& text, CPassword::ScrambleKey& key)
{
    if (text.size() != 2 * key.size())
        return false;
    for (char ch : text)
        if (!std::isxdigit(static_cast<unsigned char>(ch)))
            return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = HexPairToByte(text[2 * i], text[2 * i + 1]);
    return true;
}

bool IsScrambleKey(const std::string& text)
{
    CPassword::ScrambleKey key{};
    return ParseScrambleKey(text, key);
}

void ApplyLegacySupervisorPassword(const std::string& value)
{
    CAppCfg::SetLegacySupervisorPassword(value.c_str());
}

void ApplyWebDBHostPassword(const std::string& value)
{
    SetDefaultWebDBHostPassword(value.c_str());
}

void ApplySatelliteMailboxPassword(const std::string& value)
{
    CPop3Mailbox mailbox = CIridiumCfg::GetStandardMailboxDefaults();
    mailbox.m_strPassword = value.c_str();
    CIridiumCfg::SetStandardMailboxDefaults(mailbox);
}

void ApplyPasswordScrambleKey(const std::string& value)
{
    CPassword::ScrambleKey key{};
    if (ParseScrambleKey(value, key))
        CPassword::SetScrambleKey(key);
}

void ApplyPelkUnlockCode(const std::string& value)
{
    SetPelkUnlockCode(value.c_str());
}

template <int nSlot>
void ApplyCodeUpdateOverride(const std::string& value)
{
    SetCodeUpdateOverrideCode(nSlot, value.c_str());
}

struct SecretKey {
    const char* name;
    // Whether the text can be this secret; the reason names the rule.
    bool (*isValid)(const std::string& value);
    const char* rule;
    void (*apply)(const std::string& value);
};

constexpr SecretKey kSecretKeys[] = {
    {"LegacySupervisorPassword", AnyValue, "", ApplyLegacySupervisorPassword},
    {"WebDBHostPassword", AnyValue, "", ApplyWebDBHostPassword},
    {"SatelliteMailboxPassword", AnyValue, "", ApplySatelliteMailboxPassword},
    {"PasswordScrambleKey", IsScrambleKey, "must be 32 hexadecimal digits", ApplyPasswordScrambleKey},
    {"PelkUnlockCode", AnyValue, "", ApplyPelkUnlockCode},
    {"CodeUpdateOverride1", AnyValue, "", ApplyCodeUpdateOverride<0>},
    {"CodeUpdateOverride2", AnyValue, "", ApplyCodeUpdateOverride<1>},
    {"CodeUpdateOverride3", AnyValue, "", ApplyCodeUpdateOverride<2>},
    {"CodeUpdateOverride4", AnyValue, "", ApplyCodeUpdateOverride<3>},
};

const SecretKey* FindSecretKey(const std::string& name)
{
    for (const SecretKey& key : kSecretKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

CString LineReason(const CString& path, int nLine, const std::string& what)
{
    const std::string text = "has a line " + std::to_string(nLine) + " that " + what;
    return OwnerOnlyFileReason(kSecretsFileKind, path, text.c_str());
}

using SecretValues = std::map<const SecretKey*, std::string>;

// The values of the file's lines by key; FALSE with the reason at the first
// line that cannot be used. No reason quotes a line: it may hold a secret.
bool ParseSecrets(const CString& path, const std::string& content, SecretValues& values, CString& strError)
{
    int nLine = 0;
    for (const std::string& line : SplitFileLines(content)) {
        ++nLine;
        if (Trimmed(line).empty())
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            strError = LineReason(path, nLine, "is not a Key=value line");
            return false;
        }
        const SecretKey* key = FindSecretKey(Trimmed(line.substr(0, equals)));
        if (key == nullptr) {
            strError = LineReason(path, nLine, "names no known secret");
            return false;
        }
        std::string value = line.substr(equals + 1);
        if (!key->isValid(value)) {
            strError = LineReason(path, nLine, std::string("sets ") + key->name + ", which " + key->rule);
            return false;
        }
        if (!values.emplace(key, std::move(value)).second) {
            strError = LineReason(path, nLine, std::string("sets ") + key->name + " again");
            return false;
        }
    }
    return true;
}

} // namespace

void RestoreBuiltInSecrets()
{
    CAppCfg::SetLegacySupervisorPassword(CAppCfg::GetBuiltInLegacySupervisorPassword());
    SetDefaultWebDBHostPassword(GetBuiltInWebDBHostPassword());
    CIridiumCfg::SetStandardMailboxDefaults(CIridiumCfg::GetBuiltInStandardMailbox());
    CPassword::SetScrambleKey(CPassword::GetDefaultScrambleKey());
    SetPelkUnlockCode(GetBuiltInPelkUnlockCode());
    for (int i = 0; i < kCodeUpdateOverrideCount; ++i)
        SetCodeUpdateOverrideCode(i, GetBuiltInCodeUpdateOverrideCode(i));
}

BOOL ApplySecretsSetting(const CString& setting, CString& strError)
{
    RestoreBuiltInSecrets();
    if (setting.IsEmpty())
        return TRUE;
    const CString path = MakeAbsoluteProgramPath(setting);
    std::string content;
    if (!ReadOwnerOnlyFile(path, kSecretsFileKind, content, strError))
        return FALSE;
    SecretValues values;
    if (!ParseSecrets(path, content, values, strError))
        return FALSE;
    for (const auto& [key, value] : values)
        key->apply(value);
    return TRUE;
}
