#pragma once
// The readers and writers explain a failure in short English phrases that scripts see on the command
// line; the program's error boxes say the same in Czech. Phrases are recognised by what they start
// with or contain, so a reader's added detail ("truncated PCX data") still finds its words.
#include <QString>
#include <string>

namespace vx::ui {

/// The Czech sentence for a reader's or writer's reason, or an empty string when the reason is not
/// one the table knows (the caller then shows the reason as it is).
QString czechIoReason(const std::string& reason);

}  // namespace vx::ui
