#pragma once
// Which of our video containers the bytes start like: the program asks before it loads the video
// module, the module to choose FFmpeg's demuxer.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vx::document {

/// FFmpeg's name for the demuxer the bytes call for; nullptr when they start like none of ours.
inline const char* videoDemuxerFor(const uint8_t* d, size_t n) {
    static const uint8_t kAsf[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    if (n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "AVI ", 4) == 0) return "avi";
    if (n >= 16 && std::memcmp(d, kAsf, 16) == 0) return "asf";
    if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0xBA) return "mpeg";
    if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0xB3) return "mpegvideo";
    if (n >= 377 && d[0] == 0x47 && d[188] == 0x47 && d[376] == 0x47) return "mpegts";
    return nullptr;
}

}  // namespace vx::document
