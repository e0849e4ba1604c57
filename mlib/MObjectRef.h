// MObjectRef: a scoped reference to an MObject. It takes over one reference (the one a fresh
// object is born with, typically) and releases it when it goes out of scope, so a new object
// can be handed to an array, which adds its own reference, without the maker keeping a second
// one:
//
//     MObjectRef ref(new MString("text"));
//     list.Add(ref.Get());   // the array now holds the only reference
#pragma once

#include <utility>

#include "mlib/MObject.h"

class MObjectRef {
public:
    explicit MObjectRef(MObject* object = nullptr) : m_object(object) {}
    MObjectRef(const MObjectRef&) = delete;
    MObjectRef& operator=(const MObjectRef&) = delete;
    MObjectRef(MObjectRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    MObjectRef& operator=(MObjectRef&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.m_object, nullptr));
        }
        return *this;
    }
    ~MObjectRef() { Reset(); }

    MObject* Get() const { return m_object; }
    MObject* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Releases the held object (if any) and takes over `object`'s reference instead.
    void Reset(MObject* object = nullptr) {
        MObject* old = std::exchange(m_object, object);
        if (old) {
            old->Release();
        }
    }
    // Gives up the reference without releasing it; the caller now holds it.
    MObject* Detach() { return std::exchange(m_object, nullptr); }

private:
    MObject* m_object;
};
