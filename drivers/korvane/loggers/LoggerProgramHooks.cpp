#include "drivers/korvane/loggers/LoggerProgramHooks.h"

namespace {

CV2ProgRecordBuilder* g_pV2Builder = nullptr;
CKS230StringProgrammer* g_pKS230Programmer = nullptr;

} // namespace

void SetV2ProgRecordBuilder(CV2ProgRecordBuilder* pBuilder)
{
    g_pV2Builder = pBuilder;
}

CV2ProgRecordBuilder* GetV2ProgRecordBuilder()
{
    return g_pV2Builder;
}

void SetKS230StringProgrammer(CKS230StringProgrammer* pProgrammer)
{
    g_pKS230Programmer = pProgrammer;
}

CKS230StringProgrammer* GetKS230StringProgrammer()
{
    return g_pKS230Programmer;
}
