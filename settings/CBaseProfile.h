#pragma once
// Typed access to one key of an INI settings file, the base of the settings
// objects (CAppProfile, CPersistProfile).
//
// Every operation takes the full path of the file, the section and the key,
// and goes to the file through the platform's profile functions, which keep
// each file parsed once, so hundreds of reads at start-up cost one parse.
// Composite values are one line of blank-separated numbers or double-quoted
// strings; writers put a blank after every number, which the read trims.
// Readers that fill a caller's object return TRUE on success and leave the
// object alone on failure (unless noted); nothing here shows a message.
//
// Every value a writer stores reads back as it was written:
//   - a text with blanks at either end, or one enclosed in a matching pair
//     of quotes, is stored inside double quotes, which the read removes;
//   - a value the read could not take back whole is refused (FALSE) and not
//     written: longer than MaxValueLength characters, holding a line break,
//     or (in string lists and connection hops) holding a double quote. The
//     reason is logged, without the value, and kept for GetLastWriteError.
// Settings dialogs check a text with CanStoreText before they accept it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CCommConnection;
class CCommPortInfo;
class CProfileWriteBatch;
class CRect;
class CSize;

// A record of nine 32-bit values (the firmware update history keeps these).
struct CDWordRecord {
    static constexpr int NumFields = 9;
    DWORD m_dwField[NumFields] = {};
    bool operator==(const CDWordRecord& other) const;
};

class CBaseProfile : public CObject {
    DECLARE_SERIAL(CBaseProfile)
public:
    // A read takes at most this many characters of a value.
    static constexpr int MaxValueLength = 254;

    CBaseProfile() = default;
    ~CBaseProfile() override = default;

    // Settings objects are never stored in archives.
    void Serialize(CArchive& ar) override;

    // Scalars.
    static CString GetString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR def);
    static BOOL WriteString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR text);
    static int GetInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int def);
    static BOOL WriteInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int value);
    static LONG GetLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG def);
    static BOOL WriteLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG value);
    static float GetFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float def);
    static BOOL WriteFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float value);

    // Lists; the array's size before the call is the preset count (0: grow).
    static BOOL GetWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CWordArray& values);
    static BOOL WriteWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CWordArray& values);
    static BOOL GetDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& values);
    static BOOL WriteDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& values);
    static BOOL GetColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& colors);
    static BOOL WriteColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& colors);
    static BOOL GetStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CStringArray& values);
    static BOOL WriteStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CStringArray& values);
    static BOOL GetDoubleList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CArray<double, double>& values);
    static BOOL WriteDoubleList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CArray<double, double>& values);
    static BOOL GetFloatList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CArray<float, float>& values);
    static BOOL WriteFloatList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CArray<float, float>& values);

    // Composite values.
    static COLORREF GetColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF def);
    static BOOL WriteColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF color);
    // Coordinates are stored as 16-bit numbers; a negative one (a window on
    // a screen left of or above the main one) reads back negative.
    static BOOL GetRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, CRect& rect);
    static BOOL WriteRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CRect& rect);
    static BOOL GetSize(LPCTSTR path, LPCTSTR section, LPCTSTR key, CSize& size);
    static BOOL WriteSize(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CSize& size);
    // Nine numbers, or eight (the ninth field then stays).
    static BOOL GetDWordRecord(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordRecord& record);
    static BOOL WriteDWordRecord(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordRecord& record);
    // Port index, baud rate, parity character code, data bits, stop bits,
    // handshake, transfer protocol: exactly seven numbers.
    static BOOL GetPortInfo(LPCTSTR path, LPCTSTR section, LPCTSTR key, CCommPortInfo& info);
    static BOOL WritePortInfo(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CCommPortInfo& info);
    // TCP port, type, relay port, logger port, "type name", "number"; also
    // read without the TCP port, or with the type alone before the strings.
    static BOOL GetConnection(LPCTSTR path, LPCTSTR section, LPCTSTR key, CCommConnection& connection);
    static BOOL WriteConnection(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CCommConnection& connection);

    // Whether WriteString can store text so that it reads back unchanged;
    // pReason (optional) receives why not.
    static BOOL CanStoreText(LPCTSTR text, CString* pReason = nullptr);
    // Why the last writer of this thread refused or failed; empty after a
    // success.
    static CString GetLastWriteError();
    // Ends a batch of writes to path: FALSE when the file could not be
    // written, with the reason kept for GetLastWriteError. Settings objects
    // gather their whole save in one batch, so the file is written once.
    static BOOL CommitWrites(CProfileWriteBatch& batch, LPCTSTR path);
    // Refuses a write: logs the reason (never the value), keeps it for
    // GetLastWriteError and returns FALSE.
    static BOOL RefuseWrite(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CString& reason);

protected:
    // Stores an already formatted value, refusing one that could not be
    // read back. bAsIs: the text must not be quoted (list values carry their
    // own quotes).
    static BOOL WriteValue(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CString& text, bool bAsIs);
};
