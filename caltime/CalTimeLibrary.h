// CalTimeLibrary: the shared state of the date and time library, one instance for the program.
//
// It holds the string table (resource "TimeStrings" number 1), the [Intl] cache (IntlFormats)
// and a hidden window (class "VELKCalTime32WndClass", title "VELKCalTimeWnd") that re-reads the
// cache when the system announces an [Intl] change. The state lives while at least one
// CalTimeRef does: the first reference creates the window, reads [Intl] and loads the table; the
// last one destroys the window. The program keeps one reference for its whole run; each
// formatting call takes its own, which keeps the table readable while the call runs.
//
// Single-threaded: used only from the user-interface thread.
#pragma once

#include <cstddef>

#include "caltime/IntlFormats.h"
#include "platform/core/WinTypes.h"

class CalTimeLibrary {
public:
    static constexpr const char* kWindowClass = "VELKCalTime32WndClass";
    static constexpr const char* kWindowTitle = "VELKCalTimeWnd";

    static CalTimeLibrary& Instance();

    // Taking and releasing a reference; CalTimeRef is the way to do both. AddRef returns
    // whether the reference was counted (Release must then be told so).
    bool AddRef(bool keepTable);
    void Release(bool keepTable, bool counted);

    // The validated string table while a reference that keeps it readable is alive, else
    // nullptr; and its size in bytes.
    const unsigned char* ReadableTable() const { return m_readableTable; }
    size_t ReadableTableSize() const { return m_readableTable != nullptr ? m_tableSize : 0; }

    // The [Intl] cache.
    const IntlFormats& Formats() const { return m_formats; }

    // Refills the [Intl] cache from the settings (win.ini, then the POSIX locale, then the
    // defaults). Called by the hidden window on an [Intl] change and by the main window.
    void ReReadIntl();

    // The hidden window, or null; the number of live references.
    HWND Window() const { return m_window; }
    int RefCount() const { return m_refCount; }

    // Forgets where the string table was found, so that the next first reference looks it up
    // again (a test that stands in a different table). Only while no reference is alive.
    void ForgetResourceLocation();

private:
    CalTimeLibrary() = default;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Start();
    void Stop();

    HINSTANCE m_instance = nullptr;
    HRSRC m_resourceLocation = nullptr;
    HGLOBAL m_loadedResource = nullptr;
    const unsigned char* m_tableData = nullptr;
    size_t m_tableSize = 0;
    HWND m_window = nullptr;
    int m_refCount = 0;
    int m_keepTableCount = 0;
    const unsigned char* m_readableTable = nullptr;
    IntlFormats m_formats;
};

// Re-reads the [Intl] settings into the library's cache (CalTimeLibrary::ReReadIntl).
void ReReadIntlSettings();
