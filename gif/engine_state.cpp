// All engine state that lives for one file, in one place. Each is thread_local: the thread that
// converts a file owns its copy; read_gif resets what it uses at the start of every file and
// release_blocks empties the list after it.
#include "gif.h"
#include "lzw_state.h"

thread_local GifBlock block_head{};
thread_local GifBlock *current_block = &block_head;
thread_local GifScreen gif_screen{};
thread_local int32_t pending_transparent = -1;
thread_local LzwDecoder lzw_decoder{};
thread_local GifReaderState gif_reader{};

std::atomic<int32_t> recover_damaged{0};
std::atomic<int32_t> skip_plain_text{0};
std::atomic<int64_t> gif_pixel_budget{kDefaultPixelBudget};
