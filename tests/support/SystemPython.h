#pragma once
// The Python interpreter the tests start: Debian's, where the packages they
// use (python3-crcmod, python3-pyftpdlib, python3-nmea2) install. A python3 earlier on PATH
// (pyenv, a venv) may not see those packages, and a version manager's shim
// adds about half a second to every start, which a suite of thousands of
// Python starts cannot afford on a small machine.

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace testpython {

// The interpreter's path, or nothing when no python3 is installed.
inline std::optional<std::string> FindPython()
{
    if (::access("/usr/bin/python3", X_OK) == 0)
        return std::string("/usr/bin/python3");
    if (std::system("command -v python3 >/dev/null 2>&1") == 0)
        return std::string("python3");
    return std::nullopt;
}

// The interpreter to name at the head of a shell command.
inline std::string Command()
{
    return FindPython().value_or("python3");
}

} // namespace testpython
