#pragma once
// The steps every channel builder shares: reading an entry's arguments,
// packing the bytes of a setting slot, and filling a record so that a
// refused build leaves the caller's record as it was.

#include "platform/afx/AfxTypes.h"

#include <functional>

class C420maConfig;
class CKiv_DevArgArray;
class CKiv_DevLibNode;
class CKiv_DevParm;

namespace channelbuild {

// Channel types the record's own names do not cover.
enum ChannelType : int {
    kTypeLevelSerial = 2, // the serial sensor 0x0012:0x0003
    kTypeModbus = 12,
    kTypeNonLinearMV = 13,
    kTypeGenericMA = 16,
    kTypeNMEA183 = 17,
    kTypeSlaveLogger = 21,
    kTypeModbusASCII = 22,
    kTypeDevice1F1C = 27,
};

// Tells the user why the entry cannot be used, in an OK box of the shell
// services (core/ShellServices.h): this folder shows no window itself.
void Refuse(LPCTSTR text);

// Argument i's value; the default when the list is shorter.
float ArgValue(const CKiv_DevArgArray& args, int i, float fDefault = 0.0f);
bool IsNumericArg(const CKiv_DevArgArray& args, int i);
bool IsFileArg(const CKiv_DevArgArray& args, int i);
// A value truncated to an integer; 0 for a value no int holds.
int Truncated(float fValue);
// The low byte of the truncated value.
BYTE LowByte(float fValue);
// A selection index in 0 to nLast, else 0.
BYTE Choice(float fValue, int nLast);

// Puts four bytes, b0 first, into the first four bytes of an 8-byte slot;
// the other four stay as they were.
void PackBytes(double& slot, BYTE b0, BYTE b1, BYTE b2, BYTE b3);
// The same for a 32-bit word in the slot's byte order.
void PutWord(double& slot, DWORD dwWord);
DWORD GetWord(const double& slot);

// Refuses a parameter that carries fewer arguments than the builder
// reads, naming the entry and the parameter. nMost is the largest count
// taken (0: no limit).
bool CheckParmArgCount(const CKiv_DevLibNode& entry, const CKiv_DevParm& parm, int nLeast, int nMost = 0);

// The same for the entry's own argument list, naming the entry.
bool CheckEntryArgCount(const CKiv_DevLibNode& entry, int nLeast, int nMost = 0);

// The NID list := the default parameters' NIDs, in order.
void TakeDefParmNIDs(C420maConfig& config, const CKiv_DevLibNode& entry);
// The switched-power channel and duration of the entry.
void TakePower(C420maConfig& config, const CKiv_DevLibNode& entry);

// Fills a working copy of the given record (a new record when none) and
// hands it over only when fill succeeds: the given record then takes the
// copy's values, or the new record is returned. After fill every record
// takes the entry's log value type and keeps its scaling. Null, with the
// given record untouched and nothing left allocated, when fill fails.
using Fill = std::function<bool(C420maConfig& config)>;
C420maConfig* Build(const CKiv_DevLibNode& entry, C420maConfig* pConfig, const Fill& fill);

} // namespace channelbuild
