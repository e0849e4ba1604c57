// The framework's two exceptions: out of memory (a length or count beyond its limit, or an
// allocation that failed) and not supported (an operation the object's class does not provide, a
// negative array index or count). The in-house library raises them too.
//
// Nothing else in the in-house library throws. Both derive from CException, itself a std::exception,
// so a caller may catch either the precise class or any of the bases.
#pragma once

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "framework exception"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "operation not supported"; }
};

// Raise the exceptions; never return.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
