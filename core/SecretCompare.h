#pragma once
// Comparison of secrets (passwords, pass phrases) that takes the same time
// wherever the two texts first differ, so the time a check takes does not
// tell how much of a guess was right.

#include "platform/afx/CString.h"

// TRUE when the two texts are equal byte for byte (case-sensitive, nothing
// trimmed). Both are hashed under a key drawn once per run and the two
// digests compared in constant time, so neither the position of the first
// difference nor the length of the stored secret shows in the timing.
BOOL SecretsEqual(const CString& a, const CString& b);
