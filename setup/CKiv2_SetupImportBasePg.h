#pragma once
// The page base of the import source sheets (file, current-profiler, ODBC
// and web-data imports): the parameter choice of CKiv2_SetupParmSelPg with
// the import-columns option, over an import configuration the page embeds.
// Each Selected line has a column record at the same position in the
// configuration's column map; the map starts as the column records of the
// working copy's default parameters (kept, filters and all, when they are
// the same NIDs in the same order). The callers copy a configuration in
// before the run and read it back after ID_WIZFINISH.

#include "drivers/instruments/import/CGenImportConfig.h"
#include "setup/CKiv2_SetupParmSelPg.h"

class CKiv2_SetupImportBasePg : public CKiv2_SetupParmSelPg {
    DECLARE_DYNAMIC(CKiv2_SetupImportBasePg)
public:
    static constexpr int IDC_FILTER = 1271;

    CGenImportConfig& GetImportConfig() { return m_ImportConfig; }
    const CGenImportConfig& GetImportConfig() const { return m_ImportConfig; }

protected:
    CKiv2_SetupImportBasePg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                            const CRuntimeClass* pSheetClass);

    void InitPageControls() override;
    // The Selected list shows the column map.
    void InitialNIDs(CDWordArray& nids) const override;
    void OnNIDAppended(DWORD dwNID) override;
    void OnNIDRemoved(int nIndex) override;
    void OnNIDMoved(int nFrom, int nTo) override;
    void UpdatePageButtons() override;

    // The column map made to hold the working copy's default parameter
    // NIDs, in order.
    void MatchColumnMap();
    // FALSE after "Empty parameter list." when no column is chosen.
    BOOL CheckColumnsPresent();
    // Whether a column holds a parameter of the date and time group.
    bool HasDateTimeColumn() const;
    // Replaces the Selected list and the column map by the NIDs.
    void ReplaceColumns(const CDWordArray& nids);

    afx_msg void OnFilter();
    DECLARE_MESSAGE_MAP()

    CGenImportConfig m_ImportConfig;
};
