/*
 * Stores a counted text in a buffer that each string owns alone. Construction goes through
 * InitCopy, assignment through AssignCopy and appending through AppendCopy, which keep pointer,
 * length and capacity in step. A capacity of 0 means that m_text is the shared s_emptyText, so
 * code that writes to the text must first know that a buffer is owned. GetBuffer hands out the raw
 * buffer, and ReleaseBuffer must follow a change of length made through it.
 */
#include "mlib/MString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/fw/AfxExceptions.h"
#include "platform/core/WinKernel.h"

namespace {

MObject* CreateEmptyString() {
    return new MString;
}

// Lengths are 64 bits wide until AllocateBuffer has checked them, so an over-long text is refused
// there instead of being narrowed to a wrong length.
int64_t TextLength(const char* text) {
    return text ? static_cast<int64_t>(std::strlen(text)) : 0;
}

} // namespace

char MString::s_emptyText[1] = {'\0'};

const MRuntimeClass MString::s_runtimeClass{"MString", sizeof(MString), 0xFFFF, &CreateEmptyString,
                                            &MObject::s_runtimeClass};

// ---- Construction and storage ----------------------------------------------------------------

MString::MString(const char* text) {
    InitCopy(text, TextLength(text));
}

MString::MString(const MString& other) : MObject(other) {
    InitCopy(other.m_text, other.m_length);
}

MString::MString(UINT stringId) {
    // A failed load needs no handling, since the member initialisers have already made the string
    // empty.
    LoadString(stringId);
}

MString::~MString() {
    if (HoldsBuffer()) {
        delete[] m_text;
    }
}

char* MString::AllocateBuffer(int64_t capacity) {
    if (capacity < 0 || capacity > kMaxLength) {
        AfxThrowMemoryException();
    }
    // The nothrow form lets a failed allocation raise the same CMemoryException as a capacity out
    // of range.
    char* buffer = new (std::nothrow) char[static_cast<size_t>(capacity) + 1];
    if (!buffer) {
        AfxThrowMemoryException();
    }
    return buffer;
}

void MString::InitCopy(const char* source, int64_t length) {
    // An empty text gets no buffer and keeps the shared one. This return also keeps a null source
    // away from memcpy.
    if (length == 0) {
        return;
    }
    m_text = AllocateBuffer(length);
    std::memcpy(m_text, source, static_cast<size_t>(length));
    m_text[length] = '\0';
    m_length = static_cast<int32_t>(length);
    m_capacity = static_cast<int32_t>(length);
}

void MString::AssignCopy(const char* source, int64_t length) {
    // If AllocateBuffer throws, no member has changed yet and the string keeps its old text.
    if (length > m_capacity) {
        // The new buffer is filled before the old one is freed, since `source` may lie in it.
        char* buffer = AllocateBuffer(length);
        std::memcpy(buffer, source, static_cast<size_t>(length));
        buffer[length] = '\0';
        if (HoldsBuffer()) {
            delete[] m_text;
        }
        m_text = buffer;
        m_capacity = static_cast<int32_t>(length);
    } else if (HoldsBuffer()) {
        // An empty source may be a null pointer, which memmove must not be given.
        if (length > 0)
            std::memmove(m_text, source, static_cast<size_t>(length));
        m_text[length] = '\0';
    }
    // An empty source assigned to the shared text reaches this line through neither branch, so the
    // static byte is not written.
    m_length = static_cast<int32_t>(length);
}

void MString::AppendCopy(const char* source, int64_t length) {
    if (length == 0) {
        return;
    }
    // Adding in 64 bits keeps two large lengths from overflowing int32_t; a sum that is too large
    // reaches AllocateBuffer's check.
    const int64_t newLength = int64_t{m_length} + length;
    if (newLength > m_capacity) {
        char* buffer = AllocateBuffer(newLength);
        // Both parts are copied before the old buffer is freed, because in s += s the source is
        // that very buffer.
        std::memcpy(buffer, m_text, static_cast<size_t>(m_length));
        std::memcpy(buffer + m_length, source, static_cast<size_t>(length));
        buffer[newLength] = '\0';
        if (HoldsBuffer()) {
            delete[] m_text;
        }
        m_text = buffer;
        m_capacity = static_cast<int32_t>(newLength);
    } else {
        // newLength is at least 1 here, so the capacity is above 0 and the buffer is owned. The
        // source's length was measured beforehand, which matters when the source is this string's
        // own text: the copy overwrites the NUL that ended it.
        std::memmove(m_text + m_length, source, static_cast<size_t>(length));
        m_text[newLength] = '\0';
    }
    m_length = static_cast<int32_t>(newLength);
}

