#pragma once

// What the program carries compiled in: its string table (the help text),
// its button bitmaps and its icon. The platform looks them up by id once they are
// installed; the program installs them at start-up, before any window.

void InstallStrings();
void InstallButtonBitmaps();
void InstallIcons();

// All of the above.
inline void InstallProgramResources()
{
    InstallStrings();
    InstallButtonBitmaps();
    InstallIcons();
}
