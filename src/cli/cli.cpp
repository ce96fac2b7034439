/*
 * Picks a command by the first word of the command line, runs it and turns its failures into exit
 * codes. Real runs and argument checks share one dispatcher and differ by a flag that the commands
 * receive. Conversions and operations read their own JPEG options, whereas montage and decoration
 * commands have them taken out beforehand and stored for their later write. Bad arguments travel
 * as UsageError up to the dispatcher, which prints one line and returns the usage code. Operations
 * come from registries and can work band by band when the result is a JPEG, which saves holding a
 * whole picture.
 */
#include "cli.h"

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/base/random.h"
#include "core/document/picture_convert.h"
#include "core/document/file_types.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"
#include "cli_args.h"
#include "decor_border_command.h"
#include "decor_clip_command.h"
#include "decor_frame_command.h"
#include "decor_command.h"
#include "edit_command.h"
#include "effect_command.h"
#include "montage_command.h"
#ifdef VX_HAVE_CAPTIONS
#include "caption_command.h"
#endif
#ifdef VX_HAVE_EFFECTS
#include "core/effects/effect_registry.h"
#endif

namespace vx::cli {

// An operation may make a picture exactly as large as the readers accept.
static_assert(imageops::kMaxResultPixels == document::kMaxPixels);

namespace {

using imageops::ArgKind;
using imageops::OpInfo;

const char* kUsageText =
    "usage: vexlane-cli convert IN OUT [--quality Q] [--smoothing S] [--optimal]\n"
    "       vexlane-cli op IN OUT NAME [ARG ...] [--seed N] [--background R,G,B] [--threads N] [JPEG options]\n"
    "       vexlane-cli ops   (lists the operations, their arguments and the values each accepts)\n"
    "       vexlane-cli effect IN OUT CATEGORY MODE VARIANT [--area N] [--transparency T] [--set Name=Value ...]\n"
    "                          [--thumbnail] [--seed N] [--threads N] [--texture FILE] [JPEG options]\n"
    "       vexlane-cli effect IN... -o DIR CATEGORY MODE VARIANT [options]\n"
    "       vexlane-cli effects --list\n"
    "       vexlane-cli edit IN OUT COMMAND [ARG ...] [JPEG options]   (vexlane-cli edit --list shows the commands)\n"
    "       vexlane-cli decor frame IN OUT PIECE [--set FWid=.. FSat=.. FHue=.. SaveProp=0|1 AdShad=0|1]\n"
    "       vexlane-cli decor accent IN OUT [--set AcKind=.. AccWidth=.. sRadioButton2=1|AcCont=1|AcBlur=1]\n"
    "       vexlane-cli decor mask IN OUT MASK [--set MaskProc=0|1|2] [--home DIR] [--background R,G,B]\n"
    "       vexlane-cli decor border IN OUT [--set BRTop=5..95 BRBot=.. BRR=.. BRL=.. BRSO=R,G,B BorderProc=0|1|2\n"
    "                                BordCont=0|1] [--texture FILE] [--home DIR] [--background R,G,B]\n"
    "       vexlane-cli montage IN OUT [--set Name=Value ...] [--picture FILE | --ready N] [--home DIR]\n"
    "       vexlane-cli decor clip IN OUT CLIP[@X,Y[,W,H]][%T] ... [--home DIR] [--background R,G,B]\n"
    "       vexlane-cli decor template IN OUT TEMPLATE [--portrait] [--place X,Y,W,H] [--home DIR] [--background R,G,B]\n"
    "       vexlane-cli decor collage IN OUT TEMPLATE [--place X,Y,W,H] [--home DIR] [--background R,G,B]\n"
    "       vexlane-cli decor caption IN OUT TEXT [--block] [--box X0,Y0,X1,Y1] [--set Name=Value ...]\n"
    "JPEG options of every command that writes: --quality Q (1-100, default 80), --smoothing S (0-100,\n"
    "default 0), --optimal (optimised Huffman tables; off by default)";

// The decoration commands, one line each: `vexlane-cli decor NAME ...`.
using CommandFn = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&, bool);
// The function gets the words after the subcommand's name, and its last argument is parseOnly.
struct DecorCommand {
    const char* name;
    CommandFn run;
};
using Args = std::vector<std::string>;
// The order here is also the order of the names in runDecor's messages. The small lambdas fit
// functions with other parameters to CommandFn.
const DecorCommand kDecorCommands[] = {
    {"frame", [](const Args& a, std::ostream&, std::ostream& err, bool p) { return runDecorFrame(a, err, p); }},
    {"accent", [](const Args& a, std::ostream&, std::ostream& err, bool p) { return runDecorAccent(a, err, p); }},
    {"mask", runDecorMaskCommand},
    {"border", runDecorBorderCommand},
    {"clip", runDecorClipCommand},
    // Templates and collages share one parser that reads the kind word itself.
    {"template", [](const Args& a, std::ostream& out, std::ostream& err, bool p) {
         // runDecor has already dropped the kind word, so it is put back in front for the shared
         // parser.
         Args all{"template"};
         all.insert(all.end(), a.begin(), a.end());
         return runDecorCommand(all, out, err, p);
     }},
    {"collage", [](const Args& a, std::ostream& out, std::ostream& err, bool p) {
         Args all{"collage"};
         all.insert(all.end(), a.begin(), a.end());
         return runDecorCommand(all, out, err, p);
     }},
};

// The list of names is built before the lookup because both error messages show it. "caption" is
// not in the table: dispatch handles it first where it is built in, and otherwise it ends here as
// an unknown subcommand.
int runDecor(const std::vector<std::string>& a, std::ostream& out, std::ostream& err, bool parseOnly) {
    std::string names;
    for (const DecorCommand& c : kDecorCommands) names.append(names.empty() ? "" : ", ").append(c.name);
    if (a.empty()) throw UsageError{"decor needs a subcommand: " + names};
    for (const DecorCommand& c : kDecorCommands)
        if (a[0] == c.name) return c.run(std::vector<std::string>(a.begin() + 1, a.end()), out, err, parseOnly);
    throw UsageError{"unknown decor subcommand '" + a[0] + "' (" + names + ")"};
}

// Image operations come first and effects after them, so findOp would give an image operation
// precedence over an effect of the same name.
std::vector<const OpInfo*> allOps() {
    std::vector<const OpInfo*> all = imageops::imageOps();
#ifdef VX_HAVE_EFFECTS
    for (const OpInfo* op : effects::effectOps()) all.push_back(op);
#endif
    return all;
}

// The list is a temporary copy, but it holds pointers to the registries' entries, so the one
// returned outlives it. A name must match exactly, case included.
const OpInfo* findOp(const std::string& name) {
    for (const OpInfo* op : allOps())
        if (name == op->name) return op;
    return nullptr;
}

// Reads the text with the same parser as an operation's integer argument, so options and arguments
// accept the same forms.
int parseIntOption(const std::string& name, const std::string& text, int lo, int hi) {
    imageops::ArgValue v;
    if (!imageops::parseArg(imageops::intArg(name.c_str(), lo, lo, hi), text, v))
        throw UsageError{name + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got '" + text + "'"};
    return int(v.i);
}

// "dh:int=-180..180", "antialias:0|1", "fill:R,G,B|-1": the form and the accepted values.
std::string argText(const imageops::ArgSpec& arg) {
    // Numbers get their type in front of the range. For switches and colours the range text
    // already shows the form, so it stands alone.
    switch (arg.kind) {
        case ArgKind::Int: return std::string(arg.name) + ":int=" + imageops::rangeText(arg);
        case ArgKind::Real: return std::string(arg.name) + ":real=" + imageops::rangeText(arg);
        case ArgKind::Bool:
        case ArgKind::Colour: return std::string(arg.name) + ":" + imageops::rangeText(arg);
    }
    // Reached only when kind holds none of the four values above.
    return arg.name;
}


// parseSeed reports a failure as an empty optional, so no seed value has to be set aside to mean
// an error.
uint64_t parseSeedOption(const std::string& text) {
    const std::optional<uint64_t> v = parseSeed(text);
    if (!v) throw UsageError{seedMessage(text)};
    return *v;
}

Image readInput(const std::string& path) { return document::readImage(path); }

// The JPEG options of the montage and decoration commands, read once here for all of them: the
// words without them go on to the command, the values to its write (outputJpeg()).
std::vector<std::string> takeJpegOptions(const std::vector<std::string>& a) {
    // Starts from the defaults on each call, so nothing carries over from options stored by an
    // earlier command.
    document::JpegParams jp = defaultJpegParams();
    std::vector<std::string> rest;
    for (size_t i = 0; i < a.size(); ++i) {
        std::string why;
        // True means the word was a JPEG option, even one with a bad value; a non-empty why then
        // holds the complaint.
        if (readJpegOption(a, i, jp, why)) {
            if (!why.empty()) throw UsageError{why};
        } else {
            rest.push_back(a[i]);
        }
    }
    // Stored only once the whole line has been read: a bad option throws first and leaves the
    // stored values as they were.
    setOutputJpeg(jp);
    return rest;
}


// The picture is not touched until the word count and the output format have passed, so those
// mistakes cost no reading.
int runConvert(const std::vector<std::string>& a, std::ostream& err, bool parseOnly) {
    std::vector<std::string> pos;
    document::JpegParams jp = defaultJpegParams();
    for (size_t i = 0; i < a.size(); ++i) {
        std::string why;
        if (readJpegOption(a, i, jp, why)) {
            if (!why.empty()) throw UsageError{why};
        } else if (a[i].rfind("--", 0) == 0) {
            // JPEG options were taken above, so whatever else begins with "--" is unknown. A word
            // with a single dash counts as a file name.
            throw UsageError{"unknown option " + a[i]};
        } else {
            pos.push_back(a[i]);
        }
    }
    if (pos.size() != 2) throw UsageError{"convert needs IN and OUT"};
    if (!document::canWriteExtension(lowerExtension(pos[1]))) throw UsageError{"cannot write the format of " + pos[1]};
    if (parseOnly) return kOk;
    try {
        document::convertPicture(pos[0], pos[1], jp);
    } catch (const document::ConvertError& e) {
        // One call does both the reading and the writing, so the exception itself has to say which
        // side failed.
        err << "vexlane-cli: cannot " << (e.whileReading() ? "read " : "write ") << oneLine(e.what()) << "\n";
        return kFileError;
    }
    return kOk;
}

// An operation on each pixel alone, done to each band of rows as the source makes it.
class RowLocalOpRows : public BandedPicture {
public:
    RowLocalOpRows(std::unique_ptr<BandedPicture> source, const OpInfo& op, const std::vector<imageops::ArgValue>& args,
                   const imageops::OpContext& ctx)
        : source_(std::move(source)), op_(op), args_(args), ctx_(ctx) {}
    // The size is the source's own: an operation on single pixels must not change it.
    int width() const override { return source_->width(); }
    int height() const override { return source_->height(); }
    // Lets the source fill the band, then runs the operation over it in place, so no second
    // picture is needed for a full band.
    void render(int firstRow, int count, Image& band) override {
        source_->render(firstRow, count, band);
        // The operation works on a whole Image and takes no row count. With bands of 64 rows and a
        // picture of 150, the last call has count 22 and a band of height 64; 22 rows are then
        // copied out, changed and copied back, and the other 42 stay untouched.
        if (count == band.height()) {
            op_.fn(band, args_, ctx_);
            return;
        }
        // A short last band: only its own rows.
        Image rows(band.width(), count);
        // Both copies rely on the two images having the same stride, which is why rows takes the
        // band's width.
        std::memcpy(rows.data(), band.data(), rows.stride() * size_t(count));
        op_.fn(rows, args_, ctx_);
        std::memcpy(band.data(), rows.data(), rows.stride() * size_t(count));
    }

private:
    std::unique_ptr<BandedPicture> source_;
    // Kept as a reference, so the operation's entry must outlive this object; the arguments and
    // the context are copies.
    const OpInfo& op_;
    std::vector<imageops::ArgValue> args_;
    imageops::OpContext ctx_;
};

// Reads the options, checks the arguments against the operation's own list, then takes one of
// three ways: rows banded from the reader on, a banded result made from a whole picture, or the
// plain operation on a whole picture.
int runOp(const std::vector<std::string>& a, std::ostream& err, bool parseOnly) {
    std::vector<std::string> pos;
    imageops::OpContext ctx;
    bool seeded = false;
    document::JpegParams jp = defaultJpegParams();
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        std::string why;
        if (readJpegOption(a, i, jp, why)) {
            if (!why.empty()) throw UsageError{why};
        } else if (s == "--seed" || s == "--background" || s == "--threads") {
            if (i + 1 >= a.size()) throw UsageError{s + " needs a value"};
            const std::string& v = a[++i];
            if (s == "--seed") {
                // Takes effect at once while parsing, as the thread count does, so a mere argument
                // check changes both too.
                seedRandom(parseSeedOption(v));
                seeded = true;
            } else if (s == "--background") {
                imageops::ArgValue c;
                // The parser also accepts the value that stands for the background colour. Here
                // that colour is itself being set, so such a value is refused.
                if (!imageops::parseArg(imageops::colourArg("background", -1), v, c) || c.isBackground)
                    throw UsageError{"--background needs R,G,B"};
                ctx.background = c.colour;
            } else {
                setThreadCount(parseIntOption("--threads", v, 1, kMaxThreads));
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
    // IN, OUT and NAME take three places: five words leave two arguments. The subtraction cannot
    // wrap, since fewer than three were refused above.
    const size_t nArgs = pos.size() - 3;
    if (nArgs != op->args.size()) {
        std::string sig;
        for (auto& arg : op->args) {
            sig += ' ';
            sig += argText(arg);
        }
        throw UsageError{std::string(op->name) + " takes " + std::to_string(op->args.size()) + " argument(s):" + sig +
                         ", got " + std::to_string(nArgs)};
    }
    // The counts are equal from here on, so k is a valid index into the specifications, the words
    // and the values alike.
    std::vector<imageops::ArgValue> vals(nArgs);
    for (size_t k = 0; k < nArgs; ++k)
        if (const std::string why = imageops::readArg(op->args[k], pos[3 + k], vals[k]); !why.empty())
            throw UsageError{std::string(op->name) + ": argument " + why};
    if (!document::canWriteExtension(lowerExtension(pos[1]))) throw UsageError{"cannot write the format of " + pos[1]};
    if (parseOnly) return kOk;
    // Without --seed the random numbers differ from run to run; a given seed must not be
    // overwritten here.
    if (!seeded) randomize();
    const bool jpegOut = document::writeFormatOf(lowerExtension(pos[1])) == document::PictureFormat::Jpeg;
    // Declared before bands and so destroyed after it, because a banded result may still read from
    // this picture.
    Image img;
    // A JPEG takes the rows of a banded result as they are made, so the whole result never exists;
    // an operation on each pixel alone runs band by band between the reading and the writing.
    std::unique_ptr<BandedPicture> bands;
    try {
        // The inner try covers only the reading. The same ImageIoError caught by the outer one is
        // therefore reported as a failure to write.
        try {
            if (op->rowLocal && jpegOut) {
                // Without a band source, bands stays empty and the steps below go on with img,
                // which was handed to the reader for that case.
                if (std::unique_ptr<BandedPicture> source = document::readPictureInBands(pos[0], img))
                    bands = std::make_unique<RowLocalOpRows>(std::move(source), *op, vals, ctx);
            } else {
                img = readInput(pos[0]);
            }
        } catch (const document::ImageIoError& e) {
            err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
            return kFileError;
        }
        // Tried only when the reader gave no bands. An operation without a banded form, or one
        // that returns null for these values, falls through to the plain call.
        if (!bands && op->banded && jpegOut) bands = op->banded(img, vals, ctx);
        if (!bands) {
            op->fn(img, vals, ctx);
            return writeResult(pos[1], img, jp, err);
        }
        // The rows are made during this call, so a source that still reads its file can fail here;
        // ConvertError tells reading from writing.
        document::writeImageInBands(pos[1], *bands, jp);
    } catch (const std::invalid_argument& e) {
        // Some values prove wrong only once the picture is known. Thrown as UsageError, they pass
        // the handlers below and reach dispatch, which returns the usage code and not the file
        // error.
        throw UsageError{std::string(op->name) + ": " + oneLine(e.what())};
    } catch (const std::out_of_range& e) {
        throw UsageError{std::string(op->name) + ": " + oneLine(e.what())};
    } catch (const document::ConvertError& e) {
        err << "vexlane-cli: cannot " << (e.whileReading() ? "read " : "write ") << oneLine(e.what()) << "\n";
        return kFileError;
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot write " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    return kOk;
}

// Exceptions from the commands end here as one line on err and an exit code. A command may also
// report a failure itself and just return its code.
int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool parseOnly) {
    try {
        if (args.empty()) throw UsageError{"no command (vexlane-cli --help shows the usage)"};
        const std::string& cmd = args[0];
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (cmd == "convert") return runConvert(rest, err, parseOnly);
        if (cmd == "op") return runOp(rest, err, parseOnly);
        // Both words lead to the same function, which gets only what follows and so cannot tell
        // which was typed.
        if (cmd == "effect" || cmd == "effects") return runEffectCommand(rest, out, err, parseOnly);
        if (cmd == "edit") return runEditCommand(rest, out, err, parseOnly);
#ifdef VX_HAVE_CAPTIONS
        // Must come before the general decor line, whose table has no caption. Both words, "decor"
        // and "caption", are dropped before the JPEG options are taken out.
        if (cmd == "decor" && !rest.empty() && rest[0] == "caption")
            return runCaptionCommand(takeJpegOptions(std::vector<std::string>(rest.begin() + 1, rest.end())), out, err,
                                     parseOnly);
#endif
        if (cmd == "montage") return runMontageCommand(takeJpegOptions(rest), out, err, parseOnly);
        if (cmd == "decor") return runDecor(takeJpegOptions(rest), out, err, parseOnly);
        if (cmd == "ops") {
            // Prints one operation a line with its arguments, in the form argText gives, such as
            // "dh:int=-180..180".
            for (const OpInfo* op : allOps()) {
                out << op->name;
                for (auto& arg : op->args) out << " " << argText(arg);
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
        // Handlers are tried in order, and the last one would also catch bad_alloc, so this
        // message depends on standing before it.
        err << "vexlane-cli: not enough memory\n";
        return kFileError;
    } catch (const std::exception& e) {
        err << "vexlane-cli: " << oneLine(e.what()) << "\n";
        return kFileError;
    }
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return dispatch(args, out, err, false);
}

// Goes the same way as run and gives the same messages for bad arguments, but the commands are
// told to stop before their work. The list of operations and the help text are still printed, and
// a seed, thread count or JPEG options read on the way stay set.
int checkArguments(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return dispatch(args, out, err, true);
}

}  // namespace vx::cli
