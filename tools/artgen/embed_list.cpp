// The assembler listing that compiles the generated files into the game, in registry order.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/registry.h"

namespace artgen {

// Writes an assembler source that pulls each entry of kFiles into the program with .incbin. The
// first loop labels the start and end of every file's bytes, and the second fills
// rv_embedded_table with those address pairs, so an index into kFiles is also an index into the
// table. The text goes to a temporary file, which then either replaces the listing or is removed.
void writeEmbedList(const std::string& path) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    const std::string dir = std::filesystem::absolute(outputDir()).string();
    std::fprintf(f, "/* Made by artgen: the embedded files, in the order the game registers them. */\n");
    std::fprintf(f, "\t.section .rodata.rv_embedded,\"a\",@progbits\n");
    for (int i = 0; i < kFileCount; i++) {
        std::fprintf(f, "\t.balign 16\nrv_embedded_%d:\n\t.incbin \"%s/%s\"\nrv_embedded_%d_end:\n", i, dir.c_str(),
                     kFiles[i].name, i);
    }
    std::fprintf(f, "\t.section .data.rel.ro.rv_embedded,\"aw\",@progbits\n\t.balign 8\n");
    std::fprintf(f, "\t.globl rv_embedded_table\n\t.type rv_embedded_table, @object\nrv_embedded_table:\n");
    for (int i = 0; i < kFileCount; i++) std::fprintf(f, "\t.quad rv_embedded_%d, rv_embedded_%d_end\n", i, i);
    // An entry is two 8-byte addresses, hence 16 bytes per file.
    std::fprintf(f, "\t.size rv_embedded_table, %d\n", kFileCount * 16);
    std::fprintf(f, "\t.section .note.GNU-stack,\"\",@progbits\n");
    std::fclose(f);
    // Only replace the listing when it changed, so the assembler reruns only when the paths move.
    std::string old, now;
    auto slurp = [](const std::string& p, std::string& out) {
        FILE* g = std::fopen(p.c_str(), "rb");
        // A listing that does not exist yet reads as empty, which differs from the new text, so
        // the first run puts it in place.
        if (!g) return;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, g)) > 0) out.append(buf, n);
        std::fclose(g);
    };
    slurp(path, old);
    slurp(tmp, now);
    if (old == now) std::filesystem::remove(tmp);
    else std::filesystem::rename(tmp, path);
}

}  // namespace artgen
