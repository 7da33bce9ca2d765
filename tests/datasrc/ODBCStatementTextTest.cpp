// The texts of the project's statements in each dialect, as the database
// receives them with their values written in.

#include "ODBCTestSupport.h"

#include "datasrc/CODBCDBase.h"
#include "datasrc/CProjectDbSchema.h"

#include "core/CTimeStampData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace odbctest;

const DWORD kODBCStatementTextDevType = 0x00140003;

class StatementText : public ::testing::Test {
protected:
    StatementText()
    {
        CTestDevice& inlet = env.AddDevice("Inlet", 5);
        inlet.DataSrc().SetDevType(kODBCStatementTextDevType);
        inlet.AddParm(kCelsius);
        inlet.AddParm(kKPa);
    }

    CBaseDataSrc& Inlet() { return *env.DataSrcs().front(); }
    std::string Text(const CBoundSQL& statement) { return db.GetDialect().RenderSQL(statement).GetString(); }
    std::string Text(const CString& statement) { return statement.GetString(); }

    const CTime time{2024, 1, 31, 23, 59, 59};
    const CTimeStampData sample{0, time, 7.25};
    CODBCTestEnv env;
    CODBCDBase db;
    CProjectDbSchema schema{db, "/projects/Lake.qpr", env.DataSrcs()};
};

TEST_F(StatementText, PlainDialectWithTheDefaultSettings)
{
    EXPECT_EQ(Text(schema.BuildDevDirTableSQL()),
              "CREATE TABLE _DevDir(ID INTEGER IDENTITY,_DevUniqueID INTEGER PRIMARY KEY,_DevID INTEGER,"
              "_Desc CHAR(64),_NumParm INTEGER,_Note CHAR(255) );");
    EXPECT_EQ(Text(schema.BuildDevDescTableSQL()),
              "CREATE TABLE _DevDesc(ID INTEGER IDENTITY,_DevUniqueID INTEGER,_ParmNo INTEGER,_ParmNID INTEGER,"
              "_ParmName CHAR(32),_ParmUnit INTEGER,_UnitName CHAR(32),_ParmType INTEGER,_TypeName CHAR(32),"
              "_LoRange REAL,_HiRange REAL,_Mfg CHAR(64),_Model CHAR(64),_Note CHAR(255),"
              "PRIMARY KEY(_DevUniqueID, _ParmNo)  );");
    EXPECT_EQ(Text(schema.BuildDevNoteTableSQL()),
              "CREATE TABLE _DevNote(ID INTEGER IDENTITY,_Time DATETIME PRIMARY KEY,_NoteType INTEGER,"
              "_Note CHAR(64),_Detail CHAR(255) );");
    EXPECT_EQ(Text(schema.BuildDevDataTableSQL(Inlet(), 0)),
              "CREATE TABLE _DevData_5(ID INTEGER IDENTITY,_DevUniqueID INTEGER,_Time DATETIME,"
              "PRIMARY KEY(_DevUniqueID, _Time) );");
    EXPECT_EQ(Text(schema.BuildAddParmColumnSQL(Inlet(), *Inlet().GetParmObj(1))),
              "ALTER TABLE _DevData_5 ADD P_0x00010000_001 REAL;");
    EXPECT_EQ(Text(schema.BuildAddNoteColumnSQL(Inlet())), "ALTER TABLE _DevData_5 ADD _Note CHAR(255);");
    EXPECT_EQ(Text(schema.BuildDevDirRowSQL(Inlet())),
              "INSERT INTO _DevDir(_DevUniqueID,_DevID,_Desc,_NumParm,_Note) VALUES(5,1310723,'Inlet',2,'');");
    EXPECT_EQ(Text(schema.BuildDevDescRowSQL(Inlet(), *Inlet().GetParmObj(1), 1)),
              "INSERT INTO _DevDesc(_DevUniqueID,_ParmNo,_ParmNID,_ParmName,_ParmUnit,_UnitName,_ParmType,_TypeName,"
              "_LoRange,_HiRange,_Mfg,_Note) VALUES(5,1,65536,'Pressure',0,'kPa',0,'Unknown',0,0,'','');");
    EXPECT_EQ(Text(db.BuildDataInsertSQL(Inlet(), 0, sample, "Lake")),
              "INSERT INTO _DevData_5(_DevUniqueID,_Time,P_0x00000000_000) VALUES(5,'2024-01-31 23:59:59',7.25);");
    EXPECT_EQ(Text(db.BuildDataUpdateSQL(Inlet(), 0, sample, "Lake")),
              "UPDATE _DevData_5 SET P_0x00000000_000=7.25 WHERE _Time='2024-01-31 23:59:59';");
    EXPECT_EQ(Text(db.BuildNoteInsertSQL(time, 3, "Gate opened", "", "Lake")),
              "INSERT INTO _DevNote(_Time,_NoteType,_Note,_Detail) VALUES('2024-01-31 23:59:59',3,'Gate opened',' ');");
}

