#pragma once
// The project's database connection: an ODBC connection with the project's
// database settings (CODBCConfig). It opens the connection for the
// project, runs statements (or only shows them in preview mode), names the
// project's tables and columns for the product in use, keeps statements
// the database did not take in the project's SQL backup file
// ("<project>.ODBC/fbackup.sql") and replays that file, and reposts stored
// data for a time window.
//
// It is also what the sample logging path of the parameter sources posts
// through (CSampleDatabase).
//
// Archive: version 1 (read and ignored), then the settings' own record.
//
// The connect string may hold a password: texts that show one go through
// MaskConnectSecrets, and what is stored is the connect string as before.
//
// A connection the program lost (a statement refused because the
// connection itself failed, or an open at project open or at a connection
// check that failed) is closed and kept "lost": statements wait in the SQL
// backup file, the next sample post reopens it once, and a reopened
// connection replays the backup file. A failed reopen is tried again when
// the next device interrogation begins (AllowReopen), not by every post of
// the same one, and says nothing: the loss was reported when it happened.
// Close forgets the loss, so a connection that the user or the
// interrogation closed stays closed.
//
// Before a device's first sample post on a connection, and before the
// project's backup file is replayed, a data table the database lacks (or a
// column of it) is made: only Setup Database makes the description tables
// and rows.

#include "datasrc/CODBCConfig.h"
#include "datasrc/CSQLDialect.h"

#include "drivers/base/sampledb/CSampleDatabase.h"
#include "platform/db/CDatabase.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

class CArchive;
class CBaseDataSrc;
class CBaseFile;
class CParmObj;
class CTimeStampData;

class CODBCDBase : public CDatabase, public CSampleDatabase {
    DECLARE_SERIAL(CODBCDBase)
public:
    static constexpr int Version = 1;
    // "SQL Execute" lines show this many characters of a statement.
    static constexpr int ExecLogLength = 127;
    // A statement of the SQL backup file is one line of at most this many
    // characters, and the replay reads lines this long (the general line
    // reader would split them at 2047); longer ones are refused when
    // appended.
    static constexpr int MaxBackupLineLength = 65535;

    CODBCDBase();
    ~CODBCDBase() override;

    void Serialize(CArchive& ar) override;

    CODBCConfig& GetConfig() { return m_Config; }
    const CODBCConfig& GetConfig() const { return m_Config; }

    // Opens the project's connection with connect (or, when it is null or
    // empty and the open is interactive, with the project's own SQLite data
    // source, registered on first use) and keeps the data source of the
    // completed connect string in the settings. Interactive opens show their
    // failure in a message box, the others report it. TRUE when the
    // connection is open afterwards; an open connection is left as it is.
    BOOL OpenProject(LPCTSTR projectPath, LPCTSTR connect, BOOL bInteractive);
    // What the project opens again without asking: the data source
    // element, or the whole connect string where identifiers are quoted and
    // one is kept.
    CString GetReconnectString() const;
    // Closes the connection; a lost one is no longer reopened.
    void Close() override;

    // The connection was lost and waits to be reopened.
    BOOL IsLost() const { return m_bLost; }
    // The project's own open of its connection failed: the next post
    // tries again. The caller reported the failure.
    void MarkLost();
    // A lost connection is no longer reopened (the user sets it up anew).
    void ForgetLoss() { m_bLost = FALSE; }
    // The next post may try once more to reopen a lost connection.
    void AllowReopen() { m_bReopenAllowed = TRUE; }
    // Opens a lost connection again when a reopen is allowed, without
    // asking and without a word on failure; a connection that opens
    // replays the project's SQL backup file. TRUE when it opened.
    BOOL ReopenLost(LPCTSTR projectPath);
    // Whether the refusal came from the connection rather than the
    // statement: a connection error (SQLSTATE class 08), or a driver that
    // knows the connection to be gone.
    BOOL IsConnectionFailure(const CDBException* e) const;
    // Whether the statement met a row the database holds already (SQLSTATE
    // 23000, or 23505 of PostgreSQL).
    static BOOL IsDuplicateKey(const CDBException* e);

    // The project's data sources in project order, for the tables made
    // before a post (the quoted dialect names a table's key by the data
    // source's place). Without it a data source counts as the first.
    void SetDataSrcList(std::function<std::vector<CBaseDataSrc*>()> list) { m_dataSrcList = std::move(list); }
    // Makes the data source's table, or the columns of it, that the
    // database lacks; once per data source and connection. TRUE when the
    // table holds every column afterwards.
    BOOL EnsureDataTable(const CBaseDataSrc& src, LPCTSTR projectPath);
    // The same for every data source of the list that is not deleted: done
    // before the project's backup file is replayed, so that its statements
    // find their tables.
    void EnsureDataTables(LPCTSTR projectPath);
    // TRUE once after an open that registered the project's own SQLite data
    // source: its database is new and has no tables yet.
    BOOL TakeNewEmbeddedSource();

