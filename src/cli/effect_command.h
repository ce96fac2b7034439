#pragma once
// vexlane-cli effect: one gallery variant on picture files, exactly as the gallery applies it.
//
//   vexlane-cli effect IN OUT CATEGORY MODE VARIANT [--area N] [--transparency T]
//                      [--set Name=Value ...] [--thumbnail] [--home DIR] [--seed N] [--threads N]
//                      [--texture FILE]   (the texture picker's selection: the pencil drawing's paper)
//   vexlane-cli effect IN... -o DIR CATEGORY MODE VARIANT [options]   (several inputs)
//   vexlane-cli effect --list          (also: vexlane-cli effects --list)
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::cli {

/// Runs the command with the arguments after "effect" (or "effects"). Listings go to `out`;
/// messages and the batch progress line to `err`. Exit 0 on success, 2 on a usage error, 1 on a
/// file error (an input, output, data, mask or texture picture that cannot be read or written).
/// A result made with a notice ("Please select texture.") prints it on `err` and is written (exit 0).
/// With parseOnly the command line is checked and nothing is read or written (0 or 2).
int runEffectCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool parseOnly = false);

}  // namespace vx::cli
