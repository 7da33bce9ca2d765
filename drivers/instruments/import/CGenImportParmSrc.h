#pragma once
// The source of the generic file import: a device whose readings come from
// files another program writes (or an ODBC table), not from a link. It
// holds the NIDs of the value columns with their pairings (CDeviceParmMap)
// and the import configuration (CGenImportConfig).
//
// Project record: the base's record, a version word (2), the configuration,
// then (from 2) the NID list and the pairings. A loaded configuration
// without a column map gets one column per NID, value index by position.
// On loading every parameter gets a sample queue.
//
// The work is split by concern: the parameter list here, the import of one
// file by format (CGenImportParmSrcImport.cpp), the automatic import of a
// file or file pattern (CGenImportParmSrcAutoImport.cpp), the laboratory
// result files (CGenImportParmSrcLab.cpp) and the ODBC table import
// (CGenImportParmSrcODBC.cpp).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/import/CGenImportConfig.h"
#include "drivers/base/CBaseParmSrc.h"

#include <memory>

class CCreateDevContext;
class CImportDevContext;
class CInterogateDevContext;
class CImportTable;

class CGenImportParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CGenImportParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    // The laboratory result formats, by their file-format code.
    enum LabKind { LabChromeleon = 8, LabCMS5000 = 9, LabAgilent = 10 };
    // The other file formats the dispatch tells apart.
    static constexpr int kFormatDayOfYear = 2;
    static constexpr int kFormatTab = 5;
    static constexpr int kFormatAquadopp = 6;
    static constexpr int kFormatPD0 = 7;
    // What an automatic import does with a file it imported.
    enum AfterImportAction { ActionLeave = 0, ActionDelete = 1, ActionTruncate = 2, ActionArchive = 3 };

    CGenImportParmSrc();
    ~CGenImportParmSrc() override;

    void Serialize(CArchive& ar) override;

    CGenImportConfig& GetConfig() const { return *m_pConfig; }
    CDeviceParmMap& GetParmMap() { return m_Map; }

    // Gives every column its value index (date and time parts their
    // negative codes); the column count.
    static int NumberImportColumns(CGenImportConfig& config) { return config.NumberColumns(); }

    // ---- The parameter list
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL addParmToExistingDataSrc(DWORD dwNID, int nPosition) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }

    // ---- No link
    BOOL openCommChannel() override { return FALSE; }
    BOOL closeCommChannel() override { return FALSE; }
    BOOL isCommChannelOpen() override { return FALSE; }
    BOOL initializeIODevice() override { return TRUE; }
    CCommBase* getComm() override { return nullptr; }

    // ---- Imports
    // One file (or the ODBC table), by the configuration's file format. An
    // import that stored nothing without an error has succeeded.
    BOOL importDevData(CImportDevContext* pContext) override;
    // The ODBC table when the configuration says so, else the automatic
    // import of the configured file or file pattern.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

    // Delimited text (formats 1, 2, 5 and any unknown code).
    int importMappedFile(CImportDevContext* pContext);
    int importAquadoppFile(CImportDevContext* pContext);
    int importPD0File(CImportDevContext* pContext);
    int importLabFile(CImportDevContext* pContext, int nLabKind);
    int importODBCData(CImportDevContext* pContext);
    int importODBCTable(CImportDevContext* pContext);
    // What the table's current row (nRow, from 1) gave: a record, nothing
    // because a filter removed it, or a refusal that ends the import
    // (reported with the row and the column).
    enum ODBCRowResult { ODBCRowRejected = 0, ODBCRowRecord = 1, ODBCRowFiltered = 2 };
    int readODBCRecord(CImportDevContext* pContext, const CImportTable& table, long nRow);
    int interrogateODBC(CInterogateDevContext* pContext);

    // Every file that matches the configured (or, when the user started
    // the interrogation, the chosen) path; 1 after the files were tried.
    int autoImportFiles(CInterogateDevContext* pContext);
    // One file, then the after-import action of an automatic import.
    int importAutoFile(CInterogateDevContext* pContext, LPCTSTR lpszPath);

private:
    // One column per NID when the configuration has none.
    void MapColumnsByPosition();
    // The import context of an interrogation, for the file (or none).
    void MakeImportContext(CImportDevContext& import, const CInterogateDevContext& context, LPCTSTR lpszPath);
    // The checks shared by every import: parameters, file type (unless
    // bAnyFileType), configuration; the context's configuration becomes the
    // source's own. FALSE with the message when one fails.
    BOOL CheckImport(CImportDevContext& context, BOOL bAnyFileType);
    // The after-import action on a file an automatic import read.
    void ApplyAfterImportAction(LPCTSTR lpszPath, BOOL bManual);
    // The table of the configuration's time column, sorted by that column;
    // null, reported, when the configuration names none or it does not open.
    std::unique_ptr<CImportTable> OpenODBCTable();

    std::unique_ptr<CGenImportConfig> m_pConfig;
    CDeviceParmMap m_Map;
};

