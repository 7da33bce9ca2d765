#include "drivers/instruments/sondes/SondeImportFilePrompt.h"

namespace {
SondeImportFilePrompt g_prompt = nullptr;
}

void SetSondeImportFilePrompt(SondeImportFilePrompt prompt)
{
    g_prompt = prompt;
}

CString PromptSondeImportFile()
{
    return g_prompt != nullptr ? g_prompt() : CString();
}
