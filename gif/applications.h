// What the application extensions of a GIF say, and other facts of its block list that the writers
// of animations ask for.
#pragma once

#include <cstdint>

#include "gif.h"

// An application extension whose identifier and authentication code are id (11 characters).
bool application_is(const GifBlock *block, const char id[12]);
// A loop extension: NETSCAPE2.0 or ANIMEXTS1.0 whose data is the loop sub-block (1, count).
bool is_loop_block(const GifBlock *block);
// The times an animation plays, as browsers play the GIF: the last loop extension of the list from
// first on counts; none plays once, a count of 0 for ever (0), a count of N N + 1 times.
uint32_t plays_of(const GifBlock *first);
// An ICC profile extension (ICCRGBG1 012) whose data is a whole RGB profile: its size field matches,
// it carries the profile signature and its colour space is RGB, as PNG asks of a palette or colour
// image's iCCP. Anything else keeps its bytes in a gIFx chunk.
bool is_rgb_profile(const GifBlock *block);
// The first block of the list from first on that is_rgb_profile, or null.
const GifBlock *rgb_profile_of(const GifBlock *first);

// The number of image blocks with pixels in the list that starts at first.
int64_t images_with_pixels(const GifBlock *first);
