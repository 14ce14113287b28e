#include "game/CLoopGuard.h"

#include <cstring>
#include <set>
#include <vector>

namespace Tavrix {

namespace {

struct Token {
    enum Kind { Name, Number, String, Symbol };
    Kind kind;
    size_t begin;
    size_t end;
};

// LuaJIT counts every byte from 0x80 up as a letter.
bool isIdentifierStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool isIdentifierPart(unsigned char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Just enough of Lua's lexer to tell keywords from names, strings and
// comments. Malformed text is passed over, not judged: LuaJIT reports it.
class Lexer {
public:
    Lexer(const char* text, size_t size, size_t start) : m_text(text), m_size(size), m_pos(start) {}

    std::vector<Token> tokens() {
        std::vector<Token> result;
        Token token;
        while (next(token))
            result.push_back(token);
        return result;
    }

    // Where the line comment the text ends in starts; the size if none.
    size_t trailingCommentStart() const { return m_trailingComment; }

private:
    bool next(Token& token) {
        skipSpaceAndComments();
        if (m_pos >= m_size)
            return false;
        token.begin = m_pos;
        const unsigned char c = at(m_pos);
        if (isIdentifierStart(c)) {
            token.kind = Token::Name;
            while (m_pos < m_size && isIdentifierPart(at(m_pos)))
                ++m_pos;
        } else if (isDigit(c) || (c == '.' && isDigit(at(m_pos + 1)))) {
            token.kind = Token::Number;
            skipNumber();
        } else if (c == '"' || c == '\'') {
            token.kind = Token::String;
            skipQuoted(c);
        } else if (c == '[' && longBracketLevel(m_pos) >= 0) {
            token.kind = Token::String;
            skipLongBracket();
        } else {
            token.kind = Token::Symbol;
            m_pos += symbolLength();
        }
        token.end = m_pos;
        return true;
    }

    unsigned char at(size_t pos) const { return pos < m_size ? static_cast<unsigned char>(m_text[pos]) : 0; }

    void skipSpaceAndComments() {
        while (m_pos < m_size) {
            const unsigned char c = at(m_pos);
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
                ++m_pos;
            } else if (c == '-' && at(m_pos + 1) == '-') {
                const size_t start = m_pos;
                m_pos += 2;
                if (at(m_pos) == '[' && longBracketLevel(m_pos) >= 0) {
                    skipLongBracket();
                } else {
                    while (m_pos < m_size && at(m_pos) != '\n' && at(m_pos) != '\r')
                        ++m_pos;
                    if (m_pos >= m_size)
                        m_trailingComment = start;
                }
            } else {
                return;
            }
        }
    }

    void skipNumber() {
        // As LuaJIT reads a numeral: letters, digits, dots, and a sign
        // right after an exponent mark.
        while (m_pos < m_size) {
            const unsigned char c = at(m_pos);
            const unsigned char before = at(m_pos - 1);
            const bool exponentSign =
                (c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P');
            if (!isIdentifierPart(c) && c != '.' && !exponentSign)
                return;
            ++m_pos;
        }
    }

    void skipQuoted(unsigned char quote) {
        ++m_pos;
        while (m_pos < m_size) {
            const unsigned char c = at(m_pos);
            if (c == '\\') {
                m_pos += 2;
            } else if (c == quote) {
                ++m_pos;
                return;
            } else if (c == '\n' || c == '\r') {
                return; // unfinished string: LuaJIT will say so
            } else {
                ++m_pos;
            }
        }
        if (m_pos > m_size)
            m_pos = m_size;
    }

    // "[[", "[=[", "[==[" ... at `pos`: the number of '=', or -1.
    int longBracketLevel(size_t pos) const {
        size_t p = pos + 1;
        while (at(p) == '=')
            ++p;
        return at(p) == '[' ? static_cast<int>(p - pos - 1) : -1;
    }

    void skipLongBracket() {
        const int level = longBracketLevel(m_pos);
        m_pos += static_cast<size_t>(level) + 2;
        while (m_pos < m_size) {
            if (at(m_pos) == ']') {
                size_t p = m_pos + 1;
                while (at(p) == '=')
                    ++p;
                if (at(p) == ']' && static_cast<int>(p - m_pos - 1) == level) {
                    m_pos = p + 1;
                    return;
                }
            }
            ++m_pos;
        }
    }

    size_t symbolLength() const {
        const unsigned char c = at(m_pos);
        const unsigned char d = at(m_pos + 1);
        if (c == '.' && d == '.')
            return at(m_pos + 2) == '.' ? 3 : 2;
        if (c == ':' && d == ':')
            return 2;
        return 1;
    }

    const char* m_text;
    size_t m_size;
    size_t m_pos;
    size_t m_trailingComment = m_size;
};

constexpr const char* kKeywords[] = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                     "for", "function", "if",     "in",   "local",  "nil",   "not",
                                     "or",  "repeat",   "return", "then", "true",   "until", "while"};

// Words after which a goto can only be a statement, not a name.
constexpr const char* kStatementEnders[] = {"do",    "then", "else",  "end", "repeat",
                                            "break", "true", "false", "nil"};
constexpr const char* kSymbolStatementEnders[] = {")", "]", "}", ";", "::", "..."};

const char kStepBaseName[] = "__tavrix_step";

class Guarding {
public:
    Guarding(const char* text, size_t size) : m_text(text), m_codeStart(headerLineEnd(text, size)) {
        Lexer lexer(text, size, m_codeStart);
        m_tokens = lexer.tokens();
        m_codeEnd = lexer.trailingCommentStart();
    }

