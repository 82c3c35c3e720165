#pragma once

// What the program carries compiled in: its string table (the help text)
// and its button bitmaps. The platform looks them up by id once they are
// installed; the program installs them at start-up, before any window.

void InstallStrings();
void InstallButtonBitmaps();

// Both of the above.
inline void InstallProgramResources()
{
    InstallStrings();
    InstallButtonBitmaps();
}
