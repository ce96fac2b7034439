#include "file_util.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace vx {
namespace {

std::string errnoText(int e) { return std::strerror(e); }

bool failWith(std::string* whyNot, std::string text) {
    if (whyNot) *whyNot = std::move(text);
    return false;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names: symbolic links followed (relative ones from their own folder).
// A link to a file that does not exist yet names that file, as the shell's '>' does.
bool resolveLinks(const std::string& path, std::string& out, std::string* whyNot) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = p;
            return true;
        }
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0) return failWith(whyNot, "cannot read the link " + p + ": " + errnoText(errno));
        target.resize(size_t(n));
        p = !target.empty() && target[0] == '/' ? target : folderOf(p) + "/" + target;
    }
    return failWith(whyNot, path + ": " + errnoText(ELOOP));
}

bool writeAll(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
        at += n;
    }
    return true;
}

// A new, empty, uniquely named file in `folder`: ".vx" and 12 hex digits, whatever the target's
// name (a name near the system's 255-byte limit has no room for a suffix).
int createTemporary(const std::string& folder, std::string& name, std::string* whyNot) {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char buf[32];
        std::snprintf(buf, sizeof buf, ".vx%06x%06x.tmp", rd() & 0xFFFFFF, rd() & 0xFFFFFF);
        name = folder + "/" + buf;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            failWith(whyNot, "cannot create a temporary file in the folder " + folder + ": " + errnoText(errno));
            return -1;
        }
    }
    failWith(whyNot, "cannot create a temporary file in the folder " + folder + ": " + errnoText(EEXIST));
    return -1;
}

// The old file rewritten through its own inode, so its hard links, owner and mode stay. The
// complete new bytes already sit in `tmpName`; space for them is reserved before the first old
// byte is overwritten, and if writing still fails the temporary copy is kept and named.
bool writeInPlace(const std::string& target, const struct stat& old, std::string_view bytes, const std::string& tmpName,
                  std::string* whyNot) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        ::unlink(tmpName.c_str());
        return failWith(whyNot, "cannot open " + target + " for writing: " + errnoText(e));
    }
    if (off_t(bytes.size()) > old.st_size) {
        const int e = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (e != 0 && e != EOPNOTSUPP && e != EINVAL) {
            // A failed reservation may have grown the file; its old bytes were not touched.
            const int restored = ::ftruncate(fd, old.st_size);
            (void)restored;
            ::close(fd);
            ::unlink(tmpName.c_str());
            return failWith(whyNot, "cannot make room for " + target + ": " + errnoText(e));
        }
    }
    const bool ok = writeAll(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0;
    const int writeErr = ok ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        return failWith(whyNot, "cannot write " + target + ": " + errnoText(ok ? errno : writeErr) +
                                    " (the complete new content is in " + tmpName + ")");
    }
    ::unlink(tmpName.c_str());
    return true;
}

