#pragma once
// Where every file of the program lives: the folders beside the executable,
// the folders each project keeps beside its project file, the monthly data
// folders, and the small functions that split and rebuild path names.
//
// Paths use '/'. Names read from older settings may still carry '\', so both
// count as separators when a path is taken apart. A dot is an extension dot
// only inside the last path component: folders such as ~/.local or
// "Site.Old" never lose their names to an extension change.
//
// The program folder itself comes from the platform layer
// (GetProgramFolder, platform/win/ProgramFolder.h), with a trailing '/'.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CTime;

// Kinds of MakeProgramPath: the sub-folder a bare name is placed in.
enum ProgramPathKind : int {
    PATH_DATA = 1,
    PATH_SYSTEM = 2,
    PATH_ARCHIVE = 7,
    PATH_USERS = 11,
    PATH_WEBPOST = 14,
    PATH_PELKTEST = 15,
};

// True when the file system reports on the path (a file or a folder).
BOOL FileExists(LPCTSTR path);
// True when the path names an existing folder.
BOOL FolderExists(LPCTSTR path);

// Sub-folders of the program folder, each with a trailing '/'.
CString GetUsersFolder();
CString GetSystemFolder();
CString GetWebpostFolder();
CString GetPelkTestFolder();
CString GetTempFolder();
CString GetWebDBXmlFolder();
CString GetWebDBCssFolder();
CString GetWebDBImgFolder();
CString GetSkinFolder();
CString GetSoftwareUpdateFolder();
CString GetFirmwareUpdateFolder();
CString GetZentroFolder();
CString GetZarvoFolder();
CString GetZarvoScriptPath();

// "Webpost/IMG/", created when missing. When it cannot be created the user
// is told and the result is the literal text "Default".
CString GetWebpostImgFolder();

// A name with a separator is returned unchanged; a bare name is placed in the
// sub-folder of the kind (no sub-folder for a kind not listed).
CString MakeProgramPath(LPCTSTR name, int nKind);

// Shipped data the program reads but never writes (device and parameter
// libraries, the palette): placed as MakeProgramFilePath and MakeProgramPath
// place a name, then looked up in the program folder first and in the
// installed data folder second (FindShippedFile, ProgramFolder.h). When
// neither holds it the program folder's path is the answer, so an error
// names the place where the user can put the file.
CString MakeShippedFilePath(LPCTSTR name);
CString MakeShippedProgramPath(LPCTSTR name, int nKind);

// Name rule A: an empty name gives an empty text, an absolute path is
// returned unchanged, anything else is placed in the base folder.
CString MakeProgramFilePath(LPCTSTR name);
CString MakeProgramFilePath(const CString& name);
CString MakeTempFilePath(LPCTSTR name);
CString MakeWebDBXmlFilePath(LPCTSTR name);
CString MakeWebDBCssFilePath(LPCTSTR name);
CString MakeWebDBImgFilePath(LPCTSTR name);
CString MakeSysTempFilePath(LPCTSTR name);

// A bare name goes into "Users/"; a name with a separator stays.
CString MakeUsersFilePath(LPCTSTR name);

// An absolute path stays; anything else is placed in the program folder.
CString MakeAbsoluteProgramPath(LPCTSTR name);

// True for a path that starts with a separator or names a drive (holds ':').
BOOL IsAbsolutePath(LPCTSTR path);

// The path without the program folder in front, when it starts with it
// (compared without regard to case); else unchanged.
CString MakeProgramRelativePath(LPCTSTR path);

// The file beside the executable named after it with the extension given:
// "INI" gives the main settings file.
CString MakeExeNamedPath(LPCTSTR extension);

// The path without its extension, followed by suffix (which brings its own
// dot). A name whose only dot is its first character has no extension.
CString ReplaceFileExt(LPCTSTR path, LPCTSTR suffix);

// "_" and text inserted before the extension dot; a name without an
// extension gets text and "_" in front of it.
CString InsertFileSuffix(LPCTSTR path, LPCTSTR text);

CString ExtractFileName(LPCTSTR path);   // after the last separator
CString ExtractFileTitle(LPCTSTR path);  // the name without its extension
CString ExtractFileExt(LPCTSTR path);    // without the dot; may be empty
CString ExtractFileFolder(LPCTSTR path); // up to and including the last separator
CString GetFileFolderOrDot(LPCTSTR path); // as ExtractFileFolder, "./" when none

// The path without its last two components (see the definition for the
// short forms).
CString TrimLastTwoPathParts(LPCTSTR path);

// Folders a project keeps beside its project file (no trailing '/').
CString GetProjectDataFolder(LPCTSTR projectPath);
CString GetProjectWaveFolder(LPCTSTR projectPath);
CString GetProjectRDIWHFolder(LPCTSTR projectPath);
CString GetProjectReportFolder(LPCTSTR projectPath);
CString GetProjectBackupFolder(LPCTSTR projectPath);
CString GetProjectODBCFolder(LPCTSTR projectPath);
CString GetProjectAlertFolder(LPCTSTR projectPath);
CString GetProjectViewFolder(LPCTSTR projectPath);
CString GetProjectNoteFolder(LPCTSTR projectPath);
CString GetProjectIridiumFolder(LPCTSTR projectPath);
CString GetProjectAlarmFolder(LPCTSTR projectPath);

// Month folders: the project folder, "/YYYY/MM/" of the local time.
CString GetMonthlyDataFolder(LPCTSTR projectPath, const CTime& time);
CString GetMonthlyWaveFolder(LPCTSTR projectPath, const CTime& time);
CString GetMonthlyRDIWHFolder(LPCTSTR projectPath, const CTime& time);

CString GetProjectAutoReportFolder(LPCTSTR projectPath);  // ".Report/Auto"
CString GetProjectReportTempFolder(LPCTSTR projectPath);  // ".Report/~tmp/NReport/"
CString GetProjectExportFolder(LPCTSTR projectPath);      // ".Report/Export"
CString GetReportTemplatePath(LPCTSTR projectPath);       // ".Report/<title>.rtmpl"

// Text functions of the catalogue readers.
CString TrimLeftBlanks(LPCTSTR text);
// Drops leading blanks; 0 when nothing is left, else the word up to the first
// blank goes to word and text keeps the rest (starting with that blank).
BOOL CutWord(CString& word, CString& text);
// CutWord, then the word converted as atoi does.
BOOL CutInt(int& nValue, CString& text);
