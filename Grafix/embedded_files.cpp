// Registers the generated pictures and sounds that the build compiled into the program.
#include <cstdint>

#include "platform/stream.h"
#include "tools/artgen/registry.h"

extern "C" const uint8_t* const rv_embedded_table[];  // start and end of each file, registry order

void registerEmbeddedFiles() {
    for (int i = 0; i < artgen::kFileCount; i++) {
        const uint8_t* begin = rv_embedded_table[2 * i];
        const uint8_t* end = rv_embedded_table[2 * i + 1];
        RegisterIncbin(artgen::kFiles[i].name, begin, size_t(end - begin));
    }
}
