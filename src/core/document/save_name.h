#pragma once
// The file name a save writes to, from the typed name and the file type chosen in the save dialog.
#include <string>

#include "file_types.h"

namespace vx::document {

/// The name a save writes to. `startName` is the name the dialog was opened with (the last save's).
/// A name ending in one of the chosen type's extensions is kept ("a.JPEG" for JPEG). A name without
/// a picture extension gets the type's default one ("notes" and "my.holiday" become "notes.png" and
/// "my.holiday.png"). A name left as the dialog offered it, but with another type chosen, takes the
/// chosen type's extension ("photo.jpg" kept while PNG is chosen becomes "photo.png", so PNG export
/// never writes a JPEG); an extension the user typed anew names the format itself.
std::string saveNameForType(const std::string& name, const FileType& chosen, const std::string& startName = {});

}  // namespace vx::document
