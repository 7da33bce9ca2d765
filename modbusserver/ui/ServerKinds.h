#pragma once
// What tells the six laboratory server kinds' documents and views apart:
// one row per kind, in the order the main frame visits them (the server
// kind numbers). The documents and views look their texts and differences
// up here instead of each carrying a copy of the shared code.

#include "modbusserver/CModbusServer.h"
#include "platform/afx/AfxTypes.h"

#include <memory>

struct CServerKindInfo {
    int nKind;                    // ModbusServerKind
    UINT nTemplateId;             // document template and, for Dorevor, its menu
    UINT nOpenCommand;            // the main frame's command that opens the kind
    const char* defaultFile;      // in the Users folder
    DWORD dwMagic2;               // the document file's second magic word
    const char* title;            // every window of the kind
    const char* stopBeforeClose;  // close refused while the server runs
    const char* checkName;        // the periodic check, on the diagnostic output
    const char* emptyFolderText;  // automatic start with the folder setting empty
    BOOL bPrefixRequired;         // the file prefix is checked with the folder
    BOOL bShowsCountdown;         // the periodic check counts down in the view
    BOOL bRescanAfterFiles;       // a scan that found files is repeated a minute later
    // The view.
    UINT nFormId;
    BOOL bStatusLine;             // status line 2927 with countdown and colours
    BOOL bFtp;                    // FTP edits 2492 to 2494
    int nReadingStyle;            // how RefreshReadings shows a value (EReadingStyle)
    double colFactors[3];         // tenths of the list's width
    const char* folderTitle;      // the folder browser's title
    const char* xmlExt;           // save and load dialogs
    const char* xmlName;
    const char* saveFilter;
    const char* loadFilter;
    const char* saveTitle;
    const char* savedText;        // "%s" of the path where the kind names it
    const char* saveFailedText;
    const char* loadTitle;
    const char* loadFailedText;
    const char* loadedText;       // null: no message after a good load
};

enum EReadingStyle {
    kReadingsPlain = 0,     // precision of the parameter, disabled shown as a value
    kReadingsStatus = 1,    // three decimals, "No file" is an error
    kReadingsDorevor = 2,   // as kReadingsStatus, disabled is "Not RUN file"
};

constexpr int kServerKindCount = 6;
constexpr DWORD kServerDocMagic1 = 0x4B6F7276; // "Korv"
constexpr int kServerDocVersion = 1;

// The row of a kind number; null outside 0 to 5.
const CServerKindInfo* FindServerKind(int nKind);
const CServerKindInfo& ServerKind(int nKind);

// A server of the kind, with its defaults.
std::unique_ptr<CModbusServer> MakeModbusServer(int nKind);
