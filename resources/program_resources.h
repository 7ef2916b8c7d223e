// Hands the program's resources (strings, artwork, sound, dialog templates) to
// the kernel, which serves them to FindResource and LoadString.
#pragma once

void installProgramResources();
