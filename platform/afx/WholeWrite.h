#pragma once
// Writes that go on until every byte is written: a write may take fewer
// bytes than it was given, and a signal may interrupt it. Both return
// false with errno set when the file takes no more (ENOSPC when a write
// takes nothing without saying why).

#include <cstddef>
#include <span>
#include <sys/uio.h>

bool WriteAllBytes(int fd, const void* data, std::size_t size);
// The buffers one after another, IOV_MAX a call, taking up where a short
// write stopped; the buffers are used up as they are written.
bool WriteAllGathered(int fd, std::span<iovec> buffers);

// Copies what is left to read of from into to, to its end, each file from
// where it stands: in the kernel where it can copy between the two, else
// by reads and writes. False with errno set when a read or a write fails.
bool CopyRemainingBytes(int from, int to);
