/*
 * Tests the life of a reference-counted object and of the holder that manages one reference to it.
 * An object starts with a count of one, which belongs to its creator, and the release that brings
 * the count to zero destroys it. The holder takes over an existing reference without adding one,
 * and gives it up on scope exit, on Reset or through Detach. A destructor counter shows when an
 * object really goes.
 */
#include "mlib/MObject.h"

#include <gtest/gtest.h>

#include "platform/fw/AfxExceptions.h"
#include "mlib/MObjectRef.h"

namespace {

// Counts destructions, to prove when the last reference destroys an object.
class Tracked : public MObject {
public:
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(MObjectTest, CountStartsAtOneAndLastReleaseDestroys) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(object->AddRef(), object);
    EXPECT_EQ(object->GetRefCount(), 2);
    object->Release();
    EXPECT_EQ(destroyed, 0);
    object->Release();
    EXPECT_EQ(destroyed, 1);
}

// A stack object must never be deleted by its count. Once marked it reports 0, and even two
// releases against one AddRef leave it alone.
TEST(MObjectTest, NotCountedObjectsAreLeftAlone) {
    int destroyed = 0;
    Tracked object(&destroyed);
    object.SetNotCounted();
    object.AddRef();
    object.Release();
    object.Release();
    EXPECT_EQ(object.GetRefCount(), 0);
    EXPECT_EQ(destroyed, 0);
}

TEST(MObjectTest, CopyStartsItsOwnCount) {
    MObject a;
    a.AddRef();
    MObject b(a);
    // The original stands at 2 here, and the copy does not inherit that.
    EXPECT_EQ(b.GetRefCount(), 1);
    a.Release();
}

TEST(MObjectTest, BareObjectOperations) {
    MObject object;
    EXPECT_EQ(object.ClassOf(), &MObject::s_runtimeClass);
    EXPECT_STREQ(object.ClassOf()->m_className, "MObject");
    EXPECT_EQ(object.ClassOf()->m_baseClass, nullptr);
    EXPECT_EQ(object.ClassOf()->CreateObject(), nullptr);
    EXPECT_THROW(object.Compare(&object), CNotSupportedException);
    EXPECT_THROW(object.New(), CNotSupportedException);
    // Comparing with null has a plain answer, false, while comparing with a real object needs a
    // derived class.
    EXPECT_THROW(object.IsEqual(&object), CNotSupportedException);
    EXPECT_FALSE(object.IsEqual(nullptr));

    // Clone(0) makes no copy: it returns the same object with one more reference, which the caller
    // must release.
    EXPECT_EQ(object.Clone(0), &object);
    EXPECT_EQ(object.GetRefCount(), 2);
    object.Release();
}

TEST(MObjectTest, ExceptionsShareTheFrameworkBase) {
    EXPECT_THROW(AfxThrowMemoryException(), CException);
    EXPECT_THROW(AfxThrowNotSupportedException(), std::exception);
}

TEST(MObjectRefTest, ReleasesOnScopeExit) {
    int destroyed = 0;
    {
        MObjectRef ref(new Tracked(&destroyed));
        EXPECT_TRUE(ref);
    }
    EXPECT_EQ(destroyed, 1);

    auto* kept = new Tracked(&destroyed);
    {
        MObjectRef ref(kept);
        // The ref took over the first reference without adding to it. This adds a second, so 1 is
        // left after the block.
        kept->AddRef();
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->GetRefCount(), 1);
    {
        MObjectRef ref(kept);
        // Detach empties the ref without releasing, so the count stays 1 and the caller has to
        // release.
        EXPECT_EQ(ref.Detach(), kept);
    }
    EXPECT_EQ(kept->GetRefCount(), 1);
    kept->Release();
    EXPECT_EQ(destroyed, 2);

    MObjectRef empty;
    EXPECT_FALSE(empty);
}

TEST(MObjectRefTest, MoveTransfersTheReference) {
    int destroyed = 0;
    MObjectRef a(new Tracked(&destroyed));
    MObjectRef b(std::move(a));
    EXPECT_FALSE(a);
    MObjectRef c;
    // Neither move changes the count, so the object lives on until Reset drops the single
    // reference.
    c = std::move(b);
    EXPECT_EQ(destroyed, 0);
    c.Reset();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
