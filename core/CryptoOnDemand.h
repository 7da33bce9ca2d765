#pragma once
// libcrypto is opened when a digest is first computed (CryptoOnDemand.cpp),
// not when the program starts.

#include <string>

// Why libcrypto could not be opened or lacked a function; empty when
// nothing failed, or it was not yet asked for.
std::string CryptoLibraryError();