    // The connect string names MS Access or MySQL (any case, not at its
    // very start).
    BOOL IsMSAccessConnect() const;
    BOOL IsMySQLConnect() const;
    // The open connection's driver is SQLite's (the project's own database
    // is one).
    BOOL IsSQLiteDriver() const;
    // The open connection's data source element and the connect string
    // from it (IsolateDSN); FALSE while closed or without a "DSN...;". The
    // static form serves any connection.
    BOOL GetDSNString(CString& dsnPart, CString& connectPart) const
    {
        return GetDSNString(*this, dsnPart, connectPart);
    }
    static BOOL GetDSNString(const CDatabase& db, CString& dsnPart, CString& connectPart);
    // The dialect of the database type and the open connection.
    CSQLDialect GetDialect() const;

    // Runs the statement, or in preview mode only shows it. A refusal
    // raises CDBException.
    void ExecSQL(const CString& sql);
    void ExecSQL(const CString& sql, const std::vector<CDBParam>& params) override;
    void ExecSQL(const CBoundSQL& statement) { ExecSQL(statement.sql, statement.params); }

    // "CREATE TABLE <table>(ID <auto-increment type>,"; SQLite's counter is
    // its own (the settings hold none for it): an INTEGER PRIMARY KEY.
    static constexpr const char* SQLiteAutoIncrement = "INTEGER PRIMARY KEY AUTOINCREMENT";
    CString BuildCreateTablePrefix(const CString& table) const;

    void LogDBException(CDBException* e) override;

    // CSampleDatabase
    BOOL GetEnabled() const override { return m_Config.GetEnabled(); }
    BOOL IsOpen() const override { return CDatabase::IsOpen(); }
    BOOL IsQuotedIdentDB() const override { return m_Config.IsQuotedIdentDB(); }
    CString GetDataTableIdent(CBaseDataSrc* pDataSrc, LPCTSTR projectTitle) override;
    CString GetTimeColumnIdent() override;
    CString GetParmColumnIdent(CBaseDataSrc* pDataSrc, int nParm) override;
    CString AddTimeValue(CTime time, std::vector<CDBParam>& params) override;
    BOOL AppendSQLBackup(LPCTSTR projectPath, const CString& sql, const std::vector<CDBParam>& params) override;
    // A lost connection is reopened (ReopenLost) and the data source's
    // table made (EnsureDataTable).
    void PrepareForPost(CBaseDataSrc* pDataSrc, LPCTSTR projectPath) override;
    // A refusal that is the connection's (IsConnectionFailure) closes the
    // connection as lost, said once in the log.
    void NoteRefusedStatement(const CDBException* e) override;

    // The SQL backup file. Appends the statement as one line to fileName
    // (default "fbackup.sql") in the project's ODBC folder, or to fileName
    // as it stands without a project path; a new file starts with the
    // data source line of the connection, open or lost. FALSE, reported, when the line could
    // not be written whole.
    BOOL AppendSQLBackup(LPCTSTR projectPath, const CString& statement, LPCTSTR fileName = nullptr);
    // Runs the project's "fbackup.sql" (ReplaySQLFile); the statements that
    // fail go to a time-stamped file beside it. TRUE when nothing is left to
    // replay.
    BOOL ReplaySQLBackup(LPCTSTR projectPath);
    // Runs every statement of the file on db, or on the data source its
    // first line names; a statement that fails is appended to failedPath
    // when one is given, and *pnUnsaved counts those that could not be.
    // TRUE when every statement ran. In preview mode the statements are
    // only shown, and the result is FALSE: nothing was done.
    static BOOL ReplaySQLFile(CODBCDBase& db, LPCTSTR path, int& nGood, int& nBad, LPCTSTR failedPath = nullptr,
                              int* pnUnsaved = nullptr);

    // The statements of one sample of parameter nParm.
    CBoundSQL BuildDataInsertSQL(const CBaseDataSrc& src, int nParm, const CTimeStampData& sample,
                                 LPCTSTR projectTitle) const;
    CBoundSQL BuildDataUpdateSQL(const CBaseDataSrc& src, int nParm, const CTimeStampData& sample,
                                 LPCTSTR projectTitle) const;
    // The row of one field note; an empty text is written as a blank.
    CBoundSQL BuildNoteInsertSQL(CTime time, int nType, const CString& note, const CString& detail,
                                 LPCTSTR projectTitle) const;
    // Whether the device's data table holds a row at the sample's time: the
    // number of rows found, 0 also when the query failed (reported).
    long DataRowExists(const CBaseDataSrc& src, const CTimeStampData& sample, LPCTSTR projectTitle);

    // Inserts (or updates, where a row exists) every stored sample of
    // every parameter of every data source from from to to; with pSQLFile
    // the statements are written to it instead. FALSE when a data file
    // cannot be read or the file not written.
    BOOL RepostData(LPCTSTR projectPath, std::span<CBaseDataSrc* const> dataSrcs, CTime from, CTime to,
                    CBaseFile* pSQLFile = nullptr);

