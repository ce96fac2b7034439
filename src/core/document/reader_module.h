#pragma once
/* What a reader module (vexlane-heif.so, vexlane-jxl.so, vexlane-video.so, vexlane-wmf.so) and
 * the program say to each other. Plain C on purpose: the module holds only the glue to its outside
 * library, the program keeps the pictures, the limits and the error texts, and no exception or
 * C++ object crosses between them. The module decodes straight into the program's picture, row
 * by row, through the sink; whatever the program refuses on the way (a size beyond the limits, a
 * decompression bomb, no memory) stops the module, which then returns VX_READ_REFUSED. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever the table or the sink changes; the program loads only its own version. */
#define VX_READER_MODULE_VERSION 1
/* The symbol every reader module exports: const VxReaderModule* vx_reader_module(void). */
#define VX_READER_MODULE_ENTRY "vx_reader_module"

enum VxReadStatus {
    VX_READ_OK = 0,
    VX_READ_FAILED = 1,          /* bad data; the text went to sink->error */
    VX_READ_WRONG_SIGNATURE = 2, /* not this format at all; the text went to sink->error */
    VX_READ_NO_MEMORY = 3,
    VX_READ_REFUSED = 4 /* a sink call returned 0: the program keeps its own reason */
};

typedef struct VxPictureSink {
    void* host;
    /* The limits for a picture of width x height claimed by `fileBytes` of `format` data: the
     * size, and (when `claim` is not NULL, naming it as in "640 x 480 picture") the decoding
     * budget. 0 when refused. */
    int (*check)(void* host, int64_t width, int64_t height, uint64_t fileBytes, const char* format,
                 const char* claim);
    /* The picture starts: width x height, checked by the module through `check` first. 0 when
     * refused. */
    int (*start)(void* host, int width, int height);
    /* Row y of the picture: width pixels of `channels` bytes (3: B,G,R; 4: B,G,R,A). */
    void (*putRow)(void* host, int y, const uint8_t* pixels, int channels);
    /* The embedded colour profile; called only when wantsIcc is non-zero. */
    void (*putIcc)(void* host, const uint8_t* data, size_t size);
    /* Encoded bytes, for a module that hands its picture over as a file (the metafile reader's
     * PNG); may be called many times, the pieces follow one another. */
    void (*putBytes)(void* host, const uint8_t* data, size_t size);
    /* Why the read failed, for VX_READ_FAILED and VX_READ_WRONG_SIGNATURE. */
    void (*error)(void* host, const char* text);
    int wantsIcc;
} VxPictureSink;

typedef struct VxReaderModule {
    int version; /* VX_READER_MODULE_VERSION */
    /* Decodes the whole file in memory into the sink; an VxReadStatus. */
    int (*read)(const uint8_t* data, size_t size, VxPictureSink* sink);
    /* The upright size from the file's first bytes, without decoding; 0 when unknown. NULL
     * when the module cannot tell. */
    int (*readSize)(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);
} VxReaderModule;

typedef const VxReaderModule* (*VxReaderModuleEntry)(void);

#ifdef __cplusplus
}
#endif
