// Resources compiled into the program.
//
// A resource is a constant record placed in the linker section "platform_res". The linker
// gathers the records of every object file that is linked in, so the table is complete before
// any constructor runs, and static objects may load strings or resources while they are being
// constructed. An object file that holds nothing but records is only linked when something
// references it, so the product's resource files are built as an OBJECT library (or referenced
// from code that uses them).
//
// Types and names follow the documented forms: an integer id (MAKEINTRESOURCE) or a text.
// String table entries are records of type RT_STRING whose name is the string id and whose
// data is the NUL-terminated text. Menus, accelerator tables and dialog templates point at the
// platform's own structures (see platform/ui) with size 0; bitmaps hold a packed DIB (a .BMP
// file without its 14-byte file header); custom resources hold their bytes.
//
//   PLATFORM_RESOURCE(kMyBitmap, RT_BITMAP, 101, bytes, sizeof bytes);
//   PLATFORM_STRING(2, "VELK Orvane Screen Saver");
#pragma once

#include "platform/core/WinTypes.h"

namespace platform {

struct ResourceRecord {
    ULONG_PTR typeId;     // integer type (RT_...), or 0 when typeName is used
    const char* typeName; // custom type name, or nullptr
    ULONG_PTR nameId;     // integer id, or 0 when name is used
    const char* name;     // resource name, or nullptr
    const void* data;
    uint32_t size;
    uint32_t reserved;
};

// Resources added at run time (tests, tools). They are searched before the linked table, so a
// test can stand in for a compiled-in resource. Records must outlive their use.
void AddResource(const ResourceRecord& record);
void RemoveAddedResources();

// Looks a resource up by type and name (each an integer id or a text, case-blind for texts).
const ResourceRecord* FindResourceRecord(LPCSTR type, LPCSTR name);

} // namespace platform

#define PLATFORM_RES_CONCAT2(a, b) a##b
#define PLATFORM_RES_CONCAT(a, b) PLATFORM_RES_CONCAT2(a, b)

#define PLATFORM_RESOURCE(var, type, id, data, size)                                               \
    __attribute__((section("platform_res"), used, aligned(8))) const ::platform::ResourceRecord   \
        var {                                                                                      \
        (ULONG_PTR)(type), nullptr, (ULONG_PTR)(id), nullptr, (data), (uint32_t)(size), 0          \
    }

#define PLATFORM_NAMED_RESOURCE(var, typeName, id, data, size)                                     \
    __attribute__((section("platform_res"), used, aligned(8))) const ::platform::ResourceRecord   \
        var {                                                                                      \
        0, (typeName), (ULONG_PTR)(id), nullptr, (data), (uint32_t)(size), 0                       \
    }

#define PLATFORM_STRING(id, text)                                                                  \
    __attribute__((section("platform_res"), used,                                                  \
                   aligned(8))) static const ::platform::ResourceRecord                            \
        PLATFORM_RES_CONCAT(s_string_, id) {                                                       \
        (ULONG_PTR)6, nullptr, (ULONG_PTR)(id), nullptr, (text), (uint32_t)sizeof(text), 0         \
    }
