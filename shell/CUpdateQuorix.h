#pragma once
// Help > Check for Updates: reads the version file "_quorix6ver.txt" from
// the QuorixUpdateURL folder, and when a newer version is offered and the
// user agrees, downloads the update that fits the running version into
// "SoftwareUpdate/quorixupdate.tar.gz" for the launcher to install on the next
// start. The file only takes that name once its length and CRC-32 match the
// version file's; anything else is removed, so the launcher never finds a
// partial or damaged update. This program never runs the file.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

class CUpdateQuorix {
public:
    static constexpr const char* kVersionFileName = "_quorix6ver.txt";
    static constexpr const char* kUpdateFileName = "quorixupdate.tar.gz";
    static constexpr const char* kMarkerFileName = "quorixupdate.txt";
    // The download's name until it has been checked.
    static constexpr const char* kPartialFileName = "quorixupdate.tar.gz.part";
    static constexpr int kMaxFileNameLength = 511;
    static constexpr UINT IDS_DOWNLOAD_CAPTION = 62916;

    CUpdateQuorix() = default;
    virtual ~CUpdateQuorix() = default;

    // The whole check: 1 when a checked update now waits in the update
    // folder, else 0.
    int CheckForUpdate();
    // Downloads one address into localPath: 1 when it came whole and has
    // expectedLength bytes, 0 on a failure (told to the user where the
    // transfer itself failed) or a cancel.
    int DownloadUpdateFile(const CString& localPath, const CString& address, LONG expectedLength);

    // The version as one number: major x 100000 + minor x 1000 + build.
    static int VersionNumber(int nMajor, int nMinor, int nBuild) { return nMajor * 100000 + nMinor * 1000 + nBuild; }

protected:
    struct Version {
        int nMajor = 0;
        int nMinor = 0;
        int nBuild = 0;
        int Number() const { return VersionNumber(nMajor, nMinor, nBuild); }
    };
    // The running program's version.
    virtual Version GetProgramVersion() const;
    // The QuorixUpdateURL setting.
    virtual CString GetUpdateURL() const;
    // Whether the progress box is shown; tests run without it.
    virtual BOOL ShowProgress() const { return TRUE; }

private:
    // What the version file offers for this program.
    struct Offer {
        CString fileName;
        Version version;
        LONG nLength = 0;
        DWORD dwCrc32 = 0;
    };
    class LineReader;

    BOOL ReadVersionFile(const CString& address, std::string& text);
    BOOL ParseVersionFile(const std::string& text, Offer& offer);
    BOOL FindEntry(LineReader& reader, Offer& offer);
    BOOL ReadFileLines(LineReader& reader, Offer& offer, BOOL bHead);
    BOOL ReadLengthAndCrc(LineReader& reader, LONG& nLength, DWORD& dwCrc);
    int DownloadAndCheck(const CString& folder, const CString& address, const Offer& offer);

    static BOOL ParseFileName(const std::string& line, CString& name);
    static BOOL ParseLength(const std::string& line, LONG& nLength);
    static BOOL ParseCrc(const std::string& line, DWORD& dwCrc);
    static BOOL ParseTriple(const std::string& line, const char* key, char separator, int values[3]);
    static BOOL ParseDate(const std::string& line);
    static void RemoveFile(const CString& path);
};
