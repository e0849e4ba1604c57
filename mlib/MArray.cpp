/*
 * Holds a growable array of counted object references, null elements included, in insertion order
 * or sorted. InsertAt and RemoveAt change the count and take or drop the references, while
 * EnsureCapacity replaces the pointer block. In sorted mode Add picks the position by binary
 * search and Find depends on that order. InsertAt and SetAt do not check it, so a caller using
 * them directly on a sorted array must keep the order.
 */
#include "mlib/MArray.h"

#include <cstring>
#include <new>

#include "platform/fw/AfxExceptions.h"

namespace {

MObject* CreateEmptyArray() {
    return new MArray;
}

MObject* Retain(MObject* object) {
    return object ? object->AddRef() : nullptr;
}

void Drop(MObject* object) {
    if (object) {
        object->Release();
    }
}

} // namespace

const MRuntimeClass MArray::s_runtimeClass{"MArray", sizeof(MArray), 0xFFFF, &CreateEmptyArray,
                                           &MObject::s_runtimeClass};

MArray::MArray(int32_t growBy, Order order, Direction direction)
    : m_growBy(growBy), m_sorted(order == Order::Sorted),
      m_ascending(direction == Direction::Ascending) {
    if (growBy < 0) {
        AfxThrowNotSupportedException();
    }
}

MArray::~MArray() {
    // The references are dropped first, since delete[] frees only the block of pointers.
    RemoveAll();
    delete[] m_elements;
}

void MArray::EnsureCapacity(int64_t needed) {
    if (needed < 0) {
        AfxThrowNotSupportedException();
    }
    if (needed > kMaxCount) {
        AfxThrowMemoryException();
    }
    if (needed <= m_capacity) {
        return;
    }
    int64_t capacity = needed;
    // The growth step is added only when an existing block is replaced. With a step of 10 the
    // first insert allocates 1 slot and the second 2 + 10 = 12, which lasts until the 13th
    // element.
    if (m_elements) {
        capacity += m_growBy;
        if (capacity > kMaxCount) {
            capacity = kMaxCount;
        }
    }
    // Allocated before any member changes, so a failure leaves the array as it was.
    MObject** elements = new (std::nothrow) MObject*[static_cast<size_t>(capacity)];
    if (!elements) {
        AfxThrowMemoryException();
    }
    if (m_count > 0) {
        // The references move with the pointers, so no counts change here.
        std::memcpy(elements, m_elements, sizeof(MObject*) * static_cast<size_t>(m_count));
    }
    for (int64_t i = m_count; i < capacity; ++i) {
        elements[i] = nullptr;
    }
    delete[] m_elements;
    m_elements = elements;
    m_capacity = static_cast<int32_t>(capacity);
}

MObject* MArray::GetAt(int32_t index) const {
    return index >= 0 && index < m_count ? m_elements[index] : nullptr;
}

int32_t MArray::Add(MObject* object) {
    const int32_t index = m_sorted ? SortedInsertIndex(object) : m_count;
    InsertAt(index, object);
    return index;
}

void MArray::InsertAt(int32_t index, MObject* object) {
    if (index < 0) {
        AfxThrowNotSupportedException();
    }
    // A position past the end appends instead of leaving a gap: 9 in an array of 3 becomes 3.
    if (index > m_count) {
        index = m_count;
    }
    // Added in 64 bits, so the sum cannot overflow before it is compared with kMaxCount.
    EnsureCapacity(int64_t{m_count} + 1);
    std::memmove(m_elements + index + 1, m_elements + index,
                 sizeof(MObject*) * static_cast<size_t>(m_count - index));
    m_elements[index] = Retain(object);
    ++m_count;
}

void MArray::SetAt(int32_t index, MObject* object) {
    if (index < 0) {
        AfxThrowNotSupportedException();
    }
    if (index >= m_count) {
        return;
    }
    // AddRef before Release, so that putting an element back into its own slot keeps it alive.
    MObject* old = m_elements[index];
    m_elements[index] = Retain(object);
    Drop(old);
}

