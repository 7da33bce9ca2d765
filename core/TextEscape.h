#pragma once
// Making outside text (device, parameter and unit names, paths) safe to
// stand in the text files the program writes for other programs: XML
// character data and CSV fields.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The text with &, <, >, " and ' written as character references, so that it
// reads back as it was inside an element or an attribute value.
CString EscapeXmlText(LPCTSTR text);

// The text as one quoted CSV field: in double quotes, each double quote
// inside doubled.
CString QuoteCsvField(LPCTSTR text);

// The text as one CSV field: as it stands when it holds no comma, double
// quote or line break, else quoted as QuoteCsvField quotes it.
CString MakeCsvField(LPCTSTR text);

// The text as XML 1.0 can hold it: well-formed UTF-8 without the characters
// XML 1.0 forbids. Every byte of a malformed or overlong sequence, every
// encoded surrogate, every control character but tab, line feed and
// carriage return, and U+FFFE and U+FFFF become U+FFFD, so the reader sees
// where something was. *pnChanged (when given) gets how many were replaced.
CString MakeXml10Text(const CString& text, int* pnChanged = nullptr);
