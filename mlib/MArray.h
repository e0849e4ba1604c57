// MArray: a growable array of MObject pointers that shares ownership of its elements by
// reference counting. Putting an object in AddRefs it; taking it out (removal, replacement,
// destruction of the array) Releases it. Elements may be null.
//
// A sorted array keeps its elements in element order (ascending or descending) and searches it
// by halving; an unsorted one appends and searches linearly with element equality. The element
// order and equality are virtual, so a derived list can compare its own kind of element.
//
// Limits: at most kMaxCount elements (more raises CMemoryException); a negative index or count
// given to an operation that changes the array raises CNotSupportedException. Reads out of
// range give null, and a removal at or past the end does nothing.
#pragma once

#include <cstdint>

#include "mlib/MObject.h"

class MArray : public MObject {
public:
    static constexpr int32_t kMaxCount = 0x3FFFFFFF;

    enum class Order { Unsorted, Sorted };
    enum class Direction { Ascending, Descending };

    // `growBy` is the extra room added to each reallocation after the first, which makes
    // exactly the room needed.
    explicit MArray(int32_t growBy = 0, Order order = Order::Unsorted,
                    Direction direction = Direction::Ascending);
    MArray(const MArray&) = delete;
    MArray& operator=(const MArray&) = delete;
    // Releases every element.
    ~MArray() override;

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    bool IsSorted() const { return m_sorted; }
    // The element at `index`, or null when the index is out of range.
    MObject* GetAt(int32_t index) const;

    // Adds `object` (AddRef'd) at the end, or at its place in element order in a sorted array
    // (after any equal elements). Returns its index.
    int32_t Add(MObject* object);
    // Inserts `object` (AddRef'd) at `index` (at most the count); later elements move up.
    void InsertAt(int32_t index, MObject* object);
    // Replaces the element at `index` (below the count), releasing the old one.
    void SetAt(int32_t index, MObject* object);
    // Releases and removes the element at `index`; later elements move down one place. An index
    // at or past the count does nothing.
    void RemoveAt(int32_t index);
    // Releases and removes every element, keeping the room.
    void RemoveAll();
    // The index of an element equal to `object`, or -1: linear search with element equality,
    // or halving search with element order in a sorted array.
    int32_t Find(const MObject* object) const;

    // MObject: two arrays are equal when of the same class, the same count and Compare 0.
    const MRuntimeClass* ClassOf() const override;
    bool IsEqual(const MObject* other) const override;
    // Element by element with the elements' Compare (a null element orders before a non-null
    // one; two identical pointers are equal); a prefix orders before the longer array. A
    // non-array raises CNotSupportedException; a null `other` orders first.
    int Compare(const MObject* other) const override;
    MObject* New() const override;

    static const MRuntimeClass s_runtimeClass;

protected:
    // Element equality used by Find in an unsorted array. MArray: identical pointers.
    virtual bool ElementEquals(const MObject* element, const MObject* object) const;
    // Element order used by sorted insertion and search. MArray: nulls first, identical
    // pointers equal, otherwise the element's Compare.
    virtual int ElementCompare(const MObject* element, const MObject* object) const;

private:
    // Makes room for `needed` elements: exactly that many the first time, then `needed` plus
    // the growth step. New slots are null.
    void EnsureCapacity(int64_t needed);
    // In a sorted array, the first index whose element orders after `object`.
    int32_t SortedInsertIndex(const MObject* object) const;

    int32_t m_count{0};
    int32_t m_capacity{0};
    int32_t m_growBy{0};
    bool m_sorted{false};
    bool m_ascending{true};
    MObject** m_elements{nullptr};
};
