// CalTimeRef: a scoped reference to the date and time library's shared state.
//
// Constructing one takes a reference (the first one starts the library: hidden window, [Intl]
// cache, string table) and checks the string table, reporting error 17 when it is missing or
// not the library's; destroying it releases the reference (the last one destroys the window).
// With KeepTable::Yes the string table stays readable while the reference lives, also across
// references taken and released inside it.
//
// The program holds one reference with KeepTable::No for its whole run, as a static object
// made before the application object; formatting calls take their own with KeepTable::Yes.
#pragma once

class CalTimeRef {
public:
    enum class KeepTable : bool { No, Yes };

    explicit CalTimeRef(KeepTable keep);
    ~CalTimeRef();

    CalTimeRef(const CalTimeRef&) = delete;
    CalTimeRef& operator=(const CalTimeRef&) = delete;

private:
    bool m_keepTable;
    bool m_counted;
};
