#pragma once
// A shared library opened when one of its functions is first called instead
// of when the program starts. A library that only a few features use (the
// raster graphs' image codecs, the internet clients' TLS and directory
// services) then costs the start nothing: with the dozens of libraries such
// a library brings, mapping and relocating them was a large part of the
// start without a project.
//
// The library is looked for by its file name as the dynamic loader looks
// for a program's libraries. A library that cannot be opened, or lacks a
// function, is no failure of the program: the function is not there, and
// GetError() says which library and why, for the feature that needed it.

#include <mutex>
#include <string>

class CSharedLibrary {
public:
    // fileName: the library's file (its soname, "libcurl.so.4").
    explicit CSharedLibrary(const char* fileName);
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    // The address of the library's function name, opening the library on
    // the first call; nullptr when the library or the function is missing.
    void* Symbol(const char* name);
    template <class Function> Function* Find(const char* name)
    {
        return reinterpret_cast<Function*>(Symbol(name));
    }

    // Why the library or its last function asked for was not found; empty
    // when nothing failed.
    std::string GetError() const;

private:
    bool Open();

    const char* m_fileName;
    mutable std::mutex m_mutex;
    void* m_handle = nullptr;
    bool m_tried = false;
    std::string m_error;
};

// Inside a forwarder of the library's function name: `real`, the library's
// own function of that name typed as its header declares it, looked up once.
#define QUORIX_REAL_FUNCTION(library, name) static auto* const real = (library).Find<decltype(name)>(#name)
