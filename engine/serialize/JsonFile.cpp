/*
 * Turns JSON text into a document, and syntax errors into a false return with a message giving
 * line and column. Read loads the file under its byte cap and hands the text to Parse, which
 * counts brackets before the parser runs and translates whatever the parser throws. The output is
 * assigned only after a complete parse, so a syntax error leaves it as it was.
 */
#include "engine/serialize/JsonFile.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {
void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The offset where nesting first goes past the limit, or npos. Brackets inside strings do not count.
size_t TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // With a limit of 64, the 64th open bracket passes and the offset of the 65th is
            // returned.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}


// nlohmann ends a syntax error with the token it stopped in, which may be a whole unterminated 40 MB string.
std::string ShortenLastRead(std::string what) {
    static constexpr std::string_view kLastRead = "; last read: '";
    const size_t at = what.find(kLastRead);
    if (at == std::string::npos) return what;
    std::string_view token = std::string_view(what).substr(at + kLastRead.size());
    if (!token.empty() && token.back() == '\'') token.remove_suffix(1);
    return what.substr(0, at) + "; last read: " + Log::Quote(token, 32);
}
}  // namespace

bool JsonFile::Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    size_t line = 0, column = 0;
    if (const size_t deep = TooDeepAt(text, maxDepth); deep != std::string_view::npos) {
        LineAndColumn(text, deep, line, column);
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": nested more than " + std::to_string(maxDepth) + " levels deep";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann counts bytes from 1 while LineAndColumn takes an offset from 0; a byte of 0
        // stays 0.
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string what = e.what();
        // nlohmann's text repeats the position; keep the part after "parse error ...: ".
        if (const size_t colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + ShortenLastRead(what);
    } catch (const std::exception& e) {
        // Exceptions other than parse_error, such as a number too large for a double, carry no
        // byte position, so the message has no line.
        error = e.what();
    }
    return false;
}

bool JsonFile::Read(const std::string& path, nlohmann::json& out, std::string& error, size_t maxBytes) {
    std::string text;
    if (!ReadTextFile(path, text, maxBytes, error)) return false;
    return Parse(text, out, error);
}

}  // namespace engine