TEST_F(StatementText, ProductsWithFormsOfTheirOwn)
{
    db.GetConfig().SetDBType(CODBCConfig::DBMySQL);
    EXPECT_EQ(Text(db.BuildDataInsertSQL(Inlet(), 0, sample, "Lake")),
              "INSERT INTO _DevData_5(_DevUniqueID,_Time,P_0x00000000_000) VALUES(5,'2024-01-31 23:59:59',7.25) "
              "ON DUPLICATE KEY UPDATE P_0x00000000_000=7.25;");
    EXPECT_EQ(Text(db.BuildCreateTablePrefix("My Lake")), "CREATE TABLE `My Lake`(ID INTEGER AUTO_INCREMENT UNIQUE,");

    db.GetConfig().SetDBType(CODBCConfig::DBAccess);
    EXPECT_EQ(Text(db.BuildCreateTablePrefix("_DevDir")), "CREATE TABLE _DevDir(ID AUTOINCREMENT,");
    EXPECT_EQ(Text(db.BuildDataUpdateSQL(Inlet(), 0, sample, "Lake")),
              "UPDATE [_DevData_5] SET [P_0x00000000_000]=7.25 WHERE [_Time]=#2024-01-31 23:59:59#;");

    db.GetConfig().SetDBType(CODBCConfig::DBSQL2000);
    EXPECT_EQ(Text(db.BuildDataInsertSQL(Inlet(), 0, sample, "Lake")),
              "INSERT INTO _DevData_5(_DevUniqueID,_Time,P_0x00000000_000) VALUES(5,'2024-01-31 23:59:59',7.25);");

    // A PostgreSQL user's types.
    db.GetConfig().SetDBType(CODBCConfig::DBOther);
    env.Profile().m_strDateTimeDataType = "TIMESTAMP";
    env.Profile().m_strGenericAutoIncrement = "SERIAL";
    EXPECT_EQ(Text(schema.BuildDevDataTableSQL(Inlet(), 0)),
              "CREATE TABLE _DevData_5(ID SERIAL,_DevUniqueID INTEGER,_Time TIMESTAMP,"
              "PRIMARY KEY(_DevUniqueID, _Time) );");
}

