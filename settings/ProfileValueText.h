#pragma once
// The text forms of the composite settings values: blank-separated number
// lists and double-quoted string lists, read by the rules the settings files
// have always been read with (a C scanf over what is left of the text, then
// a cut after the next blank).
//
// A preset array size greater than zero asks for that many elements (fixed
// count); size zero reads as many as there are (grow mode).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

namespace ProfileText {

// "%d" at the start of text (after blanks): true with the number, whose
// low 32 bits a wider number keeps.
bool ScanInt(const char* text, int& value);
// "%lu": an optional sign and digits, kept to their low 32 bits.
bool ScanDWord(const char* text, DWORD& value);
// "%ld" into a 32-bit long: false for a number outside its range.
bool ScanLong(const char* text, LONG& value);
// "%f" at single precision.
bool ScanFloat(const char* text, float& value);

// Word lists. Fixed count: a value with fewer numbers repeats its last one
// into the remaining elements; extra numbers are ignored. Every element
// keeps the low 16 bits of its number.
bool ParseWordList(const CString& text, CWordArray& values);

// DWORD lists. Fixed count: exactly as many numbers as the preset size, or
// (bTakeFirst) at least that many, the rest ignored.
bool ParseDWordList(const CString& text, CDWordArray& values, bool bTakeFirst = false);

// Lists of reals, each scanned at single precision; fixed counts as the
// DWORD lists.
bool ParseDoubleList(const CString& text, CArray<double, double>& values);

// Double-quoted elements separated by anything; elements hold no quote.
bool ParseStringList(const CString& text, CStringArray& values);

// The text of a real in its "%f" form (six decimals) when that reads back
// as the same single-precision value; otherwise in the shortest exponent
// form that does, so that a very small or very precise value written to a
// settings file is not silently changed.
CString FormatFloat(float value);

} // namespace ProfileText
