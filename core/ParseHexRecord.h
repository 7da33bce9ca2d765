#pragma once
// The Intel HEX line rules of the logger firmware images: one line, one
// record, at most 32 data bytes, data records of whole 16-bit words, the
// extended segment address kept across lines. The data words go into the
// record's image CRC as they are read.

#include "core/FlashCrc.h"

// Where the lines come from: a firmware container's image (whose end record
// must also sit at address 0, and whose messages say the container is
// corrupted) or a plain .hex file.
enum class HexSource { Container, PlainFile };

// Parses one line into the record: 1 for a valid record, 0 for a line that
// is not a record or an invalid one (after a message box for the faults a
// user must see, and a diagnostic line).
int ParseHexRecord(const char* line, HexRecord& record, HexSource source);
