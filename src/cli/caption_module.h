#pragma once
// What `vexlane-cli decor caption` says to vexlane-caption.so, the module that holds the Qt side of
// the command (the font engine, the caption's outline and shadow, the burn-in): loaded only when a
// caption is drawn, so every other command starts without Qt. The module is built from this
// program's own sources in the same tree, so the picture is handed over as the program's
// vx::Image; no exception crosses, failures come back as text.
#include <stddef.h>
#include <stdint.h>

extern "C" {

/* Raised whenever the table or the request changes; the program loads only its own version. */
#define VX_CAPTION_MODULE_VERSION 1
/* The symbol the module exports: const VxCaptionModule* vx_caption_module(void). */
#define VX_CAPTION_MODULE_ENTRY "vx_caption_module"

typedef struct VxCaptionRequest {
    const char* text;       /* UTF-8; a text block's lines are separated by '\n' */
    int block;              /* a wrapped text block rather than a single line */
    int box[4];             /* left, top, right, bottom in picture pixels */
    int fitBox;             /* fit the box to the text, as when editing ends */
    const char* fontFamily; /* an installed family as fontFamily gave it; empty: Qt's default */
    int fontSize;           /* points */
    int style, shape, align; /* decor::CaptionStyle, CaptionShape, CaptionAlign */
    uint8_t red, green, blue;
    int shadow;
    int threads; /* the program's thread count, for the shadow's blur */
} VxCaptionRequest;

typedef struct VxCaptionModule {
    int version; /* VX_CAPTION_MODULE_VERSION */
    /* The installed family `name` stands for (an entry of the font box, or the family an entry
     * shows with its foundry, in any case); with `name` NULL the font box's first entry. Written
     * NUL-terminated into `out`; its length, or -1 when no font has the name (or there is no font
     * at all), -2 when it does not fit in outSize bytes. */
    int (*fontFamily)(const char* name, char* out, size_t outSize);
    /* Burns the caption into `picture` (a vx::Image*). 1 done; 0 failed, the reason in `error`. */
    int (*burn)(void* picture, const VxCaptionRequest* request, char* error, size_t errorSize);
} VxCaptionModule;

typedef const VxCaptionModule* (*VxCaptionModuleEntry)(void);
}
