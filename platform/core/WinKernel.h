// Kernel and shell calls: profile (INI) files, resources and modules, processes, files, global
// memory, library loading. Documented meanings and failure values; none throws.
//
// Linux places: the "Windows directory" (win.ini, profile files named without a directory) is
// ConfigFolder::Path: $XDG_CONFIG_HOME/velk, else ~/.config/velk; without a home, none (then 0);
// the program directory is the directory of the running executable.
#pragma once

#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

// ---- Profile files -------------------------------------------------------------------------
// Section and key names compare case-blind. A missing file, section or key gives the default.
// Values are truncated to the caller's buffer (size - 1 characters plus the terminating zero).
// A write creates the file, the section and the key as needed and leaves every other byte of
// the file as it was; it goes through a temporary file and a rename under a lock, so a crash or
// a second process never leaves a half-written file. A null key deletes the section; a null
// value deletes the key. Names are taken without the blanks around them. A write fails (FALSE,
// nothing changed) when its section or key name could not be read back as written (a key that
// is empty, begins with '[' or holds '=', a section that holds ']', a name with a line break),
// when the file exists but cannot be read whole or is read-only, or when the file cannot be
// replaced. A line break in a value is written as a blank.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The same on win.ini in the Windows directory. A successful write is announced to every
// top-level window as WM_WININICHANGE with the section name.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);

// ---- Modules and resources -----------------------------------------------------------------
// The program is one module. GetModuleHandleA(nullptr) gives it; any other name gives null
// (no other module is ever loaded), e.g. "winoldap".
HMODULE GetModuleHandleA(LPCSTR moduleName);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resource);
// Copies string `id` into buffer, truncated to size - 1 characters and terminated. Returns the
// number of characters copied, 0 when the string does not exist (buffer then holds "").
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// ---- Global memory -------------------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
size_t GlobalSize(HGLOBAL memory);

// ---- Processes -----------------------------------------------------------------------------
// Starting a program never goes through a shell: the file is run with the parameters split into
// an argument vector (double quotes group). A name ending in ".EXE" also finds the lower-case
// name without the extension. The program directory is searched first, then PATH.
// Results follow the documented rule: greater than 32 is success.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCmd);
UINT WinExec(LPCSTR commandLine, UINT showCmd);
void Sleep(DWORD milliseconds);

// ---- Files ---------------------------------------------------------------------------------
// FindFirstFileA matches the last path component with '*' and '?' (case-blind, as the
// platform does); FindNextFileA continues. The handle is closed with FindClose.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
DWORD GetFileAttributesA(LPCSTR fileName);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
