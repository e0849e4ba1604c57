// A fresh registry store for each test: the store file in the private settings folder is
// removed before and after.
#pragma once

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/Win.h"

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove(StorePath().c_str()); }
    void TearDown() override { std::remove(StorePath().c_str()); }

    static std::string StorePath() {
        char dir[MAX_PATH];
        GetWindowsDirectoryA(dir, sizeof dir);
        return std::string(dir) + "/registry.ini";
    }
    static std::string StoreText() {
        std::ifstream f(StorePath(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Writes a text value straight through the registry calls.
    static void Put(HKEY root, const char* subKey, const char* name, const char* text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::string(text).size() + 1));
        RegCloseKey(key);
    }
};
