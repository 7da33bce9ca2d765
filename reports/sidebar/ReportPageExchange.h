#pragma once
// Data exchange of the side-bar pages beyond the framework's own.

class CDataExchange;

// A number field that takes finite numbers only: text, "nan", "inf" and
// values beyond the range of a double get the framework's number prompt and
// end the exchange, so no such value reaches a report's settings.
void DDX_FiniteReal(CDataExchange* pDX, int nIDC, double& value);
