#pragma once
// The logger port list of the serial sensor pages: the rows P0 to P5 and
// RS-485, the row index kept as the item data (it becomes the sensor's
// device address). A row is offered when its connection type is that of
// one of the entry's two template connections (SecConn, AltSecConn); P4
// and P5 are RS-232 ports only with the advanced interface.

#include "platform/afx/AfxTypes.h"

class CComboBox;
class CKiv_DevConn;
class CKiv_DevLibNode;

constexpr int kLoggerPortRowCount = 7;
constexpr int kRS485PortRow = 6;

// The connection type of a row, 0 for a row not offered or out of range.
int LoggerPortRowConnType(int nRow, bool bAdvanced);

// Fills the list with the rows the entry's templates allow; FALSE when the
// list refuses an item.
BOOL FillLoggerPortList(CComboBox& ports, const CKiv_DevLibNode& entry, bool bAdvanced);

// Selects the item of the row, if the list holds it.
void SelectLoggerPortRow(CComboBox& ports, int nRow);

// The row of the selected item, -1 with none selected.
int ChosenLoggerPortRow(const CComboBox& ports);

// The entry's template connection of the type, null for type 0 or a type
// neither template has.
const CKiv_DevConn* LoggerPortConnection(const CKiv_DevLibNode& entry, int nConnType);
