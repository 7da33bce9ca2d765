#include "project/channels/ModbusCodeLookups.h"

#include <array>
#include <cstddef>

namespace {

template <std::size_t N>
int Lookup(const std::array<int, N>& codes, int nIndex)
{
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < N ? codes[static_cast<std::size_t>(nIndex)] : 0;
}

constexpr std::array<int, 2> kCmdCodes = {3, 4};
constexpr std::array<int, 2> kBaudCodes = {3, 4};
constexpr std::array<int, 3> kASCIIBaudCodes = {3, 4, 5};
constexpr std::array<int, 3> kFrameCodes = {2, 0, 3};
constexpr std::array<int, 8> kDataTypeCodes = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int, 5> kASCIIDataTypeCodes = {0, 1, 2, 3, 4};
constexpr std::array<int, 8> kRegisterCounts = {1, 2, 2, 2, 2, 1, 2, 2};

} // namespace

int GetModbusCmdCode(int nIndex) { return Lookup(kCmdCodes, nIndex); }
int GetModbusASCIICmdCode(int nIndex) { return Lookup(kCmdCodes, nIndex); }
int GetModbusWaveCmdCode(int nIndex) { return Lookup(kCmdCodes, nIndex); }

int GetModbusBaudCode(int nIndex) { return Lookup(kBaudCodes, nIndex); }
int GetModbusASCIIBaudCode(int nIndex) { return Lookup(kASCIIBaudCodes, nIndex); }
int GetModbusWaveBaudCode(int nIndex) { return Lookup(kBaudCodes, nIndex); }

int GetModbusFrameCode(int nIndex) { return Lookup(kFrameCodes, nIndex); }
int GetModbusASCIIFrameCode(int nIndex) { return Lookup(kFrameCodes, nIndex); }
int GetModbusWaveFrameCode(int nIndex) { return Lookup(kFrameCodes, nIndex); }

int GetModbusDataTypeCode(int nIndex) { return Lookup(kDataTypeCodes, nIndex); }
int GetModbusASCIIDataTypeCode(int nIndex) { return Lookup(kASCIIDataTypeCodes, nIndex); }
int GetModbusWaveDataTypeCode(int nIndex) { return Lookup(kASCIIDataTypeCodes, nIndex); }

int GetModbusRegisterCount(int nDataTypeCode) { return Lookup(kRegisterCounts, nDataTypeCode); }
