#pragma once
// Hands a local file, a folder or a web address to the desktop (the file
// manager, the PDF viewer, the web browser) the way a user's double click
// would. Nothing goes through a shell command line: a path is given as a
// local file URL, so no character of it can be read as a command.
//
// Tests install an opener of their own that records the addresses.

#include <QUrl>

class CDesktopOpener {
public:
    virtual ~CDesktopOpener() = default;
    // TRUE when the desktop took the address.
    virtual bool Open(const QUrl& url) = 0;
};

// The installed opener, else the one of the desktop (QDesktopServices).
CDesktopOpener& GetDesktopOpener();
// Installs an opener (null restores the desktop's); the caller keeps it.
void SetDesktopOpener(CDesktopOpener* pOpener);

// The local file URL of a path ('/' separated; a folder may end in '/').
QUrl LocalFileUrl(const char* path);
