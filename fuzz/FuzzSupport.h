#pragma once
// What every harness shares: a quiet shell that answers message boxes with
// OK and drops diagnostic text (after it was formatted, so formatting runs),
// a private program folder for the run, writing an input to a file there
// for the readers that take a path, and catching the errors the program
// raises on bad input.

#include "core/CErrHandler.h"
#include "core/ShellServices.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Installs the shell, fixes the time zone (one with daylight-saving
// changes, so local-time conversions meet their gaps and overlaps) and
// points QUORIX_HOME at a fresh folder removed at exit. Call once, from
// LLVMFuzzerInitialize. A harness that needs nothing more defines no
// LLVMFuzzerInitialize: the default one (FuzzSupport.cpp) calls this alone.
void Setup();

// Runs the code under test, catching the two ways the program raises an
// error on bad input: an afx exception (deleted here) and a thrown
// CErrHandler. Anything else goes on to the fuzzer as a finding. Returns
// whether the run ended without an error.
template <typename Run>
bool RunCatchingErrors(Run&& run)
{
    try {
        run();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const CErrHandler&) {
    }
    return false;
}

// The program folder of this run, ending with '/'.
const std::string& ProgramFolder();

// Writes the bytes to a file under the program folder (folders created) and
// returns its full path.
std::string WriteInput(const std::string& relativePath, const uint8_t* data, size_t size);
std::string WriteInput(const std::string& relativePath, std::string_view text);

// The bytes a document's save serialises, without a file. A template so that
// harnesses without the window layer's documents need not link it.
template <typename Document>
std::vector<BYTE> StoreDocumentBytes(Document& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Sets the file's last-write time an hour back. The INI cache re-reads a
// file on every access while its time stamp is too recent to tell two
// writes apart; an input file made to look older is parsed once per input,
// as a settings file of the field is.
void BackdateFile(const std::string& path);

// A shipped data file of the source tree (resources/...), whole.
std::string ReadSourceFile(const std::string& relativePath);

// Input bytes as a string that ends at the first NUL, the way the readers
// see a C string.
std::string AsCString(const uint8_t* data, size_t size);

// A TCP listener on the loopback interface standing in for the peer of the
// code under test: the code connects to Port(), the harness accepts the
// connection, sends an input's bytes and closes its end, so every read of
// the code finds the bytes there and then the orderly close, never a wait.
class CLoopbackPeer {
public:
    // Listens on a free port; throws when the interface refuses.
    CLoopbackPeer();
    ~CLoopbackPeer();
    CLoopbackPeer(const CLoopbackPeer&) = delete;
    CLoopbackPeer& operator=(const CLoopbackPeer&) = delete;

    unsigned Port() const { return m_port; }
    // Accepts the next connection, sends the bytes and closes it; false
    // when no connection came or not every byte went.
    bool SendAndClose(const uint8_t* data, size_t size) const;

private:
    int m_listener = -1;
    unsigned m_port = 0;
};

// Takes bytes off the front of an input: a selector byte, then the rest.
class CInput {
public:
    CInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_size == 0; }
    // The next byte, or 0 when none is left.
    uint8_t TakeByte();
    // A length byte, then that many bytes, or fewer where the input ends
    // first. The length is taken before the rest is measured.
    std::span<const uint8_t> TakeCounted();
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace fuzz
