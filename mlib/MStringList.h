// MStringList: an unsorted list of MString elements with splitting of delimited text.
//
// `Split` reads comma-separated (or otherwise delimited) fields with double-quote rules: a
// field that begins with a double quote may hold delimiters, line breaks and doubled quotes,
// and a quoted field left open at the end of one text can be completed by the next call with
// `Continue::Yes` (so text read line by line can be split line by line). `SplitPlain` splits at
// every delimiter with no quote rules.
//
// The list reports MArray as its class; elements compare and match by their text.
#pragma once

#include <cstdint>

#include "mlib/MArray.h"
#include "mlib/MString.h"

class MStringList : public MArray {
public:
    enum class Continue { No, Yes };

    MStringList();

    // Appends the fields of `text`, split at `delimiter` with the quote rules. With
    // Continue::Yes the last element (if any) is taken back out and goes on as an open quoted
    // field. Returns true when the text ended inside an open quoted field; the unfinished field
    // has then been appended raw, opening quote included.
    bool Split(const char* text, char delimiter, Continue continueField = Continue::No);
    // Appends the fields of `text` split at every `delimiter` (empty fields included, except a
    // last empty one). Returns the new element count.
    int32_t SplitPlain(const char* text, char delimiter);

    // Appends a new element with the text. Returns its index.
    int32_t AddString(const char* text);
    // The text of element `index`, or null when the index is out of range.
    const char* GetText(int32_t index) const;
    // The element at `index` as a string, or null when out of range.
    MString* GetStringAt(int32_t index) const;

    // The clean-up a finished field gets (not applied to an empty field or one still in
    // quotes): a final CR LF pair is removed; a leading double quote is removed, and then a
    // trailing one; finally each run of double quotes collapses to one.
    static void PostProcessField(MString& field);

protected:
    // Elements match by MString::IsEqual and order by MString::Compare.
    bool ElementEquals(const MObject* element, const MObject* object) const override;
    int ElementCompare(const MObject* element, const MObject* object) const override;
};
