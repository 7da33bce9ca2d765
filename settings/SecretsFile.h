#pragma once
// The program's built-in secrets, other than the enciphered files' pass
// phrases (PassPhraseFile.h), as settings. [General] SecretsFile names a
// text file of "Key=value" lines; a relative path is taken from the program
// folder. The keys:
//
//   LegacySupervisorPassword  the supervisor password older builds stored
//                             to mean "no password" (CAppCfg)
//   WebDBHostPassword         the FTP and WWW password of the built-in web
//                             data service host (CWebDB)
//   SatelliteMailboxPassword  the password of the standard satellite
//                             mailbox (CIridiumCfg)
//   PasswordScrambleKey       the key stored passwords are scrambled with
//                             (CPassword), as 32 hexadecimal digits
//   PelkUnlockCode            the service code of a logger's reset to
//                             manufacturer defaults (PelkUnlockCode.h)
//   CodeUpdateOverride1 to 4  the service codes that stand in for a
//                             logger's firmware version in the code update
//                             (CodeUpdateOverrideCodes.h)
//
// A key the file leaves out keeps its built-in value, as do all of them
// when the setting is empty. The value is everything after the first '=',
// spaces included; blank lines are skipped.
//
// The file must be a regular file that only its owner may read or write. A
// file that cannot be used (a line that is not Key=value, an unknown or
// repeated key, a scramble key that is not 32 hexadecimal digits) changes
// nothing: every built-in value stays, and the reason names the file and
// the line, never a value.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Puts back every built-in secret this file's keys set.
void RestoreBuiltInSecrets();

// Makes the setting's secrets the ones in use: the built-in values, replaced
// by those of the named file. FALSE, with the built-in values in force and
// the reason in strError, when the file cannot be used.
BOOL ApplySecretsSetting(const CString& setting, CString& strError);
