#pragma once

#include <string>

namespace Morvane {

// Texts reach the drawing library, which takes nothing but valid UTF-8, from
// hosts, files and the user: names in Latin-1 (as Windows hosts, .fxp files
// and bank chunks often hold them), cut off inside a character, or with
// overlong forms. A text ends at its first NUL, as any C string does.

// True when the text is UTF-8 the drawing library takes as it is: only
// shortest forms, no surrogates, nothing above U+10FFFF and no
// noncharacters (U+FDD0 ... U+FDEF and U+xxFFFE/U+xxFFFF).
bool IsDrawableUtf8(const char* text);

// The text as UTF-8 the drawing library takes: every well-formed character
// stays as it is, a noncharacter becomes U+FFFD, and every byte that does not
// begin a well-formed character (a stray or missing continuation byte, an
// overlong form's lead byte, a surrogate's, a byte that is never UTF-8) is
// read as the Latin-1 character of that byte; decoding goes on with the next
// byte.
std::string ToDrawableUtf8(const char* text);

} // namespace Morvane
