/*
 * Converts between UTF-8 bytes and code points, and answers questions of width, kind and case
 * through the C library's wide-character functions. ASCII is answered mostly by plain comparisons;
 * other characters go through a temporary switch to a UTF-8 locale. Two tables, each built on
 * first use and then kept, spare that switch for code points below 0x10000: one of widths, one of
 * folded forms. The buffer folding decodes a character, looks it up and encodes it again.
 */
#include "platform/Unicode.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

namespace pellomar {

namespace {

// A UTF-8 locale for the character questions, whatever the process's locale:
// the C library's C.UTF-8, else the process's own.
locale_t Utf8Locale() {
  // Made once and kept for the life of the process. It is null when both attempts fail, so callers
  // must test it.
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (made == static_cast<locale_t>(0))
      made = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    return made;
  }();
  return locale;
}

// Runs the question in the UTF-8 locale.
template <typename Question>
auto InUtf8Locale(Question question) {
  const locale_t utf8 = Utf8Locale();
  if (utf8 == static_cast<locale_t>(0)) return question();
  // uselocale changes the calling thread only; the old locale goes back before the answer is
  // returned.
  const locale_t old = uselocale(utf8);
  auto answer = question();
  uselocale(old);
  return answer;
}

}  // namespace

// bytes[0] is read before count is looked at, so count must be at least 1. codePoint is left alone
// when the result is 0.
int DecodeUtf8(const uint8_t* bytes, std::size_t count, char32_t& codePoint) {
  const uint8_t b0 = bytes[0];
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  }
  int length;
  char32_t cp;
  char32_t least;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1Fu;
    least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0Fu;
    least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07u;
    least = 0x10000;
  } else {
    return 0;
  }
  if (count < static_cast<std::size_t>(length)) return 0;
  for (int i = 1; i < length; ++i) {
    const uint8_t b = bytes[i];
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // The lead alone cannot rule these out: E0 80 80 gives 0, below least; ED A0 80 gives the
  // surrogate 0xD800; F4 90 80 80 gives 0x110000.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  codePoint = cp;
  return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int CharWidth(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return 1;
  // The widths of the characters of up to three bytes, asked of the C
  // library once: each question takes it a switch of locale, and the cells
  // of a line are walked at every key.
  static const std::vector<int8_t> kWidths = InUtf8Locale([] {
    std::vector<int8_t> widths(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c) {
      widths[c] = static_cast<int8_t>(wcwidth(static_cast<wchar_t>(c)));
    }
    return widths;
  });
  if (cp < kWidths.size()) return kWidths[cp];
  return InUtf8Locale([cp] { return wcwidth(static_cast<wchar_t>(cp)); });
}

bool IsLetterOrDigit(char32_t cp) {
  // Setting bit 0x20 turns A to Z into a to z, so one range test serves both cases.
  if (cp < 0x80) return (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
  return InUtf8Locale([cp] { return iswalnum(static_cast<wint_t>(cp)) != 0; });
}

char32_t FoldCase(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
  return InUtf8Locale([cp] { return static_cast<char32_t>(towlower(static_cast<wint_t>(cp))); });
}

void FoldCaseUtf8(const uint8_t* in, std::size_t count, uint8_t* out) {
  // The folded form of each character of two or three bytes, made once.
  static const std::vector<char16_t> kFolded = [] {
    std::vector<char16_t> folded(0x10000);
    const locale_t utf8 = Utf8Locale();
    const locale_t old =
        utf8 != static_cast<locale_t>(0) ? uselocale(utf8) : static_cast<locale_t>(0);
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
      char32_t lower = cp >= 0x80 ? static_cast<char32_t>(towlower(static_cast<wint_t>(cp))) : cp;
      const auto bytes = [](char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; };
      // A lower form of another length would shift the bytes after it: the Kelvin sign U+212A
      // takes three bytes but its lower case k takes one, so it stays itself.
      if (lower >= 0x10000 || bytes(lower) != bytes(cp) || (lower >= 0xD800 && lower <= 0xDFFF))
        lower = cp;
      folded[cp] = static_cast<char16_t>(lower);
    }
    if (old != static_cast<locale_t>(0)) uselocale(old);
    return folded;
  }();
  std::size_t at = 0;
  while (at < count) {
    const uint8_t b = in[at];
    if (b < 0x80) {
      // ASCII goes to upper case here but to lower case in FoldCase, so the two results must not
      // be compared with each other.
      out[at++] = b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 0x20) : b;
      continue;
    }
    char32_t cp = 0;
    const int n = DecodeUtf8(in + at, count - at, cp);
    if (n == 0 || n == 4) {
      // An invalid byte is copied alone, and decoding resumes at the next; four-byte characters
      // lie beyond the table and are copied unchanged.
      const std::size_t k = n == 0 ? 1 : 4;
      for (std::size_t i = 0; i < k; ++i) out[at + i] = in[at + i];
      at += k;
      continue;
    }
    std::string folded;
    AppendUtf8(folded, kFolded[cp]);
    for (std::size_t i = 0; i < folded.size(); ++i) out[at + i] = static_cast<uint8_t>(folded[i]);
    // The table keeps lengths equal, so this step also passes exactly the bytes read from in.
    at += folded.size();
  }
}

}  // namespace pellomar
