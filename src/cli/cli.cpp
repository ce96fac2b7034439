#include "cli.h"

#include <charconv>
#include <exception>
#include <ostream>
#include <stdexcept>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"
#include "edit_command.h"
#include "effect_command.h"
#ifdef VX_HAVE_EFFECTS
#include "core/effects/effect_registry.h"
#endif

namespace vx::cli {
namespace {

using imageops::ArgKind;
using imageops::OpInfo;

const char* kUsageText =
    "usage: vexlane-cli convert IN OUT [--quality Q] [--smoothing S] [--optimal]\n"
    "       vexlane-cli op IN OUT NAME [ARG ...] [--seed N] [--background R,G,B] [--threads N]\n"
    "       vexlane-cli ops   (lists the operations and their arguments)\n"
    "       vexlane-cli effect IN OUT CATEGORY MODE VARIANT [--area N] [--transparency T] [--set Name=Value ...]\n"
    "                          [--thumbnail] [--seed N] [--threads N] [--texture FILE]\n"
    "       vexlane-cli effect IN... -o DIR CATEGORY MODE VARIANT [options]\n"
    "       vexlane-cli effects --list\n"
    "       vexlane-cli edit IN OUT COMMAND [ARG ...]   (vexlane-cli edit --list shows the commands)";

struct UsageError {
    std::string msg;
};

std::vector<const OpInfo*> allOps() {
    std::vector<const OpInfo*> all = imageops::imageOps();
#ifdef VX_HAVE_EFFECTS
    for (const OpInfo* op : effects::effectOps()) all.push_back(op);
#endif
    return all;
}

const OpInfo* findOp(const std::string& name) {
    for (const OpInfo* op : allOps())
        if (name == op->name) return op;
    return nullptr;
}

int parseIntOption(const std::string& name, const std::string& text, int lo, int hi) {
    imageops::ArgValue v;
    if (!imageops::parseArg({name.c_str(), ArgKind::Int}, text, v) || v.i < lo || v.i > hi)
        throw UsageError{name + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got '" + text + "'"};
    return int(v.i);
}

const char* kindName(ArgKind k) {
    switch (k) {
        case ArgKind::Int: return "int";
        case ArgKind::Real: return "real";
        case ArgKind::Bool: return "0|1";
        case ArgKind::Colour: return "R,G,B|-1";
    }
    return "?";
}

// Messages are one line each, whatever a library put into its text.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// --seed takes any unsigned 64-bit decimal, the whole text.
uint64_t parseSeed(const std::string& text) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end)
        throw UsageError{"--seed needs a whole number from 0 to 18446744073709551615, got '" + text + "'"};
    return v;
}

Image readInput(const std::string& path) { return document::readImage(path); }

int writeOutput(const std::string& path, const Image& img, const document::JpegParams& jp, std::ostream& err) {
    try {
        document::writeImage(path, img, jp);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot write " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    return kOk;
}

int runConvert(const std::vector<std::string>& a, std::ostream& err) {
    std::vector<std::string> pos;
    // Optimal Huffman tables only on request, as in the save dialogs.
    document::JpegParams jp;
    jp.optimal = false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--quality" || a[i] == "--smoothing") {
            if (i + 1 >= a.size()) throw UsageError{a[i] + " needs a value"};
            if (a[i] == "--quality") jp.quality = parseIntOption("--quality", a[i + 1], 1, 100);
            else jp.smoothing = parseIntOption("--smoothing", a[i + 1], 0, 100);
            ++i;
        } else if (a[i] == "--optimal") {
            jp.optimal = true;
        } else if (a[i].rfind("--", 0) == 0) {
            throw UsageError{"unknown option " + a[i]};
        } else {
            pos.push_back(a[i]);
        }
    }
    if (pos.size() != 2) throw UsageError{"convert needs IN and OUT"};
    if (!document::canWriteExtension(lowerExtension(pos[1]))) throw UsageError{"cannot write the format of " + pos[1]};
    Image img;
    try {
        img = readInput(pos[0]);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    return writeOutput(pos[1], img, jp, err);
}

int runOp(const std::vector<std::string>& a, std::ostream& err) {
    std::vector<std::string> pos;
    imageops::OpContext ctx;
    bool seeded = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        if (s == "--seed" || s == "--background" || s == "--threads") {
            if (i + 1 >= a.size()) throw UsageError{s + " needs a value"};
            const std::string& v = a[++i];
            if (s == "--seed") {
                seedRandom(parseSeed(v));
                seeded = true;
            } else if (s == "--background") {
                imageops::ArgValue c;
                if (!imageops::parseArg({"background", ArgKind::Colour}, v, c) || c.isBackground)
                    throw UsageError{"--background needs R,G,B"};
                ctx.background = c.colour;
            } else {
                setThreadCount(parseIntOption("--threads", v, 1, 1024));
            }
        } else if (s.size() > 2 && s.rfind("--", 0) == 0) {
            throw UsageError{"unknown option " + s};
        } else {
            pos.push_back(s);
        }
    }
    if (pos.size() < 3) throw UsageError{"op needs IN OUT NAME [ARG ...]"};
    const OpInfo* op = findOp(pos[2]);
    if (!op) throw UsageError{"unknown operation '" + pos[2] + "' (vexlane-cli ops lists them)"};
    const size_t nArgs = pos.size() - 3;
    if (nArgs != op->args.size()) {
        std::string sig;
        for (auto& arg : op->args) sig += std::string(" ") + arg.name + ":" + kindName(arg.kind);
        throw UsageError{std::string(op->name) + " takes " + std::to_string(op->args.size()) + " argument(s):" + sig +
                         ", got " + std::to_string(nArgs)};
    }
    std::vector<imageops::ArgValue> vals(nArgs);
    for (size_t k = 0; k < nArgs; ++k)
        if (!imageops::parseArg(op->args[k], pos[3 + k], vals[k]))
            throw UsageError{std::string(op->name) + ": argument " + op->args[k].name + " must be " +
                             kindName(op->args[k].kind) + ", got '" + pos[3 + k] + "'"};
    if (!document::canWriteExtension(lowerExtension(pos[1]))) throw UsageError{"cannot write the format of " + pos[1]};
    if (!seeded) randomize();
    Image img;
    try {
        img = readInput(pos[0]);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    try {
        op->fn(img, vals, ctx);
    } catch (const std::invalid_argument& e) {
        throw UsageError{std::string(op->name) + ": " + oneLine(e.what())};
    } catch (const std::out_of_range& e) {
        throw UsageError{std::string(op->name) + ": " + oneLine(e.what())};
    }
    return writeOutput(pos[1], img, document::JpegParams{}, err);
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw UsageError{"no command (vexlane-cli --help shows the usage)"};
        const std::string& cmd = args[0];
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (cmd == "convert") return runConvert(rest, err);
        if (cmd == "op") return runOp(rest, err);
        if (cmd == "effect" || cmd == "effects") return runEffectCommand(rest, out, err);
        if (cmd == "edit") return runEditCommand(rest, out, err);
        if (cmd == "ops") {
            for (const OpInfo* op : allOps()) {
                out << op->name;
                for (auto& arg : op->args) out << " " << arg.name << ":" << kindName(arg.kind);
                out << "\n";
            }
            return kOk;
        }
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            out << kUsageText << "\n";
            return kOk;
        }
        throw UsageError{"unknown command '" + cmd + "'"};
    } catch (const UsageError& e) {
        err << "vexlane-cli: " << oneLine(e.msg) << "\n";
        return kUsage;
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: " << oneLine(e.what()) << "\n";
        return kFileError;
    } catch (const std::bad_alloc&) {
        err << "vexlane-cli: not enough memory\n";
        return kFileError;
    } catch (const std::exception& e) {
        err << "vexlane-cli: " << oneLine(e.what()) << "\n";
        return kFileError;
    }
}

}  // namespace vx::cli
