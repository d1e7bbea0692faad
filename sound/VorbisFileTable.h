#pragma once

// The library's header also defines unused static stdio callbacks.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

// The decoder entry points every Ogg Vorbis operation goes through. The
// engine binds the table once and clears it again when it is destroyed; while
// it is unbound an Ogg Vorbis sound cannot be opened.
struct VorbisFileTable {
    decltype(&::ov_clear) ov_clear = nullptr;
    decltype(&::ov_read) ov_read = nullptr;
    decltype(&::ov_raw_seek) ov_raw_seek = nullptr;
    decltype(&::ov_pcm_total) ov_pcm_total = nullptr;
    decltype(&::ov_time_total) ov_time_total = nullptr;
    decltype(&::ov_info) ov_info = nullptr;
    decltype(&::ov_open_callbacks) ov_open_callbacks = nullptr;
    // The stdio file operations the decoder reads its file through.
    ov_callbacks callbacks{};
    bool bound = false;
};

// The process-wide table.
VorbisFileTable& GetVorbisFileTable();
