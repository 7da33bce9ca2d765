// The enciphered configuration files of the settings, through their
// owners' loaders: the program's own settings ("_quorix.qcf", with the web
// database account and hosts) and the satellite mailbox ("_quorix.qrd").
// The first byte picks the owner and whether the input is the file on disk
// as it stands or the owner's plain lines, which are then enciphered after
// the right magic words so the loader reaches its line readers. A file
// that loads is saved and loaded again.

#include "FuzzSupport.h"

#include "settings/CAppCfg.h"
#include "settings/CIridiumCfg.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A path under the program folder, relative to it.
std::string RelativePath(const CString& path)
{
    return std::string(path.GetString()).substr(fuzz::ProgramFolder().size());
}

// Writes the plain bytes enciphered, as the owner's own Save would, after
// the magic words that the owner's loader checks.
template <class TOwner>
void WriteEnciphered(const uint8_t* data, size_t size)
{
    TOwner writer;
    writer.SetFileName(TOwner::GetConfigPath());
    if (!writer.OpenFile(CBaseFile::OpenWrite))
        std::abort();
    writer.Write(data, static_cast<UINT>(size));
    writer.Close();
}

template <class TOwner>
void Run(const uint8_t* data, size_t size, bool bPlain)
{
    if (bPlain)
        WriteEnciphered<TOwner>(data, size);
    else
        fuzz::WriteInput(RelativePath(TOwner::GetConfigPath()), data, size);
    TOwner owner;
    if (!owner.Load())
        return;
    if (!owner.Save())
        return;
    TOwner again;
    if (!again.Load())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    std::filesystem::create_directories(fuzz::ProgramFolder() + "System");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const bool bPlain = (selector & 2) == 0;
    fuzz::RunCatchingErrors([&] {
        if ((selector & 1) == 0)
            Run<CAppCfg>(input.Data(), input.Size(), bPlain);
        else
            Run<CIridiumCfg>(input.Data(), input.Size(), bPlain);
    });
    return 0;
}
