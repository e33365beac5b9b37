/*
 * Paints a window's controls in software into a 32-bit pixel buffer, and digests the same inputs
 * so that a caller can tell whether painting again would change anything. PaintControls fills the
 * background, then hands each visible control to the painter for its type. Captions are broken or
 * shortened into lines, rendered through the font code and blended in. Drawing goes through Fill
 * and Blend, which clip to the canvas, so painters may pass rectangles that stick out. A property
 * that a painter starts to read must also be fed to PaintFingerprint.
 */
#include "platform/forms/canvas.h"

#include <algorithm>

#include "platform/core/utf8.h"

namespace gm::forms {

// Negative sizes become 0, and the old pixels are replaced by opaque black, so the controls must
// be painted again afterwards.
void Canvas::Resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  argb.assign(size_t(width) * height, 0xFF000000u);
}

namespace {

Bounds Intersect(const Bounds& a, const Bounds& b) {
  const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
  const int r = std::min(a.left + a.width, b.left + b.width);
  const int btm = std::min(a.top + a.height, b.top + b.height);
  // Rectangles that do not meet get width or height 0 instead of a negative one, so the callers'
  // loops draw nothing.
  return Bounds{l, t, std::max(r - l, 0), std::max(btm - t, 0)};
}

uint32_t BlendPixel(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 255) return src | 0xFF000000u;
  if (a == 0) return dst;
  // Adding 127 rounds to nearest: s = 2, a = 100, d = 0 gives (200 + 127) / 255 = 1, where plain
  // division would give 0.
  auto mix = [a](uint32_t d, uint32_t s) { return (s * a + d * (255 - a) + 127) / 255; };
  const uint32_t r = mix((dst >> 16) & 255, (src >> 16) & 255);
  const uint32_t g = mix((dst >> 8) & 255, (src >> 8) & 255);
  const uint32_t b = mix(dst & 255, src & 255);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

void Canvas::Fill(const Bounds& r, Color c) {
  const Bounds box = Intersect(r, Bounds{0, 0, width, height});
  for (int y = box.top; y < box.top + box.height; ++y) {
    std::fill_n(argb.begin() + size_t(y) * width + box.left, box.width, 0xFF000000u | c);
  }
}

void Canvas::Blend(const uint32_t* picture, int w, int h, int x, int y, const Bounds& clip) {
  // Clipping to the picture's own rectangle as well keeps the source reads below inside its w x h
  // pixels.
  const Bounds box = Intersect(Intersect(clip, Bounds{0, 0, width, height}), Bounds{x, y, w, h});
  for (int row = box.top; row < box.top + box.height; ++row) {
    // Skips the clipped part of the picture: with x = -5 and box.left = 0, each row is read from
    // its column 5.
    const uint32_t* src = picture + size_t(row - y) * w + (box.left - x);
    uint32_t* dst = argb.data() + size_t(row) * width + box.left;
    for (int i = 0; i < box.width; ++i) dst[i] = BlendPixel(dst[i], src[i]);
  }
}

std::vector<std::string> WrapCaption(const std::string& caption, const Font& font, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets an empty caption yield one empty line, and a caption ending in a break yield a
  // last empty one.
  while (start <= caption.size()) {
    size_t end = caption.find_first_of("\r\n", start);
    const std::string paragraph =
        caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Greedy breaking at spaces; the spaces at a break are dropped.
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
      const size_t wordStart = paragraph.find_first_not_of(' ', i);
      // Only spaces are left: they stay on the current line without being measured.
      if (wordStart == std::string::npos) {
        line += paragraph.substr(i);
        break;
      }
      size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string::npos) wordEnd = paragraph.size();
      // The spaces before the word count towards the width. If "one two" fits but "one two three"
      // does not, the lines are "one two" and "three".
      const std::string candidate = line + paragraph.substr(i, wordEnd - i);
      // Leading spaces alone do not count as a word, so an indented word that is too wide stays on
      // its line instead of leaving a blank one above it.
      const bool lineHasWord = line.find_first_not_of(' ') != std::string::npos;
      if (lineHasWord && MeasureText(candidate, font) > width) {
        lines.push_back(line);
        line = paragraph.substr(wordStart, wordEnd - wordStart);
      } else {
        line = candidate;
      }
      // Stops on the space after the word, so the next candidate takes it in as its separator.
      i = wordEnd;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    // CR LF counts as one break; stepping by 1 there would add an empty line.
    start =
        end +
        ((caption[end] == '\r' && end + 1 < caption.size() && caption[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string FitOnOneLine(const std::string& caption, const Font& font, int width) {
  std::string line = caption;
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (MeasureText(line, font) <= width) return line;
  // The cut points: the start of every UTF-8 sequence (a byte that is not a continuation byte).
  std::vector<size_t> cuts;
  for (size_t i = 0; i < line.size(); ++i)
    if (Utf8StartsCharacter(line[i])) cuts.push_back(i);
  static const std::string kEllipsis = "\xE2\x80\xA6";
  // The longest prefix that fits with the ellipsis; widths grow with the prefix.
  size_t lo = 0, hi = cuts.size();  // cuts[lo] fits (the empty prefix always counts as fitting)
  // Binary search: cuts[hi], when hi is a valid index, is known not to fit. With 5 characters of
  // which 2 fit, mid = 2 raises lo to 2, mid = 3 lowers hi to 3, and cuts[2] keeps two characters.
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (MeasureText(line.substr(0, cuts[mid]) + kEllipsis, font) <= width) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return line.substr(0, cuts.empty() ? 0 : cuts[lo]) + kEllipsis;
}

namespace {

void PaintText(Canvas& canvas, const std::string& caption, const Font& font, Color color,
               Alignment align, const Bounds& box, bool oneLine = false) {
  const int lineHeight = LineHeight(font);
  int y = box.top;
  const std::vector<std::string> lines =
      oneLine ? std::vector<std::string>{FitOnOneLine(caption, font, box.width)}
              : WrapCaption(caption, font, box.width);
  for (const std::string& line : lines) {
    // The reference points into RenderText's cache, where a later call may evict the entry, so it
    // is used up before the next line is rendered.
    const TextImage& text = RenderText(line, font, color);
    int x = box.left;
    // Text wider than the box gets a negative offset, 20 pixels in a box of 10 starting 5 to the
    // left, and Blend clips both ends.
    if (align == Alignment::Center) x = box.left + (box.width - text.width) / 2;
    if (align == Alignment::Right) x = box.left + box.width - text.width;
    canvas.Blend(text.argb.data(), text.width, text.height, x, y, box);
    // Empty lines advance too, which keeps the blank lines of a caption.
    y += lineHeight;
  }
}

void PaintLabel(Canvas& canvas, const Label& label) {
  if (!label.backTransparent) canvas.Fill(label.bounds, label.backColor);
  PaintText(canvas, label.caption, label.font, label.foreColor, label.alignment, label.bounds,
            label.oneLine);
}

void PaintPictureBox(Canvas& canvas, const PictureBox& box) {
  canvas.Fill(box.bounds, box.backColor);
  if (const plat::Image* p = box.picture.get()) {
    // Blend trusts w and h, so a picture with fewer pixels than its size claims is not drawn.
    // Nothing is scaled: a larger picture is cropped, a smaller one leaves backColor showing.
    if (p->width > 0 && p->height > 0 && p->argb.size() >= size_t(p->width) * p->height) {
      canvas.Blend(p->argb.data(), p->width, p->height, box.bounds.left, box.bounds.top,
                   box.bounds);
    }
  }
}

// A sunken white square with a tick when checked, the caption to its right.
void PaintCheckBox(Canvas& canvas, const CheckBox& check) {
  const Bounds& b = check.bounds;
  canvas.Fill(b, check.backColor);
  constexpr int kBox = 13;
  const Bounds square{b.left, b.top + (b.height - kBox) / 2, kBox, kBox};
  canvas.Fill(square, Rgb(128, 128, 128));
  canvas.Fill(Bounds{square.left + 1, square.top + 1, kBox - 2, kBox - 2}, Rgb(255, 255, 255));
  if (check.value != 0) {
    // The tick: a short stroke down-right, then a long one up-right, 2 pixels thick.
    for (int i = 0; i < 7; ++i) {
      const int x = square.left + 3 + i;
      // Rows from the square's top run 6, 7, 8 for i = 0 to 2, then 7, 6, 5, 4 for i = 3 to 6.
      const int y = i < 3 ? square.top + 6 + i : square.top + 8 - (i - 2);
      canvas.Fill(Bounds{x, y, 1, 2}, Rgb(0, 0, 0));
    }
  }
  const Bounds text{b.left + kBox + 4, b.top, b.width - kBox - 4, b.height};
  const int textTop = text.top + (text.height - LineHeight(check.font)) / 2;
  // The first line is centred vertically and wrapped lines follow below it; the reduced height
  // keeps the clip's bottom edge at the control's own.
  PaintText(canvas, check.caption, check.font, check.foreColor, Alignment::Left,
            Bounds{text.left, textTop, text.width, text.top + text.height - textTop});
}

}  // namespace

namespace {

// FNV-1a, fed field by field.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Value(const T& v) {
    // Feeds the object's own bytes, so a type that refers to its content by pointer needs its own
    // method, as strings have in Text.
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" feed different bytes.
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  void FontOf(const Font& f) {
    Text(f.name);
    Value(f.size);
    Value(f.bold);
  }
};

}  // namespace

uint64_t PaintFingerprint(Color windowBack, int width, int height,
                          const std::vector<std::unique_ptr<Control>>& controls) {
  Digest d;
  d.Value(windowBack);
  d.Value(width);
  d.Value(height);
  for (const auto& c : controls) {
    d.Value(c->visible);
    // A hidden control adds only its flag, so changes to it while hidden do not call for a
    // repaint.
    if (!c->visible) continue;
    d.Value(c->bounds);
    if (auto* label = dynamic_cast<const Label*>(c.get())) {
      d.Text(label->caption);
      d.FontOf(label->font);
      d.Value(label->foreColor);
      d.Value(label->backColor);
      d.Value(label->backTransparent);
      d.Value(label->alignment);
      d.Value(label->oneLine);
    }
    if (auto* box = dynamic_cast<const PictureBox*>(c.get())) {
      d.Value(box->backColor);
      d.Value(reinterpret_cast<uintptr_t>(box->picture.get()));  // a picture by its identity
    }
    if (auto* check = dynamic_cast<const CheckBox*>(c.get())) {
      d.Text(check->caption);
      d.FontOf(check->font);
      d.Value(check->foreColor);
      d.Value(check->backColor);
      d.Value(check->value);
    }
  }
  return d.h;
}

void PaintControls(Canvas& canvas, Color windowBack,
                   const std::vector<std::unique_ptr<Control>>& controls) {
  // Covers the previous frame and gives the blending below an opaque base.
  canvas.Fill(Bounds{0, 0, canvas.width, canvas.height}, windowBack);
  // Later controls cover earlier ones where they overlap. A control of none of these three types
  // draws nothing.
  for (const auto& c : controls) {
    if (!c->visible) continue;
    if (auto* label = dynamic_cast<const Label*>(c.get())) PaintLabel(canvas, *label);
    if (auto* box = dynamic_cast<const PictureBox*>(c.get())) PaintPictureBox(canvas, *box);
    if (auto* check = dynamic_cast<const CheckBox*>(c.get())) PaintCheckBox(canvas, *check);
  }
}

}  // namespace gm::forms
