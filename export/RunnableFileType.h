// The file types that the shell runs, installs or hands to a script host instead of showing them
// in a viewer. An attachment from an archive is never opened when its name is one of them: the
// bytes came from someone else, and "open" on such a file is "run".
//     if (IsRunnableFileName(name)) ... offer only the save
#pragma once

// True when the name's extension is such a type. Letter case does not count, nor do the dots and
// blanks at the end of the name, which the system drops ("setup.EXE. " runs as setup.exe).
bool IsRunnableFileName(const wchar_t* name);
