#pragma once
// An object's stored form as bytes in memory, and the object read back
// from them, through the same archive a file would use.

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <vector>

class CArchive;
class CObject;

// The bytes that write stores into a memory archive.
std::vector<BYTE> StoreToBytes(const std::function<void(CArchive&)>& write);
// Lets read load from a memory archive over bytes; an archive exception
// passes on.
void LoadFromBytes(std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read);

std::vector<BYTE> SerializeToBytes(CObject& object);
void SerializeFromBytes(std::vector<BYTE>& bytes, CObject& object);
