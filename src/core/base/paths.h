#pragma once
// Where the program's own files live: the executable's folder unless --home DIR or VEXLANE_HOME
// says otherwise. Data folders, Conf.ini, Recent.lst and temp.jpg are all found from here.
#include <string>

namespace vx {

/// The program folder (no trailing slash).
std::string programDir();
/// The folder of the running executable, whatever --home or VEXLANE_HOME say.
std::string executableDir();
/// Override the program folder (the --home option). Empty restores the default.
void setProgramDir(const std::string& dir);
/// programDir() + "/" + relative. Backslashes in `relative` are taken as folder separators, so
/// "Data\\Small\\Night" and "Data/Small/Night" name the same folder.
std::string programPath(const std::string& relative);
/// Consume "--home DIR" / "--home=DIR" from argv (shifting the rest down); returns the new argc.
int takeHomeOption(int argc, char** argv);
/// The user's configuration folder for Vexlane ($XDG_CONFIG_HOME/vexlane or ~/.config/vexlane).
std::string userConfigDir();
/// True when a file can be created in `dir`.
bool isWritableDir(const std::string& dir);

}  // namespace vx
