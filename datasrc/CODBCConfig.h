#pragma once
// The project's database settings: whether posting is on, whether the
// connection was open when the project was last left, the data source and
// connect string of the last successful open, the database product and the
// preview switch.
//
// Archive (version 3): version; connected; DSN; connect string; database
// type; preview (version 2 on); enabled (version 3 on). Fields an older
// record lacks keep their defaults, so a record of version 1 or 2 loads
// with posting off.
//
// The stored connect string is what the driver manager completed, and so
// may hold a password: it is never written to any output (see
// ConnectString.h for the masked form).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CODBCConfig : public CObject {
    DECLARE_SERIAL(CODBCConfig)
public:
    static constexpr int Version = 3;

    // Database products; each decides the SQL dialect of the statements.
    enum DBType : int {
        DBOther = 0,
        DBAccess = 1,
        DBSQL2000 = 2,
        DBExcel = 3,
        DBMySQL = 4,
        DBOracle = 5,
    };

    // The product table in the order the setup dialog lists it.
    static int GetDBTypeCount();
    // The code and the shown name of row i; -1 and an empty text outside.
    static int GetDBTypeId(int i);
    static CString GetDBTypeName(int i);

    CODBCConfig() = default;

    // Refuses a stored version outside 1 to 3 with a bad-schema archive
    // error: the fields that follow could not be told apart.
    void Serialize(CArchive& ar) override;

    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(int bEnabled) { m_bEnabled = bEnabled; }
    BOOL GetConnected() const { return m_bConnected; }
    void SetConnected(int bConnected) { m_bConnected = bConnected; }
    // The last open should be restored: it was open and named a data source.
    BOOL IsReconnectable() const { return m_bConnected && !m_strDSN.IsEmpty(); }

    BOOL IsQuotedIdentDB() const { return m_nDBType == DBOracle; }
    BOOL IsAccessDB() const { return m_nDBType == DBAccess; }
    BOOL IsSQL2000DB() const { return m_nDBType == DBSQL2000; }
    BOOL IsMySQLDB() const { return m_nDBType == DBMySQL; }

    const CString& GetDSN() const { return m_strDSN; }
    void SetDSN(const CString& dsn) { m_strDSN = dsn; }
    const CString& GetConnect() const { return m_strConnect; }
    void SetConnect(const CString& connect) { m_strConnect = connect; }
    int GetDBType() const { return m_nDBType; }
    void SetDBType(int nType) { m_nDBType = nType; }
    BOOL GetPreview() const { return m_bPreview; }
    void SetPreview(int bPreview) { m_bPreview = bPreview; }

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    BOOL m_bConnected = TRUE;
    BOOL m_bEnabled = FALSE;
    // "DSN=<name>;": the data source element of the connect string.
    CString m_strDSN;
    // The connect string from "DSN" to its end.
    CString m_strConnect;
    int m_nDBType = DBOther;
    BOOL m_bPreview = FALSE;
};
