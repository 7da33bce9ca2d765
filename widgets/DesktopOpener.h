#pragma once
// Hands a local file, a folder or a web address to the desktop (the file
// manager, the PDF viewer, the web browser) the way a user's double click
// would. Nothing goes through a shell command line: a path is given as a
// local file URL, so no character of it can be read as a command.
//
// The desktop's opener (xdg-open) answers only after it has looked for a
// program for the address: a desktop with none fails then, after Open has
// returned. OpenWatched reports that late failure to the caller.
//
// Tests install an opener of their own that records the addresses.

#include <QUrl>

#include <functional>

class CDesktopOpener {
public:
    virtual ~CDesktopOpener() = default;
    // TRUE when the desktop took the address.
    virtual bool Open(const QUrl& url) = 0;
    // As Open; when the desktop later finds no program for the address,
    // onLateFailure runs (in the GUI thread). Openers that know at once
    // need not override it.
    virtual bool OpenWatched(const QUrl& url, std::function<void()> onLateFailure);
};

// The installed opener, else the one of the desktop (xdg-open).
CDesktopOpener& GetDesktopOpener();
// Installs an opener (null restores the desktop's); the caller keeps it.
void SetDesktopOpener(CDesktopOpener* pOpener);

// The local file URL of a path ('/' separated; a folder may end in '/').
QUrl LocalFileUrl(const char* path);
