/*
 * Splits path text at its last separator, without touching the file system.
 */
#include "mlib/MPath.h"

#include <cstring>

int32_t MPath::LastSeparator(const char* path) {
    if (!path)
        return -1;
    for (int32_t i = static_cast<int32_t>(std::strlen(path)) - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i;
    return -1;
}

MString MPath::Directory(const char* path) {
    const int32_t at = LastSeparator(path);
    // "/a/b.txt" gives "/a", without the separator.
    return at > 0 ? MString(path).Left(at) : MString();
}

void MPath::SplitForBrowse(const char* path, MString* directory, MString* fileName) {
    const int32_t at = LastSeparator(path);
    MString text(path);
    MString dir, name;
    if (at > 0) {
        // Here the directory keeps its separator: "/a/b.txt" gives "/a/" and "b.txt".
        dir = text.Left(at + 1);
        name = text.Mid(at + 1);
    }
    // Either output may be null when the caller doesn't want it.
    if (directory)
        *directory = dir;
    if (fileName)
        *fileName = name;
}