void MString::Empty() {
    if (HoldsBuffer()) {
        delete[] m_text;
    }
    m_text = s_emptyText;
    m_length = 0;
    m_capacity = 0;
}

MString& MString::operator=(const char* text) {
    AssignCopy(text, TextLength(text));
    return *this;
}

MString& MString::operator=(const MString& other) {
    if (this != &other) {
        AssignCopy(other.m_text, other.m_length);
    }
    return *this;
}

MString& MString::operator+=(const char* text) {
    AppendCopy(text, TextLength(text));
    return *this;
}

MString& MString::operator+=(const MString& other) {
    AppendCopy(other.m_text, other.m_length);
    return *this;
}

MString& MString::operator+=(char ch) {
    if (ch != '\0') {
        AppendCopy(&ch, 1);
    }
    return *this;
}

MString operator+(const MString& a, const MString& b) {
    MString result(a);
    result += b;
    return result;
}

MString operator+(const MString& a, const char* b) {
    MString result(a);
    result += b;
    return result;
}

MString operator+(const char* a, const MString& b) {
    MString result(a);
    result += b;
    return result;
}

bool MString::LoadString(UINT stringId) {
    char buffer[kLoadRoom];
    const int length = LoadStringA(GetModuleHandleA(nullptr), stringId, buffer, kLoadRoom);
    if (length <= 0) {
        return false;
    }
    AssignCopy(buffer, TextLength(buffer));
    return true;
}

// ---- Access --------------------------------------------------------------------------------

char MString::GetAt(int32_t index) const {
    return index >= 0 && index < m_length ? m_text[index] : '\0';
}

MString MString::Left(int32_t count) const {
    if (count < 0) {
        return MString();
    }
    MString result;
    result.InitCopy(m_text, count < m_length ? count : m_length);
    return result;
}

MString MString::Right(int32_t count) const {
    if (count < 0) {
        return MString();
    }
    const int32_t n = count < m_length ? count : m_length;
    MString result;
    // For "SUN.BMP" and a count of 3 the copy starts at 7 - 3 = 4 and gives "BMP".
    result.InitCopy(m_text + (m_length - n), n);
    return result;
}

MString MString::Mid(int32_t start, int32_t count) const {
    if (start < 0 || count < 0 || start >= m_length) {
        return MString();
    }
    // Comparing with the rest of the text avoids start + count, which could overflow: Mid(4,
    // INT32_MAX) of "SUN.BMP" takes 7 - 4 = 3 characters.
    const int32_t n = count < m_length - start ? count : m_length - start;
    MString result;
    result.InitCopy(m_text + start, n);
    return result;
}

MString MString::Mid(int32_t start) const {
    if (start < 0 || start >= m_length) {
        return MString();
    }
    return MString(m_text + start);
}

// ---- Searching and editing -----------------------------------------------------------------

int32_t MString::Find(const char* text, int32_t from) const {
    // A `from` equal to the length is let through; the search then starts at the terminating NUL,
    // where only an empty `text` is found.
    if (m_length == 0 || m_length < from || from < 0 || !text) {
        return -1;
    }
    const char* found = std::strstr(m_text + from, text);
    return found ? static_cast<int32_t>(found - m_text) : -1;
}

int32_t MString::ReverseFind(char ch) const {
    // strrchr would find the terminating NUL and answer its index.
    if (ch == '\0') {
        return -1;
    }
    const char* found = std::strrchr(m_text, ch);
    return found ? static_cast<int32_t>(found - m_text) : -1;
}

bool MString::ReplaceFirst(const char* find, const char* replacement) {
    if (!find || *find == '\0') {
        return false;
    }
    const int32_t at = Find(find, 0);
    if (at < 0) {
        return false;
    }
    // The result is built aside because `find` and `replacement` may point into this string, which
    // must stay unchanged until both have been used. Replacing "-" by "+" in "a-b-c" joins
    // Left(1), "+" and the text from index 2, giving "a+b-c".
    MString result = Left(at);
    result += replacement;
    result += m_text + at + std::strlen(find);
    *this = result;
    return true;
}

