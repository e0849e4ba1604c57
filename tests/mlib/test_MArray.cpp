/*
 * Tests the reference counts, growth, ordering and comparison of an array that holds counted
 * object pointers. Adding an element takes a reference, and removing it, replacing it or
 * destroying the array gives that reference back. The ownership tests watch this through a
 * destructor counter on heap objects, while the other tests mostly put strings on the stack, whose
 * own starting reference keeps the array from ever destroying them. Those strings are declared
 * before the array, so they outlive it.
 */
#include "mlib/MArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fw/AfxExceptions.h"
#include "mlib/MObjectRef.h"
#include "mlib/MString.h"

namespace {

// A string that counts its destructions in an int owned by the test, so that int must be declared
// before whatever holds the last reference.
class Tracked : public MString {
public:
    Tracked(const char* text, int* destroyed) : MString(text), m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Reads elements as MString without a check, so it suits only arrays of strings and nulls. A null
// shows as "<null>", which keeps its position visible in the expected lists.
std::vector<std::string> Texts(const MArray& array) {
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetCount(); ++i) {
        const MObject* element = array.GetAt(i);
        texts.push_back(element ? static_cast<const MString*>(element)->GetString() : "<null>");
    }
    return texts;
}

TEST(MArrayTest, ArrayThroughObjectRefIsTheOnlyOwner) {
    int destroyed = 0;
    MArray array;
    {
        // The ref takes over the reference that new creates, and Add takes a second, hence 2. When
        // the block ends the ref drops its own and the array's remains.
        MObjectRef ref(new Tracked("a", &destroyed));
        EXPECT_EQ(array.Add(ref.Get()), 0);
        EXPECT_EQ(ref->GetRefCount(), 2);
    }
    EXPECT_EQ(array.GetAt(0)->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    array.RemoveAt(0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(array.GetCount(), 0);
}

TEST(MArrayTest, DestructionAndReplacementRelease) {
    int destroyed = 0;
    {
        MArray array;
        for (const char* text : {"a", "b", "c"}) {
            MObjectRef ref(new Tracked(text, &destroyed));
            array.Add(ref.Get());
        }
        // Replacing "b" destroys it at once, for a count of 1. At the end of the block this ref
        // goes first, then the array lets go of "a", "x" and "c", which makes 4.
        MObjectRef replacement(new Tracked("x", &destroyed));
        array.SetAt(1, replacement.Get());
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(Texts(array), (std::vector<std::string>{"a", "x", "c"}));
        array.SetAt(1, array.GetAt(1)); // back into its own slot: stays alive
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(MArrayTest, RemoveAtMovesLaterElementsDown) {
    MString a("a"), b("b"), c("c");
    MArray array;
    array.Add(&a);
    array.Add(&b);
    array.Add(&c);
    array.RemoveAt(3); // past the end: nothing
    array.RemoveAt(1);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(b.GetRefCount(), 1);
    EXPECT_EQ(a.GetRefCount(), 2);
    array.RemoveAll();
    EXPECT_EQ(a.GetRefCount(), 1);
}

// The first element gets exactly one slot whatever the step. Later growth goes to the needed count
// plus the step: with step 4, the second element gives 2 + 4 = 6 and the seventh gives 7 + 4 = 11.
// Nulls take up slots like other elements.
TEST(MArrayTest, GrowthIsExactFirstThenByTheStep) {
    MString s("s");
    MArray exact(0);
    exact.Add(&s);
    EXPECT_EQ(exact.GetCapacity(), 1);
    exact.Add(&s);
    EXPECT_EQ(exact.GetCapacity(), 2);

    MArray stepped(4);
    stepped.Add(&s);
    EXPECT_EQ(stepped.GetCapacity(), 1);
    stepped.Add(&s);
    EXPECT_EQ(stepped.GetCapacity(), 6);
    for (int i = 0; i < 4; ++i) {
        stepped.Add(nullptr);
    }
    EXPECT_EQ(stepped.GetCapacity(), 6);
    stepped.Add(nullptr);
    EXPECT_EQ(stepped.GetCapacity(), 11);
    EXPECT_EQ(stepped.GetCount(), 7);
    EXPECT_EQ(stepped.GetAt(6), nullptr);
}

// Reading outside the range gives null, but a negative index throws when changing the array, as
// does a negative constructor argument. The final count shows that the refused calls added and
// removed nothing.
TEST(MArrayTest, OutOfRangeReadsAndNegativeIndexes) {
    MString s("s");
    MArray array;
    array.Add(&s);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    EXPECT_EQ(array.GetAt(1), nullptr);
    EXPECT_THROW(array.RemoveAt(-1), CNotSupportedException);
    EXPECT_THROW(array.SetAt(-1, &s), CNotSupportedException);
    EXPECT_THROW(array.InsertAt(-1, &s), CNotSupportedException);
    EXPECT_THROW(MArray(-1), CNotSupportedException);
    EXPECT_EQ(array.GetCount(), 1);
}

TEST(MArrayTest, SortedArraysInsertInOrderAndSearchByOrder) {
    struct Case {
        MArray::Direction direction;
        std::vector<std::string> expected;
    } cases[] = {
        {MArray::Direction::Ascending, {"<null>", "apple", "kiwi", "pear", "pear"}},
        {MArray::Direction::Descending, {"pear", "pear", "kiwi", "apple", "<null>"}},
    };
    for (const auto& c : cases) {
        MString pear("pear"), apple("apple"), kiwi("kiwi"), pear2("pear");
        MArray array(0, MArray::Order::Sorted, c.direction);
        array.Add(&pear);
        array.Add(&apple);
        array.Add(nullptr);
        array.Add(&kiwi);
        const int index = array.Add(&pear2);
        EXPECT_EQ(Texts(array), c.expected);
        // Equal elements keep their order of arrival.
        EXPECT_EQ(array.GetAt(index), &pear2);
        MString probe("kiwi");
        // The probe is a separate object with equal text, so a sorted search goes by comparison
        // and not by pointer. "kiwi" is the middle one of five, so index 2 holds in both
        // directions.
        EXPECT_EQ(array.Find(&probe), 2);
        MString missing("fig");
        EXPECT_EQ(array.Find(&missing), -1);
    }
}

TEST(MArrayTest, UnsortedFindMatchesThePointer) {
    MString a("a"), b("a");
    MArray array;
    array.Add(&a);
    EXPECT_EQ(array.Find(&a), 0);
    EXPECT_EQ(array.Find(&b), -1);
}

TEST(MArrayTest, CompareAndEquality) {
    // Equal text in different objects, so the first case passes only if elements are compared by
    // value.
    MString a("a"), b("b"), a2("a");
    struct Case {
        std::vector<MObject*> left;
        std::vector<MObject*> right;
        // The first differing element decides, and length counts only when one array is the start
        // of the other: {b} against {a, a} gives 1 although it is shorter. A null element comes
        // before a string.
        int sign;
    } cases[] = {
        {{&a, &b}, {&a2, &b}, 0}, {{&a}, {&a, &b}, -1}, {{&a, &b}, {&a}, 1},
        {{nullptr}, {&a}, -1},    {{&a}, {nullptr}, 1}, {{nullptr}, {nullptr}, 0},
        {{&b}, {&a, &a}, 1},      {{}, {}, 0},
    };
    for (const auto& c : cases) {
        MArray left, right;
        for (MObject* o : c.left) {
            left.Add(o);
        }
        for (MObject* o : c.right) {
            right.Add(o);
        }
        const int order = left.Compare(&right);
        // Reduces the result to -1, 0 or 1, because only the sign of Compare is relied on.
        EXPECT_EQ((order > 0) - (order < 0), c.sign);
        EXPECT_EQ(left.IsEqual(&right), c.sign == 0);
    }
    MArray array;
    // For an object of another class, IsEqual answers false while Compare throws.
    EXPECT_FALSE(array.IsEqual(&a));
    EXPECT_THROW(array.Compare(&a), CNotSupportedException);
}

TEST(MArrayTest, ClassRecord) {
    MArray array;
    EXPECT_STREQ(array.ClassOf()->m_className, "MArray");
    EXPECT_EQ(array.ClassOf()->m_baseClass, &MObject::s_runtimeClass);
    EXPECT_TRUE(array.ClassOf()->IsDerivedFrom(&MObject::s_runtimeClass));
    // CreateObject and New both hand the caller a reference, so each result is released here.
    MObject* made = MArray::s_runtimeClass.CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassOf(), &MArray::s_runtimeClass);
    made->Release();
    MObject* fresh = array.New();
    EXPECT_EQ(static_cast<MArray*>(fresh)->GetCount(), 0);
    fresh->Release();
}

} // namespace
