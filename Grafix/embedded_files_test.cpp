// The program's embedded files: every generated file registered under its name, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/stream.h"
#include "tools/artgen/registry.h"

void registerEmbeddedFiles();

TEST(EmbeddedFiles, EveryGeneratedFileIsRegisteredWithItsBytes) {
    registerEmbeddedFiles();
    for (const artgen::Entry& e : artgen::kFiles) {
        SCOPED_TRACE(e.name);
        const uint8_t* data = nullptr;
        size_t length = 0;
        // The lookup name carries an "Incbin::" prefix that the registered name lacks. A failed
        // lookup ends the test here, before the null pointer is used.
        ASSERT_TRUE(IncbinData(std::string("Incbin::") + e.name, &data, &length));
        // A file that cannot be opened reads as empty, so the length check fails unless the
        // embedded entry is empty too.
        std::ifstream in(std::string(RV_ART_DIR) + "/" + e.name, std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // This stops the test on a mismatch because memcmp reads length bytes from both buffers.
        ASSERT_EQ(length, file.size());
        EXPECT_EQ(std::memcmp(data, file.data(), length), 0);
    }
    // Registering again changes nothing: the first entries stay.
    const uint8_t* before = nullptr;
    size_t n = 0;
    ASSERT_TRUE(IncbinData("Incbin::Grafix/Stop.png", &before, &n));
    registerEmbeddedFiles();
    const uint8_t* after = nullptr;
    ASSERT_TRUE(IncbinData("Incbin::Grafix/Stop.png", &after, &n));
    EXPECT_EQ(before, after);
}
