#pragma once
// The adapter's code update wizard is the logger's under the adapter's
// names: same pages, same container, same messages. No command opens it;
// the adapter menu's code update only says the adapter is up to date.

#include "core/CPelkHexFile.h"
#include "programming/firmware/CCodeUpdateSht.h"

using CAX485CodeUpdateSht = CCodeUpdateSht;
using CAX485CodeUpdatePg1 = CCodeUpdatePg1;
using CAX485CodeUpdatePg2 = CCodeUpdatePg2;
using CAX485CodeUpdatePg3 = CCodeUpdatePg3;
using CAX485HexFile = CPelkHexFile;
