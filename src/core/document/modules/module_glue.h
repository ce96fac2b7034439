#pragma once
// What the reader modules share: inside a module the reading code throws as the program's own
// codecs do; its entry turns that into a VxReadStatus, so nothing is thrown across to the program.
#include <new>
#include <stdexcept>
#include <string>

#include "core/document/reader_module.h"

// The one symbol a module exports; everything else in it stays hidden.
#define VX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace vx::document::module {

class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The bytes are not of the module's format at all.
class WrongSignature : public ReadError {
public:
    using ReadError::ReadError;
};

/// The program refused something through the sink and keeps the reason itself.
struct Refused {};

[[noreturn]] inline void fail(const std::string& reason) { throw ReadError(reason); }

/// The program's picture as the module fills it.
class Sink {
public:
    explicit Sink(VxPictureSink& s) : s_(s) {}
    /// The size limits for a picture of `format`.
    void checkSize(int64_t w, int64_t h, const char* format) { check(w, h, 0, format, nullptr); }
    /// The size limits and the decoding budget of `fileBytes` for the `claim` ("640 x 480 picture").
    void checkBudget(int64_t w, int64_t h, uint64_t fileBytes, const char* format, const std::string& claim) {
        check(w, h, fileBytes, format, claim.c_str());
    }
    void start(int w, int h) {
        if (!s_.start(s_.host, w, h)) throw Refused{};
    }
    /// Row y: width pixels of 3 (B,G,R) or 4 (B,G,R,A) bytes.
    void putRow(int y, const uint8_t* pixels, int channels) { s_.putRow(s_.host, y, pixels, channels); }
    bool wantsIcc() const { return s_.wantsIcc != 0; }
    void putIcc(const uint8_t* d, size_t n) { s_.putIcc(s_.host, d, n); }
    void putBytes(const uint8_t* d, size_t n) { s_.putBytes(s_.host, d, n); }

private:
    void check(int64_t w, int64_t h, uint64_t fileBytes, const char* format, const char* claim) {
        if (!s_.check(s_.host, w, h, fileBytes, format, claim)) throw Refused{};
    }
    VxPictureSink& s_;
};

/// Runs read(Sink&) and says how it ended.
template <class Read>
int guardedRead(VxPictureSink* s, Read&& read) noexcept {
    try {
        Sink sink(*s);
        read(sink);
        return VX_READ_OK;
    } catch (const Refused&) {
        return VX_READ_REFUSED;
    } catch (const WrongSignature& e) {
        s->error(s->host, e.what());
        return VX_READ_WRONG_SIGNATURE;
    } catch (const std::bad_alloc&) {
        return VX_READ_NO_MEMORY;
    } catch (const std::length_error&) {
        return VX_READ_NO_MEMORY;
    } catch (const std::exception& e) {
        s->error(s->host, e.what());
        return VX_READ_FAILED;
    } catch (...) {
        s->error(s->host, "the decoder failed");
        return VX_READ_FAILED;
    }
}

}  // namespace vx::document::module
