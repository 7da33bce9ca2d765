#pragma once
// The winch's calibration table (cable position in metres, motor step) as
// the logger holds it, and its text file: comment lines starting with ";",
// then "<position>,<step>" lines, LF line ends.

#include "comm/PelkProgRecords.h"
#include "platform/afx/CString.h"

#include <vector>

namespace hoistrel {

// The most entries the page keeps, and the logger's table reader accepts.
constexpr int MaxCalEntries = 30;

using CalTable = std::vector<PelkLookupEntry>;

float EntryPosition(const PelkLookupEntry& entry);
int EntryStep(const PelkLookupEntry& entry);
PelkLookupEntry MakeEntry(float fPosition, int nStep);

// Writes the table's file; FALSE when the file cannot be opened or written.
BOOL SaveCalTableFile(LPCTSTR path, const CalTable& table);

enum class CalLoadResult { CannotOpen, Loaded };

// Reads good entries in file order, at most MaxCalEntries: lines that do
// not give "%f,%u" are skipped; the first one whose position or step does
// not rise ends the reading with bOutOfOrder set, the entries before it
// kept.
CalLoadResult LoadCalTableFile(LPCTSTR path, CalTable& entries, BOOL& bOutOfOrder);

} // namespace hoistrel
