#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vx {

/// Write bytes to a temporary file in the target's folder and rename it over the target only
/// when complete, so a failed write leaves an existing file intact. False on any failure, with
/// the cause (the system's own words, and which step failed) in `whyNot` when given.
///
/// Overwriting keeps what the user had:
/// - a symbolic link is followed, and the file it names is written (the link stays a link);
/// - the old file's permission bits, and its owner and group where the system allows, are kept;
/// - a file with more than one hard link, or whose owner the new file could not be given, is
///   written in place after the complete temporary copy exists (space is reserved first, so a
///   full disk fails before the old bytes are touched): every name keeps seeing one file;
/// - a file this process may not write is refused, and so is one whose owner-write bit is clear
///   (what its owner would be refused), so running as root does not replace read-only files;
/// - something that is not a regular file (a folder, a device, a pipe) is refused.
/// The temporary name is short and fixed in length, so any name the system allows can be written.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* whyNot = nullptr);

/// Where the streaming form of writeFileAtomically writes: bytes appended in order, or written
/// over bytes already there. The first failure is kept and later writes do nothing; the write then
/// fails with that cause once `produce` returns.
class FileSink {
public:
    void append(const void* d, size_t n);
    void overwrite(uint64_t at, const void* d, size_t n);
    /// Bytes appended so far.
    uint64_t size() const { return size_; }
    bool failed() const { return error_ != 0; }

private:
    explicit FileSink(int fd) : fd_(fd) {}
    friend bool writeFileAtomically(const std::string&, const std::function<void(FileSink&)>&, std::string*);
    int fd_;
    uint64_t size_ = 0;
    int error_ = 0;
};

/// The same, with the content handed out piece by piece by `produce` rather than held whole: a
/// large file need never be in memory. An exception from `produce` leaves the target untouched
/// (and no temporary behind) and goes on to the caller.
bool writeFileAtomically(const std::string& path, const std::function<void(FileSink&)>& produce,
                         std::string* whyNot = nullptr);

/// Whole file into a string; false when it cannot be read or holds more than `maxBytes`.
bool readFileBytes(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);

/// Lower-cased extension without the dot ("photo.JPG" -> "jpg"); empty when there is none.
std::string lowerExtension(const std::string& path);

}  // namespace vx