// The shared path of both forms: `fill` writes the new content into the temporary file (false,
// with errno set, when it could not); `bytes`, when not empty, are that content, else it is read
// back from the temporary file should the old file have to be rewritten in place.
bool writeThroughTemporary(const std::string& path, const std::function<bool(int)>& fill, std::string_view bytes,
                           std::string* whyNot) {
    if (path.empty()) return failWith(whyNot, "no file name");
    std::string target;
    if (!resolveLinks(path, target, whyNot)) return false;
    const std::string folder = folderOf(target);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failWith(whyNot, target + ": " + errnoText(errno));
    if (exists) {
        if (S_ISDIR(old.st_mode)) return failWith(whyNot, target + " is a folder");
        if (!S_ISREG(old.st_mode)) return failWith(whyNot, target + " is not a regular file");
        if (::access(target.c_str(), W_OK) != 0)
            return failWith(whyNot, "cannot replace " + target + ": " + errnoText(errno));
        // access() lets root write anything; the owner-write bit says what the user meant.
        if (!(old.st_mode & S_IWUSR)) return failWith(whyNot, "cannot replace " + target + ": the file is read-only");
    }

    std::string tmpName;
    const int fd = createTemporary(folder, tmpName, whyNot);
    if (fd < 0) return false;
    bool keepsOwner = true;
    if (exists) {
        // Owner first: chown clears the set-id bits that fchmod then puts back. The new file's own
        // owner is asked for, since a set-group-id folder gives it the folder's group.
        struct stat made {};
        const bool sameOwner = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
        if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) keepsOwner = false;
        if (::fchmod(fd, old.st_mode & 07777) != 0) keepsOwner = false;
    }
    bool ok = false;
    try {
        ok = fill(fd);
    } catch (...) {
        // A writer that gives up leaves no half-written temporary behind.
        ::close(fd);
        ::unlink(tmpName.c_str());
        throw;
    }
    const int writeErr = ok ? 0 : errno;
    struct stat written {};
    const bool measured = ok && ::fstat(fd, &written) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || !measured) {
        const int e = ok ? errno : writeErr;
        ::unlink(tmpName.c_str());
        return failWith(whyNot, "cannot write " + target + ": " + errnoText(e));
    }
    if (exists && (old.st_nlink > 1 || !keepsOwner)) {
        if (!bytes.empty() || written.st_size == 0) return writeInPlace(target, old, bytes, tmpName, whyNot);
        // The streamed content, mapped back from the temporary file it went to.
        const int in = ::open(tmpName.c_str(), O_RDONLY | O_CLOEXEC);
        void* map = in < 0 ? MAP_FAILED : ::mmap(nullptr, size_t(written.st_size), PROT_READ, MAP_SHARED, in, 0);
        const int e = errno;
        if (in >= 0) ::close(in);
        if (map == MAP_FAILED) {
            ::unlink(tmpName.c_str());
            return failWith(whyNot, "cannot write " + target + ": " + errnoText(e));
        }
        const bool done = writeInPlace(target, old, std::string_view(static_cast<const char*>(map), size_t(written.st_size)),
                                       tmpName, whyNot);
        ::munmap(map, size_t(written.st_size));
        return done;
    }
    if (::rename(tmpName.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmpName.c_str());
        return failWith(whyNot, "cannot write " + target + ": " + errnoText(e));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* whyNot) {
    return writeThroughTemporary(path, [&](int fd) { return writeAll(fd, bytes, 0); }, bytes, whyNot);
}

void FileSink::append(const void* d, size_t n) {
    if (error_) return;
    if (!writeAll(fd_, std::string_view(static_cast<const char*>(d), n), off_t(size_))) error_ = errno ? errno : EIO;
    else size_ += n;
}

void FileSink::overwrite(uint64_t at, const void* d, size_t n) {
    if (error_) return;
    if (at + n > size_) error_ = EINVAL;
    else if (!writeAll(fd_, std::string_view(static_cast<const char*>(d), n), off_t(at))) error_ = errno ? errno : EIO;
}

bool writeFileAtomically(const std::string& path, const std::function<void(FileSink&)>& produce, std::string* whyNot) {
    return writeThroughTemporary(path, [&](int fd) {
        FileSink sink(fd);
        produce(sink);
        errno = sink.error_;
        return sink.error_ == 0;
    }, {}, whyNot);
}

bool readFileBytes(const std::string& path, std::string& out, size_t maxBytes) {
    // One sized read for a regular file: going through a stringstream copied a 72 MB picture three
    // times. Anything else (a pipe; a folder, whose read fails) goes through the chunked loop, which
    // stops at maxBytes: /dev/zero would otherwise be read until memory runs out.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    struct stat st {};
    bool ok = true;
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        ok = uint64_t(st.st_size) <= maxBytes;
        if (ok) {
            bytes.resize(size_t(st.st_size));
            ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        }
    }
    char buf[65536];
    for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        ok = n <= maxBytes - std::min(maxBytes, bytes.size());
        if (ok) bytes.append(buf, n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    out = std::move(bytes);
    return true;
}

std::string lowerExtension(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size()) return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace vx