    // Where the code starts: 0, or after a "#!" line, which LuaJIT skips.
    size_t codeStart() const { return m_codeStart; }
    // Where the code ends: the size, or where a final line comment starts.
    size_t codeEnd() const { return m_codeEnd; }

    // Offsets at which a step call goes, ascending.
    std::vector<size_t> stepOffsets() const {
        std::vector<size_t> offsets;
        bool inFunctionHead = false;
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            const Token& token = m_tokens[i];
            if (isWord(token, "do") || isWord(token, "repeat")) {
                offsets.push_back(token.end);
            } else if (isWord(token, "function")) {
                inFunctionHead = true;
            } else if (inFunctionHead && is(token, ")")) {
                // The parameter list holds no parentheses: this one ends it.
                offsets.push_back(token.end);
                inFunctionHead = false;
            } else if (isWord(token, "goto") && isGotoStatement(i)) {
                offsets.push_back(token.begin);
            }
        }
        return offsets;
    }

    // The step's name: the first of __tavrix_step, __tavrix_step1, ... that
    // the source does not use.
    std::string unusedStepName() const {
        std::set<std::string> used;
        for (const Token& token : m_tokens)
            if (token.kind == Token::Name &&
                text(token).compare(0, sizeof(kStepBaseName) - 1, kStepBaseName) == 0)
                used.insert(text(token));
        std::string name = kStepBaseName;
        for (unsigned suffix = 1; used.count(name); ++suffix)
            name = kStepBaseName + std::to_string(suffix);
        return name;
    }

private:
    std::string text(const Token& token) const {
        return std::string(m_text + token.begin, token.end - token.begin);
    }

    bool is(const Token& token, const char* word) const {
        const size_t length = std::strlen(word);
        return token.end - token.begin == length && std::memcmp(m_text + token.begin, word, length) == 0;
    }

    bool isWord(const Token& token, const char* word) const {
        return token.kind == Token::Name && is(token, word);
    }

    bool isKeyword(const Token& token) const {
        for (const char* keyword : kKeywords)
            if (isWord(token, keyword))
                return true;
        return false;
    }

    // LuaJIT reads `goto` as a statement only when a name follows and it
    // starts a statement; elsewhere it is an ordinary name.
    bool isGotoStatement(size_t index) const {
        if (index + 1 >= m_tokens.size())
            return false;
        const Token& following = m_tokens[index + 1];
        if (following.kind != Token::Name || isKeyword(following))
            return false;
        if (index == 0)
            return true;
        const Token& before = m_tokens[index - 1];
        switch (before.kind) {
        case Token::Number:
        case Token::String:
            return true;
        case Token::Name:
            if (!isKeyword(before))
                return true;
            for (const char* word : kStatementEnders)
                if (is(before, word))
                    return true;
            return false;
        case Token::Symbol:
            for (const char* symbol : kSymbolStatementEnders)
                if (is(before, symbol))
                    return true;
            return false;
        }
        return false;
    }

    // LuaJIT skips a first line that starts with '#', up to and not
    // including its line break; the code starts on the next line.
    static size_t headerLineEnd(const char* text, size_t size) {
        if (size == 0 || text[0] != '#')
            return 0;
        size_t end = 0;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (end < size) {
            // "\r\n" and "\n\r" are one line break, as for LuaJIT.
            const char first = text[end++];
            if (end < size && (text[end] == '\n' || text[end] == '\r') && text[end] != first)
                ++end;
        }
        return end;
    }

    const char* m_text;
    size_t m_codeStart;
    std::vector<Token> m_tokens;
    size_t m_codeEnd = 0;
};

} // namespace

std::string CLoopGuard::guard(const char* text, size_t size) {
    const Guarding guarding(text, size);
    const std::string step = guarding.unusedStepName();
    // The semicolon keeps a following "(" from being read as a call of the
    // step's result.
    const std::string call = " " + step + "(); ";

    const size_t codeStart = guarding.codeStart();
    std::string guarded(text, codeStart);
    // A "#" line with no line break after it is the whole text.
    if (codeStart == size && codeStart > 0)
        guarded += '\n';
    guarded += "local " + step + " = ... return function(...) ";
    guarded.reserve(guarded.size() + size + size / 8 + 8);
    size_t copied = codeStart;
    for (size_t offset : guarding.stepOffsets()) {
        guarded.append(text + copied, offset - copied);
        guarded += call;
        copied = offset;
    }
    // The closing "end" goes on the last line, before a final line comment,
    // so that even errors at the end of the text keep their line.
    const size_t codeEnd = guarding.codeEnd();
    guarded.append(text + copied, codeEnd - copied);
    guarded += " end ";
    guarded.append(text + codeEnd, size - codeEnd);
    return guarded;
}

} // namespace Tavrix
