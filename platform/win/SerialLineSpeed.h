#pragma once
// Bit rates by number rather than by the fixed Bnnn table of <termios.h>,
// which has no entry for rates such as 28800. Kept apart because the kernel's
// termios2 structure cannot be declared beside the C library's termios.

// Both return 0 or an errno value.
int SetLineSpeed(int fd, unsigned int baud);
int GetLineSpeed(int fd, unsigned int& baud);