    // Posts what the device's data files hold after the newest row of the
    // device in the database, up to storedUntil (the newest time the files
    // hold): a record set whose INSERT never ran because the program ended
    // after its data files were written. Nothing is posted while posting is
    // off, the connection closed or only previewed, while the SQL backup
    // file waits for its replay (its statements bring their rows), or when
    // the database holds no row of the device (what was stored before
    // posting began is the repost's). FALSE, reported, when the newest row
    // or a data file could not be read.
    BOOL PostDataPastNewestRow(LPCTSTR projectPath, CBaseDataSrc& src, CTime storedUntil);

private:
    // Statements of one replay that ran, failed, and failed without
    // reaching the failed-statement file.
    struct CReplayCounts {
        int nGood = 0;
        int nBad = 0;
        int nUnsaved = 0;
    };
    // The connection a replay runs on: the caller's, or the data source the
    // file names, in place of the caller's until Restore.
    class CReplayConnection {
    public:
        explicit CReplayConnection(CODBCDBase& db) : m_db(db) {}
        ~CReplayConnection();
        CReplayConnection(const CReplayConnection&) = delete;
        CReplayConnection& operator=(const CReplayConnection&) = delete;

        // The connection is on the data source of the line afterwards;
        // FALSE when it could not be opened.
        BOOL UseDataSource(const CString& dsnLine);
        // Closes what the replay opened and opens the caller's again.
        void Restore();

    private:
        CODBCDBase& m_db;
        BOOL m_bOpenedOwn = FALSE;
        CString m_strCallerConnect;
        CString m_strCallerDSN;
    };

    void ReplayStatement(const CString& statement, LPCTSTR failedPath, CReplayCounts& counts);
    // Opens with a connect string read from a replay file or kept from an
    // earlier open; failure texts use failFormat with the masked text.
    BOOL OpenForReplay(const CString& connect, const CString& shown, const char* failFormat);
    // How an open tells of its failure.
    enum class OpenFailure { Shown, Reported, Silent };
    // The connect string the project opens with: connect, or the project's
    // own SQLite data source.
    CString ProjectConnect(LPCTSTR projectPath, LPCTSTR connect, BOOL bInteractive, OpenFailure failure);
    BOOL OpenWithConnect(const CString& connect, BOOL bInteractive, OpenFailure failure);
    CString EmbeddedConnect(LPCTSTR projectPath);
    static BOOL NamesUnregisteredEmbeddedSource(LPCTSTR projectPath, const CString& connect);
    static BOOL NamesOtherProjectsDatabase(LPCTSTR projectPath, const CString& connect);
    // The time in the plain dialect's layout ("DateTimeFmt").
    CString TimeText(CTime time) const;
    // The time as the statement writes it: a '?' marker with the time text
    // bound, or the quoted dialect's date literal.
    CString TimeValue(CTime time, std::vector<CDBParam>& params) const;
    // The time of the device's newest row in its data table; 0 when it has
    // none. FALSE, reported, when the query failed or its time is not one
    // of "YYYY-MM-DD HH:MM:SS".
    BOOL NewestDataRowTime(const CBaseDataSrc& src, LPCTSTR projectTitle, CTime& newest);
    BOOL RepostParm(LPCTSTR projectPath, CBaseDataSrc& src, int nParm, CTime from, CTime to, CBaseFile* pSQLFile);
    // How one sample of a repost ended.
    enum class RepostResult { Done, Skipped, WriteFailed };
    RepostResult RepostSample(const CBaseDataSrc& src, int nParm, const CTimeStampData& sample, LPCTSTR projectTitle,
                              CBaseFile* pSQLFile);

    // Closes a connection that failed under a statement and keeps it lost.
    void LoseConnection();

    CODBCConfig m_Config;
    BOOL m_bNewEmbeddedSource = FALSE;
    BOOL m_bLost = FALSE;
    BOOL m_bReopenAllowed = FALSE;
    std::function<std::vector<CBaseDataSrc*>()> m_dataSrcList;
    // The data tables found whole on this connection.
    std::set<std::string> m_checkedTables;
};

// The user data source of a project's own SQLite database: the project's
// name, cut to 32 characters, with the characters data source names may not
// hold made "_".
CString EmbeddedDataSourceName(LPCTSTR projectPath);
// The database file of a project's own data source in its ODBC folder.
CString EmbeddedDatabaseFile(const CString& dataSourceName, const CString& odbcFolder);
// The data source name a project's own database uses: baseName, or the
// first free "baseName_N" when a source of that name holds another
// project's database. Empty when none is free.
CString PickEmbeddedDataSourceName(const CString& baseName, const CString& odbcFolder);

// The project's SQL backup file, or fileName in the project's ODBC folder
// (created when missing); fileName itself when there is no project path.
// Empty, reported, when the folder cannot be created.
CString GetSQLBackupPath(LPCTSTR projectPath, LPCTSTR fileName = nullptr);
BOOL SQLBackupExists(LPCTSTR projectPath);
