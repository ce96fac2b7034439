#pragma once
// Giving freed memory back to the system. The C library keeps what a large picture's working
// copies freed in its heaps (one per thread that allocated), so after a 24-megapixel photo the
// program went on holding hundreds of megabytes while showing a small one.

namespace vx::ui {

/// Returns the free parts of every heap to the system where the C library can (glibc's
/// malloc_trim); elsewhere it does nothing. Costs a few milliseconds: call it after large work.
void releaseFreedMemory();

/// The process's resident memory in kilobytes (Linux /proc), 0 where that is not known.
long residentKilobytes();

}  // namespace vx::ui
