#pragma once
// The yardstick of the posting benchmark: rows inserted through the ODBC
// driver manager by one statement prepared once, each row bound and run,
// committed one by one. Kept apart from the program's headers, whose
// Windows-style type names clash with the driver manager's.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Fills row n's time text (at most size bytes) and one value per column.
using PlainRowFiller = std::function<void(int n, char* timeText, std::size_t size, double* values)>;

// Inserts nRows rows of (_DevUniqueID, _Time, columns...) into the table;
// the elapsed seconds of the loop alone, or a negative value with the
// reason in failure.
double PlainOdbcInsertLoop(const std::string& connect, const std::string& table, int nUniqueID,
                           const std::vector<std::string>& columns, int nRows, const PlainRowFiller& fill,
                           std::string& failure);