TEST_F(StatementText, QuotedDialect)
{
    db.GetConfig().SetDBType(CODBCConfig::DBOracle);
    const std::string date = "TO_DATE('2024-01-31 23:59:59','YYYY-MM-DD HH24:MI:SS')";
    EXPECT_EQ(Text(schema.BuildDevDirTableSQL()),
              "CREATE TABLE \"_DevDir\" (\"ID\" INTEGER,\"_DevUniqueID\" INTEGER NOT NULL PRIMARY KEY,"
              "\"_DevID\" INTEGER NOT NULL,\"_Desc\" VARCHAR2(64),\"_NumParm\" INTEGER NOT NULL,"
              "\"_Note\" VARCHAR2(255) );");
    EXPECT_EQ(Text(schema.BuildDevNoteTableSQL()),
              "CREATE TABLE \"_DevNote\"(\"ID\" INTEGER,\"_Time\" DATE PRIMARY KEY,\"_NoteType\" INTEGER,"
              "\"_Note\" VARCHAR2(64),\"_Detail\" VARCHAR2(255) );");
    EXPECT_EQ(Text(schema.BuildDevDataTableSQL(Inlet(), 3)),
              "CREATE TABLE \"_DevData_5\"(\"ID\" INTEGER,\"_DevUniqueID\" INTEGER NOT NULL,\"_Time\" DATE  NOT NULL,"
              "CONSTRAINT \"_DevData_Pk3\" PRIMARY KEY(\"_DevUniqueID\", \"_Time\") );");
    EXPECT_EQ(Text(schema.BuildAddParmColumnSQL(Inlet(), *Inlet().GetParmObj(0))),
              "ALTER TABLE \"_DevData_5\" ADD \"P_0x00000000_000\" REAL;");
    EXPECT_EQ(Text(schema.BuildAddNoteColumnSQL(Inlet())), "ALTER TABLE \"_DevData_5\" ADD _Note CHAR(255);");
    EXPECT_EQ(Text(schema.BuildDevDirRowSQL(Inlet())),
              "INSERT INTO \"_DevDir\"(\"_DevUniqueID\",\"_DevID\",\"_Desc\",\"_NumParm\") "
              "VALUES(5,1310723,'Inlet',2);");
    EXPECT_EQ(Text(schema.BuildDevDescRowSQL(Inlet(), *Inlet().GetParmObj(0), 0)),
              "INSERT INTO \"_DevDesc\"(\"_DevUniqueID\",\"_ParmNo\",\"_ParmNID\",\"_ParmName\",\"_ParmUnit\","
              "\"_UnitName\",\"_ParmType\",\"_TypeName\",\"_LoRange\",\"_HiRange\")"
              "VALUES(5,0,0,'Temperature',0,'\xC2\xB0" "C',0,'Unknown',0.00,0.00);");
    EXPECT_EQ(Text(db.BuildDataInsertSQL(Inlet(), 0, sample, "Lake")),
              "INSERT INTO \"_DevData_5\"(\"_DevUniqueID\",\"_Time\",\"P_0x00000000_000\") VALUES(5," + date +
                  ",7.25);");
    EXPECT_EQ(Text(db.BuildDataUpdateSQL(Inlet(), 0, sample, "Lake")),
              "UPDATE \"_DevData_5\" SET \"P_0x00000000_000\"=7.25 WHERE \"_Time\"=" + date + ";");
    EXPECT_EQ(Text(db.BuildNoteInsertSQL(time, 1, "", "Gate", "Lake")),
              "INSERT INTO \"_DevNote\"(\"_Time\",\"_NoteType\",\"_Note\",\"_Detail\") VALUES(" + date +
                  ",1,' ','Gate');");
}

TEST_F(StatementText, SetUpSkipsDeletedDevicesButCountsThemInKeyNames)
{
    CTestDevice& retired = env.AddDevice("Retired", 6);
    retired.AddParm(kCelsius);
    retired.DataSrc().SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    CTestDevice& outlet = env.AddDevice("Outlet", 7);
    outlet.AddParm(kCelsius);
    CProjectDbSchema all(db, "/projects/Lake.qpr", env.DataSrcs());
    db.GetConfig().SetDBType(CODBCConfig::DBOracle);
    db.GetConfig().SetPreview(TRUE); // shown, never executed

    EXPECT_TRUE(all.SetUp());
    const std::string& shown = env.Shell().diag;
    EXPECT_NE(shown.find("\"_DevData_Pk0\""), std::string::npos);
    EXPECT_NE(shown.find("\"_DevData_7\"(\"ID\" INTEGER,"), std::string::npos);
    EXPECT_NE(shown.find("\"_DevData_Pk2\""), std::string::npos);
    EXPECT_EQ(shown.find("Retired"), std::string::npos);
    EXPECT_EQ(shown.find("_DevData_6"), std::string::npos);
    EXPECT_EQ(shown.find("_DevData_Pk1"), std::string::npos);
}

} // namespace