int32_t MString::ReplaceAll(const char* find, const char* replacement, bool rescan) {
    if (!find || *find == '\0') {
        return 0;
    }
    const int64_t findLength = TextLength(find);
    const int64_t replacementLength = TextLength(replacement);
    // Rescanning a replacement that itself holds the searched text would find it again and
    // again without end; such a replacement is searched past instead, as without rescan.
    if (rescan && replacement && std::strstr(replacement, find)) {
        rescan = false;
    }
    int32_t count = 0;
    int64_t position = 0;
    while (position <= m_length) {
        const int32_t at = Find(find, static_cast<int32_t>(position));
        if (at < 0) {
            break;
        }
        MString result = Left(at);
        result += replacement;
        result += m_text + at + findLength;
        *this = result;
        ++count;
        // Replacing "aa" by "a" in "aaaa" shows the difference. With rescan the position stays at
        // 0 and the text shrinks to "aaa", "aa" and "a", a count of 3. Without it the position
        // moves to 1 and then 2, which leaves "aa" and a count of 2.
        position = rescan ? at : at + replacementLength;
    }
    return count;
}

void MString::Truncate(int32_t count) {
    // The shared empty text has length 0, so no count passes this test and the static byte is not
    // written. The capacity is kept for later growth.
    if (count >= 0 && count < m_length) {
        m_text[count] = '\0';
        m_length = count;
    }
}

void MString::TrimLeft(char ch) {
    if (ch == '\0') {
        return;
    }
    int32_t skip = 0;
    while (skip < m_length && m_text[skip] == ch) {
        ++skip;
    }
    if (skip > 0) {
        // The extra byte moves the terminating NUL along: trimming two blanks from "  SUN" moves 4
        // bytes and leaves length 3.
        std::memmove(m_text, m_text + skip, static_cast<size_t>(m_length - skip) + 1);
        m_length -= skip;
    }
}

void MString::TrimRight(char ch) {
    if (ch == '\0') {
        return;
    }
    int32_t length = m_length;
    while (length > 0 && m_text[length - 1] == ch) {
        --length;
    }
    Truncate(length);
}

char* MString::GetBuffer(int32_t count) {
    if (count > m_capacity) {
        char* buffer = AllocateBuffer(count);
        // The NUL is copied as well, so the new buffer holds a valid text before the caller writes
        // to it.
        std::memcpy(buffer, m_text, static_cast<size_t>(m_length) + 1);
        if (HoldsBuffer()) {
            delete[] m_text;
        }
        m_text = buffer;
        m_capacity = count;
    }
    return m_text;
}

void MString::ReleaseBuffer(int32_t count) {
    if (count < 0) {
        // A caller that wrote no terminator must not make the string read past its buffer.
        count = static_cast<int32_t>(strnlen(m_text, static_cast<size_t>(m_capacity)));
    }
    if (count > m_capacity) {
        return;
    }
    // With the shared text the capacity is 0, so `count` can only be 0 here and there is nothing
    // to write.
    if (HoldsBuffer()) {
        m_text[count] = '\0';
    }
    m_length = count;
}

void MString::Format(const char* format, ...) {
    // Formatting into a buffer of our own first keeps arguments that point into this string
    // valid while they are read.
    char buffer[kFormatRoom + 1];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    // A negative result means that formatting failed, and the string then becomes empty. Output
    // that is too long gives a positive result, with the cut text already terminated in the
    // buffer.
    if (written < 0) {
        buffer[0] = '\0';
    }
    AssignCopy(buffer, TextLength(buffer));
}

// ---- MObject -------------------------------------------------------------------------------

const MRuntimeClass* MString::ClassOf() const {
    return &s_runtimeClass;
}

bool MString::IsEqual(const MObject* other) const {
    const auto* text = dynamic_cast<const MString*>(other);
    // A null or non-string `other` gives a null cast and so false. Comparing the classes as well
    // keeps a string from equalling an object of a derived class that reports its own record.
    return text && other->ClassOf() == ClassOf() && text->m_length == m_length &&
           Compare(other) == 0;
}

int MString::Compare(const MObject* other) const {
    if (!other) {
        return 1;
    }
    const auto* text = dynamic_cast<const MString*>(other);
    if (!text) {
        return MObject::Compare(other);
    }
    return Compare(text->m_text);
}

int MString::Compare(const char* text) const {
    // strcmp compares as unsigned characters.
    return std::strcmp(m_text, text ? text : "");
}

MObject* MString::New() const {
    return new MString;
}

MObject* MString::Clone(int depth) {
    if (depth < 0) {
        return nullptr;
    }
    // The depth matters only by its sign, as the text is copied whole.
    return new MString(*this);
}

bool operator==(const MString& a, const MString& b) {
    // Different lengths settle the answer without comparing bytes.
    return a.GetLength() == b.GetLength() && a.Compare(b.GetString()) == 0;
}

bool operator==(const MString& a, const char* b) {
    // A null `b` counts as the empty text, because Compare replaces it by "".
    return a.Compare(b) == 0;
}
