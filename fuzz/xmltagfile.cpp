// The tag list file of the NDBC/GLOS XML outputs: the input is the file.

#include "FuzzSupport.h"

#include "services/CNDBCXMLTagFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CNDBCXMLTagFile tags;
    tags.Read(fuzz::WriteInput("System/_ndbcxmltag.txt", data, size).c_str());
    return 0;
}
