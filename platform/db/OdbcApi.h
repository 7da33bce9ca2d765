#pragma once
// The unixODBC headers, made to live beside the class library's Windows
// type names. They declare their own ULONG (unsigned long, 64 bits here),
// which would clash with ours (32 bits as on Windows), so theirs is renamed;
// their BOOL is a macro for int, the same type as ours, and is dropped after.
// Internal to the database classes: no other folder includes ODBC.

#include "platform/afx/AfxTypes.h"

#define ULONG UnixOdbcULong
#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>
#undef ULONG
#undef BOOL
