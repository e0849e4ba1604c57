// The run-time class record of the in-house library: every class that can report its class has
// one constant record, so an object can tell its class (`MObject::ClassOf`), two objects can be
// checked for the same class by comparing record addresses, and a class with a creation function
// can make an empty object of itself.
#pragma once

class MObject;

struct MRuntimeClass {
    const char* m_className;          // "MObject", "MString", "MArray"
    int m_objectSize;                 // sizeof the class
    unsigned m_schema;                // 0xFFFF: not serialisable
    MObject* (*m_createObject)();     // makes an empty object; null when the class can't
    const MRuntimeClass* m_baseClass; // null for the root

    // A new empty object of this class, or null when the class has no creation function.
    MObject* CreateObject() const { return m_createObject ? m_createObject() : nullptr; }

    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const MRuntimeClass* base) const {
        for (const MRuntimeClass* c = this; c; c = c->m_baseClass) {
            if (c == base) {
                return true;
            }
        }
        return false;
    }
};
