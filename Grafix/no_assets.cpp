// Registers no embedded files: for tests and tools that build without the generated pictures and sounds.
void registerEmbeddedFiles() {}
