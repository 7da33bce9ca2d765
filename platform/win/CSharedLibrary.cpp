#include "platform/win/CSharedLibrary.h"

#include <dlfcn.h>

CSharedLibrary::CSharedLibrary(const char* fileName) : m_fileName(fileName)
{
}

bool CSharedLibrary::Open()
{
    if (m_tried)
        return m_handle != nullptr;
    m_tried = true;
    // Its own symbols stay its own: nothing loaded later binds to them.
    m_handle = ::dlopen(m_fileName, RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* reason = ::dlerror();
        m_error = std::string("The library '") + m_fileName + "' could not be loaded: " +
                  (reason != nullptr ? reason : "the dynamic loader gave no reason") + ".";
    }
    return m_handle != nullptr;
}

void* CSharedLibrary::Symbol(const char* name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!Open())
        return nullptr;
    void* address = ::dlsym(m_handle, name);
    if (address == nullptr)
        m_error = std::string("The library '") + m_fileName + "' has no function '" + name + "'.";
    return address;
}

std::string CSharedLibrary::GetError() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}
