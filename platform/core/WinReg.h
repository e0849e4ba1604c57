// The registry calls, kept in a per-user file instead of a system database.
//
// Every key and value lives in one INI-form file, registry.ini in the settings folder
// ($XDG_CONFIG_HOME/velk/). A key is a section named by its root and its sub-key path, joined
// by backslashes the way the registry editor shows them:
//
//   [HKEY_CURRENT_USER\Software\VELK\Orvane]
//   Greeting="Hello \"world\""
//   Count=dword:0000002a
//   Blob=hex:01,02,ff
//   @="the key's default value"
//
// A value is a line "name=data" in its key's section: REG_SZ text in double quotes with \\, \", \r
// and \n escaped; a REG_DWORD of four bytes as dword: and eight hex digits; any other value (a
// REG_DWORD of another size too) as hex: (REG_BINARY) or hex(type): and its bytes, so a value read
// can be written back as read. The unnamed default value is @. Names compare case-blind over their
// whole length (a section name holding a zero byte names no key). Writes go through the
// profile-file machinery (temporary file, rename, lock): nobody ever sees half a file.
//
// Refused with ERROR_INVALID_PARAMETER: a key path holding ']' or a line break or ending in a blank
// or tab; a value name holding '=' or a line break, starting with '[' or a blank, ending with a
// blank, or "@". Volatile keys are kept like the others. Access rights are checked as documented:
// querying needs KEY_QUERY_VALUE, setting and deleting values KEY_SET_VALUE. HKEY_PERFORMANCE_DATA
// is not offered.
#pragma once

#include "platform/core/WinTypes.h"

typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef LONG LSTATUS;
struct SECURITY_ATTRIBUTES;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000006))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x00020019
#define KEY_WRITE 0x00020006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003F

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif

// Opens an existing key below `key` (an open key or a root). An empty or null sub-key opens
// `key` itself again. ERROR_FILE_NOT_FOUND when the key does not exist.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens the key, creating it and every missing key above it; *disposition (when given) says
// which of the two happened.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);
// Reads a value: its type into *type and its bytes into data, whose room *size gives; *size
// becomes the value's size (a text's counts its terminating NUL). With data null only the size
// is given; with too little room the result is ERROR_MORE_DATA and nothing is copied.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Writes a value. A REG_SZ text is kept up to its first NUL; other types keep all their bytes.
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
// Deletes a key that has no sub-keys, with its values.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
