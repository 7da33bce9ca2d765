// The tokenizer: CParser with a delimiter and buffer size from the input,
// or CMAWSParser (first byte odd). A count byte and that many getter bytes
// follow, then the text; after the getters the rest of the text is
// tokenised to its end, as every reader does.

#include "FuzzSupport.h"

#include "core/CParser.h"

#include <string>

namespace {

const char kDelimiters[] = {' ', ',', ';', '\t', ':', '=', '"', '\0'};

void RunGetter(CParser& parser, uint8_t getter)
{
    DWORD dw = 0;
    float f = 0;
    switch (getter % 8) {
    case 0:
        parser.GetNextToken();
        break;
    case 1:
        parser.GetNextField();
        break;
    case 2:
        parser.GetEnclosed('(', ')');
        break;
    case 3:
        parser.GetEnclosed('"', '"');
        break;
    case 4:
        parser.GetHex(dw);
        break;
    case 5:
        parser.GetHexDigits(dw);
        break;
    case 6:
        parser.GetFloat(f);
        break;
    default:
        parser.IsNextToken("Dev");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t kind = input.TakeByte();
    std::string getters;
    for (int n = input.TakeByte() % 32; n > 0 && !input.Empty(); --n)
        getters += static_cast<char>(input.TakeByte());
    const std::string text = fuzz::AsCString(input.Data(), input.Size());

    if (kind & 1) {
        CMAWSParser parser;
        if (!parser.SetString(text.c_str()))
            return 0;
        for (char getter : getters)
            RunGetter(parser, static_cast<uint8_t>(getter));
        // Its users stop at the empty token it gives at the end.
        for (;;) {
            const CParseToken* token = parser.GetNextToken();
            if (token->m_nKind == TOKEN_OTHER && token->m_szText[0] == '\0')
                break;
        }
        return 0;
    }

    const int bufferSize = 1 + (kind >> 4) * 8;
    CParser parser(bufferSize, kDelimiters[(kind >> 1) % 8]);
    if (!parser.SetString(text.c_str()))
        return 0;
    for (char getter : getters)
        RunGetter(parser, static_cast<uint8_t>(getter));
    while (parser.GetNextToken() != nullptr) {
    }
    return 0;
}
