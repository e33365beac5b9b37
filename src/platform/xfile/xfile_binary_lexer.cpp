// The binary form: little-endian 16-bit token codes, some followed by data. Integer and float
// lists are handed out one number per token; every length is checked against the bytes left.
#include <cstring>

#include "platform/xfile/xfile_lexer.h"

namespace gm::plat::xfile {
namespace {

enum : uint16_t {
  kTokName = 1,
  kTokString = 2,
  kTokInteger = 3,
  kTokGuid = 5,
  kTokIntegerList = 6,
  kTokFloatList = 7,
  kTokOBrace = 0x0a,
  kTokCBrace = 0x0b,
  kTokComma = 0x13,
  kTokSemicolon = 0x14,
  kTokTemplate = 0x1f,
};

// Punctuation ( ) [ ] < > . and the type keywords WORD ... ARRAY of template declarations.
bool IsPlainToken(uint16_t code) {
  return (code >= 0x0c && code <= 0x12) || (code >= 0x28 && code <= 0x34);
}

class BinaryLexer final : public Lexer {
 public:
  BinaryLexer(const uint8_t* data, size_t size, int floatBytes, size_t baseOffset, bool inflated,
              std::string name)
      : Lexer(std::move(name)),
        data_(data),
        size_(size),
        floatBytes_(floatBytes),
        base_(baseOffset),
        inflated_(inflated) {}

  std::string Describe(size_t where) const override {
    return "byte offset " + std::to_string(where) + (inflated_ ? " of the inflated data" : "");
  }

 protected:
  // An upper bound, since no number takes fewer than 4 bytes. The bytes of a list under way count
  // twice: with 3 four-byte floats left and nothing after them, this gives 3 + 12 / 4 = 6.
  size_t NumbersLeftAfterLexed() const override { return listLeft_ + (size_ - pos_) / 4; }

  Token Lex() override {
    Token t;
    for (;;) {
      t.where = base_ + pos_;
      // List elements carry no token code of their own, so a list under way must be drained before
      // the next code is read.
      if (listLeft_ > 0) return ListElement(t);
      if (pos_ == size_) return t;
      // Read16 does no check of its own; this is the one it relies on.
      if (size_ - pos_ < 2) Fail("token cut off", t.where);
      uint16_t code = Read16();
      switch (code) {
        case kTokName:
        case kTokString: {
          uint32_t n = Read32(t.where);
          // Checked before the copy, so a false length throws without allocating anything for the
          // text.
          Need(n, t.where);
          t.kind = code == kTokName ? TokenKind::Name : TokenKind::String;
          t.text.assign(reinterpret_cast<const char*>(data_ + pos_), n);
          pos_ += n;
          return t;
        }
        case kTokInteger:
          t.kind = TokenKind::Integer;
          t.integer = Read32(t.where);
          // A double holds every 32-bit value exactly, so number and integer agree.
          t.number = static_cast<double>(t.integer);
          return t;
        case kTokGuid:
          // The 16 bytes are stepped over; the token says only that a GUID stood here.
          Need(16, t.where);
          pos_ += 16;
          t.kind = TokenKind::Guid;
          return t;
        case kTokIntegerList:
        case kTokFloatList: {
          uint32_t n = Read32(t.where);
          listFloats_ = code == kTokFloatList;
          size_t each = listFloats_ ? static_cast<size_t>(floatBytes_) : 4;
          // Dividing the bytes left avoids the overflow that n * each could have with a 32-bit
          // size_t. With 20 bytes left and 8-byte floats, 20 / 8 = 2, so a count of 3 throws.
          // ListElement reads unchecked and depends on this.
          if (n > (size_ - pos_) / each) Fail("number list longer than the file", t.where);
          listLeft_ = n;
          continue;  // an empty list yields nothing
        }
        case kTokOBrace:
          t.kind = TokenKind::OBrace;
          return t;
        case kTokCBrace:
          t.kind = TokenKind::CBrace;
          return t;
        case kTokComma:
        // Separators are dropped here, so callers get the same tokens whether or not the file has
        // them.
        case kTokSemicolon:
          continue;
        case kTokTemplate:
          t.kind = TokenKind::Template;
          return t;
        default:
          if (!IsPlainToken(code)) Fail("unknown binary token " + std::to_string(code), t.where);
          t.kind = TokenKind::Other;
          return t;
      }
    }
  }

 private:
  Token& ListElement(Token& t) {
    --listLeft_;
    if (listFloats_) {
      t.kind = TokenKind::Float;
      if (floatBytes_ == 8) {
        double d;
        // Copied with memcpy because pos_ can fall at any alignment.
        std::memcpy(&d, data_ + pos_, 8);
        t.number = d;
      } else {
        float f;
        std::memcpy(&f, data_ + pos_, 4);
        t.number = f;
      }
      pos_ += static_cast<size_t>(floatBytes_);
    } else {
      t.kind = TokenKind::Integer;
      t.integer = ReadRaw32();
      t.number = static_cast<double>(t.integer);
    }
    return t;
  }

  void Need(size_t n, size_t where) const {
    // pos_ never passes size_, so this subtraction cannot wrap, as pos_ + n might for a huge n.
    if (n > size_ - pos_) Fail("token data runs past the end of the file", where);
  }
  uint16_t Read16() {
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  // Unchecked: Read32 calls Need first, and ListElement relies on the list's length check.
  uint32_t ReadRaw32() {
    const uint8_t* p = data_ + pos_;
    pos_ += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  uint32_t Read32(size_t where) {
    Need(4, where);
    return ReadRaw32();
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int floatBytes_;
  // Added to pos_ only for the offsets in tokens and errors; reads index data_ from 0.
  size_t base_;
  bool inflated_;
  size_t listLeft_ = 0;
  bool listFloats_ = false;
};

}  // namespace

std::unique_ptr<Lexer> MakeBinaryLexer(const uint8_t* data, size_t size, int floatBytes,
                                       size_t baseOffset, bool inflated, std::string name) {
  return std::make_unique<BinaryLexer>(data, size, floatBytes, baseOffset, inflated,
                                       std::move(name));
}

}  // namespace gm::plat::xfile
