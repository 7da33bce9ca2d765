#pragma once
// The special values and codes inside the records a Pelk logger logs, and
// the plausibility limits of the weather sensors' values: what each
// channel decoder tests a decoded value against before it stores it.

#include "platform/afx/AfxTypes.h"

#include <array>

// The reading marker every value path uses for "no reading".
constexpr double kNoReadingValue = -9999999.0;

// The logger's error value: a magnitude within 99999.49 and 100000.49
// (+-100000). It is stored as no data.
BOOL IsLoggerErrorValue(double dValue);

// From firmware 800 on, the logger logs a value within -200000.5 and
// -199999.5 for a reading it did not take; it is stored as not valid.
BOOL IsLoggerNotValidValue(double dValue);

// An SDI-12 sensor's error reading: strictly between -100000.5 and -99999.5.
BOOL IsSDI12ErrorReading(double dValue);

// A single-value SDI-12 sensor of kind 4 logs a value within -100000.1 and
// -99999 when it kept no new reading: its previous value stands instead.
BOOL IsSDI12KeepPreviousMarker(double dValue);

// Whether a weather sensor's value can be real for its parameter (by the
// NID's group). An error value is never plausible.
BOOL checkValuePlausible(double dValue, DWORD dwNID);

// ---- Packed node groups (a string of nodes with three values each)
// One group takes five bytes: a little-endian 32-bit word, then a byte.
constexpr int kPackedNodeGroupBytes = 5;
constexpr int kPackedNodeValues = 3;

// The three 13-bit codes of a group.
std::array<WORD, kPackedNodeValues> UnpackNodeCodes(const BYTE* pGroup);

// The value of code nSlot (0 to 2) of a group: a special code's value, else
// the slot's scaling. bUnderflowToZero: the setting
// SetRDOStringUnderflowToZero.
double PackedNodeValue(int nSlot, WORD wCode, BOOL bUnderflowToZero);
