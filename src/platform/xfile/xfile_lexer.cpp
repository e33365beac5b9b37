/*
 * Holds the look-ahead shared by the text and binary lexers, and picks between them by the body's
 * format.
 */
#include "platform/xfile/xfile_lexer.h"

#include "platform/core/error.h"
#include "platform/core/printable.h"

namespace gm::plat::xfile {

// The reference points into ahead_, so it is good only until Next takes the token.
const Token& Lexer::Peek() {
  if (!ahead_) ahead_ = Lex();
  return *ahead_;
}

Token Lexer::Next() {
  if (ahead_) {
    Token t = std::move(*ahead_);
    ahead_.reset();
    return t;
  }
  return Lex();
}

size_t Lexer::NumbersLeftBound() {
  size_t bound = NumbersLeftAfterLexed();
  // A peeked number has already left the input but not reached the parser, so it still counts.
  if (ahead_ && (ahead_->kind == TokenKind::Integer || ahead_->kind == TokenKind::Float)) ++bound;
  return bound;
}

void Lexer::Fail(const std::string& what, size_t where) const {
  // what may quote the file's own names and tokens.
  throw gm::Error(name_ + ": " + Printable(what) + " (" + Describe(where) + ")");
}

std::unique_ptr<Lexer> MakeLexer(const XBody& body, const std::string& name) {
  if (body.format == BodyFormat::Text) return MakeTextLexer(body.Data(), body.Size(), name);
  return MakeBinaryLexer(body.Data(), body.Size(), body.floatBytes, body.BaseOffset(),
                         body.wasCompressed, name);
}

}  // namespace gm::plat::xfile
