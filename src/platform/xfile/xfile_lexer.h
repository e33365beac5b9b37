// Tokens of a .x body, the same for the text and the binary form, so that one parser reads both.
// Separators (',' and ';') and comments never reach the parser; the binary form's integer and
// float lists arrive one number per token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/xfile/xfile_input.h"

namespace gm::plat::xfile {

enum class TokenKind {
  End,       // end of the body
  Name,      // an identifier: a template, object or reference name
  String,    // a quoted string (binary: a STRING token)
  Integer,   // a whole number
  Float,     // a number with a fraction or exponent (binary: a float list element)
  Guid,      // <...> in text, a GUID token in binary
  OBrace,    // {
  CBrace,    // }
  Template,  // the keyword "template"
  Other,     // punctuation and type keywords that only appear in template declarations
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // Name and String; in text files also a whole number as written
  int64_t integer = 0;
  double number = 0;  // Float (and Integer, for convenience)
  size_t where = 0;   // line (text) or byte offset (binary) of the token's start
};

// Reads tokens with one token of look-ahead. Throws gm::Error naming the file on bad input.
class Lexer {
 public:
  virtual ~Lexer() = default;
  const Token& Peek();
  Token Next();
  // An upper bound on how many numbers the rest of the body can hold, so that a declared count
  // is checked before anything is allocated for it.
  size_t NumbersLeftBound();
  // "line N" or "byte offset N" for a token's where.
  virtual std::string Describe(size_t where) const = 0;
  const std::string& Name() const { return name_; }
  [[noreturn]] void Fail(const std::string& what, size_t where) const;

 protected:
  explicit Lexer(std::string name) : name_(std::move(name)) {}
  virtual Token Lex() = 0;
  virtual size_t NumbersLeftAfterLexed() const = 0;

 private:
  std::string name_;
  std::optional<Token> ahead_;
};

std::unique_ptr<Lexer> MakeTextLexer(const uint8_t* data, size_t size, std::string name);
std::unique_ptr<Lexer> MakeBinaryLexer(const uint8_t* data, size_t size, int floatBytes,
                                       size_t baseOffset, bool inflated, std::string name);
std::unique_ptr<Lexer> MakeLexer(const XBody& body, const std::string& name);

}  // namespace gm::plat::xfile
