/*
 * Recursive descent over one string view: value looks at the next byte, picks the rule for it, and
 * calls itself for members and elements. The rules share the cursor at_ and move it past what they
 * accept. A false result leaves the cursor where it stopped, and since nothing backtracks, it ends
 * the whole check.
 */
#pragma once

#include <string_view>

namespace vufelor::fuzz {

// True when the text is exactly one JSON value (RFC 8259) with nothing but white space around
// it: a small strict parser, so the fuzz build needs no library for it.
class JsonCheck {
public:
    static bool Valid(std::string_view text) {
        JsonCheck check(text);
        check.space();
        if (!check.value(0)) {
            return false;
        }
        check.space();
        // Leftovers are refused here: "01" parses as the number 0 and stops at the 1, so the
        // cursor is short of the end.
        return check.at_ == text.size();
    }

private:
    explicit JsonCheck(std::string_view text) : text_(text) {}

    bool more() const { return at_ < text_.size(); }
    // The end reads as a NUL, which no rule accepts, so callers need no bounds check of their own.
    char peek() const { return more() ? text_[at_] : '\0'; }
    bool take(char c) {
        if (peek() != c) {
            return false;
        }
        ++at_;
        return true;
    }
    void space() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++at_;
        }
    }
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) {
            return false;
        }
        at_ += w.size();
        return true;
    }
    bool digits() {
        const std::size_t start = at_;
        while (peek() >= '0' && peek() <= '9') {
            ++at_;
        }
        return at_ > start;
    }
    bool number() {
        take('-');
        // A leading zero stands alone; digits are tried only when there is none. "-inf" fails
        // here, after its sign.
        if (!take('0') && !digits()) {
            return false;
        }
        if (take('.') && !digits()) {
            return false;
        }
        if (take('e') || take('E')) {
            // At most one sign: after a plus the minus is not tried, so "1e+-5" fails in digits.
            if (!take('+')) {
                take('-');
            }
            if (!digits()) {
                return false;
            }
        }
        return true;
    }
    bool string() {
        if (!take('"')) {
            return false;
        }
        while (more()) {
            // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
            // fail the control character test below.
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                const char e = peek();
                // May step one past the end after a final backslash; the NUL in e then matches no
                // escape, so the text is refused before the cursor is used again.
                ++at_;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        const char h = peek();
                        if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') ||
                              (h >= 'A' && h <= 'F'))) {
                            return false;
                        }
                        ++at_;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool value(int depth) {
        // Bounds the recursion, and so the stack: the outermost value has depth 0, so 65 nested
        // arrays pass and a 66th is refused.
        if (depth > 64) {
            return false;
        }
        space();
        switch (peek()) {
        case '{':
            ++at_;
            space();
            if (take('}')) {
                return true;
            }
            do {
                space();
                if (!string()) {
                    return false;
                }
                space();
                if (!take(':') || !value(depth + 1)) {
                    return false;
                }
                space();
            } while (take(','));
            return take('}');
        case '[':
            ++at_;
            space();
            if (take(']')) {
                return true;
            }
            // A comma must be followed by another element: in "[1,]" value meets the bracket,
            // falls to number and fails.
            do {
                if (!value(depth + 1)) {
                    return false;
                }
                space();
            } while (take(','));
            return take(']');
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace vufelor::fuzz
