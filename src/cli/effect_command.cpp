#include "effect_command.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <future>
#include <ostream>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/base/random.h"
#include "cli.h"
#include "cli_args.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/gallery/effect_settings.h"
#include "core/gallery/gallery.h"
#include "core/gallery/variant_table.h"

namespace vx::cli {
namespace {

using namespace vx::gallery;

bool toInt(const std::string& t, long long& v) {
    const char* e = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), e, v);
    return !t.empty() && ec == std::errc() && p == e;
}

int intOption(const std::string& name, const std::string& text, int lo, int hi) {
    long long v = 0;
    if (!toInt(text, v) || v < lo || v > hi)
        throw UsageError{name + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got '" +
                    text + "'"};
    return int(v);
}

// An index or a caption.
int pick(const std::string& text, int count, int byCaption, const char* what) {
    long long v = 0;
    if (toInt(text, v)) {
        if (v < 0 || v >= count) throw UsageError{std::string("no ") + what + " " + text};
        return int(v);
    }
    if (byCaption < 0) throw UsageError{std::string("no ") + what + " '" + text + "' (vexlane-cli effect --list)"};
    return byCaption;
}

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& w : v) s += (s.empty() ? "" : ",") + w;
    return s.empty() ? "-" : s;
}

void list(std::ostream& out) {
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategoryInfo& c = categories()[size_t(k)];
        out << k << " " << c.caption << "\n";
        for (size_t m = 0; m < c.modes.size(); ++m) {
            const ModeInfo& mode = c.modes[m];
            out << "  " << k << "." << m << " " << mode.caption << "  ";
            if (mode.slotCount > 0) out << "slots " << mode.slotCount;
            else out << "panel " << panelName(mode.panel);
            out << "  thumbnail reads " << join(readsList(mode.thumbReads)) << "  full size reads "
                << join(readsList(mode.fullReads)) << "\n";
        }
    }
    out << "areas:";
    for (int a = 0; a < kAreaCount; ++a) out << " " << a << "=" << areaCaption(a);
    out << "\nsettings:";
    for (const ControlInfo& c : controls()) {
        out << " " << c.name;
        if (c.kind == ControlKind::Colour) out << "=R,G,B";
        else if (c.kind == ControlKind::Text) out << "=FILE";
        else if (c.kind != ControlKind::Cell) out << "=" << c.min << ".." << c.max;
    }
    out << "\n";
}

struct Job {
    int category = 0, mode = 0, variant = 0;
    EffectSettings settings;
    AreaSettings area;
    bool thumbnail = false;
    bool seeded = false;
    uint64_t seed = 0;
    document::JpegParams jpeg = defaultJpegParams();
};

// A picture read for one file: the image, or the message and exit code of the failure.
struct Loaded {
    Image img;
    int rc = kOk;
    std::string message;
};

// A thumbnail run needs no more than twice the thumbnail's side, which a JPEG gives straight from
// its coefficients at up to an eighth of the decoding work.
Loaded load(const std::string& in, bool forThumbnail) {
    Loaded l;
    try {
        l.img = forThumbnail ? document::readImageScaled(in, 2 * kThumbnailSide, 2 * kThumbnailSide)
                             : document::readImage(in);
    } catch (const document::ImageIoError& e) {
        l.rc = kFileError;
        l.message = std::string("cannot read ") + e.what();
    }
    return l;
}

// The effect on one picture, in place; exit code and message. A result made with a notice (the
// pencil drawing on texture paper without a texture) succeeds and hands the notice back.
int compute(const Job& job, Image& img, std::string& message, std::string& notice) {
    // Each file draws from the same seed, so a batch gives what single runs give.
    if (job.seeded) seedRandom(job.seed);
    effects::Outcome o;
    if (job.thumbnail) {
        img = thumbnailSource(std::move(img));  // reduced in place, not from a copy
        RunContext ctx;
        ctx.thumbnail = true;
        ctx.settings = &job.settings;
        ctx.seeded = job.seeded;
        o = runVariant(img, job.category, job.mode, job.variant, ctx);
    } else if (job.area.area == kAreaWhole && !job.area.transparencyActive()) {
        // Nothing to merge with the unchanged picture and no history to keep: the effect runs on
        // the picture as read, with no copy of it.
        ApplyRequest req;
        req.category = job.category;
        req.mode = job.mode;
        req.variant = job.variant;
        req.settings = &job.settings;
        req.seeded = job.seeded;
        o = applyVariantInPlace(img, req, document::kDefaultBackground);
    } else {
        document::Document doc;
        doc.setWorkingImage(std::move(img));
        doc.commitToBase();
        ApplyRequest req;
        req.category = job.category;
        req.mode = job.mode;
        req.variant = job.variant;
        req.settings = &job.settings;
        req.area = job.area;
        req.seeded = job.seeded;
        o = applyVariant(doc, req);
        img = std::move(doc.layers().picture());
    }
    if (o.ok()) {
        notice = o.message;
        return kOk;
    }
    message = o.message;
    // A data, mask or texture picture that cannot be read is a file error; anything else is a
    // choice the command line got wrong.
    return o.file.empty() ? kUsage : kFileError;
}

