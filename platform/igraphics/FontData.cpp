// The two typefaces compiled into the module, so text looks the same on every
// system whatever fonts it has installed.

#ifndef SKARN_FONT_SANS_PATH
#error "SKARN_FONT_SANS_PATH must name the Liberation Sans file"
#endif
#ifndef SKARN_FONT_VERDANA_PATH
#error "SKARN_FONT_VERDANA_PATH must name the DejaVu Sans file"
#endif

#include "platform/igraphics/FontFaces.h"

#include <cstddef>

// Emits assembly that places the file's bytes in their own read-only section, aligned to 16 bytes,
// between two labels hidden from other modules. A zero byte follows the end label, so the bytes
// end in a terminator that the size below leaves out. The .previous directive returns to the
// section that was current before. The path is spliced into the .incbin line as a string literal,
// so the macro needs a quoted string.
#define SKARN_EMBED(symbol, path)                                                                                      \
    asm(".section .rodata." #symbol ",\"a\",@progbits\n"                                                               \
        ".balign 16\n"                                                                                                 \
        ".hidden " #symbol "_begin\n"                                                                                  \
        ".hidden " #symbol "_end\n" #symbol "_begin:\n"                                                                \
        ".incbin \"" path "\"\n" #symbol "_end:\n"                                                                     \
        ".byte 0\n"                                                                                                    \
        ".previous\n")

SKARN_EMBED(skarn_font_sans, SKARN_FONT_SANS_PATH);
SKARN_EMBED(skarn_font_verdana, SKARN_FONT_VERDANA_PATH);

// The assembler labels are declared as C arrays so their addresses can be taken; extern "C" keeps
// the names unmangled so they match the labels.
extern "C" const unsigned char skarn_font_sans_begin[];
extern "C" const unsigned char skarn_font_sans_end[];
extern "C" const unsigned char skarn_font_verdana_begin[];
extern "C" const unsigned char skarn_font_verdana_end[];

namespace Morvane {

EmbeddedFont EmbeddedSansFont()
{
    // The size is the distance between the two labels, which is the file's length without the
    // trailing zero byte: a 300000-byte file gives 300000.
    return {skarn_font_sans_begin, static_cast<std::size_t>(skarn_font_sans_end - skarn_font_sans_begin)};
}

EmbeddedFont EmbeddedVerdanaFont()
{
    return {skarn_font_verdana_begin, static_cast<std::size_t>(skarn_font_verdana_end - skarn_font_verdana_begin)};
}

} // namespace Morvane
