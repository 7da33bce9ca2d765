#pragma once
// Delimited text files of time-stamped readings, read line by line into a
// record time and a set of values. Two importers use it:
// - the CSV import of a device's parameters: a date and time followed by one
//   value per parameter; the file's date and time layout is worked out first
//   (ChooseDateTimeLayout), asking the user when the file does not tell;
// - the generic file import: an import definition says what each column
//   holds and how dates and times are written (ReadNextRecord).
//
// Lines that do not parse are passed over with a diagnostic line; the reader
// never stops on a bad line. A line whose time the 32-bit sample time cannot
// hold is refused like any other bad line, never stored with time -1.
// Both readers refuse a line too long for the line buffer or holding a NUL
// byte rather than read something else out of it; ReadNextValues also
// refuses a date or time of day that does not exist (02/30, 25:00) and a
// value field that is not a number.

#include "core/CBaseFile.h"

class CTimeStampDataArray;
struct CImportRecordContext;

// The layout of a file's dates and times, as ChooseDateTimeLayout finds it.
// Each number is also the index of its radio button in the import format
// dialog, whose first button in each group is "Unknown".
struct CCSVDateTimeLayout {
    enum Date : int { DateUnknown = 0, DateMDY = 1, DateDMY = 2, DateYMD = 3 };
    enum Time : int { TimeUnknown = 0, TimeNone = 1, TimeHMS = 2, TimeHM = 3, TimeH = 4 };
    enum Hour : int { HourUnknown = 0, HourAmPm = 1, Hour24 = 2 };

    int nDate = DateUnknown;
    int nTime = TimeUnknown;
    int nHour = HourUnknown;
    // 0: the first field holds date and time; 1: date first, time second.
    int nSeparate = 0;

    bool IsComplete() const { return nDate != DateUnknown && nTime != TimeUnknown && nHour != HourUnknown; }
};

// Asks the user for the layout the file did not tell. The dialog layer
// provides one and registers it at start-up; tests plug in their own.
class CCSVLayoutPrompt {
public:
    virtual ~CCSVLayoutPrompt() = default;
    // Shows the current layout; TRUE with the user's choice stored in it,
    // FALSE when the user cancelled.
    virtual BOOL AskLayout(CCSVDateTimeLayout& layout) = 0;
};

// The prompt in use, or nullptr when none is registered.
CCSVLayoutPrompt* GetCSVLayoutPrompt();
// Registers a prompt (nullptr removes it). The caller keeps ownership.
void SetCSVLayoutPrompt(CCSVLayoutPrompt* pPrompt);

class CCSVFile : public CBaseFile {
public:
    // The value stored for a missing value, with the not-valid bit set.
    static constexpr double kMissingValue = -9999999.0;

    CCSVFile();
    explicit CCSVFile(LPCTSTR lpszFileName);

    // Works the layout out from the file's first lines, asking the prompt
    // when a part stays unknown. FALSE when the user cancelled (or no prompt
    // is registered); the file is at its start afterwards in any case.
    BOOL ChooseDateTimeLayout();

    // Resets every value (time 0, value -1, not valid), then reads lines
    // until one is accepted. FALSE at the end of the file.
    BOOL ReadNextValues(CTimeStampDataArray& values);
    // One line under the layout: the date and time, then one value per
    // entry of the array.
    BOOL ParseValueLine(CTimeStampDataArray& values, LPCTSTR lpszLine);

    // Resets the context's values as above, then reads lines until one is
    // accepted under the context's import definition. FALSE at the end of
    // the file.
    BOOL ReadNextRecord(CImportRecordContext& context);
    BOOL ParseRecordLine(CImportRecordContext& context, LPCTSTR lpszLine);

    // A date field of an import definition (its date format) and a time
    // field (its time and hour formats); FALSE when the text does not fit.
    static BOOL ParseDate(int& nMonth, int& nDay, int& nYear, LPCTSTR lpszText, int nDateFormat);
    static BOOL ParseTime(int& nHour, int& nMinute, int& nSecond, LPCTSTR lpszText, int nTimeFormat,
                          int nHourFormat);

    const CCSVDateTimeLayout& GetLayout() const { return m_layout; }
    void SetLayout(const CCSVDateTimeLayout& layout) { m_layout = layout; }

private:
    // FALSE, with a diagnostic line, for a line that filled the line buffer
    // (its rest is dropped) or that holds a NUL byte.
    bool IsWholeTextLine();
    // Reads the layout from one line; see ChooseDateTimeLayout.
    void ExamineLayoutLine(LPCTSTR lpszLine);
    void Rewind();

    CCSVDateTimeLayout m_layout;
};
