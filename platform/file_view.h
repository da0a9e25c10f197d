// Inside the platform: the bytes a loader decodes. An embedded file is used where it lies (the
// landscape alone is megabytes); only a file on disk is read into memory first.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/stream.h"

// `storage` holds a file's bytes; `out` stays valid while it and the registry do.
inline bool ViewBytes(const std::string& url, std::vector<uint8_t>& storage, std::span<const uint8_t>& out) {
    const uint8_t* data = nullptr;
    size_t length = 0;
    if (IncbinData(url, &data, &length)) {
        out = {data, length};
        return true;
    }
    if (!LoadBytes(url, storage)) return false;
    out = storage;
    return true;
}
