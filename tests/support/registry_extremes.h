#pragma once
// Argument sets that probe the ranges a registry declares, for the generic tests of the image
// operations and of the effect routines: the values at both ends of every range, the values just
// outside them, and checks that the declarations themselves hold together.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/imageops/registry.h"

namespace vx::test {

/// The text of a range end as the command line would give it.
inline std::string argText(const imageops::ArgSpec& a, double v) {
    if (a.kind == imageops::ArgKind::Real) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }
    return std::to_string(static_cast<long long>(v));
}

/// The texts at the ends of one argument's range: both ends of a range, every item of a list,
/// 0 and 1, black, white and the view's background.
inline std::vector<std::string> extremeTexts(const imageops::ArgSpec& a) {
    switch (a.kind) {
        case imageops::ArgKind::Int:
            if (!a.choices.empty()) {
                std::vector<std::string> all;
                for (int c : a.choices) all.push_back(std::to_string(c));
                return all;
            }
            return {argText(a, a.min), argText(a, a.max)};
        case imageops::ArgKind::Real: return {argText(a, a.min), argText(a, a.max)};
        case imageops::ArgKind::Bool: return {"0", "1"};
        case imageops::ArgKind::Colour: return {"0,0,0", "255,255,255", "-1"};
    }
    return {};
}

/// Texts of the right form just outside an argument's range (and in the gaps of a list).
inline std::vector<std::string> outsideTexts(const imageops::ArgSpec& a) {
    switch (a.kind) {
        case imageops::ArgKind::Int: {
            std::vector<std::string> out = {std::to_string((long long)a.min - 1), std::to_string((long long)a.max + 1),
                                            std::to_string(LLONG_MIN), std::to_string(LLONG_MAX)};
            for (size_t i = 1; i < a.choices.size(); ++i)
                if (a.choices[i] - a.choices[i - 1] > 1) out.push_back(std::to_string(a.choices[i] - 1));
            return out;
        }
        case imageops::ArgKind::Real:
            return {argText(a, std::nextafter(a.min, -HUGE_VAL)), argText(a, std::nextafter(a.max, HUGE_VAL)), "1e308",
                    "-1e308"};
        case imageops::ArgKind::Bool: return {"2", "-1"};
        case imageops::ArgKind::Colour: return {"256,0,0", "0,0,-1", "-2"};
    }
    return {};
}

/// One set of arguments for a run, with a label naming what it probes.
struct ArgSet {
    std::string label;
    std::vector<imageops::ArgValue> values;
};

/// The defaults; every argument at each of its extremes with the others at their defaults; all
/// at their first extremes; all at their last. Every text must parse (the ends of a declared
/// range are in it).
inline std::vector<ArgSet> extremeSets(const imageops::OpInfo& op) {
    std::vector<imageops::ArgValue> defaults;
    for (const auto& a : op.args) defaults.push_back(imageops::defaultArg(a));
    std::vector<ArgSet> sets = {{"defaults", defaults}};
    auto parse = [&](const imageops::ArgSpec& a, const std::string& text) {
        imageops::ArgValue v;
        EXPECT_TRUE(imageops::parseArg(a, text, v)) << op.name << " " << a.name << " = " << text;
        return v;
    };
    ArgSet low{"all lowest", defaults}, high{"all highest", defaults};
    for (size_t k = 0; k < op.args.size(); ++k) {
        const std::vector<std::string> texts = extremeTexts(op.args[k]);
        for (const std::string& t : texts) {
            ArgSet s{std::string(op.args[k].name) + "=" + t, defaults};
            s.values[k] = parse(op.args[k], t);
            sets.push_back(s);
        }
        low.values[k] = parse(op.args[k], texts.front());
        high.values[k] = parse(op.args[k], texts.back());
    }
    sets.push_back(low);
    sets.push_back(high);
    return sets;
}

/// The declaration of one argument holds together: a finite range that an int holds for Int
/// arguments, a list ascending and spanning exactly the range, a default inside, Bool 0..1 and
/// colour defaults that are colours or -1.
inline ::testing::AssertionResult wellDeclared(const imageops::ArgSpec& a) {
    auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << a.name << ": " << why; };
    if (!std::isfinite(a.min) || !std::isfinite(a.max) || a.min > a.max) return fail("no finite range");
    switch (a.kind) {
        case imageops::ArgKind::Int:
            if (a.min < INT_MIN || a.max > INT_MAX || a.min != std::trunc(a.min) || a.max != std::trunc(a.max))
                return fail("the range is not one of whole ints");
            if (!a.choices.empty()) {
                for (size_t i = 1; i < a.choices.size(); ++i)
                    if (a.choices[i] <= a.choices[i - 1]) return fail("the list is not ascending");
                if (a.choices.front() != a.min || a.choices.back() != a.max) return fail("the list does not span the range");
            }
            break;
        case imageops::ArgKind::Real:
            if (!a.choices.empty()) return fail("a real has no list");
            break;
        case imageops::ArgKind::Bool:
            if (a.min != 0 || a.max != 1 || (a.def != 0 && a.def != 1)) return fail("a flag is 0 or 1");
            break;
        case imageops::ArgKind::Colour:
            if (a.def != -1 && !(a.def >= 0 && a.def <= 0xFFFFFF && a.def == std::trunc(a.def)))
                return fail("the default is neither a colour nor -1");
            break;
    }
    if (!imageops::inRange(a, imageops::defaultArg(a))) return fail("the default lies outside the range");
    return ::testing::AssertionSuccess();
}

}  // namespace vx::test
