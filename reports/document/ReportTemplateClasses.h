#pragma once
// The view class of the report template. The report output registers its
// view at start-up; until one is registered the program has no report
// template and says that report windows are not available.

class CRuntimeClass;

void SetReportViewClass(CRuntimeClass* pViewClass);
CRuntimeClass* GetReportViewClass();