int save(const Image& img, const std::string& path, const document::JpegParams& jpeg, std::string& message) {
    try {
        document::writeImage(path, img, jpeg);
    } catch (const document::ImageIoError& e) {
        message = std::string("cannot write ") + e.what();
        return kFileError;
    }
    return kOk;
}

int runEffect(const std::vector<std::string>& a, std::ostream& out, std::ostream& err, bool parseOnly) {
    std::vector<std::string> pos;
    Job job;
    std::string outDir;
    bool areaGiven = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        if (s == "--list") {
            list(out);
            return kOk;
        }
        if (s == "--thumbnail") {
            job.thumbnail = true;
            continue;
        }
        if (std::string why; readJpegOption(a, i, job.jpeg, why)) {
            if (!why.empty()) throw UsageError{why};
            continue;
        }
        const bool takesValue = s == "--area" || s == "--transparency" || s == "--set" || s == "--home" ||
                                s == "--seed" || s == "--threads" || s == "--texture" || s == "-o";
        if (takesValue) {
            if (i + 1 >= a.size()) throw UsageError{s + " needs a value"};
            const std::string& v = a[++i];
            if (s == "--area") {
                job.area.area = intOption("--area", v, 0, kAreaCount - 1);
                areaGiven = true;
            } else if (s == "--transparency") {
                job.area.transparencyChecked = true;
                job.area.transparency = intOption("--transparency", v, 0, 255);
            } else if (s == "--set") {
                const size_t eq = v.find('=');
                if (eq == std::string::npos) throw UsageError{"--set needs Name=Value, got '" + v + "'"};
                const std::string msg =
                    setControlText(job.settings, v.substr(0, eq), v.substr(eq + 1), OutOfRange::Refuse);
                if (!msg.empty()) throw UsageError{msg};
            } else if (s == "--home") {
                setProgramDir(v);
            } else if (s == "--seed") {
                const std::optional<uint64_t> seed = parseSeed(v);
                if (!seed) throw UsageError{seedMessage(v)};
                job.seeded = true;
                job.seed = *seed;
            } else if (s == "--threads") {
                setThreadCount(intOption("--threads", v, 1, kMaxThreads));
            } else if (s == "--texture") {
                job.settings.pencil.texture = v;  // the texture picker's selection
            } else {
                outDir = v;
            }
        } else if (s.size() > 1 && s[0] == '-' && !(s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1])))) {
            throw UsageError{"unknown option " + s};
        } else {
            pos.push_back(s);
        }
    }
    const bool batch = !outDir.empty();
    if (!batch && pos.size() != 5) throw UsageError{"effect needs IN OUT CATEGORY MODE VARIANT (or IN... -o DIR ...)"};
    if (batch && pos.size() < 4) throw UsageError{"effect -o DIR needs IN... CATEGORY MODE VARIANT"};
    const size_t n = pos.size();
    job.category = pick(pos[n - 3], kCategoryCount, categoryIndex(pos[n - 3]), "category");
    const CategoryInfo& cat = categories()[size_t(job.category)];
    job.mode = pick(pos[n - 2], int(cat.modes.size()), modeIndex(job.category, pos[n - 2]), "mode");
    const ModeInfo& mode = cat.modes[size_t(job.mode)];
    long long v = 0;
    if (!toInt(pos[n - 1], v)) throw UsageError{"VARIANT must be a whole number, got '" + pos[n - 1] + "'"};
    if (mode.slotCount > 0 && (v < 0 || v >= mode.slotCount))
        throw UsageError{std::string(mode.caption) + " has variants 0.." + std::to_string(mode.slotCount - 1)};
    job.variant = mode.slotCount > 0 ? int(v) : 0;  // panel modes ignore the variant
    if (job.thumbnail && mode.slotCount == 0) throw UsageError{std::string(mode.caption) + " has no thumbnails"};
    if (job.thumbnail && (areaGiven || job.area.transparencyChecked))
        throw UsageError{"--area and --transparency belong to the full-size run, not to --thumbnail"};
    if (parseOnly) return kOk;
    if (!job.seeded) randomize();

    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> existing;  // batch outputs already there: never replaced
    if (!batch) {
        files.emplace_back(pos[0], pos[1]);
    } else {
        std::error_code ec;
        for (size_t i = 0; i + 3 < n; ++i) {
            const std::filesystem::path in(pos[i]);
            std::filesystem::path outFile = std::filesystem::path(outDir) / in.filename();
            // Formats we can read but not write (camera raw, PSD, ...) come out as PNG.
            if (!document::canWriteExtension(lowerExtension(outFile.string()))) outFile.replace_extension(".png");
            // Two inputs of the same name, or an output folder holding the inputs, would lose a
            // picture without a word: refuse before anything is written.
            for (const auto& f : files)
                if (f.second == outFile.string()) throw UsageError{"two inputs would both be written to " + f.second};
            if (std::filesystem::weakly_canonical(outFile, ec) == std::filesystem::weakly_canonical(in, ec))
                throw UsageError{"-o " + outDir + " would overwrite the input " + pos[i]};
            // An unrelated q.png beside q.psd, or an earlier run's result: batch output writes
            // only files that did not exist (a link, even a dangling one, counts as existing).
            if (std::filesystem::exists(std::filesystem::symlink_status(outFile, ec))) existing.push_back(outFile.string());
            files.emplace_back(pos[i], outFile.string());
        }
    }
    for (const auto& f : files)
        if (!document::canWriteExtension(lowerExtension(f.second))) throw UsageError{"cannot write the format of " + f.second};
    if (!existing.empty()) {
        err << "vexlane-cli: " << existing[0] << " already exists and -o does not replace files";
        if (existing.size() > 1) err << " (nor " << existing.size() - 1 << " more)";
        err << "; nothing was written\n";
        return kFileError;
    }
    if (batch) {
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);  // a folder that cannot be made fails at the writes
    }

    // The effects run one file at a time, each on all cores through its row loops (the process-wide
    // random generator is one sequence, so two runs at once would not give what single runs give).
    // Decoding the next file and encoding the last result are single-threaded, so they run beside
    // the effect on threads of their own.
    int worst = kOk;
    auto note = [&](size_t i, int rc, const std::string& message) {
        if (rc != kOk) {
            err << "vexlane-cli: " << message << "\n";
            if (worst == kOk) worst = rc;
        }
        if (batch)
            err << "effect: " << (i + 1) << "/" << files.size() << " " << files[i].first << " -> " << files[i].second
                << (rc == kOk ? "" : " FAILED") << "\n";
    };
    struct Written {
        int rc = kOk;
        std::string message;
    };
    std::future<Loaded> next = std::async(std::launch::async, load, files[0].first, job.thumbnail);
    std::future<Written> writing;
    size_t writingIndex = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        Loaded cur = next.get();
        if (i + 1 < files.size()) next = std::async(std::launch::async, load, files[i + 1].first, job.thumbnail);
        std::string message = cur.message, notice;
        int rc = cur.rc;
        if (rc == kOk) rc = compute(job, cur.img, message, notice);
        if (!notice.empty()) err << "vexlane-cli: " << notice << "\n";  // told, and the result is written
        if (writing.valid()) {
            const Written w = writing.get();
            note(writingIndex, w.rc, w.message);
        }
        if (rc != kOk) {
            note(i, rc, message);
            continue;
        }
        writingIndex = i;
        writing = std::async(std::launch::async, [img = std::move(cur.img), path = files[i].second, &job]() {
            Written w;
            w.rc = save(img, path, job.jpeg, w.message);
            return w;
        });
    }
    if (writing.valid()) {
        const Written w = writing.get();
        note(writingIndex, w.rc, w.message);
    }
    return worst;
}

}  // namespace

int runEffectCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool parseOnly) {
    return reportingUsageErrors([&] { return runEffect(args, out, err, parseOnly); }, err);
}

}  // namespace vx::cli