void MArray::RemoveAt(int32_t index) {
    if (index < 0) {
        AfxThrowNotSupportedException();
    }
    if (index >= m_count) {
        return;
    }
    MObject* old = m_elements[index];
    std::memmove(m_elements + index, m_elements + index + 1,
                 sizeof(MObject*) * static_cast<size_t>(m_count - index - 1));
    --m_count;
    m_elements[m_count] = nullptr;
    // Released last: the element's destructor then sees a consistent array.
    Drop(old);
}

void MArray::RemoveAll() {
    while (m_count > 0) {
        // Taking the last element each time leaves nothing to shift. The block itself is kept for
        // reuse.
        RemoveAt(m_count - 1);
    }
}

int32_t MArray::Find(const MObject* object) const {
    // With the ElementEquals below, an unsorted search matches only the same pointer. The sorted
    // search accepts an element that compares equal, and among several equal ones returns
    // whichever the halving meets first.
    if (!m_sorted) {
        for (int32_t i = 0; i < m_count; ++i) {
            if (ElementEquals(m_elements[i], object)) {
                return i;
            }
        }
        return -1;
    }
    int32_t low = 0;
    int32_t high = m_count - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        int order = ElementCompare(m_elements[middle], object);
        if (!m_ascending) {
            order = -order;
        }
        if (order == 0) {
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}

// Finds the first position whose element sorts after the object, so an equal object goes behind
// those already there. Adding 20 to ascending 10, 20, 20, 30: middle 2 moves low to 3, middle 3
// moves high to 3, and the result is 3.
int32_t MArray::SortedInsertIndex(const MObject* object) const {
    int32_t low = 0;
    int32_t high = m_count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        int order = ElementCompare(m_elements[middle], object);
        if (!m_ascending) {
            order = -order;
        }
        if (order <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

bool MArray::ElementEquals(const MObject* element, const MObject* object) const {
    return element == object;
}

int MArray::ElementCompare(const MObject* element, const MObject* object) const {
    if (element == object) {
        return 0;
    }
    // Null sorts before every object; the callers negate the result for descending order, which
    // puts nulls last.
    if (!element) {
        return -1;
    }
    if (!object) {
        return 1;
    }
    return element->Compare(object);
}

// ---- MObject -------------------------------------------------------------------------------

const MRuntimeClass* MArray::ClassOf() const {
    return &s_runtimeClass;
}

bool MArray::IsEqual(const MObject* other) const {
    const auto* array = dynamic_cast<const MArray*>(other);
    // The runtime classes must match too, so an array of another class is unequal even with the
    // same elements.
    return array && other->ClassOf() == ClassOf() && array->m_count == m_count &&
           Compare(other) == 0;
}

int MArray::Compare(const MObject* other) const {
    if (!other) {
        return 1;
    }
    const auto* array = dynamic_cast<const MArray*>(other);
    if (!array) {
        return MObject::Compare(other);
    }
    // The first differing pair decides, and the count only when the common part is equal: 1, 2
    // comes before 1, 2, 0, but 1, 3 comes after both.
    const int32_t common = m_count < array->m_count ? m_count : array->m_count;
    for (int32_t i = 0; i < common; ++i) {
        const MObject* mine = m_elements[i];
        const MObject* theirs = array->m_elements[i];
        if (mine == theirs) {
            continue;
        }
        if (!mine) {
            return -1;
        }
        if (!theirs) {
            return 1;
        }
        const int order = mine->Compare(theirs);
        if (order != 0) {
            return order;
        }
    }
    return m_count < array->m_count ? -1 : (m_count > array->m_count ? 1 : 0);
}

// The new array is empty and has the default settings; this one's growth step and sorting are not
// carried over.
MObject* MArray::New() const {
    return new MArray;
}
