#include "mlib/MEditInt.h"

#include <cstdlib>
#include <vector>

#include "platform/core/WinKernel.h"

const MRuntimeClass MEditInt::s_runtimeClass = {"MEditInt", sizeof(MEditInt), 0xFFFF, nullptr,
                                                &MEdit::s_runtimeClass};

namespace {
// Only this many leading characters of the text take part in the range check.
constexpr int32_t kCheckedLength = 6;
// Room a separator is read into: at most 254 characters come back.
constexpr DWORD kSeparatorRoom = 255;

// A key of win.ini's [intl] section, or `defaultText` when it is missing.
MString IntlSetting(const char* key, const char* defaultText) {
    char buffer[kSeparatorRoom] = "";
    GetProfileStringA("intl", key, defaultText, buffer, kSeparatorRoom);
    buffer[kSeparatorRoom - 1] = '\0';
    return MString(buffer);
}
} // namespace

MEditInt::MEditInt() {
    m_decimal = IntlSetting("sDecimal", ".");
    m_thousand = IntlSetting("sThousand", ",");
}

void MEditInt::SetRange(int32_t minimum, int32_t maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

bool MEditInt::LetThrough(char ch) const {
    if (ch == '\b' || (ch >= '0' && ch <= '9') || ch == '.')
        return true;
    if (ch == '+' || ch == '-')
        return m_allowSign;
    return (!m_decimal.IsEmpty() && ch == m_decimal[0]) ||
           (!m_thousand.IsEmpty() && ch == m_thousand[0]);
}

bool MEditInt::Acceptable(const MString& text) const {
    MString head = text.Left(kCheckedLength);
    if (head.IsEmpty() || head.Compare("-") == 0)
        return true;
    long value = strtol(head, nullptr, 10);
    return value >= m_minimum && value <= m_maximum;
}

MString MEditInt::Text() const {
    std::vector<char> buffer(static_cast<size_t>(::GetWindowTextLengthA(m_hWnd)) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    return MString(buffer.data());
}

void MEditInt::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (::GetWindowLongA(m_hWnd, GWL_STYLE) & ES_READONLY) {
        MessageBeep(MB_OK);
        return;
    }
    if (ch < 0x20 && ch != '\b') {
        // An editing command of the control (copy, paste, cut, undo), not a character.
        MEdit::OnChar(ch, repeat, flags);
        return;
    }
    if (!LetThrough(static_cast<char>(ch))) {
        MessageBeep(MB_OK);
        return;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    // The whole text is kept for putting back: only the check looks at its first characters,
    // and a longer text must not lose its tail when a character is refused.
    const MString before = Text();
    MEdit::OnChar(ch, repeat, flags);
    if (!m_hWnd || Acceptable(Text()))
        return;
    ::SetWindowTextA(m_hWnd, before);
    SetSel(start, end, TRUE);
    MessageBeep(MB_OK);
}

LRESULT MEditInt::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Pastes, and cuts that could leave a number out of range.
    if (msg != WM_PASTE && msg != WM_MBUTTONDOWN && msg != WM_MBUTTONDBLCLK && msg != WM_CUT &&
        msg != WM_CLEAR)
        return MEdit::WindowProc(msg, wParam, lParam);
    int start = 0, end = 0;
    GetSel(start, end);
    const MString before = Text();
    LRESULT result = MEdit::WindowProc(msg, wParam, lParam);
    if (!m_hWnd)
        return result;
    const MString after = Text();
    if (after.Compare(before) == 0)
        return result;
    // What went in lies between the parts the text kept at its start and at its end.
    const int32_t a = after.GetLength(), b = before.GetLength();
    int32_t head = 0, tail = 0;
    while (head < a && head < b && after[head] == before[head])
        ++head;
    while (tail < a - head && tail < b - head && after[a - 1 - tail] == before[b - 1 - tail])
        ++tail;
    bool typable = !(::GetWindowLongA(m_hWnd, GWL_STYLE) & ES_READONLY);
    for (int32_t i = head; typable && i < a - tail; ++i)
        typable = after[i] != '\b' && LetThrough(after[i]);
    if (typable && Acceptable(after))
        return result;
    ::SetWindowTextA(m_hWnd, before);
    SetSel(start, end, TRUE);
    MessageBeep(MB_OK);
    return result;
}
