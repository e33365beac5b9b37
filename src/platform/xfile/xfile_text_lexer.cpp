// The text form: identifiers, numbers, "strings", <GUIDs>, braces; ',' and ';' separate values
// and are dropped; "//" and "#" start comments that run to the end of the line.
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/core/parse_double.h"
#include "platform/xfile/xfile_lexer.h"

namespace gm::plat::xfile {
namespace {

constexpr size_t kMaxGuidChars = 64;

bool IsSpace(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0;
}
bool IsDelimiter(uint8_t c) {
  return IsSpace(c) || c == ',' || c == ';' || c == '{' || c == '}' || c == '<' || c == '>' ||
         c == '"';
}

class TextLexer final : public Lexer {
 public:
  TextLexer(const uint8_t* data, size_t size, std::string name)
      : Lexer(std::move(name)), p_(data), end_(data + size) {}

  std::string Describe(size_t where) const override { return "line " + std::to_string(where); }

 protected:
  size_t NumbersLeftAfterLexed() const override {
    // Every number takes one character and all but the last a delimiter after it.
    return (static_cast<size_t>(end_ - p_) + 1) / 2;
  }

  Token Lex() override {
    SkipBlanks();
    Token t;
    t.where = line_;
    if (p_ == end_) return t;
    uint8_t c = *p_;
    if (c == '{' || c == '}') {
      ++p_;
      t.kind = c == '{' ? TokenKind::OBrace : TokenKind::CBrace;
      return t;
    }
    if (c == '"') return LexString(t);
    if (c == '<') return LexGuid(t);
    if (c == '>') {
      ++p_;
      t.kind = TokenKind::Other;
      return t;
    }
    const uint8_t* start = p_;
    // A comment may follow a word without a blank: "//" ends the word.
    while (p_ != end_ && !IsDelimiter(*p_) && !(*p_ == '/' && end_ - p_ >= 2 && p_[1] == '/')) ++p_;
    Classify(std::string(reinterpret_cast<const char*>(start), p_ - start), t);
    return t;
  }

 private:
  void SkipBlanks() {
    while (p_ != end_) {
      uint8_t c = *p_;
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (IsSpace(c) || c == ',' || c == ';') {
        ++p_;
      } else if (c == '#' || (c == '/' && end_ - p_ >= 2 && p_[1] == '/')) {
        while (p_ != end_ && *p_ != '\n') ++p_;
      } else {
        return;
      }
    }
  }

  Token& LexString(Token& t) {
    ++p_;
    const uint8_t* start = p_;
    while (p_ != end_ && *p_ != '"') {
      if (*p_ == '\n') ++line_;
      ++p_;
    }
    if (p_ == end_) Fail("string without its closing quote", t.where);
    t.kind = TokenKind::String;
    t.text.assign(reinterpret_cast<const char*>(start), p_ - start);
    ++p_;
    return t;
  }

  Token& LexGuid(Token& t) {
    ++p_;
    const uint8_t* start = p_;
    while (p_ != end_ && *p_ != '>' && *p_ != '\n' &&
           static_cast<size_t>(p_ - start) <= kMaxGuidChars)
      ++p_;
    if (p_ == end_ || *p_ != '>') Fail("GUID without its closing '>'", t.where);
    t.kind = TokenKind::Guid;
    t.text.assign(reinterpret_cast<const char*>(start), p_ - start);
    ++p_;
    return t;
  }

  static void Classify(std::string word, Token& t) {
    t.kind = TokenKind::Name;
    if (word == "template") {
      t.kind = TokenKind::Template;
      return;
    }
    char c = word.empty() ? 0 : word[0];
    bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (!numeric) {
      t.text = std::move(word);
      return;
    }
    const char* b = word.data();
    const char* e = b + word.size();
    if (*b == '+') ++b;
    int64_t i = 0;
    auto ri = std::from_chars(b, e, i);
    if (ri.ec == std::errc() && ri.ptr == e) {
      t.kind = TokenKind::Integer;
      t.integer = i;
      t.number = static_cast<double>(i);
      t.text = std::move(word);  // in case it names an object
      return;
    }
    double d = 0;
    auto rd = ParseDouble(b, e, d);
    if (rd.ec == std::errc() && (rd.ptr == e || *rd.ptr == '#')) {
      // Some exporters print NaN and infinity as "1.#QNAN0" or "-1.#IND00": they stay NaN, and
      // the parser refuses them wherever it reads a number.
      t.kind = TokenKind::Float;
      t.number = rd.ptr == e ? d : std::numeric_limits<double>::quiet_NaN();
      return;
    }
    if (rd.ec == std::errc::result_out_of_range) {
      // 1e-999 is a zero; 1e999 is an infinity.
      size_t exp = word.find_first_of("eE");
      bool tiny = exp != std::string::npos && exp + 1 < word.size() && word[exp + 1] == '-';
      t.kind = TokenKind::Float;
      t.number = tiny ? 0.0 : std::numeric_limits<double>::infinity();
      return;
    }
    t.text = std::move(word);
  }

  const uint8_t* p_;
  const uint8_t* end_;
  size_t line_ = 1;
};

}  // namespace

std::unique_ptr<Lexer> MakeTextLexer(const uint8_t* data, size_t size, std::string name) {
  return std::make_unique<TextLexer>(data, size, std::move(name));
}

}  // namespace gm::plat::xfile
