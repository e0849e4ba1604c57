#include "caltime/CalTimeLibrary.h"

#include "caltime/CalTimeError.h"
#include "caltime/PosixTimeLocale.h"
#include "caltime/TimeStringsBlock.h"
#include "caltime/TimeStringsResource.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"

CalTimeLibrary& CalTimeLibrary::Instance() {
    static CalTimeLibrary s_library;
    return s_library;
}

bool CalTimeLibrary::AddRef(bool keepTable) {
    if (m_instance == nullptr) {
        m_instance = GetModuleHandleA(nullptr);
    }
    if (keepTable) {
        ++m_keepTableCount;
    }
    // A reference is counted only when the module is known, and only a counted reference is
    // uncounted at release, so the count never goes below zero.
    bool counted = false;
    if (m_instance != nullptr) {
        counted = true;
        if (m_refCount++ == 0) {
            Start();
        }
    }
    if (m_tableData != nullptr) {
        m_readableTable = m_tableData;
    }
    if (!timestrings::IsValidBlock(m_readableTable, m_tableSize)) {
        // Nothing may read a table that is missing or not ours.
        m_readableTable = nullptr;
        ReportCalTimeError(CTE_INITIALIZE, 0);
    } else if (m_keepTableCount == 0) {
        // Readable only while some live reference keeps it so; a reference that does not ask
        // for it leaves an enclosing one's table readable.
        m_readableTable = nullptr;
    }
    return counted;
}

void CalTimeLibrary::Release(bool keepTable, bool counted) {
    if (keepTable) {
        --m_keepTableCount;
    }
    if (m_keepTableCount == 0) {
        m_readableTable = nullptr;
    }
    if (counted && --m_refCount == 0) {
        Stop();
    }
}

void CalTimeLibrary::Start() {
    WNDCLASSA windowClass{};
    if (!GetClassInfoA(m_instance, kWindowClass, &windowClass)) {
        windowClass = WNDCLASSA{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = m_instance;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassA(&windowClass);
    }
    m_window = CreateWindowExA(0, kWindowClass, kWindowTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, m_instance, nullptr);
    if (m_window == nullptr) {
        // Without its window the library does not start: no table is loaded, and every
        // reference reports the failure.
        m_instance = nullptr;
        return;
    }
    ReReadIntl();

    // The location is looked up once; the data is loaded again on every start, since the last
    // release forgot it.
    if (m_resourceLocation == nullptr) {
        m_resourceLocation = FindResourceA(m_instance, MAKEINTRESOURCEA(1), "TimeStrings");
    }
    if (m_resourceLocation != nullptr && m_tableData == nullptr) {
        m_loadedResource = LoadResource(m_instance, m_resourceLocation);
        m_tableData = static_cast<const unsigned char*>(LockResource(m_loadedResource));
        m_tableSize = m_tableData != nullptr ? SizeofResource(m_instance, m_resourceLocation) : 0;
    }
    // Keeps the object file with the compiled-in table linked into every program that uses the
    // library; the table itself is found through the resource calls above.
    CompiledTimeStrings(nullptr);
}

void CalTimeLibrary::Stop() {
    m_loadedResource = nullptr;
    m_tableData = nullptr;
    m_tableSize = 0;
    m_readableTable = nullptr;
    if (m_window != nullptr && IsWindow(m_window)) {
        DestroyWindow(m_window);
    }
    m_window = nullptr;
}

void CalTimeLibrary::ReReadIntl() {
    m_formats.Read(PosixTimeLocale::FromEnvironment());
}

void CalTimeLibrary::ForgetResourceLocation() {
    if (m_refCount == 0) {
        m_resourceLocation = nullptr;
    }
}

LRESULT CALLBACK CalTimeLibrary::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // The library's window lives as long as the library; nobody closes it from outside.
        return 0;
    case WM_WININICHANGE: {
        const char* section = reinterpret_cast<const char*>(lParam);
        if (section == nullptr || *section == '\0' || lstrcmpiA(section, "Intl") == 0) {
            Instance().ReReadIntl();
        }
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void ReReadIntlSettings() {
    CalTimeLibrary::Instance().ReReadIntl();
}
