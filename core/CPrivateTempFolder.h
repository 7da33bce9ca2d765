#pragma once
// A folder of the system's temporary folder that only this program's user
// can enter, made for one task and removed with everything in it when the
// object goes. Files made there cannot be read, replaced or linked to by
// other users sharing the temporary folder, and nothing is left behind.

#include "platform/afx/CString.h"

#include <string>

class CPrivateTempFolder {
public:
    CPrivateTempFolder();
    ~CPrivateTempFolder();
    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    // False when the folder could not be made; PathOf then gives "".
    bool IsMade() const { return !m_path.empty(); }
    // The path of a file of the folder; name is a bare file name.
    CString PathOf(const CString& name) const;

private:
    std::string m_path; // with a trailing '/', or empty
};
