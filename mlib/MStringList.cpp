#include "mlib/MStringList.h"

#include <string>

#include "mlib/MObjectRef.h"

MStringList::MStringList() : MArray(0, Order::Unsorted, Direction::Ascending) {}

int32_t MStringList::AddString(const char* text) {
    // The fresh string's own reference is dropped when `ref` goes: the list is its only owner.
    MObjectRef ref(new MString(text));
    return Add(ref.Get());
}

MString* MStringList::GetStringAt(int32_t index) const {
    return static_cast<MString*>(GetAt(index));
}

const char* MStringList::GetText(int32_t index) const {
    const MString* text = GetStringAt(index);
    return text ? text->GetString() : nullptr;
}

void MStringList::PostProcessField(MString& field) {
    if (field.IsEmpty()) {
        return;
    }
    const int32_t length = field.GetLength();
    if (length >= 2 && field[length - 2] == '\r' && field[length - 1] == '\n') {
        field.Truncate(length - 2);
    }
    if (field[0] == '"') {
        field = field.Mid(1);
        if (field.GetLength() > 0 && field[field.GetLength() - 1] == '"') {
            field.Truncate(field.GetLength() - 1);
        }
    }
    field.ReplaceAll("\"\"", "\"", true);
}

bool MStringList::Split(const char* text, char delimiter, Continue continueField) {
    // The field grows in a std::string: MString grows by exactly what is appended, which would
    // make character-by-character building quadratic.
    std::string field;
    bool inQuotes = false;
    int32_t quotes = 0; // double quotes seen in the current field

    if (continueField == Continue::Yes && GetCount() > 0) {
        // The open quoted field that an earlier call left at the end goes on.
        field = GetText(GetCount() - 1);
        RemoveAt(GetCount() - 1);
        inQuotes = true;
        quotes = 1;
    }

    auto endField = [&]() {
        MString finished(field.c_str());
        PostProcessField(finished);
        AddString(finished);
        field.clear();
        quotes = 0;
        inQuotes = false;
    };

    const char* p = text ? text : "";
    for (; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '"') {
            if (!inQuotes && !field.empty()) {
                field += c; // a quote inside an unquoted field is an ordinary character
                continue;
            }
            ++quotes;
            if (!inQuotes) {
                inQuotes = true;
                field += c;
            } else if (quotes % 2 == 1) {
                field += c;
            } else {
                const char next = p[1];
                if (next == delimiter || next == '\0' || next == '\r' || next == '\n') {
                    // The closing quote: the field ends here, without it.
                    if (next == delimiter && next != '\0') {
                        ++p;
                    }
                    inQuotes = false;
                    endField();
                } else {
                    field += c;
                }
            }
        } else if (inQuotes && quotes % 2 == 1) {
            field += c;
        } else if (c == delimiter) {
            inQuotes = false;
            endField();
        } else {
            field += c;
        }
    }

    if (!field.empty()) {
        if (quotes % 2 == 0) {
            inQuotes = false;
        }
        MString finished(field.c_str());
        if (!inQuotes) {
            PostProcessField(finished);
        }
        if (!finished.IsEmpty()) {
            AddString(finished);
        }
    }
    return inQuotes;
}

int32_t MStringList::SplitPlain(const char* text, char delimiter) {
    std::string field;
    for (const char* p = text ? text : ""; *p != '\0'; ++p) {
        if (*p == delimiter) {
            AddString(field.c_str());
            field.clear();
        } else {
            field += *p;
        }
    }
    if (!field.empty()) {
        AddString(field.c_str());
    }
    return GetCount();
}

bool MStringList::ElementEquals(const MObject* element, const MObject* object) const {
    if (!element || !object) {
        return element == object;
    }
    return element->IsEqual(object);
}

int MStringList::ElementCompare(const MObject* element, const MObject* object) const {
    return MArray::ElementCompare(element, object);
}
