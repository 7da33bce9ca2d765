#pragma once
// A colour palette that is read from and written to RIFF palette files
// (the palette of the alarm displays, Alarmo.pal, is one). It holds the
// palette's entries; the window layer turns them into colours where it
// draws.
//
// Palette file, little-endian: "RIFF", the size of the rest, the form
// type "PAL ", then a "data" chunk (id, size 4 + 4n, padded to an even
// size) holding the palette version 0x0300, the entry count n and n
// entries of red, green, blue and flags.
//
// Loading and saving tell the user of a failure in a message box (OK
// button), or a load only the log file when its caller asks, and return
// FALSE; a palette that fails to load keeps what it held.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <vector>

class CFile;

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
    bool operator==(const PALETTEENTRY&) const = default;
};

// An entry that holds an index into the system palette instead of a colour.
constexpr BYTE PC_EXPLICIT = 0x02;

class CMyPalette : public CObject {
    DECLARE_SERIAL(CMyPalette)
public:
    static constexpr WORD PaletteVersion = 0x0300;
    // A logical palette holds a 16-bit count.
    static constexpr int MaxEntries = 0xFFFF;

    CMyPalette() = default;
    ~CMyPalette() override = default;

    // Nothing of the palette is archived.
    void Serialize(CArchive& ar) override;

    // Makes the palette from entries; FALSE (palette unchanged) for none or
    // more than MaxEntries.
    BOOL CreatePalette(const std::vector<PALETTEENTRY>& entries);
    BOOL IsCreated() const { return m_entries.empty() ? FALSE : TRUE; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<PALETTEENTRY>& GetEntries() const { return m_entries; }

    // Where a load failure is reported: a message box, or (for a file
    // whose failure the user has already been told of) the log file.
    enum EFailureReport { TellUser, LogOnly };

    BOOL LoadFile(LPCTSTR path, EFailureReport report = TellUser);
    // The settings' name for LoadFile.
    BOOL LoadPaletteFile(LPCTSTR path, EFailureReport report = TellUser) { return LoadFile(path, report); }
    // Creates or overwrites the file.
    BOOL SaveFile(LPCTSTR path);
    // Writes the palette into an open file at its position.
    BOOL SaveToFile(CFile& file);

private:
    BOOL ParsePaletteFile(const std::vector<BYTE>& bytes);
    // The file bytes; FALSE (with the reason logged) when an entry holds a
    // system-palette index, which a display-less program cannot resolve
    // into a colour.
    BOOL BuildFileBytes(std::vector<BYTE>& bytes) const;

    std::vector<PALETTEENTRY> m_entries;
};

// Screens here are never palette devices: they show true colour.
BOOL IsPaletteDevice();
