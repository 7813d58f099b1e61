// Marks what the executable exports for the spreadsheet driver's users.
#pragma once

#if defined(_WIN32)
#define HALVANE_EXPORT __declspec(dllexport)
#else
#define HALVANE_EXPORT __attribute__((visibility("default")))
#endif
