// The platform's part of the start, run before the application object exists: one file per
// platform (platform_posix.cpp, platform_win32.cpp).
#pragma once

void PreparePlatform();
