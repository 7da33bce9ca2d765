#pragma once
// What a logger channel holds of a serial sensor's library arguments: the
// five 8-byte value slots V1 to V5 (the channel's working value and the
// four ends of its scaling). Several serial kinds pack four code bytes into
// the first four bytes of a slot, leaving its other four bytes as they
// were; the logger program reads them back from there.
//
// An argument the entry does not carry counts as absent everywhere: it
// reads as index 0 of a code table, a byte taken from it is 0, and a slot
// that would take it gets its stated default (or 0.0).

#include "platform/afx/AfxTypes.h"

#include <array>
#include <optional>
#include <vector>

class C420maConfig;
class CKiv_DevLibNode;

// The entry's argument values, in list order.
class CSensorArgs {
public:
    CSensorArgs() = default;
    explicit CSensorArgs(std::vector<double> values) : m_values(std::move(values)) {}
    static CSensorArgs Of(const CKiv_DevLibNode& entry);

    int Count() const { return static_cast<int>(m_values.size()); }
    std::optional<double> At(int i) const;
    // The value, or fallback when the entry has no argument i.
    double Or(int i, double fallback) const { return At(i).value_or(fallback); }
    // Truncated toward zero; 0 when absent or not a number a byte can come
    // from.
    int AsInt(int i) const;

private:
    std::vector<double> m_values;
};

namespace sensorchannel {

// Slot n (1 to 5) of the channel.
double& Slot(C420maConfig& channel, int n);
// The first four bytes of slot n take b[0] to b[3] in memory order.
void PackCodes(C420maConfig& channel, int n, const std::array<BYTE, 4>& codes);

// The code tables; an index outside a table gives 0.
BYTE CodeG1(int nIndex);
BYTE CodeG2(int nIndex);
BYTE CodeM1(int nIndex);
BYTE CodeM2(int nIndex);
BYTE CodeM3(int nIndex);
// Modbus registers a value of data type T occupies: 16-bit and 8-bit types
// one register, 32-bit integers and floats two.
BYTE RegistersOfDataType(int nType);

// V1 to V5 take a0 to a4, each only when that argument exists.
void MapPlainArgs(C420maConfig& channel, const CSensorArgs& args);
void MapGSI(C420maConfig& channel, DWORD dwDevNID, const CSensorArgs& args);
void MapModbusRTU(C420maConfig& channel, DWORD dwDevNID, const CSensorArgs& args);
void MapModbusASCII(C420maConfig& channel, DWORD dwDevNID, const CSensorArgs& args);
// The three codes come from the NMEA field list built from the entry.
void MapNMEA183(C420maConfig& channel, const CSensorArgs& args, const std::array<DWORD, 3>& fieldCodes);

} // namespace sensorchannel
