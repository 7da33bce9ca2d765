#pragma once
// The bound on a log file that is only ever appended to: before a write
// that would take the file past its limit, the file is moved aside to
// "<path>.old" (replacing the one moved there before) and the write starts
// a new file. The log then holds its newest lines in at most twice the
// limit, however fast lines come (a peer of the server may send many).

#include <cstdint>
#include <string>

// The name the full file is moved to.
std::string OldLogFilePath(const std::string& path);

// Makes room for nIncoming bytes in the log file at path, bounded to
// nMaxBytes (0: no bound). false when a full file could not be moved aside;
// the caller then writes on, the bound left to the next line.
bool MakeRoomInLogFile(const std::string& path, std::uint64_t nMaxBytes, std::uint64_t nIncoming);
