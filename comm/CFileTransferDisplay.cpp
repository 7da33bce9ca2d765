#include "comm/CFileTransferDisplay.h"

namespace {

FileTransferDisplayFactory& Factory()
{
    static FileTransferDisplayFactory factory;
    return factory;
}

} // namespace

void SetFileTransferDisplayFactory(FileTransferDisplayFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<CFileTransferDisplay> CreateFileTransferDisplay()
{
    return Factory() ? Factory()() : nullptr;
}
