#pragma once
// The report's other setup sheet lives above the document: the program
// registers the function that shows it at start-up. Until then the report
// command that opens it is disabled.

class CMirelReportDoc;

using ReportSetupShower = void (*)(CMirelReportDoc& doc);

// Null removes it.
void SetReportOtherSetupShower(ReportSetupShower pShow);
ReportSetupShower GetReportOtherSetupShower();
