// MString: the program's string, a counted, NUL-terminated byte text.
//
// The text is never null. An empty string points to one shared, static empty text with
// capacity 0, which is never freed or written; any other text lives in a buffer of
// capacity + 1 bytes owned by the string. Buffers are never shared between strings (no copy on
// write). Lengths and capacities are counted in bytes without the terminating NUL; the largest
// length is kMaxLength, and asking for more raises CMemoryException.
//
// Texts are bytes: nothing here interprets an encoding, so UTF-8 passes through unchanged.
// Positions out of range never fail: they give empty or clipped results.
#pragma once

#include <cstdint>

#include "mlib/MObject.h"
#include "platform/core/WinTypes.h"

class MString : public MObject {
public:
    static constexpr int32_t kMaxLength = 0x7FFFFFFD;
    // Room a string-table text is loaded into: at most kLoadRoom - 1 (254) characters come back.
    static constexpr int kLoadRoom = 255;
    // Room Format writes into: longer output is cut at this many characters.
    static constexpr int kFormatRoom = 1024;

    MString() = default;
    MString(const char* text); // null means empty
    MString(const MString& other);
    // The text of string-table entry `stringId` (at most 254 characters); empty when the id has
    // no text.
    explicit MString(UINT stringId);
    ~MString() override;

    // Assignment keeps the buffer when its capacity suffices; otherwise a buffer of exactly the
    // needed size replaces it.
    MString& operator=(const char* text);
    MString& operator=(const MString& other);

    // Appending: a NUL character appends nothing; when the capacity does not suffice, a buffer
    // of exactly the new length is made.
    MString& operator+=(const char* text);
    MString& operator+=(const MString& other);
    MString& operator+=(char ch);

    friend MString operator+(const MString& a, const MString& b);
    friend MString operator+(const MString& a, const char* b);
    friend MString operator+(const char* a, const MString& b);

    // Replaces the text by string-table entry `stringId`. On failure (no such entry, or an
    // empty one) returns false and leaves the text as it was.
    bool LoadString(UINT stringId);

    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    const char* GetString() const { return m_text; }
    operator const char*() const { return m_text; }
    // The character at `index`, or NUL when the index lies outside the text.
    char GetAt(int32_t index) const;
    char operator[](int32_t index) const { return GetAt(index); }
    // Frees the buffer: the string becomes the shared empty text.
    void Empty();

    // The first min(n, length) characters; empty for n < 0.
    MString Left(int32_t count) const;
    // The last min(n, length) characters; empty for n < 0.
    MString Right(int32_t count) const;
    // `count` characters from `start`, cut at the end of the text; empty when start or count is
    // negative or start >= length.
    MString Mid(int32_t start, int32_t count) const;
    // From `start` to the end; empty when start >= length (or start < 0).
    MString Mid(int32_t start) const;

    // The index of the first occurrence of `text` at or after `from`, or -1. Always -1 on an
    // empty string, when the string is shorter than `from`, when `from` is negative or when
    // `text` is null.
    int32_t Find(const char* text, int32_t from = 0) const;
    // The index of the last occurrence of `ch`, or -1 (also for NUL).
    int32_t ReverseFind(char ch) const;
    // Replaces the first occurrence of `find` by `replacement`; false when there is none (or
    // `find` is empty).
    bool ReplaceFirst(const char* find, const char* replacement);
    // Replaces every occurrence of `find` and returns how many were replaced. Without rescan
    // the search goes on after each inserted replacement; with rescan it starts again where
    // the replacement was inserted, so replacing two double quotes by one collapses any run of
    // them into one. An empty `find` replaces nothing.
    int32_t ReplaceAll(const char* find, const char* replacement, bool rescan);
    // Cuts the text to `count` characters when 0 <= count <= length.
    void Truncate(int32_t count);
    // Remove every leading (trailing) occurrence of the one character `ch`.
    void TrimLeft(char ch);
    void TrimRight(char ch);

    // Makes room for `count` characters, keeping the text, and returns the writable buffer
    // (count + 1 bytes at least). After writing, ReleaseBuffer sets the length.
    char* GetBuffer(int32_t count);
    // Sets the length to `count`, or to the C length of the buffer's text when count < 0
    // (never beyond the capacity); a count above the capacity is ignored.
    void ReleaseBuffer(int32_t count = -1);

    // Formats with the C library's printf rules, cut at kFormatRoom characters. The arguments
    // may refer to this string's own text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // MObject: same class, same length and Compare 0.
    const MRuntimeClass* ClassOf() const override;
    bool IsEqual(const MObject* other) const override;
    // Byte-wise comparison as unsigned characters, like strcmp. A null `other` orders first;
    // a non-string raises CNotSupportedException.
    int Compare(const MObject* other) const override;
    int Compare(const char* text) const;
    MObject* New() const override;
    // A new string with the same text, or null for a negative depth.
    MObject* Clone(int depth) override;

    static const MRuntimeClass s_runtimeClass;

private:
    static char s_emptyText[1];

    bool HoldsBuffer() const { return m_text != s_emptyText; }
    // Replaces the text by `length` bytes at `source` (which may lie inside this string).
    void AssignCopy(const char* source, int64_t length);
    // Appends `length` bytes at `source` (which may lie inside this string).
    void AppendCopy(const char* source, int64_t length);
    // A fresh buffer of capacity + 1 bytes; raises CMemoryException beyond kMaxLength.
    static char* AllocateBuffer(int64_t capacity);
    // Makes the string the `length` bytes at `source` from a just-constructed empty state.
    void InitCopy(const char* source, int64_t length);

    char* m_text{s_emptyText};
    int32_t m_length{0};
    int32_t m_capacity{0};
};

bool operator==(const MString& a, const MString& b);
bool operator==(const MString& a, const char* b);

// Adding a character or a number to a string would silently become pointer arithmetic on the
// converted text; append with += instead.
MString operator+(const MString& a, char b) = delete;
MString operator+(const MString& a, int b) = delete;
