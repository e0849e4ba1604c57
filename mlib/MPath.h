// MPath: splitting a file path into its directory and its name.
//
// Paths come from the user, from settings written on other systems and from the file dialog, so
// both the backslash and the slash count as directory separators: "C:\PICS\SUN.BMP" and
// "/home/ann/pics/sun.bmp" split the same way. A separator at index 0 (a file in the root
// directory) gives no directory, as does a path without one.
#pragma once

#include <cstdint>

#include "mlib/MString.h"

class MPath {
public:
    // True for '\' and '/'.
    static bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }
    // The index of the last separator in `path`, or -1 (also for a null path).
    static int32_t LastSeparator(const char* path);
    // The directory of `path`: everything before its last separator; empty when that separator
    // is at index 0 or there is none.
    static MString Directory(const char* path);
    // The starting place of a file dialog opened on `path`: when its last separator lies at an
    // index above 0, `directory` is the text up to and including it and `fileName` the rest;
    // otherwise both are empty.
    static void SplitForBrowse(const char* path, MString* directory, MString* fileName);
};
