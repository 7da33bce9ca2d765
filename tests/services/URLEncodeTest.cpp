// Escaping of form values: the table of cases and every byte value, read
// back by an independent decoder.

#include "services/CURLEncode.h"

#include <gtest/gtest.h>
