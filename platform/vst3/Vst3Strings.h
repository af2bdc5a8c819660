#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>

namespace Steinberg {

// UTF-8 to the SDK's UTF-16 strings and back, bounded by the output's size in
// code units (always terminated). Invalid UTF-8 bytes become U+FFFD; strings
// from hosts are read up to their terminator or outChars, whichever is first.
void Utf8ToUtf16(const char* in, char16* out, std::size_t outChars);
void Utf16ToUtf8(const char16* in, std::size_t inChars, char* out, std::size_t outSize);

// Bounded copy of a narrow string into a fixed field, rest filled with zeros.
void CopyToField(char8* field, std::size_t fieldSize, const char* text);

} // namespace Steinberg
