#pragma once
// What the profiler and advanced pages share: each edits some fields of
// the logger's profiling record (kept by the sheet, one record for both),
// reads it on its first activation after connecting, and writes it on
// Apply after asking. Values that do not fit their field are refused with
// a message, never cut to the field's width.

#include "programming/hoistrel/CHoistrelBasePg.h"
#include "programming/hoistrel/HoistrelProfilerRecord.h"

class CHoistrelProfilingPg : public CHoistrelBasePg {
    DECLARE_DYNAMIC(CHoistrelProfilingPg)
public:
    // Pending codes the two pages share.
    enum : int { CmdRefreshConfig = 7, CmdUpdatePelk = 8 };

    CHoistrelProfilingPg(UINT nIDTemplate, UINT nIDCaption);

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    // TRUE: take the controls' values and mark the page modified when they
    // differ from the record. FALSE: show the record's fields.
    BOOL SyncConfig(BOOL bSaveAndValidate);
    // Whether the page's fields, converted as for storing, differ from
    // the record.
    BOOL IsConfigChanged();
    BOOL ReadConfig();
    BOOL WriteConfig();

    // The page's fields into the record; FALSE with the refusal shown
    // (when bReport) for a value that does not fit its field.
    virtual BOOL StoreFields(HoistrelProfilerRecord& record, BOOL bReport = TRUE) = 0;
    // The page's fields from the record.
    virtual void LoadFields(const HoistrelProfilerRecord& record) = 0;

    void MarkModified(BOOL bModified);

    // The record the page edits: the sheet's, or its own outside a sheet.
    HoistrelProfilerRecord& Record();
    BOOL RecordRead();

    HoistrelProfilerRecord m_config;
    int m_bModified = 0;

protected:
    // Stores a converted value, or reports its refusal.
    static BOOL Put(HoistrelProfilerRecord& record, int offset, BOOL bWord, const hoistrel::FieldValue& value,
                    BOOL bReport);
    // Shows the fields without the edits' change handling.
    void ShowFields();
    // A change in one of the configuration edits: the mark follows the
    // change test, with the edits read as they stand (no range messages
    // while the user types).
    afx_msg void OnConfigEdit();
    // The edits' present values into the members, without range checks;
    // FALSE when one does not read as a number.
    virtual BOOL ReadEditsQuietly() = 0;
    // The page's own commands of a tick.
    virtual void RunCommand(int nCmd) = 0;
    void OnSheetTimer() override;

    BOOL m_bShowing = FALSE;
    BOOL m_bOwnRecordRead = FALSE;
};
