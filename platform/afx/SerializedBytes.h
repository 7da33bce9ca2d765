#pragma once
// An object's stored form as bytes in memory, and the object read back
// from them, through the same archive a file would use.

#include "platform/afx/AfxTypes.h"

#include <vector>

class CObject;

std::vector<BYTE> SerializeToBytes(CObject& object);

// Reads object from bytes; an archive exception passes on.
void SerializeFromBytes(std::vector<BYTE>& bytes, CObject& object);
