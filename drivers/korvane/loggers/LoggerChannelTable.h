#pragma once
// The logger's input channels: 28 entries of name and channel code byte, in
// the order the logger's analog inputs are numbered. A channel entry of a
// logger stores the index into this table; the logger itself is told the
// code. Single-ended inputs have their own number as code, the differential
// pairs carry bit 7, and the four thermistor inputs T0-T3 codes 152-155.

#include "platform/afx/AfxTypes.h"

#include <array>
#include <functional>

struct LoggerChannel {
    const char* name;
    BYTE code;
};

inline constexpr std::array<LoggerChannel, 28> kLoggerChannels{{
    {"AD0", 0},        {"AD1", 1},          {"AD2", 2},          {"AD3", 3},         {"AD4", 4},
    {"AD5", 5},        {"AD6", 6},          {"AD7", 7},          {"AD8", 8},         {"AD9", 9},
    {"AD10", 10},      {"AD11", 11},        {"AD12", 12},        {"AD13", 13},       {"AD14", 14},
    {"AD15", 15},      {"AD0-AD1", 0x80},   {"AD2-AD3", 0x81},   {"AD4-AD5", 0x82},  {"AD6-AD7", 0x83},
    {"AD8-AD9", 0x88}, {"AD10-AD11", 0x89}, {"AD12-AD13", 0x8A}, {"AD14-AD15", 0x8B}, {"T0", 152},
    {"T1", 153},       {"T2", 154},         {"T3", 155},
}};

inline constexpr int LoggerChannelCount = static_cast<int>(kLoggerChannels.size());

// The ranges the channel lists offer.
struct LoggerChannelRange {
    int first;
    int last;
};
inline constexpr LoggerChannelRange SingleEndedChannels{0, 15};
inline constexpr LoggerChannelRange DifferentialChannels{16, 23};
inline constexpr LoggerChannelRange AnalogChannels{0, 23};
inline constexpr LoggerChannelRange ThermistorChannels{24, 27};

inline bool IsLoggerChannelIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < LoggerChannelCount;
}

// The code of table entry nIndex; -1 outside the table.
int ChannelCodeFromIndex(int nIndex);
// The index of the first entry whose code equals nCode with the logged-value
// bits (5 and 6) masked off; -1 when none does.
int ChannelIndexFromCode(int nCode);
// The entry's name; empty outside the table.
const char* ChannelNameFromIndex(int nIndex);
// The analog inputs an entry occupies, one bit per input AD0-AD15: its own
// input for a single-ended entry, both inputs for a differential pair; 0
// for the thermistor inputs and outside the table.
WORD ChannelInputMask(int nIndex);
// Whether the entry reads a differential pair.
bool IsDifferentialChannel(int nIndex);

// Hands the entries of a range to addItem (name, code) in order and stops
// at the table's end or at the first entry addItem refuses (returns FALSE).
// Returns the last answer of addItem (TRUE for an empty range): the channel
// lists of the set-up pages are filled this way.
BOOL AddChannelRange(const LoggerChannelRange& range, const std::function<BOOL(const char*, BYTE)>& addItem);
