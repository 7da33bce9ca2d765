#include "platform/win/SerialLineSpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

// <sys/ioctl.h> would bring the C library's termios back in.
extern "C" int ioctl(int fd, unsigned long request, ...);

int SetLineSpeed(int fd, unsigned int baud)
{
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return errno;
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baud;
    settings.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &settings) != 0)
        return errno;
    return 0;
}

int GetLineSpeed(int fd, unsigned int& baud)
{
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return errno;
    baud = settings.c_ospeed;
    return 0;
}
